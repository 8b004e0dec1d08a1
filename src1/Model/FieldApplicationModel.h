// The console's live field state: every GPS fix goes through the vehicle model, the section
// decision and the guidance engine, and the result is published as Qt signals. Controllers and
// arbiters change it through its slots; views and the map follow its signals.
//
// The state and its rules live in five parts, each with its own header and signals: position
// (FieldModelPosition), boom and sections (FieldModelBoom), guidance (FieldModelGuidance),
// boundaries (FieldModelBoundaries) and coverage (FieldModelCoverage). The model owns them, runs
// the road of a fix through them in a fixed order, and answers what needs several parts at once;
// its other operations and signals forward to or relay its parts. A reader includes the header of
// the part it uses and reaches it through the part's accessor: the include check names the few
// files that include this one.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/SectionsStatus.h"
#include "Model/FieldModelTypes.h"
#include "Model/IPositionSink.h"

#include <QObject>

#include <memory>
#include <vector>

class CVehicle;
class FieldModelBoom;
class FieldModelBoundaries;
class FieldModelCoverage;
class FieldModelGuidance;
class FieldModelPosition;

namespace AppliedRegions
{
class AppliedRegions;
}

namespace FieldApplicationModel
{

class Model : public QObject, public IPositionSink
{
    Q_OBJECT

public:
    // ---- the parts ----
    FieldModelPosition& positionPart() const;
    FieldModelBoom& boomPart() const;
    FieldModelGuidance& guidancePart() const;
    FieldModelBoundaries& boundariesPart() const;
    FieldModelCoverage& coveragePart() const;

    // Keeps the boom from being rebuilt until the outermost guard ends; then rebuilds it once.
    class DeferUpdatePva
    {
    public:
        DeferUpdatePva();
        ~DeferUpdatePva();
        DeferUpdatePva(const DeferUpdatePva&) = delete;
        DeferUpdatePva& operator=(const DeferUpdatePva&) = delete;
    };

    Model();
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // ---- the road of a fix ----
    // diffPrn: the source of the corrections; kept, never read. ggaPeriodMs: the GGA interval.
    void updatePosition(const CGPSPosition& fix, int quality, int diffPrn, int ggaPeriodMs, bool noJob) override;
    void handleLostPosition() override;

signals:
    void positionHandled();
    void velocityChanged(double velocity, double direction);
    void headingChanged(double heading);
    void antennaPositionChanged(CPosition position);
    void boundaryCollectionChanged(bool active);
    void boundaryAdded();
    void invalidBoundaryIgnored();
    void gpsQualityChanged(int quality);
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    void guidelinePointMarked(FieldApplicationModel::GuidelinePoint which, CPosition point);
    void markGuidelineAborted();
    void straightABMarked();
    void curvedABMarked();
    void nextRowMarked();
    void circleMarked();
    void curvedABGuidelineMoved();
    void straightABGuidelineMoved();
    void straightABGuidelineChanged();
    void curvedABGuidelineChanged();
    void circleGuidelineChanged();
    void guidanceWidthChanged(double width);
    void sprayWidthChanged(double width);
    void sectionWidthsChanged(CSwathManager::CSpanWidths sections);
    void sectionsMoved(std::vector<line> sectionLocations);
    void boomSectionsChanged(int numberOfSections);
    void sectionLengthsChanged();
    void reportedSectionStatusChanged(SwathManager::SectionsStatus status);
    void desiredSectionStatusChanged(SwathManager::SectionsStatus status);
    void desiredModuleStatusChanged(SwathManager::SectionsStatus moduleStatus);
    void pvaModeChanged(FieldApplicationModel::PvaMode mode);
    void overlapModeChanged(CSwathManager::EOverlapMode mode);
    void totalAppliedAreaCleared(double area);
    void singleAppliedAreaChanged(double area);
    void doubleAppliedAreaChanged(double area);
    void totalAppliedAreaChanged(double area);
    void totalOverlapAreaChanged(double area);
    void dataChanged();
    void guidelineDataSwitched();
    void guidelineDataCleared();
    void guideCircleDataSwitched();
    void guideCircleDataCleared();
    void boundaryDataChanged();
    void boundaryDataCleared();
    void appliedDataSwitched();
    void appliedDataCleared();
    void vehicleInReverseChanged(bool inReverse);
    void returnToPointSet();
    void returnToPointCleared();
    void insideBoundedRegionChanged(bool inside);
    void validBoundedRegionChanged(bool validRegion);
    void boundedAreaChanged(double area);
    void haveGuidanceChanged(bool haveGuidance);
    void boomTypeChanged(AppliedPaths::BoomType type);
    void actualReportedActiveWidthChanged(double width);
    void actualEstimatedActiveWidthChanged(double width);

public slots:
    void setPointOfInterest(const CPosition& point);
    void clearPointOfInterest();
    CPosition pointOfInterest();

private:
    // The road of a fix's end: the news every part has for it.
    void publishFix();

    std::unique_ptr<FieldModelPosition> m_position;
    std::unique_ptr<FieldModelGuidance> m_guidancePart;
    std::unique_ptr<FieldModelBoom> m_boom;
    std::unique_ptr<FieldModelBoundaries> m_boundaries;
    std::unique_ptr<FieldModelCoverage> m_coverage;
    CPosition m_pointOfInterest;
};

// The one model, built on first use.
Model& model();

} // namespace FieldApplicationModel
