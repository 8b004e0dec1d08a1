/*
 * Probes for the articulated gyro module over CAN and records its versions. startProbe() connects
 * the frame slot and sends the base class on its way; each frame is then pushed into m_device and
 * processed by m_engine, whose getters the probe steps query. finishProbe() disconnects the slot
 * again. m_uiModuleType holds the verdict that haveDevice() checks.
 */
#include "HardwareQt/OrmskerryHandler.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace VaxmorModules
{
namespace
{
constexpr uint32_t kArticulatedGyro = 3;
}

OrmskerryHandler::OrmskerryHandler()
{
    m_info.setNameAndDescription("AGM", "Articulated Gyro Module");
    m_secondInfo.setNameAndDescription("AGM", "Articulated Gyro Module");
}

OrmskerryHandler::~OrmskerryHandler() = default;

// An answer alone is not enough: the module type must have been confirmed by populateVersionTags()
// since the last probe began.
bool OrmskerryHandler::haveDevice(bool reprobe, int waitMs)
{
    return VaxmorModuleBase_Qt::haveDevice(reprobe, waitMs) && m_uiModuleType == kArticulatedGyro;
}

void OrmskerryHandler::startProbe(int waitTime)
{
    Diagnostics::console() << Diagnostics::DBG << "Probe for AGM" << std::endl;
    // A probe that starts over an unfinished one must not listen twice.
    disconnect(LibPlatformHardware::canNotifier(), &LibPlatformHardware::CCANNotifier::NewOrmskerryCANMsg, this,
               &OrmskerryHandler::handleNewCanMessage);
    svCheckConnected(connect(LibPlatformHardware::canNotifier(), &LibPlatformHardware::CCANNotifier::NewOrmskerryCANMsg,
                             this, &OrmskerryHandler::handleNewCanMessage));
    // Forgets the previous verdict, so a module that has been swapped or removed is not reported
    // from an old probe.
    m_uiModuleType = 0;
    VaxmorModuleBase_Qt::startProbe(waitTime);
}

void OrmskerryHandler::finishProbe()
{
    // The slot stays connected until the base class has finished.
    VaxmorModuleBase_Qt::finishProbe();
    disconnect(LibPlatformHardware::canNotifier(), &LibPlatformHardware::CCANNotifier::NewOrmskerryCANMsg, this,
               &OrmskerryHandler::handleNewCanMessage);
}

void OrmskerryHandler::handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                           int dataLength)
{
    if (sourceAddress != 209)
        SV_FAIL("sourceAddress == 209");
    m_device.pushFrame(data.aucData, dataLength);
    // Processing follows each frame at once, so the getters see its content by the time the slot
    // returns.
    m_engine.processAll();
}

void OrmskerryHandler::sendProbeRequest()
{
    std::string a, b;
    for (int i = 0; i < 2; ++i)
    {
        // The getters are called with true here and with false where answers are checked; the
        // strings are scratch and dropped.
        m_engine.bGetVersion(a, b, true, 0);
        m_engine.bGetProtocolVersion(a, true, 0);
    }
}

bool OrmskerryHandler::probeAnswered()
{
    std::string a, b;
    const bool version = m_engine.bGetVersion(a, b, false, 0);
    // Both versions must be there; the protocol version is not looked up while the first is
    // missing.
    return version && m_engine.bGetProtocolVersion(a, false, 0);
}

void OrmskerryHandler::populateVersionTags()
{
    // Another module type leaves m_uiModuleType at 0 and the version records untouched.
    if (m_engine.uiGetModuleType() != kArticulatedGyro)
        return;
    m_uiModuleType = kArticulatedGyro;
    std::string version, letter, protocol;
    if (m_engine.bGetVersion(version, letter, false, 0))
        m_info.setVersions(version, letter);
    // The protocol version goes into a record of its own, with no secondary version.
    if (m_engine.bGetProtocolVersion(protocol, false, 0))
        m_secondInfo.setVersions(protocol, std::string());
}

bool OrmskerryHandler::detectDevice()
{
    std::string a, b;
    return m_engine.bGetVersion(a, b, false, 0) && m_engine.uiGetModuleType() == kArticulatedGyro;
}

bool OrmskerryHandler::checkCompatible() { return m_engine.bProtocolSupported(false, 0); }

OrmskerryHandler* ormskerryHandler()
{
    return &Services::service<OrmskerryHandler>("VaxmorModules::ormskerryHandler");
}
} // namespace VaxmorModules
