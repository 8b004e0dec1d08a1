// First link of the road of one fix: turns each announced GGA into a GPS position for the
// application model, and tells the model when the GGA stream is lost.
#pragma once

#include "Geodetic/CGPSPosition.h"
#include "LibSVFamily/SvGps.h"

#include <QObject>

#include <functional>

namespace LibPlatformHardware
{
class GpsNotifier;
}

// Where the fixes go: the application model.
class IPositionSink
{
public:
    virtual ~IPositionSink() = default;
    // quality: the GGA fix quality; a and b: the record's last two 32-bit fields, the second first.
    virtual void updatePosition(const CGPSPosition& pos, int quality, int a, int b, bool noJobRunning) = 0;
    virtual void handleLostPosition() = 0;
};

class GpsController : public QObject
{
    Q_OBJECT

public:
    // jobRunning: the job manager's running flag; may be empty (no job). Neither reference is owned.
    GpsController(LibPlatformHardware::GpsNotifier& notifier, IPositionSink& model,
                  std::function<bool()> jobRunning = {});

public slots:
    void handleNewGga(SVFamily::GPS::SGGA gga);
    void handleLostGga();

private:
    IPositionSink& m_model;
    std::function<bool()> m_jobRunning;
};
