/*
 * Runs the rate controller link on four timers: a delayed start, a presence poll, a fast receive
 * poll and the value requests. enableProtocol() starts the two polls; pollForDevice() judges
 * presence from the age of the last reply and starts the requests. Replies come in through
 * handleComRxBuffer(), which turns the engine's read flags into signals.
 */
#include "HardwareQt/KV9100Provider.h"

#include "Tools/CTString.h"

#include <cstdlib>
#include <iostream>

namespace LibPlatformHardware
{
// The port, transport and engine are each built on the one before, so their declaration order
// matters. The settings are read right here and must already be valid.
KV9100Provider::KV9100Provider(CComPort::EComPort ePort, const IKV9100Settings* settings)
    : m_port(ePort)
    , m_transport(&m_port)
    , m_engine(&m_transport)
    , m_settings(settings)
    , m_pollTimer(new QTimer(this))
    , m_rxTimer(new QTimer(this))
    , m_requestTimer(new QTimer(this))
    , m_enableDelayTimer(new QTimer(this))
{
    m_enableDelayTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &KV9100Provider::pollForDevice);
    connect(m_rxTimer, &QTimer::timeout, this, &KV9100Provider::handleComRxBuffer);
    // qOverload<> picks the slot without an argument, which enables; the name alone would be
    // ambiguous.
    connect(m_enableDelayTimer, &QTimer::timeout, this, qOverload<>(&KV9100Provider::enableProtocol));
    if (m_settings->rateControlEnabled() && m_settings->kv9100Protocol())
        enableProtocolDelay(kEnableDelayMs);
}

KV9100Provider::~KV9100Provider() = default;

CComPort::EComPort KV9100Provider::portFromEnvironment()
{
    return RCComPort::ePortFromTty(std::getenv("TPRC_TTY"));
}

void KV9100Provider::enableProtocolDelay(int msecDelay)
{
    m_enableDelayTimer->start(msecDelay);
    std::cout << "KV9100 Protocol to enable in " << msecDelay << " msec" << std::endl;
}

void KV9100Provider::enableTPRC(bool enable)
{
    if (m_settings->kv9100Protocol())
        enableProtocol(enable);
}

void KV9100Provider::enableProtocol(bool enable)
{
    // An explicit switch overrides a delayed start still pending, which would otherwise turn the
    // protocol on again later.
    m_enableDelayTimer->stop();
    if (enable)
    {
        m_engine.requestVersion();
        std::cout << "Enabling KV9100 Protocol" << std::endl;
        m_pollTimer->start(kSearchPollMs);
        m_rxTimer->start(kRxPollMs);
        return;
    }
    std::cout << "Disabling KV9100 Protocol" << std::endl;
    m_pollTimer->stop();
    m_rxTimer->stop();
    emit haveDeviceRxd(false);
    m_bFound = false;
    m_engine.reset();
}

// A reply 9 s old needs nothing, one 12 s old prompts a new version request, and one 21 s old gets
// the last chance below before the controller counts as lost.
void KV9100Provider::pollForDevice()
{
    // A revision of 0 means that none has been received yet.
    if (m_engine.softwareRevision() == 0.0f)
        m_engine.requestVersion();
    bool bAlive = true;
    const int age = m_engine.secondsSinceLastReply();
    if (age > kLostAfterS)
    {
        // Last chance: ask, take in whatever has arrived, and judge on that without blocking.
        m_engine.requestVersion();
        handleComRxBuffer();
        bAlive = m_engine.secondsSinceLastReply() <= kLostAfterS;
    }
    else if (age >= kKeepAliveAfterS)
        m_engine.requestVersion();

    if (bAlive)
    {
        m_strVersion = CTString::fromFloat(m_engine.softwareRevision(), 6, 4, 2).c_str();
        if (!m_bFound)
        {
            m_bFound = true;
            emit haveDeviceRxd(true);
        }
        // Once found, the poll slows from 2 s to 15 s; losing the controller brings the fast
        // search back.
        m_pollTimer->setInterval(kFoundPollMs);
        m_requestTimer->start(kRequestMs);
    }
    else if (m_bFound)
    {
        emit haveDeviceRxd(false);
        m_bFound = false;
        m_strVersion.clear();
        m_pollTimer->setInterval(kSearchPollMs);
        m_requestTimer->stop();
    }
}

void KV9100Provider::jobStateChanged(bool jobActive)
{
    if (!m_settings->kv9100Protocol())
        return;
    // The rate requests hang on the request timer only while a job runs; the alive poll may keep
    // the timer going without them.
    if (jobActive && m_settings->rateControlEnabled())
    {
        // UniqueConnection keeps a repeated job start from sending each request twice per tick.
        connect(m_requestTimer, &QTimer::timeout, this, &KV9100Provider::reqActiveRate, Qt::UniqueConnection);
        connect(m_requestTimer, &QTimer::timeout, this, &KV9100Provider::reqTripHectares, Qt::UniqueConnection);
        m_requestTimer->start(kRequestMs);
        emit enableProtocolSig(true);
        // The end of a job reports the device as absent while m_bFound stays set, so a controller
        // still known must be announced again.
        if (m_bFound)
            emit haveDeviceRxd(true);
        return;
    }
    m_requestTimer->stop();
    disconnect(m_requestTimer, &QTimer::timeout, this, &KV9100Provider::reqActiveRate);
    disconnect(m_requestTimer, &QTimer::timeout, this, &KV9100Provider::reqTripHectares);
    emit haveDeviceRxd(false);
    emit enableProtocolSig(false);
}

// The flags are plain yes or no, so several replies of one kind in a single read give one signal.
void KV9100Provider::handleComRxBuffer()
{
    const KV9100Protocol::ReadFlags f = m_engine.readAll();
    if (f.activeRate)
        emit activeRateChanged();
    if (f.implementStatus)
        emit impStatusChanged(m_engine.implementStatus());
    if (f.tripHectares)
        emit tripHectaresChanged();
    if (f.tripTime)
        emit tripTimeChanged(m_engine.tripTimeMinutes());
    if (f.workWidth)
        emit workWidthChanged(m_engine.workWidth());
    if (f.version)
        emit softwareRevUpdated(m_engine.softwareRevision());
}

void KV9100Provider::sendTargetRate(double value)
{
    // The fraction is cut off, so 12.9 becomes 12; negative values and NaN fail the comparison and
    // send 0.
    m_engine.setTargetRate(value > 0 ? static_cast<unsigned>(value) : 0u);
}
} // namespace LibPlatformHardware
