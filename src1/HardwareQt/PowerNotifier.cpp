/*
 * Turns three triggers, a readable power key descriptor, SIGPWR and a Critical temperature alert,
 * into one countdown of stages sent as signals. The signal handler passes a byte through a socket
 * pair, and the event loop picks it up at the other end, so the real work runs as ordinary Qt
 * code. Key and SIGPWR lead straight to powerDown(), while the temperature path first warns and
 * waits. Nothing is listened to until enable(true), and powerDown() cuts the triggers again.
 */
#include "HardwareQt/PowerNotifier.h"

#include "HardwareQt/BacklightArbitrator.h"
#include "Platform/BoardDevices.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace LibPlatformHardware
{
namespace
{
constexpr auto CRITICAL_DELAY = std::chrono::milliseconds(3000);

int g_iPowerKeyFd = -1;
int g_aiPwrPair[2] = {-1, -1};

// Called from the constructor's initializer list, so g_iPowerKeyFd is already filled in when the
// constructor body tests it. An open descriptor is reused, while -1 makes the next call try again.
int iPowerKeyFd()
{
    if (g_iPowerKeyFd == -1)
        g_iPowerKeyFd = LibPlatform::PowerControl::getFd();
    return g_iPowerKeyFd;
}

void sigpwrHandler(int)
{
    // In signal context Qt must not be called, but write() may be. The value of the byte has no
    // meaning; its arrival makes g_aiPwrPair[1] readable and so wakes the notifier.
    const char one = 1;
    if (::write(g_aiPwrPair[0], &one, 1) != 1)
        perror("sigpwrHandler - write");
}
} // namespace

PowerNotifier::PowerNotifier(TemperatureMonitor* monitor, BacklightArbitrator* backlight)
    : QObject(nullptr), m_keyNotifier(iPowerKeyFd(), QSocketNotifier::Read), m_pMonitor(monitor),
      m_pBacklight(backlight)
{
    if (g_iPowerKeyFd == -1)
        SV_FAIL("power key device not open");
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_aiPwrPair) != 0)
        perror("PowerNotifier - socketpair");
    m_pSigpwrNotifier = new QSocketNotifier(g_aiPwrPair[1], QSocketNotifier::Read, this);
    struct sigaction sa{};
    sa.sa_handler = sigpwrHandler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (::sigaction(SIGPWR, &sa, nullptr) != 0)
        perror("PowerNotifier - sigaction");
    m_pDelayTimer = new QTimer(this);
    m_pDelayTimer->setInterval(100);
    connect(m_pDelayTimer, &QTimer::timeout, this, &PowerNotifier::checkDelayedPowerDown);
}

PowerNotifier::~PowerNotifier()
{
    disconnect();
}

// A repeated call with the same value does nothing, so no trigger is connected twice. The stored
// connection handles let the off path cut exactly the links made by the on path.
void PowerNotifier::enable(bool on)
{
    if (on && !m_bEnabled)
    {
        m_bEnabled = true;
        m_keyConnection = connect(&m_keyNotifier, &QSocketNotifier::activated, this,
                                  [this](QSocketDescriptor fd, QSocketNotifier::Type) {
                                      readPowerSwitch(static_cast<int>(fd));
                                  });
        m_sigpwrConnection = connect(m_pSigpwrNotifier, &QSocketNotifier::activated, this,
                                     [this](QSocketDescriptor fd, QSocketNotifier::Type) {
                                         handleSigpwr(static_cast<int>(fd));
                                     });
        if (m_pMonitor)
        {
            m_tempConnection = connect(m_pMonitor, &TemperatureMonitor::tempAlertLevelChanged, this,
                                       &PowerNotifier::handleTempAlertLevelChanged);
            svCheckConnected(m_tempConnection);
        }
        svCheckConnected(m_keyConnection);
        svCheckConnected(m_sigpwrConnection);
    }
    else if (!on && m_bEnabled)
    {
        m_bEnabled = false;
        if (!disconnect(m_keyConnection) || !disconnect(m_sigpwrConnection))
            SV_FAIL("power key or power-fail signal was not connected while enabled");
        if (m_pMonitor && !disconnect(m_tempConnection))
            SV_FAIL("temperature alert was not connected while enabled");
    }
}

void PowerNotifier::readPowerSwitch(int)
{
    // Silenced while the state is read. Any state but 2 resumes listening; after a 2 the notifier
    // stays off, as the power-down is then under way.
    m_keyNotifier.setEnabled(false);
    if (LibPlatform::PowerControl::getState() != 2)
    {
        m_keyNotifier.setEnabled(true);
        return;
    }
    Diagnostics::console() << Diagnostics::INF << "Power button pressed, power down" << std::endl;
    powerDown();
}

void PowerNotifier::handleSigpwr(int)
{
    m_pSigpwrNotifier->setEnabled(false);
    char c = 0;
    if (::read(g_aiPwrPair[1], &c, 1) != 1)
        perror("PowerNotifier - read");
    powerDown();
    m_pSigpwrNotifier->setEnabled(true);
}

void PowerNotifier::handleTempAlertLevelChanged(TemperatureMonitor::AlertLevel level)
{
    if (level != TemperatureMonitor::Critical)
        return;
    Diagnostics::console() << Diagnostics::INF << "OverheatProtectionPowerdown" << std::endl;
    emit warningPopup(tr("Overheat Protection"), tr("Unit has reached exceeded critical temperature.  Powering off now!"),
                      9.0, 3.0, 0, 3);
    // Cuts the triggers during the wait, so a key press or SIGPWR in these 3 seconds does not
    // start the stages early. The delay timer is not tied to enable() and still runs.
    enable(false);
    if (m_pBacklight)
        m_pBacklight->setMinBrightness(50);
    m_delayedUntil = SvClock::now() + CRITICAL_DELAY;
    m_pDelayTimer->start();
}

void PowerNotifier::checkDelayedPowerDown()
{
    if (!m_delayedUntil || SvClock::now() < *m_delayedUntil)
        return;
    m_delayedUntil.reset();
    m_pDelayTimer->stop();
    powerDown();
}

void PowerNotifier::powerDown()
{
    if (m_bStarted)
        return;
    enable(false);
    // Set before the first signal goes out and never cleared, so a second call, even one from a
    // slot or a nested event loop, returns at once.
    m_bStarted = true;
    emit waitMessageShown(tr("Please Wait"), tr("Saving data and powering down.  Unit will turn off automatically."), 3);
    // Eleven emissions, 10 down to 0, free stages included. Directly connected slots have returned
    // before the next stage is emitted.
    for (int stage = PowerDownStage::OutputsOff; stage >= PowerDownStage::Exit; --stage)
    {
        Diagnostics::console() << Diagnostics::INF << "PowerDown" << stage << std::endl;
        emit powerDown(stage);
    }
    emit waitMessageClosed();
}

PowerNotifier* powerNotifier()
{
    return &Services::service<PowerNotifier>(
        "LibPlatformHardware::powerNotifier",
        [] { return std::make_unique<PowerNotifier>(temperatureMonitor(), backlightArbitrator()); });
}
} // namespace LibPlatformHardware
