// The guidance buttons' referee: which button is shown and enabled, what each does to the model,
// the guidance and light bar modes other parts follow, and the orderly end of a curved AB line
// when memory runs short.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>

class CPosition;

namespace QMGuidanceArbitrator
{

enum LightbarModes
{
    LightbarCleared = 0,
    LightbarAllOn = 1,
    LightbarGuidance = 2
};

enum GuidanceModes
{
    GuidanceOff = 0,
    GuidanceToLine = 1,
    GuidanceToPoint = 2
};

class GuidanceArbitrator : public QObject
{
    Q_OBJECT

public:
    GuidanceArbitrator();
    ~GuidanceArbitrator() override;

    // The job manager: its aboutToStopJob() ends any marking, and its slot
    // setReturnToPoint(CPosition) keeps the return point with the job. Not owned; may be null.
    void setJobManager(QObject* jobManager);
    // Whether a block of heap can still be had; replaced by tests.
    void setHeapProbe(std::function<bool()> probe) { m_heapProbe = std::move(probe); }
    bool lowMemoryTimerActive() const { return m_lowMemoryTimer.isActive(); }

signals:
    void lightbarModeChanged();
    void guidanceModeChanged();
    void forcedMarkB();

public slots:
    bool showMarkA();
    bool disableMarkA();
    bool showMarkB();
    bool disableMarkB();
    bool showMarkAAzimuth();
    bool disableMarkAAzimuth();
    bool showCancelMarkAB();
    bool showAPlus();
    bool disableAPlus();
    bool showNextAB();
    bool showNextCurveAB();
    bool showNextCircle();
    void moveLine();
    bool showMarkR2PLocation();
    bool disableMarkR2PLocation();
    bool showGuideToPoint();
    bool disableGuideToPoint();
    bool showCancelGuideToPoint();
    bool disableCancelGuideToPoint();
    bool showDeleteR2PLocation();
    bool disableDeleteR2PLocation();
    void markR2PLocation();
    void cancelGuideToPoint();
    void deleteR2PLocation();
    void setLightbarMode(QMGuidanceArbitrator::LightbarModes mode);
    QMGuidanceArbitrator::LightbarModes lightbarMode() const { return m_lightbarMode; }
    void setGuidanceMode(QMGuidanceArbitrator::GuidanceModes mode);
    QMGuidanceArbitrator::GuidanceModes guidanceMode() const { return m_guidanceMode; }
    void markA();
    void markB();
    void cancelMarkAB();
    void markStraightABAzimuth(double heading);
    void handleAboutToStopJob();
    void activateNextAB();
    void activateNextCurvedAB();
    void activateNextCircle();

private slots:
    void checkLowMemory();

private:
    void storeReturnPoint(const CPosition& point);

    LightbarModes m_lightbarMode = LightbarGuidance;
    GuidanceModes m_guidanceMode = GuidanceToLine;
    QTimer m_lowMemoryTimer;
    unsigned m_straightABId = 0;
    unsigned m_curvedABId = 0;
    unsigned m_circleId = 0;
    QObject* m_jobManager = nullptr;
    QMetaObject::Connection m_jobConnection;
    std::function<bool()> m_heapProbe;
};

// The one arbitrator, built on first use.
GuidanceArbitrator* arbitrator();

// The log line of a marked point: "$DUDO,CON,<label>,<east>,<north>,<zone><N|S>*HH".
std::string strMarkLogLine(const char* label, double east, double north, int zone, int hemisphere);

} // namespace QMGuidanceArbitrator
