/*
 * Each velocity report tests the GPS afresh and sends either the cut-off speed or the stopped
 * state, which construction also sets so that the output starts at zero.
 */
#include "Controllers/SpeedOutputViewer.h"

#include "Geodetic/SpeedAndAngles.h"
#include "LibSVFamily/SvFamily.h"

namespace LibPlatformHardware
{
namespace
{
constexpr int RADAR_SOURCE = 1;

// On, at rate 0.
void vStopped()
{
    SVFamily::Speed::vOpen();
    SVFamily::Speed::vEnable();
}
} // namespace

SpeedOutputViewer::SpeedOutputViewer(std::function<bool()> haveUsableGps)
    : QObject(nullptr), m_haveUsableGps(std::move(haveUsableGps))
{
    vStopped();
}

void SpeedOutputViewer::handleVelocity(double metersPerSecond, double)
{
    // An empty callback counts as no usable GPS.
    if (m_haveUsableGps && m_haveUsableGps())
        SVFamily::Speed::vSetSpeed(static_cast<float>(dApplySpeedCutoff(metersPerSecond, RADAR_SOURCE)));
    else
        vStopped();
}
} // namespace LibPlatformHardware
