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
#include "AgData/CBoundaryTest.h"
#include "AgData/CGuideCurvedAB.h"
#include "Geodetic/CGPSPosition.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Guidance/CBoomStatusProvider.h"
#include "Guidance/CLocationPredictor.h"
#include "Guidance/CSwathManager.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/CVelocityProvider.h"
#include "Hardware/SectionsStatus.h"
#include "Model/FieldModelTypes.h"
#include "Model/IPositionSink.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class BoundaryCollector;
class BoundedRegion;
class CGeoObjectSet;
class CGuidance;
class CGuideCircle;
class CGuideline;
class CGuideNextRow;
class CRecordObjectSet;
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

class Model : public QObject,
              public Guidance::CBoundaryTest,
              public Guidance::CLocationPredictor,
              public Guidance::CVelocityProvider,
              public CBoomStatusProvider,
              public IPositionSink
{
    Q_OBJECT

public:
    static constexpr int I_MAX_SECTIONS = 15;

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
    void setGpsQuality(int quality);

    bool havePosition() const;
    bool haveUsableGps() const;
    int gpsQuality() const;
    int ggaPeriod() const;
    // 0 the antenna, 1 the boom reference, 2 the guidance point.
    CPosition position(int which) const;
    bool haveVelocity() const;
    bool haveHeading() const;
    bool haveMoved() const;

    // ---- guidance patterns and marks ----
    Guidance::EGuidePattern currentGuidancePattern() const;
    bool haveGuideline() const;
    bool haveGuidance() const;
    bool collectingGuideline(Guidance::EGuidePattern pattern) const;
    bool collectingAnyGuideline() const;
    bool curveMemoryLow() const;
    bool haveEnoughToDefineCircle();
    CGuideline* straightABGuidance() const;
    CGuideCurvedAB* curvedABGuidance() const;
    CGuideNextRow* nextRowGuidance() const;
    CGuideCircle* circleGuidance() const;
    CPosition startOfStraightABLine();
    CPosition endOfStraightABLine();
    CPosition startOfCurvedABLine();
    CPosition endOfCurvedABLine();
    bool haveNextAB() const;
    bool haveNextCurvedAB() const;
    bool haveNextCircle() const;
    bool selectStraightAB(int index);
    void nextStraightAB();
    bool selectCurvedAB(int index);
    void nextCurvedAB();
    bool selectCircle(int index);
    void nextCircle();
    double crossTrack(const CPosition& pos);
    bool onGuideline(const CPosition& pos) const;
    Guidance::CPointList guidanceGeometry(const Guidance::CWindow& window, int passOffset) const;
    // The pass search's path angle, unsigned cross-track (m) and direction (0: move left).
    bool guidanceState(double& pathAngle, double& crossTrack, int& direction, bool& onApplied);
    bool haveSwathNumber() const;
    int swathNumber() const;
    bool returnToPointDistanceAndBearing(double& distance, double& bearing) const;
    void switchGuidelineData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);
    void switchGuideCircleData(std::unique_ptr<CGeoObjectSet> set, bool keepOld);

    // ---- boom, sections and automation mode ----
    PvaMode pvaMode() const;
    int boomSections() const;
    double sectionWidth(int section) const;
    double sectionLength(int section) const;
    CSwathManager::CSpanWidths sectionWidths() const;
    double sprayWidth() const;
    double guidanceWidth() const;
    float valveProtectionDelay() const;
    SwathManager::SectionsStatus desiredSectionStatus() const;
    SwathManager::SectionsStatus reportedSectionStatus() const;
    SwathManager::SectionsStatus estimatedSectionStatus() const;
    AppliedPaths::BoomType boomType() const;
    void setReportedSectionStatus(const SwathManager::SectionsStatus& status);
    void resetSections();
    double activeSpanWidth() const;
    double activeSpanOffset() const;
    double actualReportedActiveWidth() const;
    // The section decision's hysteresis: a section that was on stays on while either test wants
    // it; one that was off comes on only when both do.
    static SwathManager::SectionsStatus combineDecisions(const SwathManager::SectionsStatus& previous,
                                                         const SwathManager::SectionsStatus& a,
                                                         const SwathManager::SectionsStatus& b);
    // How often the swath manager, valves and path maker were built.
    int boomRebuilds() const;

    // ---- boundaries ----
    bool boundaryCollectionActive() const;
    bool boundaryCollectionActive(BoundaryTypes type) const;
    bool haveValidBoundedRegion() const;
    bool haveValidVirtualBoundedRegion() const;
    double boundedArea() const;
    bool insideBoundedRegion() const;
    bool deleteBoundary(int number);
    bool deleteLastBoundary();
    // The number in the bounded region of the boundary added last (0: none).
    int lastAddedBoundary() const;
    // Each region loads its set and deletes it.
    void switchBoundedRegionData(std::unique_ptr<CGeoObjectSet> regionSet,
                                 std::unique_ptr<CGeoObjectSet> virtualRegionSet);
    BoundaryCollector* boundaryCollector() const;
    BoundedRegion* boundedRegion() const;
    BoundedRegion* virtualBoundedRegion() const;

    // ---- applied data and job data ----
    AppliedRegions::AppliedRegions& appliedRegions() const;
    double singleAppliedArea() const;
    double doubleAppliedArea() const;
    double totalAppliedArea() const;
    double totalOverlapArea() const;
    CGeoObjectSet* guidelines() const;
    CGeoObjectSet* guideCircles() const;
    void switchAppliedData(std::unique_ptr<CRecordObjectSet> set, bool keepOld);

    // ---- places, tilt and motion ----
    void setTiltCorrection(double east, double north);
    void setVehicleInReverse(bool inReverse);
    CPosition returnToPoint() const;
    bool haveReturnToPoint() const;
    void setReturnToPoint(const CPosition& point);
    void clearReturnToPoint();
    static int workingZone();
    static int workingHemisphere();

    // The guidance engine, for readers that need more than the model forwards (views, tests).
    CGuidance& guidance() const;
    const CVehicle& vehicle() const;

    // ---- interfaces for the guidance engine and the swath manager ----
    double dGetBearing() const override;
    double dGetHeading() const override;
    double dGetSpeed() const override;
    bool bKnowVelocity() const override;
    // The boundaries part answers and keeps the cache.
    bool bIsInside(const CPosition& pos) override;
    bool bIsInside(const xy& point) override;
    bool bIsOutside(const xy& point) override;
    void vClearCache() override;
    bool bTestInside(const xy& point) override;
    xy stFutureCenter(double seconds) const override;
    xy stFutureLeftOffset(double seconds) const override;
    xy stFutureRightOffset(double seconds) const override;
    std::uint32_t uiGetOpenMask() const override;
    bool haveSimulatedValves() const;
    bool bIsOpen(int section) const override;

    virtual bool vehicleInReverse() const;
    virtual std::vector<line> sectionLines() const;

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
    void clearBoundedRegionData();
    void clearGuidelineData();
    void clearAppliedData();
    void setGuidancePattern(Guidance::EGuidePattern newPattern);
    void setCurvedABContinuationStyle(CGuideCurvedAB::EContinuationStyle style);
    void abortMarkGuideline();
    void startStraightAB();
    void finishStraightAB();
    bool markingStraightAB() const;
    void markStraightABAzimuth(double heading);
    void startCurvedAB();
    void finishCurvedAB();
    void nudgeStraightAB();
    void nudgeCurvedAB();
    void startCircle();
    void finishCircle();
    bool haveEnoughToDefineNextRow();
    void endRow();
    void setLookAhead(double seconds);
    void setPvaMode(FieldApplicationModel::PvaMode mode);
    void setOverlapMode(CSwathManager::EOverlapMode mode);
    void setBoomSections(int numberOfSections);
    void setNumZeroWidthSections(int count);
    int numZeroWidthSections() const;
    void setSectionWidth(int section, double width);
    void setGuidanceWidth(double width);
    void setSectionBackset(int section, double backset);
    std::vector<double> sectionBacksets() const;
    void setSectionLength(int section, double length);
    std::vector<double> sectionLengths() const;
    void setBoomBackset(double backset);
    void setLateralGuidePointOffset(double offset);
    void setDelayOnTime(double seconds);
    void setDelayOffTime(double seconds);
    void setValveProtectionDelay(float seconds);
    void startBoundary(FieldApplicationModel::BoundaryTypes type);
    void startBoundary(FieldApplicationModel::BoundaryTypes type,
                       FieldApplicationModel::MarkBoundaryOptions markOption);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption,
                       bool autoClose);
    void startBoundary(FieldApplicationModel::BoundaryTypes type, FieldApplicationModel::MarkBoundaryOptions markOption,
                       bool autoClose, double virtualOffset);
    void cancelBoundary();
    void finishBoundary();
    void setAppliedTolerance(double tolerance);
    void setAbscTestPointMultiplier(double multiplier);
    void setMinOpSpeed(double speed);
    void setGpsRequirements(bool uncorrGpsRequired, bool diffGpsRequired);
    void setAutoSteerAngularVelocity(double radPerSecond);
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
