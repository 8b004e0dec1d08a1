/*
 * Keeps a section module supplied with the wanted states and turns its frames into change signals.
 * Commands are stored and sent at once, then repeated by a timer that runs only after a probe has
 * found a device. Incoming frames pass through the transport into the codec, and the codec's state
 * is then compared with the last one reported. The codec also carries the version exchange on
 * which the probe rests.
 */
#include "HardwareQt/SectionModuleProvider.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace VaxmorModules
{
// The codec works on m_transport by reference, so m_transport must stay declared before m_codec:
// it is then built first and destroyed last.
SectionModuleProvider::SectionModuleProvider(const SFamily& family, CodecFactory makeCodec)
    : m_family(family), m_codec(makeCodec(m_transport))
{
    m_info.setNameAndDescription(family.name, family.description);
    // A named child: a test that follows only what each fix sends finds it and stops it.
    m_refresh.setParent(this);
    m_refresh.setObjectName("refresh");
    m_refresh.setInterval(kRefreshMs);
    svCheckConnected(connect(&m_refresh, &QTimer::timeout, this, &SectionModuleProvider::send1HzData));
}

void SectionModuleProvider::setBoomStatus(SwathManager::SectionsStatus desiredStatus)
{
    // Stored even when no module is present, so the first refresh after a successful probe sends
    // the latest request.
    m_desired = desiredStatus;
    m_codec->setSectionStatus(m_desired);
}

void SectionModuleProvider::setAutoMode(bool enabled)
{
    m_bAutoMode = enabled;
    m_codec->sendAutoMode(enabled);
}

void SectionModuleProvider::send1HzData()
{
    m_codec->sendAutoMode(m_bAutoMode);
    m_codec->setSectionStatus(m_desired);
}

void SectionModuleProvider::startProbe(int waitTime)
{
    Diagnostics::console() << Diagnostics::DBG << m_family.probeLine << std::endl;
    // Both lines come before the base class starts the probe, so that no answer goes unrecorded
    // and no source from an earlier probe remains.
    m_bProbing = true;
    m_sourcesSeen.clear();
    VaxmorModuleBase_Qt::startProbe(waitTime);
}

void SectionModuleProvider::finishProbe()
{
    VaxmorModuleBase_Qt::finishProbe();
    m_bProbing = false;
    if (m_bHaveDevice)
        m_refresh.start();
    else
        m_refresh.stop();
}

// The third argument of getVersion() is what sets asking apart from looking: true here, false in
// probeAnswered() and bVersions().
void SectionModuleProvider::sendProbeRequest()
{
    std::string p, s;
    m_codec->getVersion(p, s, true, false);
}

bool SectionModuleProvider::probeAnswered()
{
    std::string p, s;
    return m_codec->getVersion(p, s, false, false);
}

bool SectionModuleProvider::detectDevice()
{
    return probeAnswered();
}

bool SectionModuleProvider::bVersions(std::string& primary, std::string& secondary)
{
    return m_codec->getVersion(primary, secondary, false, false);
}

void SectionModuleProvider::vWarnIfSeveral()
{
    if (m_sourcesSeen.size() > 1)
        Diagnostics::console() << Diagnostics::DBG << "Warning: Multiple SDM or Tessavrine devices detected!!!"
                               << std::endl;
}

void SectionModuleProvider::setupDemoModule()
{
    // A device already found takes precedence over the demo module.
    if (m_bHaveDevice || !m_bDemoMode)
        return;
    m_bHaveDevice = true;
    m_bDeviceCompatible = true;
    m_iSections = 15;
    m_info.setNameAndDescription(m_family.demoName, m_family.demoDescription);
    m_info.setVersions(std::string(), std::string());
}

void SectionModuleProvider::handleFrame(uint32_t sourceAddress, const uint8_t* data, int dataLength)
{
    if (m_bProbing &&
        std::find(m_sourcesSeen.begin(), m_sourcesSeen.end(), sourceAddress) == m_sourcesSeen.end())
        m_sourcesSeen.push_back(static_cast<uint16_t>(sourceAddress));
    m_transport.pushFrame(data, dataLength);
    // The codec has to take in the frame before its state is read below.
    m_codec->processAll();
    const uint8_t kind = m_family.messageKind(data, dataLength);
    if (kind == m_family.statusKind)
    {
        const SwathManager::SectionsStatus s = m_codec->sectionStatus();
        // The first status is always reported, later ones only when they differ. A new probe does
        // not reset this, so an unchanged status is not repeated after it.
        if (!m_bStatusReported || s != m_lastReported)
        {
            m_bStatusReported = true;
            m_lastReported = s;
            emit boomStatusChanged(s);
        }
    }
    else if (kind == BoomControlProtocol::SectionModuleCodec::kKindAutoMode)
    {
        const bool m = m_codec->remoteModePushed();
        // m_bModeKnown starts true and m_bMode false, so a first report of false stays silent and
        // a first report of true is signalled. The extra switch below works alike.
        if (!m_bModeKnown || m != m_bMode)
        {
            m_bModeKnown = true;
            m_bMode = m;
            emit remoteModeSwitchStatusChanged(m);
        }
        const bool x = m_codec->remoteExtraPushed();
        if (!m_bExtraKnown || x != m_bExtra)
        {
            m_bExtraKnown = true;
            m_bExtra = x;
            emit remoteExtraSwitchStatusChanged(x);
        }
    }
}
} // namespace VaxmorModules
