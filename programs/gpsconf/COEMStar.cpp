/*
 * Talks to an OEM-Star receiver in text commands and reads its answers from the semicolon- and
 * comma-separated log lines. Nearly every query follows one pattern: flush old input, write the
 * log request, then wait for a line whose prefix matches. Version, probe and GLONASS test all rest
 * on versionFields, which returns either a full field list or nothing, so callers need only test
 * for empty before indexing. bProbe may change the port's baud rate; the other methods use the
 * port as it stands.
 */
#include "COEMStar.h"

#include "GpsConfPause.h"
#include "ReceiverIo.h"

#include <cstdio>

namespace
{
// versionFields insists on exactly this many body fields, which is what makes the two indexes
// below valid without further checks.
constexpr size_t I_VERSION_FIELDS = 9;
constexpr size_t I_MODEL_FIELD = 2;
constexpr size_t I_FIRMWARE_FIELD = 5;

// The reply may carry a "[COM1]" prompt in front of the log name, so both forms count.
bool bIsChanConfigLine(const std::string& l)
{
    return ReceiverIo::bStartsWith(l, "#CHANCONFIGLIST") || ReceiverIo::bStartsWith(l, "[COM1]#CHANCONFIGLIST");
}
} // namespace

COEMStar::COEMStar(CComPort* pclPort) : CAutonomousV1(pclPort) {}

bool COEMStar::bIsVersionLine(const std::string& l)
{
    return ReceiverIo::bStartsWith(l, "#VERSIONA") || ReceiverIo::bStartsWith(l, "[COM1]#VERSIONA");
}

std::vector<std::string> COEMStar::versionFields(const std::string& strLine)
{
    if (!bIsVersionLine(strLine))
        return {};
    // The header ends at the semicolon and the body follows. A line cut off before the semicolon
    // gives one part and is refused.
    const std::vector<std::string> parts = ReceiverIo::split(strLine, ';');
    if (parts.size() < 2)
        return {};
    std::vector<std::string> fields = ReceiverIo::split(parts[1], ',');
    if (fields.size() != I_VERSION_FIELDS)
        return {};
    return fields;
}

bool COEMStar::bProbe(CComPort& port, bool bGlonass)
{
    // Put back only when both rates fail; on success the port stays at the rate that answered.
    const long lOldBaud = port.lGetBaudRate();
    for (long lBaud : {9600L, 19200L})
    {
        port.iSetBaudRate(lBaud);
        // The query below still goes out at lBaud. A receiver that obeys this at 9600 has moved to
        // 19200 and is then found in the second pass.
        ReceiverIo::iWrite(port, "COM1 19200\r\n");
        GpsConf::vPause(100);
        for (int iTry = 0; iTry < 2; ++iTry)
        {
            port.iFlushRXBuffer();
            ReceiverIo::iWrite(port, "log versiona once\r\n");
            const std::string line = ReceiverIo::strAwaitLine(port, 250, 500, 999, bIsVersionLine);
            const std::vector<std::string> fields = versionFields(line);
            // The text field keeps its opening quote, so the prefix has to include it.
            if (fields.empty() || !ReceiverIo::bStartsWith(fields[I_FIRMWARE_FIELD], "\"L6X01"))
                continue;
            if (!bGlonass || fields[I_MODEL_FIELD].find('G') != std::string::npos)
                return true;
        }
    }
    port.iSetBaudRate(lOldBaud);
    return false;
}

std::string COEMStar::strQueryVersionLine()
{
    for (int iTry = 0; iTry < 2; ++iTry)
    {
        m_pclPort->iFlushRXBuffer();
        ReceiverIo::iWrite(*m_pclPort, "log versiona once\r\n");
        const std::string line = ReceiverIo::strAwaitLine(*m_pclPort, 200, 500, 999, bIsVersionLine);
        if (!line.empty())
            return line;
    }
    return std::string();
}

std::string COEMStar::strGetVersion()
{
    const std::vector<std::string> fields = versionFields(strQueryVersionLine());
    if (fields.empty())
        return std::string();
    // For a field beginning "L6X010203 with its quote, the result is 010203: six characters from
    // index 4, or fewer if the field is shorter.
    const std::string& firmware = fields[I_FIRMWARE_FIELD];
    // The quote and the "L6X" family letters come first.
    return firmware.size() > 4 ? firmware.substr(4, 6) : std::string();
}

bool COEMStar::bHasGlonass()
{
    const std::vector<std::string> fields = versionFields(strQueryVersionLine());
    return !fields.empty() && fields[I_MODEL_FIELD].find('G') != std::string::npos;
}

void COEMStar::vSetGpsGlonass(bool bGpsGlonass)
{
    // Channel configuration 3 serves GPS with GLONASS, 2 serves GPS alone. A receiver whose model
    // field has no G is left as it is.
    const int iWanted = bGpsGlonass ? 3 : 2;
    if (!bHasGlonass())
        return;
    m_pclPort->iFlushRXBuffer();
    ReceiverIo::iWrite(*m_pclPort, "log chanconfiglista once\r\n");
    const std::string line = ReceiverIo::strAwaitLine(*m_pclPort, 400, 500, 999, bIsChanConfigLine);
    if (line.empty())
        return;
    const std::vector<std::string> parts = ReceiverIo::split(line, ';');
    if (parts.size() < 2)
        return;
    int iInUse = 0;
    // split returns at least one field, so [0] exists even for an empty body; sscanf then fails
    // and nothing is sent. A layout already in use is also left alone, which spares the long
    // restart.
    if (std::sscanf(ReceiverIo::split(parts[1], ',')[0].c_str(), "%d", &iInUse) != 1 || iInUse == iWanted)
        return;
    ReceiverIo::iWrite(*m_pclPort, "selectchanconfig " + std::to_string(iWanted) + "\r\n");
    // The receiver restarts its channels and hears nothing meanwhile.
    GpsConf::vPause(20000);
}

void COEMStar::vSetSbas(const PrnFlags& abPrnEnabled, bool bCorrections, bool bAllowType0)
{
    // With corrections off or no PRN chosen, the source command is not sent; the channel
    // assignment below runs in both cases.
    if (bCorrections && iCountPrnFlags(abPrnEnabled) > 0)
        vSendCommand("psrdiffsource sbas");
    else
    {
        GpsConf::vPause(50);
        m_pclPort->iDrainTXBuffer();
    }
    vAssignSbas(abPrnEnabled, bCorrections, bAllowType0, 12);
}
