/*
 * Runs the probe that finds out whether a hardware module is present and compatible, with the
 * module's own steps supplied by a derived class. startProbe clears the old result and sends the
 * request, then either waits in place or leaves the rest to a timer. Both ways end in finishProbe,
 * which settles the result and emits probeFinished.
 */
#include "Hardware/VaxmorModuleBase_Qt.h"

#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

// The first probe is deferred because virtual calls made during construction would not reach the
// derived class.
VaxmorModuleBase_Qt::VaxmorModuleBase_Qt()
{
    // The first probe starts as soon as the event loop runs.
    QTimer::singleShot(0, this, qOverload<>(&VaxmorModuleBase_Qt::startProbe));
    m_probeTimer.setSingleShot(true);
    m_probeTimer.setInterval(kProbeMs);
    if (!connect(&m_probeTimer, &QTimer::timeout, this, &VaxmorModuleBase_Qt::finishProbe))
        SV_FAIL("okay");
}

VaxmorModuleBase_Qt::~VaxmorModuleBase_Qt() = default;

bool VaxmorModuleBase_Qt::haveDevice(bool reprobe, int waitMs)
{
    // With a waitMs of 0 or more the result is fresh on return. With a negative one the probe is
    // still running and the flag has just been cleared.
    if (reprobe)
        startProbe(waitMs);
    return m_bHaveDevice;
}

bool VaxmorModuleBase_Qt::deviceCompatible(bool reprobe, int waitMs)
{
    if (reprobe)
        startProbe(waitMs);
    return m_bDeviceCompatible;
}

void VaxmorModuleBase_Qt::setDemoModeEnabled(bool enabled)
{
    m_bDemoMode = enabled;
    startProbe(-1);
}

void VaxmorModuleBase_Qt::startProbe(int waitTime)
{
    // An unfinished probe is abandoned and reports nothing.
    m_probeTimer.stop();
    m_bHaveDevice = false;
    m_bDeviceCompatible = false;
    m_info.clear();
    m_secondInfo.clear();
    sendProbeRequest();
    if (waitTime >= 0)
    {
        const SvClock::MonoTime start = SvClock::now();
        for (;;)
        {
            // Answers arrive through the event loop, so it must be run while waiting; other slots
            // may therefore run inside this call.
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(10));
            if (probeAnswered())
                break;
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SvClock::now() - start);
            // Tested after the first look for an answer, so a waitTime of 0 still gets one round.
            if (elapsed.count() >= waitTime)
                break;
        }
        finishProbe();
        return;
    }
    QCoreApplication::processEvents();
    m_probeTimer.start();
}

void VaxmorModuleBase_Qt::finishProbe()
{
    // Answers still queued on the bus count.
    QCoreApplication::processEvents();
    if (probeAnswered())
        populateVersionTags();
    // The order matters: the demo step comes after the log, so a demo module is not logged as
    // found, and before probeDone and the signal, which see the flags it may have set.
    m_bHaveDevice = detectDevice();
    m_bDeviceCompatible = checkCompatible();
    logProbeResult();
    setupDemoModule();
    probeDone();
    emit probeFinished(m_bHaveDevice, m_bDeviceCompatible);
}

void VaxmorModuleBase_Qt::logProbeResult()
{
    if (!m_bHaveDevice)
        return;
    Diagnostics::console() << Diagnostics::DBG << "Found " << (m_bDeviceCompatible ? "compatible" : "incompatible")
                           << ' ' << m_info.name() << ", v" << m_info.primaryVersion() << m_info.secondaryVersion()
                           << ", v" << m_secondInfo.primaryVersion() << m_secondInfo.secondaryVersion() << std::endl;
}
