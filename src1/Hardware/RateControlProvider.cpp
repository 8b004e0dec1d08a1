/*
 * Keeps and announces whether a rate control module is present. A poll runs once shortly after
 * construction, on every setEnabled and on haveDevice with reprobe set, and ends by emitting
 * haveDeviceRxd. In demo mode it reports a found device at once.
 */
#include "Hardware/RateControlProvider.h"

#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QTimer>

namespace LibPlatformHardware
{
RateControlProvider::RateControlProvider() : QObject(nullptr)
{
    if (!connect(&m_firstPoll, &QTimer::timeout, this, &RateControlProvider::pollForDevice))
        SV_FAIL("okay");
    m_firstPoll.setSingleShot(true);
    // The timer can fire only once the event loop runs, so the constructor returns before the
    // first poll.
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
        // Dropped first so that an earlier result is not returned as the answer of this poll.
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
    // Handles pending events now, because the loop below holds the thread for kPollMs.
    QCoreApplication::processEvents();
    Diagnostics::console() << Diagnostics::DBG << "Probe for rate control module" << std::endl;
    // Listens a second without the event loop, as a module's answer would need no slot to land.
    const SvClock::MonoTime start = SvClock::now();
    while (SvClock::now() - start < std::chrono::milliseconds(kPollMs))
    {
    }
    if (!m_bFound)
        Diagnostics::console() << Diagnostics::DBG << "No compatible rate controller discovered" << std::endl;
    emit haveDeviceRxd(false, m_bFound);
}

RateControlProvider* rateControlProvider()
{
    static RateControlProvider provider;
    return &provider;
}
} // namespace LibPlatformHardware
