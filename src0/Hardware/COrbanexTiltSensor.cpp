/*
 * Talks to a tilt sensor over a serial port in text lines: bSendCommand frames a command with its
 * checksum, strReadLine fetches one reply, and the callers recognise replies by their leading
 * text. Queries repeat the command for about a second, since a reply can be lost or another line
 * can come first. The yes/no queries cache their answer until they are forced. Calibration is a
 * pair of calls: bStartCalibration keeps a first reading in m_auParams, and bFinishCalibration
 * averages it with a second one and writes the result back.
 */
#include "Hardware/COrbanexTiltSensor.h"

#include "Hardware/CComPort.h"
#include "Tools/SvAssert.h"
#include "Tools/UnixShims.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr long LINE_WAIT_MS = 250;
constexpr Shims::DWORD QUERY_MS = 1000;
constexpr const char* REPLY = "$DUDO,<,";

bool bStarts(const std::string& line, const char* prefix)
{
    // A line shorter than the prefix does not match, so the empty string of a failed read is
    // refused here too.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// A calibration value after the reply's leading text: 5 to 9 characters, 10001..19999.
bool bCalibrationValue(const std::string& line, const char* prefix, std::uint16_t* out)
{
    if (!bStarts(line, prefix))
        return false;
    std::string rest = line.substr(std::strlen(prefix));
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
        rest.pop_back();
    if (rest.size() < 5 || rest.size() > 9)
        return false;
    // strtod skips leading blanks and stops at the first character that is not part of the number:
    // " 15000" has 6 characters and gives 15000. The accepted range fits 16 bits, so the cast
    // below loses only a fraction.
    const double d = std::strtod(rest.c_str(), nullptr);
    if (d < 10001 || d > 19999)
        return false;
    *out = static_cast<std::uint16_t>(d);
    return true;
}
} // namespace

COrbanexTiltSensor::COrbanexTiltSensor(CComPort* port)
    : m_port(port)
{
    // 0xFFFF lies outside the accepted calibration range and so marks a parameter that has not
    // been read.
    for (std::uint16_t& u : m_auParams)
        u = 0xFFFF;
}

// The port is reached only through this method, iReadLine and iDiscardInput.
int COrbanexTiltSensor::iWriteLine(const char* pcText)
{
    unsigned long n = 0;
    return m_port->iWriteString(pcText, &n);
}

int COrbanexTiltSensor::iReadLine(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long timeoutMs)
{
    return m_port->iReadTermString(pcBuffer, '\n', ulMax, pulRead, timeoutMs);
}

int COrbanexTiltSensor::iDiscardInput()
{
    return m_port->iFlushRXBuffer();
}

std::string COrbanexTiltSensor::strFormat(const char* fmt, ...) const
{
    // Longer text is cut to 127 characters by vsnprintf.
    char ac[128];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(ac, sizeof ac, fmt, ap);
    va_end(ap);
    return ac;
}

// The checksum is the XOR of the characters between '$' and '*', sent as two hex digits: for "l"
// the body "DUDO,l" gives 5A and the line is "$DUDO,l*5A". True means that the port took the
// write, not that the sensor answered.
bool COrbanexTiltSensor::bSendCommand(const std::string& command)
{
    const std::string body = "DUDO," + command;
    unsigned char uc = 0;
    for (char c : body)
        uc ^= static_cast<unsigned char>(c);
    return iWriteLine(("$" + body + strFormat("*%02X\r\n", uc)).c_str()) == 0;
}

std::string COrbanexTiltSensor::strReadLine(long timeoutMs)
{
    char ac[83] = {};
    unsigned long n = 0;
    // Any nonzero result gives an empty string, so callers treat it like a line that does not
    // match. A port that reports success on a timeout can hand back a partial line.
    const int iRes = iReadLine(ac, 82, &n, timeoutMs);
    if (iRes != 0)
        return std::string();
    return std::string(ac, n);
}

// Sends the command and reads one line per round until the answer stopAt is seen or QUERY_MS has
// passed. Returns the index of the last wanted prefix that matched, or -1 for none. A round begun
// just before the limit still waits for its line, so a call can take about 1250 ms.
int COrbanexTiltSensor::iAsk(const char* command, const char* const* wanted, int count, int stopAt)
{
    iDiscardInput();
    const Shims::DWORD start = Shims::GetTickCount();
    int seen = -1;
    while (Shims::GetTickCount() - start < QUERY_MS)
    {
        if (!bSendCommand(command))
            continue;
        const std::string line = strReadLine(LINE_WAIT_MS);
        for (int i = 0; i < count; ++i)
            if (bStarts(line, wanted[i]))
                seen = i;
        if (seen == stopAt)
            break;
    }
    return seen;
}

bool COrbanexTiltSensor::bIdentify(bool force)
{
    // 2 means not asked yet, 0 yes and 1 no. Silence is cached as 1 as well, so a sensor connected
    // later is found only with force.
    if (force || m_iIdentify == 2)
    {
        const char* const wanted[] = {"$DUDO,<,QV Tilt module"};
        m_iIdentify = iAsk("a", wanted, 1, 0) == 0 ? 0 : 1;
    }
    return m_iIdentify == 0;
}

bool COrbanexTiltSensor::bQuerySteer(bool force)
{
    if (force || m_iSteer == 2)
    {
        const char* const wanted[] = {"$DUDO,<,Steer,1"};
        m_iSteer = iAsk("c,e", wanted, 1, 0) == 0 ? 0 : 1;
    }
    return m_iSteer == 0;
}

bool COrbanexTiltSensor::bQueryTilt(bool force)
{
    if (force || m_iTilt == 2)
    {
        const char* const wanted[] = {"$DUDO,<,Tilt,0", "$DUDO,<,Tilt,1"};
        // Only "Tilt,1" ends the query early; after "Tilt,0" it goes on asking until the time is
        // up. Silence counts as 0 here, so the method then returns true, unlike the two queries
        // above.
        const int seen = iAsk("c,f", wanted, 2, 1);
        m_iTilt = seen == 1 ? 1 : 0;
    }
    return m_iTilt == 0;
}

bool COrbanexTiltSensor::bGetFirmware(float* pfVersion, char* pcLetter)
{
    *pfVersion = 0;
    *pcLetter = 0;
    iDiscardInput();
    const Shims::DWORD start = Shims::GetTickCount();
    while (Shims::GetTickCount() - start < QUERY_MS)
    {
        if (!bSendCommand("c,c"))
            continue;
        const std::string line = strReadLine(LINE_WAIT_MS);
        if (line.compare(0, 16, "$DUDO,<,Firmware") != 0)
            continue;
        std::vector<std::string> fields;
        size_t pos = 0;
        // Splits at commas: "$DUDO,<,Firmware,3.14b*5A" gives four fields, the last being
        // "3.14b*5A". Cutting at '*' leaves "3.14b", which is read as 3.14 and 'b'.
        for (size_t c = line.find(','); c != std::string::npos; c = line.find(',', pos))
        {
            fields.push_back(line.substr(pos, c - pos));
            pos = c + 1;
        }
        fields.push_back(line.substr(pos));
        if (fields.size() < 4)
            continue;
        const std::string value = fields[3].substr(0, fields[3].find('*'));
        float f = 0;
        char c = 0;
        if (std::sscanf(value.c_str(), "%f%c", &f, &c) == 2)
        {
            *pfVersion = f;
            *pcLetter = c;
            return true;
        }
        // A version without a letter is accepted too, and *pcLetter stays 0.
        if (std::sscanf(value.c_str(), "%f", &f) == 1)
        {
            *pfVersion = f;
            return true;
        }
    }
    return false;
}

bool COrbanexTiltSensor::bGetFirmwareText(std::string* version, std::string* letter)
{
    version->clear();
    letter->clear();
    float f = 0;
    char c = 0;
    if (!bGetFirmware(&f, &c))
        return false;
    *version = strFormat("%0.2f", static_cast<double>(f));
    // Without a '*' in the reply, the character after the number can be the line's '\r'; only
    // ASCII letters are passed on.
    if (std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
        *letter = strFormat("%c", c);
    return true;
}

// Gathers the parameters in blocks of ten, strictly in order. pParams must have room for
// PARAM_COUNT values, and blocks already stored stay there when the method returns false.
bool COrbanexTiltSensor::bReadParams(std::uint16_t* pParams)
{
    static const char* const prefixes[4] = {"$DUDO,<,Params 00", "$DUDO,<,Params 10", "$DUDO,<,Params 20",
                                            "$DUDO,<,Params 30"};
    int have = 0;
    const Shims::DWORD start = Shims::GetTickCount();
    while (have < PARAM_COUNT && Shims::GetTickCount() - start < QUERY_MS)
    {
        iDiscardInput();
        if (!bSendCommand("p"))
            continue;
        for (int k = 0; k < 4 && have < PARAM_COUNT; ++k)
        {
            const std::string line = strReadLine(LINE_WAIT_MS);
            // The next block wanted follows from the count so far: with 20 values in hand only a
            // "Params 20" line is taken. After a lost block the later lines are passed over and
            // the next request fills the gap.
            const char* prefix = prefixes[have / 10];
            if (!bStarts(line, prefix))
                continue;
            const char* p = line.c_str() + std::strlen(prefix);
            std::uint16_t block[10];
            int n = 0;
            while (n < 10 && std::strlen(p) >= 5)
            {
                char* end = nullptr;
                const double d = std::strtod(p, &end);
                if (end == p)
                    break;
                // Going through long makes a negative number wrap to 16 bits: -1 becomes 65535.
                block[n++] = static_cast<std::uint16_t>(static_cast<long>(d));
                p = end;
            }
            // A block is copied only when all ten numbers were read, so a cut-off line cannot
            // leave a mixture behind.
            if (n == 10)
            {
                std::memcpy(pParams + have, block, sizeof block);
                have += 10;
            }
        }
    }
    return have == PARAM_COUNT;
}

// Fills only pParams[15] and pParams[16], each asked again until it is valid or the time is up.
// One of them may have been stored even when the result is false.
bool COrbanexTiltSensor::bReadCalibrationParams(std::uint16_t* pParams)
{
    vSendLCommand(false);
    // Takes the reply to the command above, so that it is not mistaken for the first parameter's.
    strReadLine(LINE_WAIT_MS);
    bool b15 = false;
    bool b16 = false;
    const Shims::DWORD start = Shims::GetTickCount();
    while (!(b15 && b16) && Shims::GetTickCount() - start < QUERY_MS)
    {
        if (!b15)
        {
            iDiscardInput();
            bSendCommand("p,r,15");
            b15 = bCalibrationValue(strReadLine(LINE_WAIT_MS), "$DUDO,<,Param #: 15  value:", &pParams[15]);
        }
        if (!b16)
        {
            iDiscardInput();
            bSendCommand("p,r,16");
            b16 = bCalibrationValue(strReadLine(LINE_WAIT_MS), "$DUDO,<,Param #: 16  value:", &pParams[16]);
        }
    }
    return b15 && b16;
}

// The setters from here on neither wait for a reply nor report a failed write. %f sends six
// decimals: 1.5 goes out as "m,a,0,0,1.500000".
void COrbanexTiltSensor::vSetMA(float v) { bSendCommand(strFormat("m,a,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMB(float v) { bSendCommand(strFormat("m,b,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMC(float v) { bSendCommand(strFormat("m,c,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMD(int a, int b, float v)
{
    bSendCommand(strFormat("m,d,%d,%d,%2.2f", a, b, static_cast<double>(v)));
}
void COrbanexTiltSensor::vSetME(float v) { bSendCommand(strFormat("m,e,,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMF(float v) { bSendCommand(strFormat("m,f,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMG(float v) { bSendCommand(strFormat("m,g,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMH(float v) { bSendCommand(strFormat("m,h,0,0,%f", static_cast<double>(v))); }
void COrbanexTiltSensor::vSetMI(int v) { bSendCommand(strFormat("m,i,%d", v)); }
void COrbanexTiltSensor::vSetMJ(int v) { bSendCommand(strFormat("m,j,%d", v)); }
void COrbanexTiltSensor::vSetMK(int v) { bSendCommand(strFormat("m,k,%d,", v)); }
void COrbanexTiltSensor::vSetML(int v)
{
    // The sensor's numbering starts at 1: 0, 1 and 2 are sent as 1, 2 and 3, and other values are
    // ignored.
    if (v >= 0 && v <= 2)
        bSendCommand(strFormat("m,l,%d,,", v + 1));
}

void COrbanexTiltSensor::vSetVehicleType(EVehicleType eVehicle)
{
    SV_ASSERT(eVehicle == NormalSteering || eVehicle == ArticulatedSteering || eVehicle == SkidSteering);
    // The enumerator's number goes out as it is, so renumbering EVehicleType would change the
    // command.
    bSendCommand(strFormat("m,m,%d,,", static_cast<int>(eVehicle)));
}

void COrbanexTiltSensor::vEnableCorrections(bool bOn, EConsoleType eType)
{
    SV_ASSERT(eType == ConsoleTypeUnknown || eType == ConsoleType1 || eType == ConsoleType2);
    const char c = bOn ? '+' : '-';
    // An unknown console type gets both commands.
    if (eType == ConsoleType1 || eType == ConsoleTypeUnknown)
        bSendCommand(strFormat("e,%c,,,", c));
    if (eType == ConsoleType2 || eType == ConsoleTypeUnknown)
        bSendCommand(strFormat("f,%c,,,", c));
}

void COrbanexTiltSensor::vSetULength(double dMetres, bool bConfirm)
{
    // The cast cuts the fraction off: 2.5 * 39.37007874 = 98.43 is sent as 98.
    bSendCommand(strFormat("u,,0,%d", static_cast<int>(dMetres * 39.37007874)));
    if (bConfirm)
    {
        // One line is awaited but not examined, so the exit follows even when no reply came.
        strReadLine(LINE_WAIT_MS);
        vSendExit();
    }
}

void COrbanexTiltSensor::vSendLCommand(bool bConfirm)
{
    bSendCommand("l");
    if (bConfirm)
    {
        strReadLine(LINE_WAIT_MS);
        vSendExit();
    }
}

// Asks for the steer state afresh, since it decides who does the work: with steer on, the sensor
// gets a single command; otherwise, and also when it stays silent, the first readings of
// parameters 15 and 16 are kept here.
bool COrbanexTiltSensor::bStartCalibration()
{
    bQuerySteer(true);
    if (m_iSteer == 0)
        m_bCalibrationReady = bSendCommand("l,,1");
    else
    {
        m_bCalibrationReady = bReadCalibrationParams(m_auParams);
        m_iCalibrationStep = m_bCalibrationReady ? 1 : 0;
    }
    return m_bCalibrationReady;
}

bool COrbanexTiltSensor::bFinishCalibration()
{
    bQuerySteer(true);
    if (m_iSteer == 0)
        bSendCommand("l,,2");
    else
    {
        std::uint16_t fresh[PARAM_COUNT];
        for (std::uint16_t& u : fresh)
            u = 0xFFFF;
        // Needs a successful bStartCalibration first. A false return leaves m_bCalibrationReady
        // and the first readings as they are, so the call can be repeated.
        if (!m_bCalibrationReady || !bReadCalibrationParams(fresh))
            return false;
        for (int k = 15; k <= 16; ++k)
        {
            // The integer division drops a half: 15000 and 15101 give 15050. A first reading still
            // at 0xFFFF is caught by the range test, as 65535 and 15000 give 40267.
            const int value = (static_cast<int>(fresh[k]) + static_cast<int>(m_auParams[k])) / 2;
            if (value < 10001 || value > 19999)
                return false;
            if (!bSendCommand(strFormat("p,u,%d,%d", k, value)))
                return false;
            // Each write's reply is taken before the next command goes out; the exit follows only
            // after both parameters.
            strReadLine(LINE_WAIT_MS);
        }
        vSendExit();
    }
    m_iCalibrationStep = 0;
    return true;
}
