// The message protocol of the steering controller, the tilt gyro and the articulated gyro: the
// engine turns commands into packets, folds received packets into its state and answers queries.
#pragma once

#include "Hardware/CantrelTransport.h"
#include "Hardware/CantrelTypes.h"

#include <array>
#include <cstdint>
#include <string>

// The controller reports these as a byte: a fixed type keeps an unknown value a value, not undefined.
enum ESteerAngleCalStatus_t : int
{
    SasCalNotStarted = 0,
    SasCalInProgress = 1,
    SasCalSuccessful = 2,
    SasCalNoSensor = 3,
    // The numbering jumps from 3 to 8, so these values cannot index a table without gaps.
    // uiGetSasCalStatus hands out the reported byte as a plain number, which may match none of
    // them.
    SasCalTerminated = 8
};

enum ESteerAngleAdjStatus_t : int
{
    SasAdjNotStarted = 0,
    SasAdjInProgress = 1,
    SasAdjSuccessful = 2,
    SasAdjNotEngaged = 3,
    SasAdjBadValue = 4,
    SasAdjTerminated = 5
};

namespace CantrelProtocol
{
using ULStatusMask = uint32_t;

// Filled as a whole from packet 57, so the three fields belong to the same event. All zero until
// the first one arrives.
struct SDisengageInfo
{
    uint16_t usEventType = 0;
    uint32_t ulCause = 0;
    uint8_t ucDetail = 0;
    bool operator==(const SDisengageInfo&) const = default;
};

struct SSasCalProgressInfo
{
    // Each count comes from four bits and so lies in 0 to 15, despite the wider type.
    std::array<uint16_t, 10> ausCount{};
    // Stays at 5 until packet 110 brings the controller's own limit.
    uint32_t uiLimit = 5;
    bool operator==(const SSasCalProgressInfo&) const = default;
};

struct SGyroNulls
{
    uint16_t usOldA = 0;
    uint32_t ulOldB = 0;
    uint16_t usNewA = 0;
    uint32_t ulNewB = 0;
};

// Value codes. A value beyond what its field holds saturates at the field's limit: a wrapped code
// would command the opposite direction.
namespace Codec
{
// The range is lopsided: code 0 is -32128, while the largest code decodes to about 33.5 million.
// The value passes through float, so large magnitudes lose the finer steps.
uint32_t uiEncodeF32(double v);
double dDecodeF32(uint32_t c);
uint16_t usEncodeCurvature(double v);
double dDecodeCurvature(uint16_t c);
uint16_t usEncodeDuty(double v);
double dDecodeDuty(uint16_t c);
uint16_t usEncodeBang(int32_t v);
int32_t iDecodeBang(uint16_t c);
double dDecodeScale(uint32_t c);
} // namespace Codec

// The text for a message id 0..121; "Unknown" beyond.
const char* pcMessageName(int id);
// One of the ids the protocol defines.
bool bIsDefinedId(int id);

// Holds the last reported state of one controller. There is no locking, and even the getters read
// packets and write fields, so calls from several threads must be serialized by the caller.
class CCantrel
{
public:
    static constexpr int kUnknownSendWaitMs = 50;

    // The pointer is neither checked nor deleted: it must not be null, and the transport has to
    // outlive this object.
    explicit CCantrel(CTransport* transport);

    void processAll();
    void processIncoming(int waitMs);

    // The strings are outputs and are overwritten even when the call fails.
    bool bGetVersion(std::string& version, std::string& letter, bool refresh, int waitMs);
    bool bGetProtocolVersion(std::string& text, bool refresh, int waitMs);
    bool bProtocolSupported(bool query, int waitMs);
    void vRequestConfiguration(bool forget);
    // True means the transport accepted the packet, not that the controller acted on it; any
    // effect shows up in later reports.
    bool bSendCommand(const SRawPacket& packet, int waitMs);
    void vSetSendUnchecked(bool unchecked) { m_bSendUnchecked = unchecked; }
    // Does not drain the transport, unlike the other getters, and falls back to 0 whenever the
    // version has been forgotten.
    uint32_t uiGetModuleType() const { return m_bFirmwareKnown ? m_uiModuleType : 0; }

    bool bGetSasCalInfo();
    bool bSetVelocity(double v);
    bool bSetHeading(double v);
    bool bSetAcceleration(double v);
    bool bSetXtrack(double v);
    bool bSetEngageOkay(bool okay);
    bool bSetEngaged(uint8_t value);
    bool bSetLookAhead(double v);
    bool bSetAggressiveness(double v);
    bool bSetProportionalGain(double v);
    bool bSetIntegralGain(double v);
    bool bSetDerivativeGain(double v);
    bool bSetSensitivity(int v);
    bool bSetVehicleType(EVehicleTypes type);
    bool bSetAntennaHeight(double v);
    bool bSetValveType(EScmValveTypes_t type);
    bool bUseSteerAngleSensor(bool use);
    bool bSetSteerWheelSensorType(ESteeringWheelSensorType_t type);
    bool bSetSasSlope(double v);
    bool bSetSasOffset(double v);
    bool bSetValveTest(int state);
    bool bSetTiltLevel(int step);
    bool bSetGyroNull();
    bool bSteerAngleAdjust(uint8_t code);
    bool bSetFactoryFlat();
    bool bSetFactorySide(double v);
    bool bSetFactoryEdge(double v);
    bool bSetFactoryTempCalib(double v);
    bool bSetSteeringBangValve(int32_t v);
    bool bSetSteeringPwmDuty(double v);
    bool bSetSteeringCurvature(double perKm);
    bool bSetValvePwmFrequency(uint16_t hz);
    bool bSetValveMaxDuty(double v);
    bool bSetValveLeftMinDuty(double v);
    bool bSetValveRightMinDuty(double v);
    bool bSteerAngleCalibration(uint8_t code);
    bool bSetNoisy(uint8_t value);
    bool bReadAdcChannel(uint8_t channel);

    ULStatusMask ulGetStatus();
    bool bStatusBit12Clear();
    double dGetTiltCorrEasting();
    double dGetTiltCorrNorthing();
    double dGetTiltAngleX();
    double dGetTiltAngleY();
    double dGetTiltDistanceX();
    double dGetTiltDistanceY();
    double dGetTurnRate();
    double dGetCurrentTemp();
    SDisengageInfo stGetDisengageInfo();
    uint32_t uiGetSasCalStatus();
    SSasCalProgressInfo stGetSasCalProgress();
    bool bGetSasCalPerformed();
    double dGetSasCalSlope();
    double dGetSasCalOffset();
    uint32_t uiGetSteerAngleAdjustStatus();
    uint16_t usGetSteerAngleAdjustProgress();
    double dGetLookAhead();
    double dGetAggressiveness();
    double dGetProportionalGain();
    double dGetIntegralGain();
    double dGetDerivativeGain();
    double dGetAntennaHeight();
    uint32_t uiGetSensitivity();
    uint32_t uiGetVehicleType();
    double dGetScaleFactorX();
    double dGetScaleFactorY();
    bool bGetTempCalibActive();
    uint32_t uiGetTempCalibValue();
    SGyroNulls stGetGyroNulls();
    bool bGetSegmentCommLost();
    int32_t iGetBangValveResponse();
    float fGetPwmDutyResponse();
    float fGetCurvatureResponse();
    uint16_t usGetAdcReading();

private:
    // Pairs a setting with whether it has been reported. Forgetting clears bKnown and leaves
    // dValue, so read it through dOr, which substitutes the caller's fallback.
    struct SKnownDouble
    {
        bool bKnown = false;
        double dValue = 0.0;
        double dOr(double fallback) const { return bKnown ? dValue : fallback; }
    };

    // The wait follows the known firmware version: a refresh in bGetVersion or
    // vRequestConfiguration(true) puts later sends back to 50 ms until packet 2 arrives again.
    int iSendWaitMs() const { return m_bFirmwareKnown ? -1 : kUnknownSendWaitMs; }
    bool bSendF32(uint8_t id, double v);
    bool bSendU8(uint8_t id, uint8_t v);
    bool bSendU16(uint8_t id, uint16_t v);
    bool bSendEmpty(uint8_t id);
    void vDispatch(const SRawPacket& packet);
    // Pass one of the member flags that vDispatch sets; a temporary would keep the loop running
    // until the deadline.
    void vWaitFor(const bool& known, int waitMs);

    // Borrowed from the caller. Both directions use it, since sending and receiving share the one
    // transport.
    CTransport* m_pTransport;
    ULStatusMask m_ulStatus = 0;
    double m_dTiltCorrEast = 0.0;
    double m_dTiltCorrNorth = 0.0;
    bool m_bFirmwareKnown = false;
    std::string m_firmwareVersion;
    std::string m_versionLetter;
    uint32_t m_uiModuleType = 0;
    SKnownDouble m_aggressiveness;
    SKnownDouble m_lookAhead;
    SKnownDouble m_proportionalGain;
    SKnownDouble m_derivativeGain;
    SKnownDouble m_integralGain;
    bool m_bSensitivityKnown = false;
    uint32_t m_uiSensitivity = 0;
    bool m_bVehicleTypeKnown = false;
    uint32_t m_uiVehicleType = 0;
    bool m_bAntennaHeightKnown = false;
    // The high start value lets tilt corrections through before the real height is known; starting
    // at 0 would reject every one of them.
    double m_dAntennaHeight = 1000.0;
    SKnownDouble m_scaleX;
    SKnownDouble m_scaleY;
    bool m_bTempCalibActive = false;
    uint32_t m_uiTempCalibValue = 0;
    double m_dCurrentTemp = 0.0;
    double m_dTiltAngleX = 0.0;
    double m_dTiltAngleY = 0.0;
    double m_dTiltDistanceX = 0.0;
    double m_dTiltDistanceY = 0.0;
    double m_dTurnRate = 0.0;
    int32_t m_iBangResponse = 0;
    float m_fDutyResponse = 0.0f;
    float m_fCurvatureResponse = 0.0f;
    SDisengageInfo m_disengage;
    uint16_t m_usAdc = 0;
    SGyroNulls m_gyroNulls;
    // Starts as lost and changes to false when packet 121 carries a zero byte.
    bool m_bSegmentCommLost = true;
    uint16_t m_usProtocolMajor = 0;
    uint16_t m_usProtocolMinor = 0;
    std::string m_protocolText;
    bool m_bProtocolKnown = false;
    // Commands go out without a protocol check by default, so a caller who wants the check has to
    // switch it on.
    bool m_bSendUnchecked = true;
    uint32_t m_uiSasCalStatus = 0;
    double m_dSasCalSlope = 0.0;
    double m_dSasCalOffset = 0.0;
    // Replaced field by field from packet 110, and returned to callers as a copy.
    SSasCalProgressInfo m_sasCalProgress;
    bool m_bSasCalPerformed = false;
    uint32_t m_uiAdjustStatus = 0;
    uint16_t m_usAdjustProgress = 0;
};
} // namespace CantrelProtocol
