/*
 * Commands are clamped where a range applies, encoded by the Codec functions and mostly sent
 * through bSendCommand, which can hold them back until a supported protocol version has been
 * reported. Reports travel the other way: processAll drains the transport, vDispatch decodes each
 * packet into member fields, and the getters drain first and then return those fields. State is
 * therefore as fresh as the last drain. Known flags mark values that a report has delivered, and
 * several methods depend on whether they clear these flags before or after a drain.
 */
#include "Hardware/CantrelProtocol.h"

#include "Tools/SvClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace CantrelProtocol
{
namespace
{
constexpr uint8_t kGetVersionInfo = 1;
constexpr uint8_t kGetProtocolVersion = 4;

struct SName
{
    int id;
    const char* text;
};

// The ids have gaps, such as 3 and 7, and ids 51 and 66 share one text, so a text cannot be mapped
// back to an id.
constexpr SName kNames[] = {
    {1, "GetVersionInfo"}, {2, "FirmwareVersionInfo"}, {4, "GetProtocolVersion"}, {5, "ProtocolVersionInfo"},
    {6, "GetSASCalInfo"}, {16, "SetVelocity"}, {17, "SetHeading"}, {18, "SetAcceleration"}, {19, "SetXtrack"},
    {20, "SetEngageOkay"}, {21, "SetEngaged"}, {32, "Status"}, {33, "TiltCorrEasting"}, {34, "TiltCorrNorthing"},
    {35, "TiltXAngle"}, {36, "TiltYAngle"}, {37, "TiltXDistance"}, {38, "TiltYDistance"}, {39, "TurnRate"},
    {40, "SteeringBangValveResp"}, {41, "SteeringPWMDutyResp"}, {42, "SteeringCurvatureResp"},
    {48, "GetConfiguration"}, {49, "LookAhead"}, {50, "Aggressiveness"}, {51, "ProportionalGain"},
    {52, "Integral Gain"}, {53, "Derivative Gain"}, {54, "Sensitivity"}, {55, "VehicleType"},
    {56, "AntennaHeight"}, {57, "DisengageInfo"}, {58, "ReportSASCalSlope"}, {59, "ReportSASCalOffset"},
    {60, "ReportSASCalComplete"}, {64, "SetLookAhead"}, {65, "SetAggressiveness"}, {66, "ProportionalGain"},
    {67, "SetIntegralGain"}, {68, "SetDerivativeGain"}, {69, "SetSensitivity"}, {70, "SetVehicleType"},
    {71, "SetAntennaHeight"}, {72, "SetValveType"}, {73, "UseSteerAngleSensor"}, {74, "SteerWheelSensorType"},
    {75, "SetSASSlope"}, {76, "SetSASOffset"}, {80, "SetValveTest"}, {81, "SetTiltLevel"}, {82, "SetGyroNull"},
    {83, "SetFixedCurvature"}, {85, "SteerAngleAdjustCmd"}, {86, "SteerAngleAdjustStatus"},
    {87, "SteerAngleAdjustProgress"}, {96, "SetFactoryFlat"}, {97, "SetFactorySide"}, {98, "SetFactoryEdge"},
    {99, "SetFactoryTempCalib"}, {100, "SetSteeringBangValve"}, {101, "SetSteeringPWMDuty"},
    {102, "SetSteeringCurvature"}, {103, "SetValvePWMFrequency"}, {104, "SetValveMaxDuty"},
    {106, "SetValveLeftMinDuty"}, {107, "SetValveRightMinDuty"}, {108, "SteerAngleCalibration"},
    {109, "SteerAngleCalStatus"}, {110, "SteerAngleDataCount"}, {112, "SetNoisy"}, {113, "ScaleFactorX"},
    {114, "ScaleFactorY"}, {115, "TempCalibActive"}, {116, "CurrentTemp"}, {117, "ReadADCChan"},
    {118, "ReportADCChan"}, {119, "ReportOldGyroNull"}, {120, "ReportNewGyroNull"}, {121, "WarnSegmentCommLost"},
};
static_assert(std::size(kNames) == 79, "the protocol defines 79 ids");

// Reads big-endian from index first. Byte 0 holds the id, so payloads start at 1: bytes 00 3E C0
// C0 give 4112576.
uint32_t uiGetU32(const SRawPacket& p, int first)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | p.data[static_cast<size_t>(first + i)];
    return v;
}
uint16_t usGetU16(const SRawPacket& p, int first)
{
    return static_cast<uint16_t>(p.data[static_cast<size_t>(first)] << 8 | p.data[static_cast<size_t>(first + 1)]);
}
// Mirrors uiGetU32: i = 0 shifts by 24 and writes the top byte, i = 3 shifts by 0 and writes the
// lowest.
void vPutU32(SRawPacket& p, int first, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p.data[static_cast<size_t>(first + i)] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}
void vPutU16(SRawPacket& p, int first, uint16_t v)
{
    p.data[static_cast<size_t>(first)] = static_cast<uint8_t>(v >> 8);
    p.data[static_cast<size_t>(first + 1)] = static_cast<uint8_t>(v);
}
double dF32(const SRawPacket& p) { return Codec::dDecodeF32(uiGetU32(p, 1)); }

// The length counts the id byte too: 1 for a bare request, 5 for an id followed by a 32-bit code.
SRawPacket packet(uint8_t id, int length)
{
    SRawPacket p;
    p.data[0] = id;
    p.length = length;
    return p;
}

// Saturating truncation into 0..limit; NaN reads as 0.
template <typename T>
T tSaturate(double v)
{
    constexpr double limit = static_cast<double>(std::numeric_limits<T>::max());
    // Both bounds are tested before the cast because converting a floating value outside the
    // integer's range is undefined in C++.
    if (!(v > 0.0))
        return 0;
    if (v >= limit)
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}
} // namespace

namespace Codec
{
// Offset code in steps of 1/128, with zero at 4112384. For 1.5 the code is 32129.5 * 128 =
// 4112576, which decodes back to 1.5. The fraction is cut off, not rounded, so 0.01 comes back as
// 0.0078125, and anything at or below -32128 becomes code 0.
uint32_t uiEncodeF32(double v)
{
    const float f = (static_cast<float>(v) + 32128.0f) * 128.0f;
    return tSaturate<uint32_t>(static_cast<double>(f));
}
double dDecodeF32(uint32_t c) { return static_cast<double>(static_cast<float>(c) * 0.0078125f - 32128.0f); }

uint16_t usEncodeCurvature(double v)
{
    const float f = 0.5f + (static_cast<float>(v) + 8032.0f) * 4.0f;
    return tSaturate<uint16_t>(static_cast<double>(f));
}
double dDecodeCurvature(uint16_t c) { return c * 0.25 - 8032.0; }

// Fractions map to thousandths around 1000: -1 gives 0, 0.25 gives 1250 and 1 gives 2000. Larger
// fractions are not cut to 1; 1.5 goes out as 2500.
uint16_t usEncodeDuty(double v) { return tSaturate<uint16_t>(1000.0 + v * 1000.0); }
double dDecodeDuty(uint16_t c) { return (static_cast<int>(c) - 1000) / 1000.0; }

// The sum is formed in 64 bits so that a v near the int32_t maximum cannot overflow before the
// clamp. -250 gives code 0, and so does -300.
uint16_t usEncodeBang(int32_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{v} + 250, 0, 65535)); }
int32_t iDecodeBang(uint16_t c) { return static_cast<int32_t>(c) - 250; }

// Millionths offset by one: 1250000 gives 0.25, and code 0 gives -1, the lowest possible result.
double dDecodeScale(uint32_t c) { return static_cast<double>(static_cast<float>(c / 1000000.0 - 1.0)); }
} // namespace Codec

// Id 0 has its own text but no table entry, so bIsDefinedId(0) is still false. Gaps inside the
// range yield "Unknown" as well. The result points to a string literal, so the caller must not
// free it.
const char* pcMessageName(int id)
{
    if (id == 0)
        return "UnknownCmd";
    for (const SName& n : kNames)
        if (n.id == id)
            return n.text;
    return "Unknown";
}

bool bIsDefinedId(int id)
{
    return std::any_of(std::begin(kNames), std::end(kNames), [id](const SName& n) { return n.id == id; });
}

CCantrel::CCantrel(CTransport* transport) : m_pTransport(transport) {}

// Works with a wait of zero, so it returns once the transport has nothing ready. Nearly every
// getter starts here, which makes a getter call able to change any reported state.
void CCantrel::processAll()
{
    while (m_pTransport->hasPacket(0))
        processIncoming(0);
}

// The wait applies to each getPacket call and starts again after every packet, so waitMs does not
// bound the total time while packets keep arriving.
void CCantrel::processIncoming(int waitMs)
{
    SRawPacket p;
    while (m_pTransport->getPacket(p, waitMs))
        vDispatch(p);
}

// known is a reference to a member flag that vDispatch sets while processAll runs, which is how
// the loop sees the reply; a copy would never change. The deadline is fixed once, so unrelated
// packets are folded in without extending it. A waitMs of zero or less returns without polling.
void CCantrel::vWaitFor(const bool& known, int waitMs)
{
    if (waitMs <= 0)
        return;
    const SvClock::MonoTime deadline = SvClock::now() + std::chrono::milliseconds(waitMs);
    while (!known && m_pTransport->hasPacketBefore(deadline))
        processAll();
}

// Without refresh, a known version is returned with no request sent. With refresh a request always
// goes out, but a reply already picked up by processAll sets the flag and ends the wait at once.
// Without a reply in time both strings come back empty and the result is false.
bool CCantrel::bGetVersion(std::string& version, std::string& letter, bool refresh, int waitMs)
{
    if (refresh)
        m_bFirmwareKnown = false;
    processAll();
    if (refresh || !m_bFirmwareKnown)
    {
        m_pTransport->sendPacket(packet(kGetVersionInfo, 1), kUnknownSendWaitMs);
        vWaitFor(m_bFirmwareKnown, waitMs);
    }
    version = m_bFirmwareKnown ? m_firmwareVersion : std::string();
    letter = m_bFirmwareKnown ? m_versionLetter : std::string();
    return m_bFirmwareKnown;
}

// Here the drain comes before the flag is cleared, so a reply that was already queued does not
// satisfy a refresh; the version must be reported again.
bool CCantrel::bGetProtocolVersion(std::string& text, bool refresh, int waitMs)
{
    processAll();
    if (refresh)
        m_bProtocolKnown = false;
    if (!m_bProtocolKnown)
    {
        // Sent directly, because bSendCommand may refuse everything until this very reply has
        // arrived.
        m_pTransport->sendPacket(packet(kGetProtocolVersion, 1), kUnknownSendWaitMs);
        vWaitFor(m_bProtocolKnown, waitMs);
    }
    text = m_bProtocolKnown ? m_protocolText : std::string();
    return m_bProtocolKnown;
}

// Without query this looks at the stored reply alone and waitMs has no effect. With query it
// forces a fresh request first. Any minor version is accepted as long as the major one is 1.
bool CCantrel::bProtocolSupported(bool query, int waitMs)
{
    if (query)
    {
        processAll();
        std::string text;
        bGetProtocolVersion(text, true, waitMs);
    }
    return m_bProtocolKnown && m_usProtocolMajor == 1;
}

// Asks the controller to report its settings. The flags are cleared after the drain, so queued old
// reports do not count, and before processIncoming, so new answers are not wiped. The request is
// sent first and still uses the wait that applies to a known firmware. The values themselves stay:
// the tilt filter in vDispatch goes on using the last antenna height.
void CCantrel::vRequestConfiguration(bool forget)
{
    processAll();
    bSendCommand(packet(48, 1), iSendWaitMs());
    if (forget)
    {
        m_bFirmwareKnown = false;
        for (SKnownDouble* k : {&m_aggressiveness, &m_lookAhead, &m_proportionalGain, &m_derivativeGain, &m_integralGain})
            k->bKnown = false;
        m_bSensitivityKnown = m_bVehicleTypeKnown = m_bAntennaHeightKnown = false;
    }
    processIncoming(forget ? 1 : 0);
}

// The protocol check applies once vSetSendUnchecked(false) has been called. It never queries, so
// bGetProtocolVersion must have succeeded beforehand; otherwise the command is dropped and false
// returned.
bool CCantrel::bSendCommand(const SRawPacket& p, int waitMs)
{
    if (!m_bSendUnchecked && !bProtocolSupported(false, 500))
        return false;
    return m_pTransport->sendPacket(p, waitMs);
}

// Sends the id and a big-endian code: id 16 with 1.5 becomes 10 00 3E C0 C0 in hex.
bool CCantrel::bSendF32(uint8_t id, double v)
{
    SRawPacket p = packet(id, 5);
    vPutU32(p, 1, Codec::uiEncodeF32(v));
    return bSendCommand(p, iSendWaitMs());
}
bool CCantrel::bSendU8(uint8_t id, uint8_t v)
{
    SRawPacket p = packet(id, 2);
    p.data[1] = v;
    return bSendCommand(p, iSendWaitMs());
}
bool CCantrel::bSendU16(uint8_t id, uint16_t v)
{
    SRawPacket p = packet(id, 3);
    vPutU16(p, 1, v);
    return bSendCommand(p, iSendWaitMs());
}
bool CCantrel::bSendEmpty(uint8_t id) { return bSendCommand(packet(id, 1), iSendWaitMs()); }

// Goes straight to the transport, so the protocol check in bSendCommand does not apply; the same
// holds for bSetSasSlope and bSetSasOffset.
bool CCantrel::bGetSasCalInfo() { return m_pTransport->sendPacket(packet(6, 1), iSendWaitMs()); }
bool CCantrel::bSetVelocity(double v) { return bSendF32(16, v); }
bool CCantrel::bSetHeading(double v) { return bSendF32(17, v); }
bool CCantrel::bSetAcceleration(double v) { return bSendF32(18, v); }
bool CCantrel::bSetXtrack(double v) { return bSendF32(19, v); }
bool CCantrel::bSetEngageOkay(bool okay) { return bSendU8(20, okay ? 1 : 0); }
bool CCantrel::bSetEngaged(uint8_t value) { return bSendU8(21, value); }
// Out-of-range settings are pulled to the nearest limit without an error: 12 is sent as 10. A true
// result therefore does not mean the value went out unchanged.
bool CCantrel::bSetLookAhead(double v) { return bSendF32(64, std::clamp(v, 0.0, 10.0)); }
bool CCantrel::bSetAggressiveness(double v) { return bSendF32(65, std::clamp(v, 0.0, 100.0)); }
bool CCantrel::bSetProportionalGain(double v) { return bSendF32(66, std::clamp(v, 0.0, 100.0)); }
bool CCantrel::bSetIntegralGain(double v) { return bSendF32(67, std::clamp(v, 0.0, 100.0)); }
bool CCantrel::bSetDerivativeGain(double v) { return bSendF32(68, std::clamp(v, 0.0, 100.0)); }
// The clamp must come before the narrowing cast: 300 becomes 9, whereas the cast alone would wrap
// it to 44.
bool CCantrel::bSetSensitivity(int v) { return bSendU8(69, static_cast<uint8_t>(std::clamp(v, 0, 9))); }
bool CCantrel::bSetVehicleType(EVehicleTypes type) { return bSendU8(70, static_cast<uint8_t>(type)); }
bool CCantrel::bSetAntennaHeight(double v) { return bSendF32(71, std::clamp(v, 0.0, 50.0)); }
bool CCantrel::bSetValveType(EScmValveTypes_t type) { return bSendU8(72, static_cast<uint8_t>(type)); }
bool CCantrel::bUseSteerAngleSensor(bool use) { return bSendU8(73, use ? 1 : 0); }
bool CCantrel::bSetSteerWheelSensorType(ESteeringWheelSensorType_t type) { return bSendU8(74, static_cast<uint8_t>(type)); }

bool CCantrel::bSetSasSlope(double v)
{
    SRawPacket p = packet(75, 5);
    vPutU32(p, 1, Codec::uiEncodeF32(v));
    return m_pTransport->sendPacket(p, iSendWaitMs());
}
bool CCantrel::bSetSasOffset(double v)
{
    SRawPacket p = packet(76, 5);
    vPutU32(p, 1, Codec::uiEncodeF32(v));
    return m_pTransport->sendPacket(p, iSendWaitMs());
}

bool CCantrel::bSetValveTest(int state) { return bSendU8(80, static_cast<uint8_t>(state)); }
bool CCantrel::bSetTiltLevel(int step) { return bSendU8(81, static_cast<uint8_t>(step)); }
bool CCantrel::bSetGyroNull()
{
    processAll();
    return bSendEmpty(82);
}
bool CCantrel::bSteerAngleAdjust(uint8_t code) { return bSendU8(85, code); }

// The drain folds in scale reports still queued, and only then are the flags cleared. Reversed, an
// old report would mark the scales known again. Afterwards the scale getters return -5000 until
// packets 113 and 114 arrive. The side and edge steps follow the same order.
bool CCantrel::bSetFactoryFlat()
{
    processAll();
    m_scaleX.bKnown = m_scaleY.bKnown = false;
    return bSendEmpty(96);
}
bool CCantrel::bSetFactorySide(double v)
{
    processAll();
    m_scaleX.bKnown = m_scaleY.bKnown = false;
    return bSendF32(97, std::clamp(v, 20.0, 90.0));
}
bool CCantrel::bSetFactoryEdge(double v)
{
    processAll();
    m_scaleX.bKnown = m_scaleY.bKnown = false;
    return bSendF32(98, std::clamp(v, 20.0, 90.0));
}
bool CCantrel::bSetFactoryTempCalib(double v)
{
    processAll();
    return bSendF32(99, std::clamp(v, 5.0, 20.0));
}
bool CCantrel::bSetSteeringBangValve(int32_t v)
{
    processAll();
    return bSendU16(100, Codec::usEncodeBang(v));
}
// Takes a fraction, 0.25 for a quarter, while the maximum and minimum duty setters below take
// values from 0 to 100.
bool CCantrel::bSetSteeringPwmDuty(double v)
{
    processAll();
    return bSendU16(101, Codec::usEncodeDuty(v));
}
bool CCantrel::bSetSteeringCurvature(double perKm)
{
    processAll();
    return bSendU16(102, Codec::usEncodeCurvature(perKm));
}
bool CCantrel::bSetValvePwmFrequency(uint16_t hz)
{
    processAll();
    // A request for 0 is raised to 1.
    return bSendU16(103, std::clamp<uint16_t>(hz, 1, 15000));
}
bool CCantrel::bSetValveMaxDuty(double v)
{
    processAll();
    return bSendF32(104, std::clamp(v, 0.0, 100.0));
}
bool CCantrel::bSetValveLeftMinDuty(double v)
{
    processAll();
    return bSendF32(106, std::clamp(v, 0.0, 100.0));
}
bool CCantrel::bSetValveRightMinDuty(double v)
{
    processAll();
    return bSendF32(107, std::clamp(v, 0.0, 100.0));
}
bool CCantrel::bSteerAngleCalibration(uint8_t code) { return bSendU8(108, code); }
bool CCantrel::bSetNoisy(uint8_t value)
{
    processAll();
    return bSendU8(112, value);
}
bool CCantrel::bReadAdcChannel(uint8_t channel)
{
    processAll();
    return bSendU8(117, channel);
}

// Byte 0 selects the field to update. Values are replaced in place, so just the latest report of
// each kind is kept. Ids without a case, including those used for commands, are ignored.
void CCantrel::vDispatch(const SRawPacket& p)
{
    const auto& d = p.data;
    switch (d[0])
    {
    case 2:
    {
        char buffer[16];
        uint8_t letter = 0;
        // A leading 'X' marks the layout with a two-digit major part. Byte 5 is the module type in
        // both layouts, which is why the digits skip from 4 to 6: X, 1, 2, 3, type, 4, b reads as
        // "12.34" with letter "b". In the short layout 2, 0, 5, c reads as "2.05" with letter "c".
        if (d[1] == 'X')
        {
            std::snprintf(buffer, sizeof(buffer), "%c%c.%c%c", d[2], d[3], d[4], d[6]);
            letter = d[7];
        }
        else
        {
            std::snprintf(buffer, sizeof(buffer), "%c.%c%c", d[1], d[2], d[3]);
            letter = d[4];
        }
        m_firmwareVersion = buffer;
        m_versionLetter.clear();
        // Any other byte leaves the letter empty instead of passing on an unprintable character.
        if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
            m_versionLetter = std::string(1, static_cast<char>(letter));
        m_uiModuleType = d[5];
        m_bFirmwareKnown = true;
        break;
    }
    case 5:
    {
        m_usProtocolMajor = d[1];
        m_usProtocolMinor = d[2];
        char buffer[16];
        // Printed in hexadecimal: a minor byte of 26 appears as "1a".
        std::snprintf(buffer, sizeof(buffer), "%x.%x", m_usProtocolMajor, m_usProtocolMinor);
        m_protocolText = buffer;
        m_bProtocolKnown = true;
        break;
    }
    case 32: m_ulStatus = uiGetU32(p, 1); break;
    case 33:
    case 34:
    {
        // A correction as large as the antenna height is not a tilt: keep the last good one.
        const double v = dF32(p);
        // Until packet 56 reports a height the limit is the initial 1000. With a height of 3, a
        // correction of 2.5 is stored and one of 3 or -3 is dropped.
        if (std::fabs(v) < m_dAntennaHeight)
            (d[0] == 33 ? m_dTiltCorrEast : m_dTiltCorrNorth) = v;
        break;
    }
    case 35: m_dTiltAngleX = dF32(p); break;
    case 36: m_dTiltAngleY = dF32(p); break;
    case 37: m_dTiltDistanceX = dF32(p); break;
    case 38: m_dTiltDistanceY = dF32(p); break;
    case 39: m_dTurnRate = dF32(p); break;
    case 40: m_iBangResponse = Codec::iDecodeBang(usGetU16(p, 1)); break;
    case 41: m_fDutyResponse = static_cast<float>(Codec::dDecodeDuty(usGetU16(p, 1))); break;
    case 42: m_fCurvatureResponse = static_cast<float>(Codec::dDecodeCurvature(usGetU16(p, 1))); break;
    case 49: m_lookAhead = {true, dF32(p)}; break;
    case 50: m_aggressiveness = {true, dF32(p)}; break;
    case 51: m_proportionalGain = {true, dF32(p)}; break;
    case 52: m_integralGain = {true, dF32(p)}; break;
    case 53: m_derivativeGain = {true, dF32(p)}; break;
    case 54:
        m_uiSensitivity = d[1];
        m_bSensitivityKnown = true;
        break;
    case 55:
        m_uiVehicleType = d[1];
        m_bVehicleTypeKnown = true;
        break;
    case 56:
        m_dAntennaHeight = dF32(p);
        m_bAntennaHeightKnown = true;
        break;
    // Bytes 1 and 2 hold the event type, 3 to 6 the cause and 7 the detail.
    case 57: m_disengage = {usGetU16(p, 1), uiGetU32(p, 3), d[7]}; break;
    case 58: m_dSasCalSlope = dF32(p); break;
    case 59: m_dSasCalOffset = dF32(p); break;
    case 60: m_bSasCalPerformed = d[1] != 0; break;
    case 86: m_uiAdjustStatus = d[1]; break;
    case 87: m_usAdjustProgress = usGetU16(p, 1); break;
    case 109: m_uiSasCalStatus = d[1]; break;
    case 110:
        // Ten 4-bit counts are packed into bytes 1 to 5, high half first: 0x3A in byte 1 gives
        // count 3 at index 0 and 10 at index 1.
        for (size_t i = 0; i < 10; ++i)
        {
            const uint8_t byte = d[1 + i / 2];
            m_sasCalProgress.ausCount[i] = static_cast<uint16_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
        }
        m_sasCalProgress.uiLimit = d[6];
        break;
    case 113: m_scaleX = {true, Codec::dDecodeScale(uiGetU32(p, 1))}; break;
    case 114: m_scaleY = {true, Codec::dDecodeScale(uiGetU32(p, 1))}; break;
    case 115:
        m_bTempCalibActive = d[1] != 0;
        m_uiTempCalibValue = d[2];
        break;
    case 116: m_dCurrentTemp = dF32(p); break;
    // The reading starts at byte 2; byte 1 is not kept.
    case 118: m_usAdc = usGetU16(p, 2); break;
    // Old and new nulls arrive in separate packets and each updates its own half, so the structure
    // can hold one half without the other.
    case 119:
        m_gyroNulls.usOldA = usGetU16(p, 1);
        m_gyroNulls.ulOldB = uiGetU32(p, 3);
        break;
    case 120:
        m_gyroNulls.usNewA = usGetU16(p, 1);
        m_gyroNulls.ulNewB = uiGetU32(p, 3);
        break;
    case 121: m_bSegmentCommLost = d[1] != 0; break;
    default: break;
    }
}

// Like the getters below, this drains without waiting and sends no request. Two calls in a row may
// straddle a new report, so an easting and a northing read one after the other need not belong
// together. Values without a known flag read as their initial value until the first report.
ULStatusMask CCantrel::ulGetStatus() { processAll(); return m_ulStatus; }
// Also true before any status packet has arrived, because the mask starts at 0.
bool CCantrel::bStatusBit12Clear() { processAll(); return (m_ulStatus & (1u << 12)) == 0; }
double CCantrel::dGetTiltCorrEasting() { processAll(); return m_dTiltCorrEast; }
double CCantrel::dGetTiltCorrNorthing() { processAll(); return m_dTiltCorrNorth; }
double CCantrel::dGetTiltAngleX() { processAll(); return m_dTiltAngleX; }
double CCantrel::dGetTiltAngleY() { processAll(); return m_dTiltAngleY; }
double CCantrel::dGetTiltDistanceX() { processAll(); return m_dTiltDistanceX; }
double CCantrel::dGetTiltDistanceY() { processAll(); return m_dTiltDistanceY; }
double CCantrel::dGetTurnRate() { processAll(); return m_dTurnRate; }
double CCantrel::dGetCurrentTemp() { processAll(); return m_dCurrentTemp; }
SDisengageInfo CCantrel::stGetDisengageInfo() { processAll(); return m_disengage; }
uint32_t CCantrel::uiGetSasCalStatus() { processAll(); return m_uiSasCalStatus; }
SSasCalProgressInfo CCantrel::stGetSasCalProgress() { processAll(); return m_sasCalProgress; }
bool CCantrel::bGetSasCalPerformed() { processAll(); return m_bSasCalPerformed; }
double CCantrel::dGetSasCalSlope() { processAll(); return m_dSasCalSlope; }
double CCantrel::dGetSasCalOffset() { processAll(); return m_dSasCalOffset; }
uint32_t CCantrel::uiGetSteerAngleAdjustStatus() { processAll(); return m_uiAdjustStatus; }
uint16_t CCantrel::usGetSteerAngleAdjustProgress() { processAll(); return m_usAdjustProgress; }
// -1 means not reported yet; it lies below the range the matching setters can send.
double CCantrel::dGetLookAhead() { processAll(); return m_lookAhead.dOr(-1.0); }
double CCantrel::dGetAggressiveness() { processAll(); return m_aggressiveness.dOr(-1.0); }
double CCantrel::dGetProportionalGain() { processAll(); return m_proportionalGain.dOr(-1.0); }
double CCantrel::dGetIntegralGain() { processAll(); return m_integralGain.dOr(-1.0); }
double CCantrel::dGetDerivativeGain() { processAll(); return m_derivativeGain.dOr(-1.0); }
// The flag keeps the initial 1000, which serves the tilt filter, from being returned as a real
// height.
double CCantrel::dGetAntennaHeight() { processAll(); return m_bAntennaHeightKnown ? m_dAntennaHeight : -1.0; }
// The reported value is one byte, so 0xFFFFFFFF cannot be mistaken for a reading. For the vehicle
// type below, 0 matches no enumerator.
uint32_t CCantrel::uiGetSensitivity() { processAll(); return m_bSensitivityKnown ? m_uiSensitivity : 0xFFFFFFFFu; }
uint32_t CCantrel::uiGetVehicleType() { processAll(); return m_bVehicleTypeKnown ? m_uiVehicleType : 0; }
// A decoded scale is never below -1, which leaves -5000 free to mean unknown.
double CCantrel::dGetScaleFactorX() { processAll(); return m_scaleX.dOr(-5000.0); }
double CCantrel::dGetScaleFactorY() { processAll(); return m_scaleY.dOr(-5000.0); }
bool CCantrel::bGetTempCalibActive() { processAll(); return m_bTempCalibActive; }
uint32_t CCantrel::uiGetTempCalibValue() { processAll(); return m_uiTempCalibValue; }
SGyroNulls CCantrel::stGetGyroNulls() { processAll(); return m_gyroNulls; }
bool CCantrel::bGetSegmentCommLost() { processAll(); return m_bSegmentCommLost; }
int32_t CCantrel::iGetBangValveResponse() { processAll(); return m_iBangResponse; }
float CCantrel::fGetPwmDutyResponse() { processAll(); return m_fDutyResponse; }
float CCantrel::fGetCurvatureResponse() { processAll(); return m_fCurvatureResponse; }
// After bReadAdcChannel this returns the previous reading until packet 118 arrives, and nothing
// here tells which channel it came from.
uint16_t CCantrel::usGetAdcReading() { processAll(); return m_usAdc; }
} // namespace CantrelProtocol
