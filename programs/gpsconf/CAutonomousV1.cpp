/*
 * Drives a receiver with plain text command lines, each followed by a pause and a drain of the
 * port. Constructing the object already talks to the receiver: it raises a slow line to 19200 and
 * starts GGA, so the port must be open and the receiver found beforehand. The vOutput methods
 * start or stop one log at the stored rate, and vAssignSbas spreads the chosen satellites over two
 * channels.
 */
#include "CAutonomousV1.h"

#include "GpsConfPause.h"
#include "ReceiverIo.h"

#include "Tools/CStopwatch.h"

#include <cstdio>

namespace
{
constexpr unsigned I_COMMAND_PAUSE_MS = 50;
}

CAutonomousV1::CAutonomousV1(CComPort* pclPort) : m_pclPort(pclPort)
{
    if (m_pclPort->lGetBaudRate() < 19200)
    {
        // The probe may have found the receiver at 9600: it must hear the switch at that rate.
        ReceiverIo::iWrite(*m_pclPort, "COM 19200\r\n");
        // The command has to leave at the old rate, so the port is drained and given time before
        // its own rate changes.
        m_pclPort->iDrainTXBuffer();
        GpsConf::vPause(100);
        m_pclPort->iSetBaudRate(19200);
    }
    // Inside a constructor this runs the version of this class, even when the object being built
    // is of a derived class.
    vOutputGGA(true);
    ReceiverIo::iWrite(*m_pclPort, "GGAQUALITY 1 WAAS 2\r\n");
}

// A rate of 5 Hz gives "0.2" and 0.2 Hz gives "5.0"; one decimal is kept, so 3 Hz gives "0.3".
std::string CAutonomousV1::strPeriod(float fHz)
{
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%.1f", 1.0 / static_cast<double>(fHz));
    return acText;
}

// The period is used only when bOn is true, so a stop may pass any text for it. The pause and
// drain also follow a failed write, whose result is returned.
int CAutonomousV1::iSendLog(CComPort& port, const std::string& strName, const std::string& strPeriod, bool bOn)
{
    std::string line = std::string(bOn ? "" : "UN") + "LOG " + strName;
    if (bOn)
        line += " ONTIME " + strPeriod;
    const int iRes = ReceiverIo::iWrite(port, line + "\r\n");
    GpsConf::vPause(I_COMMAND_PAUSE_MS);
    port.iDrainTXBuffer();
    return iRes;
}

void CAutonomousV1::vSendCommand(const std::string& strCommand)
{
    ReceiverIo::iWrite(*m_pclPort, strCommand + "\r\n");
    GpsConf::vPause(I_COMMAND_PAUSE_MS);
    m_pclPort->iDrainTXBuffer();
}

void CAutonomousV1::vOutputGGA(bool bOn)
{
    // GGA goes out in its long form; the short one is always stopped first.
    iSendLog(*m_pclPort, "GPGGA", "0.0", false);
    iSendLog(*m_pclPort, "GPGGALONG", strPeriod(m_fGGAFrequency), bOn);
    m_bOutputGGA = bOn;
}

void CAutonomousV1::vOutputGSA(bool bOn)
{
    iSendLog(*m_pclPort, "GPGSA", strPeriod(m_fGSAFrequency), bOn);
    m_bOutputGSA = bOn;
}

void CAutonomousV1::vOutputGSV(bool bOn)
{
    iSendLog(*m_pclPort, "GPGSV", strPeriod(m_fGSVFrequency), bOn);
    m_bOutputGSV = bOn;
}

void CAutonomousV1::vOutputVTG(bool bOn)
{
    iSendLog(*m_pclPort, "GPVTG", strPeriod(m_fVTGFrequency), bOn);
    m_bOutputVTG = bOn;
}

void CAutonomousV1::vOutputZDA(bool bOn)
{
    iSendLog(*m_pclPort, "GPZDA", strPeriod(m_fZDAFrequency), bOn);
    m_bOutputZDA = bOn;
}

// Unlike the other receiver classes here, no chosen satellite means SBAS off, even with
// bCorrections set. With first channel 14 and 133, 135 and 138 chosen, channel 14 gets 138,
// channel 15 gets 135, and 133 is left out.
void CAutonomousV1::vAssignSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0, int iFirstChannel)
{
    const int iSet = iCountPrnFlags(abPrnEnabled);
    const bool bAll = iSet == static_cast<int>(abPrnEnabled.size());
    const bool bSbasOn = bCorrections && iSet > 0;
    if (!bSbasOn)
    {
        vSendCommand("sbascontrol disable");
        return;
    }
    vSendCommand(std::string("sbascontrol enable auto 0 ") + (bAllowType0 ? "zerototwo" : "none"));
    const int iLastChannel = iFirstChannel + 1;
    if (bAll)
    {
        vSendCommand("ASSIGN " + std::to_string(iFirstChannel) + " AUTO");
        vSendCommand("ASSIGN " + std::to_string(iLastChannel) + " AUTO");
        return;
    }
    // The highest chosen PRNs get the two channels.
    int iChannel = iFirstChannel;
    for (int p = I_LAST_SBAS_PRN; p >= I_FIRST_SBAS_PRN && iChannel <= iLastChannel; --p)
        if (bGetPrnFlag(abPrnEnabled, p))
        {
            vSendCommand("ASSIGN " + std::to_string(iChannel) + " " + std::to_string(p) + " 0 500");
            ++iChannel;
        }
    // True only when exactly one satellite was chosen; the second channel is then idled so that it
    // keeps no earlier assignment.
    if (iChannel == iLastChannel)
        vSendCommand("ASSIGN " + std::to_string(iLastChannel) + " IDLE");
}

void CAutonomousV1::vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0)
{
    vAssignSbas(abPrnEnabled, bCorrections, bAllowType0, 14);
}

// Tries each line rate twice, 9600 first. If nothing answers, the old rate is put back, so the
// probes that follow find the port as it was.
bool CAutonomousV1::bProbe(CComPort& port)
{
    const long lOldBaud = port.lGetBaudRate();
    for (long lBaud : {9600L, 19200L})
    {
        port.iSetBaudRate(lBaud);
        for (int iTry = 0; iTry < 2; ++iTry)
        {
            port.iFlushRXBuffer();
            ReceiverIo::iWrite(port, "log version once\r\n");
            const std::string line = ReceiverIo::strAwaitLine(
                port, 200, 200, 299, [](const std::string& l) { return ReceiverIo::bStartsWith(l, "<OK"); });
            if (!line.empty())
                return true;
        }
    }
    port.iSetBaudRate(lOldBaud);
    return false;
}
