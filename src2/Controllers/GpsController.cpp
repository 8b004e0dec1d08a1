/*
 * Subscribes to one notifier when built. Each GGA is rebuilt as a position and pushed into the
 * sink together with its quality figures, and a lost stream is passed on without data.
 */
#include "Controllers/GpsController.h"

#include "HardwareQt/GpsNotifier.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

GpsController::GpsController(LibPlatformHardware::GpsNotifier& notifier, IPositionSink& model,
                             std::function<bool()> jobRunning)
    : QObject(nullptr), m_model(model), m_jobRunning(std::move(jobRunning))
{
    connect(&notifier, &LibPlatformHardware::GpsNotifier::newGga, this, &GpsController::handleNewGga);
    svCheckConnected(
        connect(&notifier, &LibPlatformHardware::GpsNotifier::lostGga, this, &GpsController::handleLostGga));
}

void GpsController::handleNewGga(SVFamily::GPS::SGGA gga)
{
    // Longitude fills x and latitude y. Zone and quadrant stay unset, as the coordinates are
    // geographic and not projected.
    const CGPSPosition pos(CDefine::LATLONG, xyz{gga.dLongitude, gga.dLatitude, gga.dAltitude}, gga.iQuality,
                           SVFamily::stToTimeval(gga.stFixTime), CDefine::NOZONE, CDefine::NOQUADRANT);
    // An empty std::function would throw when called, so it is tested first and counts as no job.
    const bool bJob = m_jobRunning && m_jobRunning();
    m_model.updatePosition(pos, gga.iQuality, gga.iDiffPrn, gga.iIntervalMs, !bJob);
}

void GpsController::handleLostGga()
{
    m_model.handleLostPosition();
}
