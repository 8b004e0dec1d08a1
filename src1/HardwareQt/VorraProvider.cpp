/*
 * Takes the module's CAN frames, has the engine decode them and republishes the status reports as
 * signals. The probe steps that the base class calls use the same engine: the request goes out in
 * sendProbeRequest, the reply comes in through handleNewCanMessage while the event loop runs, and
 * the later steps read the versions from the engine. Frames therefore have to reach m_engine
 * before a probe can be answered.
 */
#include "HardwareQt/VorraProvider.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace VaxmorModules
{
namespace
{
const char* const kName = "IOM";
const char* const kDescription = "Input Output Module";
} // namespace

VorraProvider::VorraProvider()
{
    m_info.setNameAndDescription(kName, kDescription);
    m_secondInfo.setNameAndDescription(kName, kDescription);
    svCheckConnected(connect(LibPlatformHardware::canNotifier(), &LibPlatformHardware::CCANNotifier::NewVorraCANMsg,
                             this, &VorraProvider::handleNewCanMessage));
}

VorraProvider::~VorraProvider() = default;

void VorraProvider::handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                        int dataLength)
{
    if (sourceAddress != 162)
        SV_FAIL("src==ISOLikeDevices::Vorra");
    // The order matters: the frame goes into the device, processAll lets the engine take it in,
    // and only then do the engine's getters below reflect it.
    m_device.pushFrame(data.aucData, dataLength);
    m_engine.processAll();
    // Other kinds of message end here; the engine has already processed them, and there is no
    // status value to republish.
    if (VorraProtocol::messageKind(data.aucData, dataLength) != 0)
        return;
    const uint8_t report = VorraProtocol::statusKind(data.aucData, dataLength);
    switch (report)
    {
    case 0:
    case 1:
    {
        const uint16_t v = m_engine.analogValue(report);
        SAnalogFilter& f = m_analog[report];
        // The received signal goes out before the filter is updated, so a directly connected slot
        // that calls lastAnalogInput1 still gets the previous value.
        emit(report == 0 ? analogInput1ValueRxd(v) : analogInput2ValueRxd(v));
        if (!f.valid || f.value != v)
        {
            f = {true, v};
            emit(report == 0 ? analogInput1ValueChanged(v) : analogInput2ValueChanged(v));
        }
        break;
    }
    case 2:
    case 3:
    {
        // Reports 2 and 3 carry frequency inputs 0 and 1.
        const int ch = report - 2;
        const double v = m_engine.inputFrequency(ch);
        SFrequencyFilter& f = m_frequency[ch];
        emit(ch == 0 ? digitalInput1FreqRxd(v) : digitalInput2FreqRxd(v));
        // Compares with the last announced value, not the last received one, so a slow drift is
        // not lost: after 50.00 is announced, 50.06 stays quiet and 50.12 is announced.
        if (!f.valid || std::fabs(v - f.value) > kFrequencyDeadBandHz)
        {
            f = {true, v};
            emit(ch == 0 ? digitalInput1FreqChanged(v) : digitalInput2FreqChanged(v));
        }
        break;
    }
    case 4:
    {
        // One report covers both inputs, so each is compared on its own. The stored level is
        // updated while the signal's argument is evaluated, before any slot runs.
        const VorraProtocol::DigitalLevels l0 = m_engine.inputLevel(0);
        emit digitalInput1LevelRxd(l0);
        if (l0 != m_inputLevel[0])
            emit digitalInput1LevelChanged(m_inputLevel[0] = l0);
        const VorraProtocol::DigitalLevels l1 = m_engine.inputLevel(1);
        emit digitalInput2LevelRxd(l1);
        if (l1 != m_inputLevel[1])
            emit digitalInput2LevelChanged(m_inputLevel[1] = l1);
        break;
    }
    case 5:
    {
        const VorraProtocol::DigitalLevels l0 = m_engine.outputLevel(0);
        emit digitalOutput1LevelRxd(l0);
        if (l0 != m_outputLevel[0])
            emit digitalOutput1LevelChanged(m_outputLevel[0] = l0);
        const VorraProtocol::DigitalLevels l1 = m_engine.outputLevel(1);
        emit digitalOutput2LevelRxd(l1);
        if (l1 != m_outputLevel[1])
            emit digitalOutput2LevelChanged(m_outputLevel[1] = l1);
        break;
    }
    default: break;
    }
}

// Adds only the log line; the base class does the whole cycle.
void VorraProvider::startProbe(int waitTime)
{
    Diagnostics::console() << Diagnostics::DBG << "Probe for IOM" << std::endl;
    VaxmorModuleBase_Qt::startProbe(waitTime);
}

void VorraProvider::sendProbeRequest()
{
    // The strings are scratch here. The answers are picked up later by probeAnswered and
    // populateVersionTags.
    std::string a, b;
    m_engine.softwareVersion(a, b, true, false);
    m_engine.protocolVersion(a, true, 0);
}

// Both the software and the protocol version must be in before a waiting probe may end early.
bool VorraProvider::probeAnswered()
{
    std::string a, b;
    const bool software = m_engine.softwareVersion(a, b, false, false);
    return software && m_engine.protocolVersion(a, false, 0);
}

void VorraProvider::populateVersionTags()
{
    std::string version, revision, protocol;
    if (m_engine.softwareVersion(version, revision, false, false))
    {
        // startProbe has cleared both infos, so the name is set again along with the versions.
        m_info.setNameAndDescription(kName, kDescription);
        m_info.setVersions(version, revision);
    }
    if (m_engine.protocolVersion(protocol, false, 0))
    {
        m_secondInfo.setNameAndDescription(kName, kDescription);
        m_secondInfo.setVersions(protocol, std::string());
    }
}

// Needs the software version only. A module that never reports its protocol version is still
// found, but after the full wait and without version tags, since finishProbe fills those only when
// probeAnswered is true.
bool VorraProvider::detectDevice()
{
    std::string a, b;
    return m_engine.softwareVersion(a, b, false, false);
}

bool VorraProvider::checkCompatible() { return m_engine.isCompatible(false, 0); }

void VorraProvider::setupDemoModule()
{
    // A real module takes precedence: the demo stands in only when the probe found nothing.
    if (m_bHaveDevice || !m_bDemoMode)
        return;
    // Both flags are set so that probeFinished reports a compatible device and listeners such as
    // the pressure sensor start up.
    m_bHaveDevice = true;
    m_bDeviceCompatible = true;
    m_info.setNameAndDescription("IOM Demo", kDescription);
    m_secondInfo.setNameAndDescription("IOM Demo", kDescription);
    m_info.setVersions(std::string(), std::string());
    m_secondInfo.setVersions(std::string(), std::string());
}

void VorraProvider::probeDone()
{
    if (!m_bHaveDevice || !m_bDeviceCompatible)
        return;
    // Covers the six reports that handleNewCanMessage republishes, 0 to 5. Listeners choose their
    // own periods afterwards, when probeFinished is emitted.
    for (int report = 0; report <= 5; ++report)
        m_engine.setReportPeriod(report, 0);
}

VorraProvider* vorraProvider()
{
    return &Services::service<VorraProvider>("VaxmorModules::vorraProvider");
}
} // namespace VaxmorModules
