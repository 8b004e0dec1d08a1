/*
 * Links the steering module on the CAN bus with the rest of the program. Frames are pushed into
 * m_device and decoded by m_engine; the first byte then selects which values to compare with the
 * last ones, and in general a signal goes out only on a change. The probe steps called by the base
 * class ask for versions, accept module types 1 and 2 and can put a demo module in place. The send
 * functions pass settings and steering values on to the engine.
 */
#include "HardwareQt/AutoSteerProvider.h"

#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <algorithm>

namespace VaxmorModules
{
namespace
{
constexpr double kDegToRad = 0.017453292519943295;
const char* const kName = "SCM/TGM";
const char* const kDescription = "Steering Control Module/Tilt Gyro Module";
} // namespace

// Each living PreventEngage object adds one to the level, so several holders can overlap and the
// level returns to its old value only when the last of them is gone.
AutoSteerProvider::PreventEngage::PreventEngage() { ++autoSteer()->m_preventEngageLevel; }

AutoSteerProvider::PreventEngage::~PreventEngage()
{
    // Checked before the decrement: a level of 0 here means that constructions and destructions do
    // not balance.
    if (autoSteer()->m_preventEngageLevel <= 0)
        SV_FAIL("m_preventEngageLevel > 0");
    --autoSteer()->m_preventEngageLevel;
}

AutoSteerProvider::AutoSteerProvider()
{
    m_info.setNameAndDescription(kName, kDescription);
    m_secondInfo.setNameAndDescription(kName, kDescription);
    svCheckConnected(connect(LibPlatformHardware::canNotifier(), &LibPlatformHardware::CCANNotifier::NewAutoSteerCANMsg,
                             this, &AutoSteerProvider::handleNewCanMessage));
    // Idle calibration states are what the pages show before any report: only a change is news.
    m_sasCalStatus.bUpdate(0);
    m_sasCalPerformed.bUpdate(false);
    m_adjustStatus.bUpdate(0);
}

AutoSteerProvider::~AutoSteerProvider() = default;

bool AutoSteerProvider::haveDevice(bool reprobe, int waitMs)
{
    // The base call must stand first, because a reprobe inside it can change m_uiModuleType, which
    // is tested next.
    return VaxmorModuleBase_Qt::haveDevice(reprobe, waitMs) && (m_uiModuleType == 1 || m_uiModuleType == 2);
}

void AutoSteerProvider::handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                            int dataLength)
{
    // Only frames from source 208 belong here; any other means the routing and this handler
    // disagree.
    if (sourceAddress != 208)
        SV_FAIL("sourceAddress == 208");
    // The engine must take in the frame before its getters are read, or the comparisons below
    // would see the values of the frame before.
    m_device.pushFrame(data.aucData, dataLength);
    m_engine.processAll();
    // An empty frame or an undefined first byte becomes 0, which has no case below and so emits
    // nothing.
    const int id = dataLength >= 1 && CantrelProtocol::bIsDefinedId(data.aucData[0]) ? data.aucData[0] : 0;
    switch (id)
    {
    case 32:
        if (m_status.bUpdate(m_engine.ulGetStatus()))
            emit statusChanged(m_status.value);
        break;
    case 33:
    case 34:
    {
        // Both updates are stored in variables before the test. Written directly into the ||, a
        // change in east would skip the update of north, and the signal would carry an old north
        // value.
        const bool east = m_tiltEast.bUpdate(m_engine.dGetTiltCorrEasting());
        const bool north = m_tiltNorth.bUpdate(m_engine.dGetTiltCorrNorthing());
        if (east || north)
            emit tiltChanged(m_tiltEast.value, m_tiltNorth.value);
        break;
    }
    case 35:
    case 36:
    {
        // Updated separately for the same reason as the tilt corrections: roll and pitch go out as
        // a pair and both must be current.
        const bool roll = m_tiltRoll.bUpdate(m_engine.dGetTiltAngleX());
        const bool pitch = m_tiltPitch.bUpdate(m_engine.dGetTiltAngleY());
        if (roll || pitch)
            emit tiltAngleChanged(m_tiltRoll.value, m_tiltPitch.value);
        break;
    }
    case 39:
        // Compared in the engine's unit and converted only for the signal: a stored 10 goes out as
        // about 0.1745.
        if (m_turnRate.bUpdate(m_engine.dGetTurnRate()))
            emit turnRateChanged(m_turnRate.value * kDegToRad);
        break;
    case 57:
    {
        // Read once, so the fields compared and the structure emitted come from the same report.
        const CantrelProtocol::SDisengageInfo info = m_engine.stGetDisengageInfo();
        const bool type = m_eventType.bUpdate(info.usEventType);
        const bool cause = m_cause.bUpdate(info.ulCause);
        const bool detail = m_detail.bUpdate(info.ucDetail);
        // All three parts are already updated here, so one report gives at most one signal however
        // many parts changed.
        if (type || cause || detail)
            emit disengageInfoChanged(info);
        break;
    }
    case 60:
        if (m_sasCalPerformed.bUpdate(m_engine.bGetSasCalPerformed()))
            emit sasCalPerformedChanged(m_sasCalPerformed.value);
        break;
    case 86:
        if (m_adjustStatus.bUpdate(m_engine.uiGetSteerAngleAdjustStatus()))
            emit sasAdjustStatusChanged(static_cast<ESteerAngleAdjStatus_t>(m_adjustStatus.value));
        break;
    case 87:
        if (m_adjustProgress.bUpdate(m_engine.usGetSteerAngleAdjustProgress()))
            emit sasAdjustProgressChanged(m_adjustProgress.value);
        break;
    case 109:
        if (m_sasCalStatus.bUpdate(m_engine.uiGetSasCalStatus()))
            emit sasCalStatusChanged(static_cast<ESteerAngleCalStatus_t>(m_sasCalStatus.value));
        break;
    case 110:
        // Every progress report counts: the page redraws its bars from it.
        m_sasCalProgress = m_engine.stGetSasCalProgress();
        emit sasCalProgressChanged(m_sasCalProgress);
        break;
    default:
        break;
    }
}

void AutoSteerProvider::startProbe(int waitTime)
{
    Diagnostics::console() << Diagnostics::DBG << "Probe for SCM/TGM" << std::endl;
    // Reset before the base call, not after it: with a wait time the whole probe, including
    // populateVersionTags, finishes inside that call, and a later reset would wipe out the type
    // just found.
    m_uiModuleType = 0;
    VaxmorModuleBase_Qt::startProbe(waitTime);
}

void AutoSteerProvider::sendProbeRequest()
{
    std::string a, b;
    // Both requests go out twice, so that one lost frame need not fail the probe. The strings are
    // ignored here; probeAnswered looks for the replies later.
    for (int i = 0; i < 2; ++i)
    {
        m_engine.bGetVersion(a, b, true, 0);
        m_engine.bGetProtocolVersion(a, true, 0);
    }
}

bool AutoSteerProvider::probeAnswered()
{
    std::string a, b;
    const bool version = m_engine.bGetVersion(a, b, false, 0);
    // Both replies are needed. Until then a waiting startProbe keeps polling, and finishProbe
    // leaves the version tags unfilled.
    return version && m_engine.bGetProtocolVersion(a, false, 0);
}

void AutoSteerProvider::populateVersionTags()
{
    const uint32_t type = m_engine.uiGetModuleType();
    // An unknown type leaves m_uiModuleType at 0, so haveDevice returns false and demo mode can
    // still step in.
    if (type != 1 && type != 2)
        return;
    m_uiModuleType = type;
    if (type == 1)
    {
        m_info.setNameAndDescription(kName, kDescription);
        m_secondInfo.setNameAndDescription(kName, kDescription);
    }
    else
    {
        m_info.setNameAndDescription("TGM", "Tilt Gyro Module");
        m_secondInfo.setNameAndDescription("TGM", "Tilt Gyro Module");
    }
    std::string version, letter, protocol;
    // m_info takes the module's version and letter, while m_secondInfo takes the protocol version,
    // which has no letter.
    if (m_engine.bGetVersion(version, letter, false, 0))
        m_info.setVersions(version, letter);
    if (m_engine.bGetProtocolVersion(protocol, false, 0))
        m_secondInfo.setVersions(protocol, std::string());
}

bool AutoSteerProvider::detectDevice()
{
    std::string a, b;
    const uint32_t type = m_engine.uiGetModuleType();
    // Does not ask for the protocol version, so this can be true while probeAnswered is still
    // false.
    return m_engine.bGetVersion(a, b, false, 0) && (type == 1 || type == 2);
}

bool AutoSteerProvider::checkCompatible() { return m_engine.bProtocolSupported(false, 0); }

void AutoSteerProvider::setupDemoModule()
{
    // A real module takes precedence: the demo one appears only when the probe has left the type
    // at 0.
    if (m_uiModuleType != 0 || !m_bDemoMode)
        return;
    m_uiModuleType = 1;
    // finishProbe emits these flags after this step, so listeners see the demo module as present
    // and compatible.
    m_bHaveDevice = true;
    m_bDeviceCompatible = true;
    m_info.setNameAndDescription("SCM/TGM Demo", kDescription);
    m_secondInfo.setNameAndDescription("SCM/TGM Demo", kDescription);
    m_info.setVersions(std::string(), std::string());
    m_secondInfo.setVersions(std::string(), std::string());
}

void AutoSteerProvider::probeDone()
{
    // The type is tested as well because detectDevice can succeed without the version tags having
    // been filled, which leaves the type at 0. A demo module passes all three tests, so the
    // request is made for it too.
    if (m_bHaveDevice && m_bDeviceCompatible && m_uiModuleType != 0)
        m_engine.vRequestConfiguration(false);
}

// Settings go out twice: a frame lost on a busy bus would otherwise leave the module on the old
// value until the setting changes again.
void AutoSteerProvider::sendEngageOkay(bool engageOkay)
{
    m_engine.bSetEngageOkay(engageOkay);
    m_engine.bSetEngageOkay(engageOkay);
}
void AutoSteerProvider::sendAggressiveness(float value)
{
    m_engine.bSetAggressiveness(value);
    m_engine.bSetAggressiveness(value);
}
void AutoSteerProvider::sendLookahead(float value)
{
    m_engine.bSetLookAhead(value);
    m_engine.bSetLookAhead(value);
}
void AutoSteerProvider::sendProportionalGain(float value)
{
    m_engine.bSetProportionalGain(value);
    m_engine.bSetProportionalGain(value);
}
void AutoSteerProvider::sendSensitivity(int value)
{
    m_engine.bSetSensitivity(value);
    m_engine.bSetSensitivity(value);
}
void AutoSteerProvider::sendVehicleType(EVehicleTypes vehicle)
{
    m_engine.bSetVehicleType(vehicle);
    m_engine.bSetVehicleType(vehicle);
}
void AutoSteerProvider::sendAntennaHeight(float value)
{
    m_engine.bSetAntennaHeight(value);
    m_engine.bSetAntennaHeight(value);
}
void AutoSteerProvider::sendTiltLevel(int step)
{
    m_engine.bSetTiltLevel(step);
    m_engine.bSetTiltLevel(step);
}
void AutoSteerProvider::sendValveFrequency(int value)
{
    // Saturated rather than cut to 16 bits, so 70000 Hz is not sent as 4464 Hz.
    const auto hz = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    // The clamp works at both ends: -5 goes out as 0 and 70000 as 65535.
    m_engine.bSetValvePwmFrequency(hz);
    m_engine.bSetValvePwmFrequency(hz);
}
void AutoSteerProvider::sendValveType(EScmValveTypes_t value)
{
    m_engine.bSetValveType(value);
    m_engine.bSetValveType(value);
}
void AutoSteerProvider::sendSteerWheelSensorType(ESteeringWheelSensorType_t value)
{
    m_engine.bSetSteerWheelSensorType(value);
    m_engine.bSetSteerWheelSensorType(value);
}
void AutoSteerProvider::sendValveMaxDuty(float value)
{
    m_engine.bSetValveMaxDuty(value);
    m_engine.bSetValveMaxDuty(value);
}
void AutoSteerProvider::sendValveMinDutyLeft(float value)
{
    m_engine.bSetValveLeftMinDuty(value);
    m_engine.bSetValveLeftMinDuty(value);
}
void AutoSteerProvider::sendValveMinDutyRight(float value)
{
    m_engine.bSetValveRightMinDuty(value);
    m_engine.bSetValveRightMinDuty(value);
}
void AutoSteerProvider::sendValveTest(int command)
{
    m_engine.bSetValveTest(command);
    m_engine.bSetValveTest(command);
}
// This and sendCurvature send once per call, unlike the settings, so a lost frame is made up for
// only by the next call.
void AutoSteerProvider::sendXtrack(float value) { m_engine.bSetXtrack(value); }
void AutoSteerProvider::sendCurvature(float value) { m_engine.bSetSteeringCurvature(value); }
void AutoSteerProvider::sendUseAngleSensor(bool enabled)
{
    m_engine.bUseSteerAngleSensor(enabled);
    m_engine.bUseSteerAngleSensor(enabled);
}

AutoSteerProvider* autoSteer()
{
    // The level counted by PreventEngage lives in the object found here, so its constructor and
    // destructor must both reach the same one.
    return &Services::service<AutoSteerProvider>("VaxmorModules::autoSteer");
}
} // namespace VaxmorModules
