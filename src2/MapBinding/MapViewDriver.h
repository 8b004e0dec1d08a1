// The console's one map scene and the bridge from the field application model to the map: the
// model's signals become layer notifications in map coordinates (metres from an origin on a 100 m
// grid, chosen by the first world point converted). The map is redrawn at once after each handled
// fix and otherwise 500 ms after the last change.
#pragma once

#include "AgData/AppliedPathsTypes.h"
#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/GuideSegments.h"
#include "Guidance/EGuidePattern.h"
#include "Hardware/SectionsStatus.h"
#include "MapBinding/GuidanceModeListener.h"
#include "Model/FieldModelTypes.h"
#include "MapView/CMVSceneEx.h"
#include "MapView/IMVAppliedSource.h"
#include "Tools/SvClock.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Guidance
{
class CWindow;
}

namespace MapView
{

class Driver : public QObject, public CMVSceneEx, public IGuidanceModeListener
{
    Q_OBJECT

public:
    // What the command line decides; the entry point sets it before the first map widget exists.
    struct SOptions
    {
        bool allowOpenGL = false;
        unsigned appliedDrawMask = 0x2A;
    };
    static void SetOptions(const SOptions& options);

    // The one driver, made on first use and never destroyed.
    static Driver& instance();
    ~Driver() override;

    double GetOriginX() const { return m_dOriginX; }
    double GetOriginY() const { return m_dOriginY; }
    bool IsOriginSet() const { return m_bOriginSet; }
    bool IsWaitTimerActive() const { return m_waitTimer.isActive(); }

    void Reset() override;
    void PrepareFrame() override;
    void guideToPointChanged(bool toPoint) override;

public slots:
    void jobStateChanged(bool active);

private slots:
    void antennaPositionChanged(CPosition pos);
    void velocityChanged(double metersPerSecond, double direction);
    void sectionsMoved(std::vector<line> sectionLocations);
    void sectionAftsChanged();
    void boomTypeChanged(AppliedPaths::BoomType type);
    void sprayWidthChanged(double width);
    void reportedSectionStatusChanged(SwathManager::SectionsStatus status);
    void guidancePatternChanged(Guidance::EGuidePattern pattern);
    void updateGuidelineMarkPoints();
    void setLookahead(Guidance::CSegmentList segList);
    void boundaryCollectionChanged(bool inProgress);
    void boundaryDataChanged();
    void boundaryDataCleared();
    void appliedDataCleared();
    void clearABPoints();
    void returnToPointSet();
    void returnToPointCleared();
    void positionHandled();
    void updateWaitTimeout();
    void updateVisualLookahead();

private:
    Driver();

    void ensureOrigin(double x, double y);
    void ensureOrigin(const xy& p) { ensureOrigin(p.x, p.y); }
    float mapX(double x) const { return static_cast<float>(x - m_dOriginX); }
    float mapY(double y) const { return static_cast<float>(y - m_dOriginY); }
    void restartWaitTimer() { m_waitTimer.start(); }
    bool buildGuideWindow(Guidance::CWindow& window) const;
    void addGuidelineSegments(int offset, const Guidance::CPointList& segments);
    void addBoundaries(bool field);

    bool m_bOriginSet = false;
    double m_dOriginX = 0.0;
    double m_dOriginY = 0.0;
    QTimer m_waitTimer;
    // When the look-ahead path was last computed (monotonic: the wall clock follows GPS time).
    std::optional<SvClock::MonoTime> m_lookaheadTime;
    Guidance::CSegmentList m_lookaheadSegments;
    std::unique_ptr<IMVAppliedSource> m_appliedSource;
};

} // namespace MapView
