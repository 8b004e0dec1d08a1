/*
 * Drives a receiver with two kinds of output: one text sentence that carries the state of all five
 * messages, and binary messages built by vecBuildMessage for corrections and the satellite mask.
 * Since the sentence is made from the stored flags and rates, each vOutput method must set its
 * flag before sending. vSetSbas runs vSetCorrections first and then sends the mask. The short
 * pauses separate the commands on the line.
 */
#include "CAutonomousNovatel.h"

#include "GpsConfPause.h"
#include "ReceiverIo.h"

#include "Tools/Packing.h"
#include "Tools/ToolsMisc.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr char PMCAG_000[] = "$PMCAG,000,0*58\r\n";
constexpr uint8_t ID_MODEL = 63;
constexpr uint8_t ID_CORRECTIONS = 83;
constexpr uint8_t ID_SBAS_MASK = 90;
constexpr uint8_t ID_110 = 110;
} // namespace

CAutonomousNovatel::CAutonomousNovatel(CComPort* pclPort) : m_pclPort(pclPort) {}

// Frames a payload with four bytes in front and two behind. Identifier 110 with the single payload
// byte 64 gives 1, 110, 145, 1, 64; their sum is 321, or 0x0141, so the last two bytes are 0x41
// and 0x01.
std::vector<uint8_t> CAutonomousNovatel::vecBuildMessage(uint8_t ucId, const uint8_t* pucPayload, size_t uiLength)
{
    // The length travels in one byte.
    if (uiLength > 255)
        uiLength = 255;
    std::vector<uint8_t> out(uiLength + 6);
    char acFormat[32];
    std::snprintf(acFormat, sizeof(acFormat), "<BBBB%zus", uiLength);
    Packing::bPack(out.data(), acFormat, 1, ucId, static_cast<uint8_t>(~ucId), static_cast<int>(uiLength), pucPayload);
    unsigned uiSum = 0;
    // The sum covers the header as well as the payload, so it can be formed only after the first
    // bPack has filled both.
    for (size_t i = 0; i < uiLength + 4; ++i)
        uiSum += out[i];
    Packing::bPack(out.data() + uiLength + 4, "<H", static_cast<int>(uiSum & 0xFFFFU));
    return out;
}

// The length comes from the terminating zero, which is not sent; a payload with zero bytes in it
// needs the other overload.
std::vector<uint8_t> CAutonomousNovatel::vecBuildMessage(uint8_t ucId, const char* pcPayload)
{
    return vecBuildMessage(ucId, reinterpret_cast<const uint8_t*>(pcPayload),
                           std::char_traits<char>::length(pcPayload));
}

std::string CAutonomousNovatel::strRateCode(float fHz)
{
    // Rates under 1 Hz go as their period in whole seconds; a rate of 0 (or no number) as 000,
    // the code of a message that is off.
    int iCode = 0;
    const double dHz = static_cast<double>(fHz);
    if (dHz >= 2.0)
        iCode = 999;
    else if (dHz >= 1.0)
        iCode = 1;
    else if (dHz > 0.0)
        iCode = static_cast<int>(std::min(999.0, std::round(1.0 / dHz)));
    char acCode[8];
    std::snprintf(acCode, sizeof(acCode), "%03d", iCode);
    return acCode;
}

// Names every message each time, with "000" for those that are off. With GGA on at 5 Hz, VTG on at
// 1 Hz and the rest off, the body is "$PMCAG,005,0,GGA,999,GSA,000,GSV,000,VTG,001,ZDA,000".
std::string CAutonomousNovatel::strOutputRatesSentence() const
{
    std::string s = "$PMCAG,005,0";
    const struct
    {
        const char* pcName;
        bool bOn;
        float fHz;
    } aMessages[] = {{"GGA", m_bOutputGGA, m_fGGAFrequency},
                     {"GSA", m_bOutputGSA, m_fGSAFrequency},
                     {"GSV", m_bOutputGSV, m_fGSVFrequency},
                     {"VTG", m_bOutputVTG, m_fVTGFrequency},
                     {"ZDA", m_bOutputZDA, m_fZDAFrequency}};
    for (const auto& m : aMessages)
        s += std::string(",") + m.pcName + "," + (m.bOn ? strRateCode(m.fHz) : std::string("000"));
    return s + "*" + ToolsMisc::strNmeaChecksum(s) + "\r\n";
}

void CAutonomousNovatel::vSendOutputRates()
{
    ReceiverIo::iWrite(*m_pclPort, strOutputRatesSentence());
}

void CAutonomousNovatel::vOutputGGA(bool bOn)
{
    m_bOutputGGA = bOn;
    vSendOutputRates();
}

void CAutonomousNovatel::vOutputGSA(bool bOn)
{
    m_bOutputGSA = bOn;
    vSendOutputRates();
}

void CAutonomousNovatel::vOutputGSV(bool bOn)
{
    m_bOutputGSV = bOn;
    vSendOutputRates();
}

void CAutonomousNovatel::vOutputVTG(bool bOn)
{
    m_bOutputVTG = bOn;
    vSendOutputRates();
}

void CAutonomousNovatel::vOutputZDA(bool bOn)
{
    m_bOutputZDA = bOn;
    vSendOutputRates();
}

void CAutonomousNovatel::vSendText(const std::string& strText)
{
    unsigned long ulWritten = 0;
    m_pclPort->iWriteByteBuffer(reinterpret_cast<const unsigned char*>(strText.data()), strText.size(), &ulWritten);
}

void CAutonomousNovatel::vSendMessage(const std::vector<uint8_t>& vecMessage)
{
    unsigned long ulWritten = 0;
    m_pclPort->iWriteByteBuffer(vecMessage.data(), vecMessage.size(), &ulWritten);
}

// The sentence goes out twice with a pause between; its checksum is part of the constant, so a
// changed text needs a new one.
void CAutonomousNovatel::vSendPmcag000()
{
    vSendText(PMCAG_000);
    GpsConf::vPause(10);
    vSendText(PMCAG_000);
}

void CAutonomousNovatel::vSendMessage110()
{
    const uint8_t ucPayload = 64;
    const std::vector<uint8_t> message = vecBuildMessage(ID_110, &ucPayload, 1);
    vSendMessage(message);
    GpsConf::vPause(10);
    vSendMessage(message);
    GpsConf::vPause(10);
}

void CAutonomousNovatel::vSetCorrections(bool bCorrections, bool bAllowType0)
{
    vSendMessage(vecBuildMessage(ID_MODEL, "UGPS-100"));
    GpsConf::vPause(10);
    vSendPmcag000();
    uint8_t aucPayload[21] = {};
    aucPayload[0] = 2;
    aucPayload[1] = 120;
    aucPayload[3] = 64;
    // Type 0 matters only while corrections are on: without them the else branch runs and byte 12
    // stays 0, whatever bAllowType0 says.
    if (bAllowType0 && bCorrections)
    {
        aucPayload[0] = 140;
        aucPayload[2] = 120;
        aucPayload[12] = 5;
    }
    else
        aucPayload[12] = bCorrections ? 3 : 0;
    GpsConf::vPause(10);
    vSendMessage(vecBuildMessage(ID_CORRECTIONS, aucPayload, sizeof(aucPayload)));
    GpsConf::vPause(10);
    vSendMessage110();
}

void CAutonomousNovatel::vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0)
{
    vSetCorrections(bCorrections, bAllowType0);
    const int iSet = iCountPrnFlags(abPrnEnabled);
    const bool bUniform = iSet == 0 || iSet == static_cast<int>(abPrnEnabled.size());
    // A set bit masks a PRN out; a uniform choice masks none.
    auto bit = [&](int iPrn, int iBit)
    { return static_cast<uint8_t>(!bUniform && !bGetPrnFlag(abPrnEnabled, iPrn) ? 1U << iBit : 0U); };
    vSendPmcag000();
    uint8_t aucFirst[12] = {'U', 'G', 'P', 'S', '-', '0', 'G', '5', 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        aucFirst[8] |= bit(129 + i, i);
    aucFirst[9] = static_cast<uint8_t>(bit(137, 0) | bit(138, 7));
    uint8_t aucSecond[12] = {'U', 'G', 'P', 'S', '-', '0', 'G', '4', 0, 0, 0, 0};
    aucSecond[10] = bit(120, 7);
    for (int i = 0; i < 7; ++i)
        aucSecond[11] |= bit(121 + i, i);
    // Both masks are sent even when they are all zero, so a uniform choice clears a mask set
    // earlier.
    vSendMessage(vecBuildMessage(ID_SBAS_MASK, aucFirst, sizeof(aucFirst)));
    vSendMessage(vecBuildMessage(ID_SBAS_MASK, aucSecond, sizeof(aucSecond)));
    vSendMessage110();
}

// Any line that starts with the expected text counts; what follows it is not read.
bool CAutonomousNovatel::bProbe(CComPort& port)
{
    ReceiverIo::iWrite(port, "$PMCAG,004,908*5D\r\n");
    const std::string line = ReceiverIo::strAwaitLine(
        port, 200, 200, 299, [](const std::string& l) { return ReceiverIo::bStartsWith(l, "$PMCAG,908"); });
    return !line.empty();
}
