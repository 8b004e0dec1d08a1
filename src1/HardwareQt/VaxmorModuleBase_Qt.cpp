/*
 * Runs one probe cycle for a CAN module: startProbe drops the old result and sends the request,
 * finishProbe evaluates the answer and emits probeFinished. Between the two the code either waits
 * inside the event loop or arms the probe timer and returns. haveDevice and deviceCompatible
 * report the flags that the cycle leaves behind, after a new probe if asked.
 */
#include "HardwareQt/VaxmorModuleBase_Qt.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <QCoreApplication>
#include <QTimer>

namespace
{
class CQtProbeTimer : public VaxmorModuleBase_Qt::IProbeTimer
{
public:
    CQtProbeTimer()
    {
        m_timer.setSingleShot(true);
        svCheckConnected(QObject::connect(&m_timer, &QTimer::timeout, [this] { m_fire(); }));
    }
    void start(int ms, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        m_timer.start(ms);
    }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
} // namespace

// The start is deferred because a virtual call made during base construction would not reach the
// derived provider's steps.
VaxmorModuleBase_Qt::VaxmorModuleBase_Qt() : m_probeTimer(std::make_unique<CQtProbeTimer>())
{
    // The first probe starts as soon as the event loop runs.
    QTimer::singleShot(0, this, qOverload<>(&VaxmorModuleBase_Qt::startProbe));
}

VaxmorModuleBase_Qt::~VaxmorModuleBase_Qt() = default;

void VaxmorModuleBase_Qt::setProbeTimer(std::unique_ptr<IProbeTimer> timer)
{
    SV_ASSERT(timer);
    // Stopping first keeps a pending callback of the old timer from firing while it is replaced.
    m_probeTimer->stop();
    m_probeTimer = std::move(timer);
}

// With reprobe and a negative waitMs this returns false, since startProbe has just cleared the
// flag and the result comes later through probeFinished. With waitMs >= 0 the returned value is
// the new result.
bool VaxmorModuleBase_Qt::haveDevice(bool reprobe, int waitMs)
{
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
    // The flag is read only at the end of a probe, in setupDemoModule, so a new probe is needed
    // for it to take effect.
    m_bDemoMode = enabled;
    startProbe(-1);
}

void VaxmorModuleBase_Qt::startProbe(int waitTime)
{
    // An unfinished probe is abandoned and reports nothing.
    m_probeTimer->stop();
    m_bHaveDevice = false;
    m_bDeviceCompatible = false;
    m_info.clear();
    m_secondInfo.clear();
    sendProbeRequest();
    if (waitTime >= 0)
    {
        // Sleeps in the event loop until an answer (a bus frame is an event) or the time limit.
        bool bTimeUp = false;
        QTimer limit;
        limit.setSingleShot(true);
        // A coarse timer may end up to 5 % early; the caller was promised the whole wait.
        limit.setTimerType(Qt::PreciseTimer);
        svCheckConnected(connect(&limit, &QTimer::timeout, this, [&bTimeUp] { bTimeUp = true; }));
        limit.start(waitTime);
        QCoreApplication::processEvents();
        // The limit timer's timeout is itself an event, so the sleeping call wakes for it even
        // when the bus stays silent.
        while (!probeAnswered() && !bTimeUp)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        finishProbe();
        return;
    }
    QCoreApplication::processEvents();
    m_probeTimer->start(kProbeMs, [this] { finishProbe(); });
}

void VaxmorModuleBase_Qt::finishProbe()
{
    // Answers still queued on the bus count.
    QCoreApplication::processEvents();
    if (probeAnswered())
        populateVersionTags();
    m_bHaveDevice = detectDevice();
    m_bDeviceCompatible = checkCompatible();
    logProbeResult();
    // Comes after detection, because a provider decides on the flags whether to stand in a demo
    // module, and before the signal, which must carry the final flags.
    setupDemoModule();
    // Must precede probeFinished: listeners may change settings made here, as VorraPressureSensor
    // does with the period of report 0.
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
