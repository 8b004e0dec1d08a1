/*
 * Connects the video selector protocol engine to the CAN bus, the Qt event loop and the module
 * probe. Incoming frames are pushed into the transport, decoded by the engine, and compared with
 * the last known input count and masks, so signals go out on a change. The probe hooks ask the
 * same engine for its two versions, and what it has learned decides whether the module counts as
 * present.
 */
#include "HardwareQt/CameraSelector.h"

#include "LibSVFamily/SvCan.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <cstring>

bool CVideoSelectorCanDevice::sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs)
{
    uint8_t buffer[8];
    std::memcpy(buffer, data, sizeof(buffer));
    return SVFamily::CAN::bSend(id, buffer, length, 1, waitMs);
}

// QObject is the first base and so is already built when the timer takes this object as its
// parent, which also deletes it. The protocol base is built before the timer exists, so it cannot
// start one from its constructor.
CameraSelector_Qt::CameraSelector_Qt(VideoSelectorProtocol::CTransport* transport)
    : CVideoSelector(transport), m_pTimer(new QTimer(this))
{
    svCheckConnected(connect(m_pTimer, &QTimer::timeout, this, &CameraSelector_Qt::handleAckTimer));
}

namespace VaxmorModules
{
namespace
{
const char* const kSelectorName = "VSM";
const char* const kSelectorDescription = "Video Selector Module";
} // namespace

CameraSelector::CameraSelector()
{
    m_info.setNameAndDescription(kSelectorName, kSelectorDescription);
    m_secondInfo.setNameAndDescription(kSelectorName, kSelectorDescription);
    svCheckConnected(connect(LibPlatformHardware::canNotifier(),
                             &LibPlatformHardware::CCANNotifier::NewVideoSelectorCANMsg, this,
                             &CameraSelector::handleNewCanMessage));
}

CameraSelector::~CameraSelector() = default;

int CameraSelector::maxInputs()
{
    // Demo mode is tested first and reports 8 inputs even when a device is present. Otherwise the
    // count is 0 until the module has been detected, whatever the engine has decoded.
    if (m_bDemoMode)
        return 8;
    return m_bHaveDevice ? static_cast<int>(m_selector.uiGetInputCount()) : 0;
}

void CameraSelector::handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                         int dataLength)
{
    if (sourceAddress != 181)
        SV_FAIL("sourceAddress == 181");
    // The frame has to be in the transport before processAll runs, or the getters below would
    // still return the state from earlier frames.
    m_device.pushFrame(data.aucData, dataLength);
    m_selector.processAll();
    // The length is checked before the first byte is read. Frames that start with another value
    // have been decoded by now but cause no change signals.
    if (dataLength < 1 || data.aucData[0] != 3)
        return;
    // bUpdate stores the new value as well as comparing it, so the emitted value is the current
    // one. Since maxInputs() is 0 before detection, the real count is announced with the first
    // such frame after it.
    if (m_inputs.bUpdate(maxInputs()))
        emit maxInputsChanged(m_inputs.value);
    if (m_active.bUpdate(m_selector.usGetActiveMask()))
        emit activeInputsChanged(m_active.value);
    if (m_detected.bUpdate(m_selector.usGetDetectedMask()))
        emit detectedCamerasChanged(m_detected.value);
}

void CameraSelector::startProbe(int waitTime)
{
    Diagnostics::console() << Diagnostics::DBG << "Probe for VSM" << std::endl;
    VaxmorModuleBase_Qt::startProbe(waitTime);
}

void CameraSelector::sendProbeRequest()
{
    std::string a, b;
    // The strings are discarded, as the calls are made for the requests they send. The third
    // argument is true here and false in the hooks that just look up the answer.
    m_selector.bGetVersion(a, b, true, false);
    m_selector.bGetSecondVersion(a);
}

bool CameraSelector::probeAnswered()
{
    std::string a, b;
    const bool version = m_selector.bGetVersion(a, b, false, false);
    // The probe counts as answered when both versions are in.
    return version && m_selector.bGetSecondVersion(a);
}

void CameraSelector::populateVersionTags()
{
    std::string version, letter, second;
    if (m_selector.bGetVersion(version, letter, false, false))
    {
        m_info.setNameAndDescription(kSelectorName, kSelectorDescription);
        m_info.setVersions(version, letter);
    }
    // Handled apart from the first version, so either one is filled in even when the other is
    // missing.
    if (m_selector.bGetSecondVersion(second))
    {
        m_secondInfo.setNameAndDescription(kSelectorName, kSelectorDescription);
        m_secondInfo.setVersions(second, std::string());
    }
}

bool CameraSelector::detectDevice()
{
    std::string a, b;
    // The first version alone is enough here, so a module that never reports a second one is still
    // detected once the probe wait is over.
    return m_selector.bGetVersion(a, b, false, false);
}

void CameraSelector::setupDemoModule()
{
    // A detected module is not overwritten by demo data, and a repeated call changes nothing
    // because the first one sets m_bHaveDevice.
    if (m_bHaveDevice || !m_bDemoMode)
        return;
    m_bHaveDevice = true;
    m_info.setNameAndDescription("VSM Demo", std::string());
    m_secondInfo.setNameAndDescription("VSM Demo", std::string());
    m_info.setVersions(std::string(), std::string());
    m_secondInfo.setVersions(std::string(), std::string());
}

CameraSelector* cameraSelector()
{
    return &Services::service<CameraSelector>("VaxmorModules::cameraSelector");
}
} // namespace VaxmorModules
