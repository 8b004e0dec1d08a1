// Drives the LED light bar (LEDs 0..10, LED 5 in the centre) from the model's guidance state:
// offset from the guideline, the turn toward the return point, all on or the centre only, and a
// 5 s flash when a line ends automatically.
#pragma once

#include "Geodetic/CPosition.h"
#include "Tools/SvClock.h"

#include <QObject>
#include <QTimer>

namespace LibPlatformHardware
{
// What the light bar reads of the model, the guidance arbitrator and the job manager.
class ILightbarModel
{
public:
    virtual ~ILightbarModel() = default;
    virtual bool haveGuidance() const = 0;
    virtual bool guidanceState(double& a, double& offset, int& side, bool& onApplied) const = 0;
    // Bearing from the vehicle to the return point (radians) and its distance; false without one.
    virtual bool returnToPointDistanceAndBearing(double& bearing, double& distance) const = 0;
    virtual double heading() const = 0;
    // 0 centre only, 1 all on, 2 guidance display.
    virtual int lightbarMode() const = 0;
    // 0 none, 1 guideline, 2 return point.
    virtual int guidanceMode() const = 0;
    virtual bool jobRunning() const = 0;
};

class LightbarViewer : public QObject
{
    Q_OBJECT

public:
    explicit LightbarViewer(ILightbarModel& model);

public slots:
    void clearLightbar(bool deferRefresh);
    void clearLightbar() { clearLightbar(true); }
    void turnLightbarAllOn(bool deferRefresh);
    void turnLightbarAllOn() { turnLightbarAllOn(true); }
    void turnLightbarAllOff(bool deferRefresh);
    void turnLightbarAllOff() { turnLightbarAllOff(true); }
    void notifyOfLineAutoTermination();
    // Connected by the owner to the model's antennaPositionChanged.
    void handlePositionChanged(const CPosition& pos);
    void refreshLightbar();
    void refreshLightbar(int mode);
    void jobStateChanged();

private slots:
    void setLedBrightness(int iLevel);

private:
    void vGuidelineDisplay();
    void vReturnPointDisplay();

    ILightbarModel& m_model;
    SvClock::MonoTime m_flashStart;
    bool m_bFlashing = false;
    QTimer* m_pRefresh = nullptr;
};
} // namespace LibPlatformHardware
