/*
 * Drives a receiver by writing "$J" text commands to the port it was given. The rate setters of
 * the base class round a wanted rate with the quantise functions, store it and call the matching
 * vOutput method, which sends it through vSendRate. bProbe is static and needs only a port, so it
 * can run before an object exists.
 */
#include "CAutonomousCSI.h"

#include "ReceiverIo.h"

#include "Tools/UnixShims.h"

#include <cmath>

CAutonomousCSI::CAutonomousCSI(CComPort* pclPort) : m_pclPort(pclPort) {}

float CAutonomousCSI::fQuantiseNavRate(float fHz)
{
    // 3 is compared in single precision, 0.6 and 0.1 in double: 0.6F itself counts as 0.6 or more.
    if (fHz >= 3.0F)
        return 5.0F;
    if (static_cast<double>(fHz) >= 0.6)
        return 1.0F;
    if (static_cast<double>(fHz) >= 0.1)
        return 0.2F;
    return 0.0F;
}

float CAutonomousCSI::fQuantiseSatRate(float fHz)
{
    return fHz >= 0.5F ? 1.0F : 0.0F;
}

void CAutonomousCSI::vSendRate(const char* pcMessage, float fRate, bool bOn, bool bAllowFifth)
{
    std::string field;
    // The cast to long would turn 0.2 into 0, which is what an off message sends, so this rate is
    // written as text. The tolerance is needed because 0.2F is not exactly 0.2 in double.
    if (bAllowFifth && bOn && std::fabs(static_cast<double>(fRate) - 0.2) < 0.001)
        field = ".2";
    else
        field = std::to_string(bOn ? static_cast<long>(fRate) : 0L);
    ReceiverIo::iWrite(*m_pclPort, std::string("\r\n$JASC,") + pcMessage + "," + field + "\r\n");
}

void CAutonomousCSI::vOutputGGA(bool bOn)
{
    vSendRate("GPGGA", m_fGGAFrequency, bOn, true);
    m_bOutputGGA = bOn;
}

void CAutonomousCSI::vOutputVTG(bool bOn)
{
    vSendRate("GPVTG", m_fVTGFrequency, bOn, true);
    m_bOutputVTG = bOn;
}

void CAutonomousCSI::vOutputZDA(bool bOn)
{
    vSendRate("GPZDA", m_fZDAFrequency, bOn, true);
    m_bOutputZDA = bOn;
}

void CAutonomousCSI::vOutputGSA(bool bOn)
{
    vSendRate("GPGSA", m_fGSAFrequency, bOn, false);
    m_bOutputGSA = bOn;
}

void CAutonomousCSI::vOutputGSV(bool bOn)
{
    vSendRate("GPGSV", m_fGSVFrequency, bOn, false);
    m_bOutputGSV = bOn;
}

void CAutonomousCSI::vSetDiffSource(int iSource)
{
    static const char* const apcSources[] = {"NONE", "WAAS", "BEACON"};
    if (iSource < 0 || iSource > 2)
        return;
    ReceiverIo::iWrite(*m_pclPort, std::string("\r\n$JDIFF,") + apcSources[iSource] + "\r\n");
}

void CAutonomousCSI::vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool)
{
    vSetDiffSource(bCorrections ? 1 : 0);
    // None chosen and all chosen both mean automatic choice. With 122, 133 and 138 chosen the line
    // becomes "$JWAASPRN,122,133".
    const int iSet = iCountPrnFlags(abPrnEnabled);
    std::string line = "$JWAASPRN";
    if (iSet == 0 || iSet == static_cast<int>(abPrnEnabled.size()))
        line += ",,,AUTO";
    else
    {
        // The command names two satellites at most: the two lowest chosen.
        int iListed = 0;
        for (int p = I_FIRST_SBAS_PRN; p <= I_LAST_SBAS_PRN && iListed < 2; ++p)
            if (bGetPrnFlag(abPrnEnabled, p))
            {
                line += "," + std::to_string(p);
                ++iListed;
            }
    }
    ReceiverIo::iWrite(*m_pclPort, line + "\r\n");
}

std::string CAutonomousCSI::strGetVersion()
{
    // Dropping old input first keeps an earlier line from being taken for the answer.
    m_pclPort->iFlushRXBuffer();
    ReceiverIo::iWrite(*m_pclPort, "$JI\r\n");
    const std::string line = ReceiverIo::strAwaitLine(
        *m_pclPort, 200, 200, 199, [](const std::string& l) { return ReceiverIo::bStartsWith(l, "$>JI"); });
    if (line.empty())
        return std::string();
    const std::vector<std::string> fields = ReceiverIo::split(line, ',');
    // The version is the eighth comma-separated field; a shorter answer gives an empty string,
    // just like no answer.
    return fields.size() > 7 ? fields[7] : std::string();
}

bool CAutonomousCSI::bProbe(CComPort& port)
{
    static const char acAnswer[] = "$>JAPP";
    const Shims::DWORD uiDeadline = Shims::GetTickCount() + 3000;
    port.iFlushRXBuffer();
    if (ReceiverIo::iWrite(port, "$JAPP\r\n") != I_RES_OK)
        return false;
    // The answer may arrive split over reads, so the match position carries across them.
    size_t uiMatched = 0;
    for (;;)
    {
        char acBuffer[201] = {};
        unsigned long ulRead = 0;
        port.iReadTermString(acBuffer, '\n', 200, &ulRead, 200);
        for (unsigned long i = 0; i < ulRead; ++i)
        {
            if (acBuffer[i] == acAnswer[uiMatched])
            {
                if (++uiMatched == sizeof(acAnswer) - 1)
                    return true;
            }
            else
                uiMatched = acBuffer[i] == '$' ? 1 : 0;
        }
        // Tick arithmetic wraps, so the deadline is compared through the signed difference.
        if (static_cast<int32_t>(Shims::GetTickCount() - uiDeadline) > 0)
            return false;
    }
}
