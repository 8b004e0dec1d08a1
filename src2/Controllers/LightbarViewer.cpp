/*
 * Turns the model's mode, offset and bearing into LED states and sends them out together. Position
 * changes, the timer and the arbitrator's signal end in refreshLightbar(int), which blanks the
 * bar, draws one picture and restarts the timer. The drawing helpers set LEDs with NO_WRITE and
 * leave Leds::update() to the end of the refresh. A running flash takes precedence over the mode.
 */
#include "Controllers/LightbarViewer.h"

#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Platform/BoardDevices.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace LibPlatformHardware
{
namespace Leds = LibPlatform::Leds;

namespace
{
constexpr int CENTRE = 5;
constexpr int NO_WRITE = 0;

void vAll(bool on)
{
    for (int i = 0; i < Leds::LED_COUNT; ++i)
        Leds::setLed(i, on, NO_WRITE);
}
} // namespace

LightbarViewer::LightbarViewer(ILightbarModel& model) : QObject(nullptr), m_model(model), m_flashStart(SvClock::now())
{
    svCheckConnected(connect(ConfigSettings::LightBar::ledBrightness(),
                             qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed), this,
                             &LightbarViewer::setLedBrightness));
    // The connection reports later changes only, so the stored level is applied once here.
    setLedBrightness(ConfigSettings::LightBar::ledBrightness()->value());
    m_pRefresh = new QTimer(this);
    svCheckConnected(connect(m_pRefresh, &QTimer::timeout, this, qOverload<>(&LightbarViewer::refreshLightbar)));
    m_pRefresh->start(1000);
    clearLightbar(true);
    Leds::update();
}

void LightbarViewer::turnLightbarAllOff(bool deferRefresh)
{
    vAll(false);
    if (!deferRefresh)
        Leds::update();
}

void LightbarViewer::turnLightbarAllOn(bool deferRefresh)
{
    vAll(true);
    if (!deferRefresh)
        Leds::update();
}

// Lights the centre without touching the other LEDs; refreshLightbar(int) blanks the bar first to
// get the centre alone.
void LightbarViewer::clearLightbar(bool deferRefresh)
{
    Leds::setLed(CENTRE, true, NO_WRITE);
    if (!deferRefresh)
        Leds::update();
}

void LightbarViewer::jobStateChanged() { clearLightbar(true); }

void LightbarViewer::setLedBrightness(int iLevel) { Leds::setBrightness(iLevel); }

void LightbarViewer::notifyOfLineAutoTermination()
{
    m_bFlashing = true;
    m_flashStart = SvClock::now();
}

void LightbarViewer::handlePositionChanged(const CPosition&) { refreshLightbar(m_model.lightbarMode()); }

void LightbarViewer::refreshLightbar() { refreshLightbar(m_model.lightbarMode()); }

void LightbarViewer::refreshLightbar(int mode)
{
    const float e = std::chrono::duration<float>(SvClock::now() - m_flashStart).count();
    if (m_bFlashing && e >= 5.0f)
        m_bFlashing = false;
    vAll(false);
    if (m_bFlashing)
    {
        // Lit for the first 250 ms of each 500 ms: 1.1 s gives 100 and is lit, 1.3 s gives 300 and
        // stays dark.
        if (static_cast<long long>(e * 1000) % 500 < 250)
            vAll(true);
    }
    else if (mode == 1)
        turnLightbarAllOn(true);
    else if (mode == 0)
        clearLightbar(true);
    else if (mode == 2)
    {
        if (!m_model.jobRunning())
            clearLightbar(true);
        else if (m_model.guidanceMode() == 1)
            vGuidelineDisplay();
        else if (m_model.guidanceMode() == 2)
            vReturnPointDisplay();
        else if (m_model.guidanceMode() == 0)
            clearLightbar(true);
    }
    Leds::update();
    // Pushes the timed redraw to a full second after this one.
    m_pRefresh->start(1000);
}

void LightbarViewer::vGuidelineDisplay()
{
    if (m_model.haveGuidance())
    {
        double a = 0, v = 0;
        int side = 0;
        bool applied = false;
        m_model.guidanceState(a, v, side, applied);
        const double sensitivity = ConfigSettings::LightBar::driveSensitivity()->value();
        // One LED per sensitivity step, at most 5 either way: 0.7 at 0.2 gives 3. With side 0 and
        // drive-to-vehicle on that becomes -3, so target is LED 2 and the bar lights 2 to 5.
        const double steps = v / sensitivity;
        // Out-of-range offsets end at the bar's end, never in an overflowing cast.
        int n = std::isfinite(steps) ? static_cast<int>(std::clamp(std::trunc(steps), -1e6, 5.0)) : 0;
        n = std::max(n, -5);
        if (side == 0)
            n = -n;
        if (!ConfigSettings::LightBar::driveToVehicle()->value())
            n = -n;
        const int target = n + CENTRE;
        if (ConfigSettings::LightBar::singleGuideLight()->value())
            Leds::setLed(target, true, NO_WRITE);
        else
            for (int i = std::min(target, CENTRE); i <= std::max(target, CENTRE); ++i)
                Leds::setLed(i, true, NO_WRITE);
    }
    Leds::setLed(CENTRE, true, NO_WRITE);
}

void LightbarViewer::vReturnPointDisplay()
{
    double bearing = 0, distance = 0;
    // Without a return point the bar stays dark, as the refresh has already blanked it.
    if (!m_model.returnToPointDistanceAndBearing(bearing, distance))
        return;
    constexpr double pi = std::numbers::pi;
    double d = m_model.heading() - bearing;
    if (!std::isfinite(d))
        return;
    // fmod() keeps the sign, so a negative angle still needs a turn added; the second loop catches
    // a sum that rounds up to 2 pi.
    d = std::fmod(d, 2 * pi);
    while (d < 0)
        d += 2 * pi;
    while (d >= 2 * pi)
        d -= 2 * pi;
    double s = ConfigSettings::LightBar::driveToVehicle()->value() ? -1.0 : 1.0;
    // Beyond half a turn the other way round is shorter: 1.5 pi becomes 0.5 pi with the side
    // swapped.
    if (d > pi)
    {
        d = 2 * pi - d;
        s = -s;
    }
    // Half a turn spans 5 LEDs. A quarter turn gives 2.5, cut to 2: LED 7, or LED 3 with
    // drive-to-vehicle on.
    const double value = d / pi * 10 * 0.5 * s;
    Leds::setLed(static_cast<int>(value) + CENTRE, true, NO_WRITE);
}
} // namespace LibPlatformHardware
