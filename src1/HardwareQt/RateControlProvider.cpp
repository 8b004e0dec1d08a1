#include "HardwareQt/RateControlProvider.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>

namespace LibPlatformHardware
{
RateControlProvider::RateControlProvider() : QObject(nullptr)
{
    svCheckConnected(connect(&m_firstPoll, &QTimer::timeout, this, &RateControlProvider::pollForDevice));
    m_firstPoll.setSingleShot(true);
    m_firstPoll.start(1);
}

void RateControlProvider::setEnabled(bool demo)
{
    m_bDemo = demo;
    pollForDevice();
}

bool RateControlProvider::haveDevice(bool reprobe)
{
    if (reprobe)
    {
        m_bFound = false;
        pollForDevice();
    }
    return m_bFound;
}

void RateControlProvider::pollForDevice()
{
    if (m_bDemo)
    {
        m_bFound = true;
        m_info.setVersions("Demo", std::string());
        m_secondInfo.setVersions("Demo", std::string());
        emit haveDeviceRxd(true, m_bFound);
        return;
    }
    QCoreApplication::processEvents();
    Diagnostics::console() << Diagnostics::DBG << "Probe for rate control module" << std::endl;
    listen();
    if (!m_bFound)
        Diagnostics::console() << Diagnostics::DBG << "No compatible rate controller discovered" << std::endl;
    emit haveDeviceRxd(false, m_bFound);
}

void RateControlProvider::listen()
{
    // Sleeps in the event loop, so the console's events go on and the processor is free, until the
    // second is up on the process clock. The timer only wakes the loop (a coarse one may fire up to
    // 5 % early); the clock decides.
    const SvClock::MonoTime deadline = SvClock::now() + std::chrono::milliseconds(kPollMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;)
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SvClock::now()).count();
        if (left <= 0)
            return;
        wake.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

RateControlProvider* rateControlProvider()
{
    return &Services::service<RateControlProvider>("LibPlatformHardware::rateControlProvider");
}
} // namespace LibPlatformHardware
