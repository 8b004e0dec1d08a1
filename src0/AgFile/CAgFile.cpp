/*
 * Finds, writes and parses comma-separated text records that begin with a '$' keyword, on top of
 * the line reading and seeking of CBasicFile. Searches read line by line and then place the file
 * by the caller's policy, for which they use the line start that the line reader keeps. A position
 * field goes out through one of two writers that share a time conversion and a null test, and
 * comes back through one of two parsers that share the keyword split, the date check and the
 * altitude limit. Writers refuse what the field cannot hold before they put anything in the file,
 * and parsers work on text alone without touching it.
 */
#include "AgFile/CAgFile.h"

#include "Tools/SvAssert.h"
#include "Tools/TimeUtil.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr int kEofError = 38;
// The longest keyword the position parsers take.
constexpr int kMaxKeyword = 200;
// Hours, minutes and seconds of a day, hhmmss.ss, must stay below this.
constexpr double kTimeLimit = 240001.0;
// Altitudes are kept in single precision and written in centimetres: beyond this a float no
// longer holds them, and no receiver on a field reports one.
constexpr double kAltitudeLimit = 100000.0;

// What the writers can print in the fixed-point fields of a position, and the readers hand out.
bool bWritablePosition(double dLat, double dLong, double dAltitude)
{
    // A NaN fails each of these comparisons, so it is refused like a value out of range.
    return std::fabs(dLat) <= 90.0 && std::fabs(dLong) <= 180.0 && std::fabs(dAltitude) < kAltitudeLimit;
}

// Date and time of day as both writers print them, so that the two give the same digits for the
// same instant.
struct SPosFieldTime
{
    int iYYDDD;
    // Single precision is coarse here: from 131072 up to 262144 neighbouring floats lie 1/64
    // apart, so hundredths late in the day are only approximate.
    float fTimeHMS;
};

SPosFieldTime stFieldTime(const CPosition::SLatLonPos* pstPos)
{
    const time_t t = pstPos->stTime.tv_sec;
    SPosFieldTime r{TimeUtil::iYyDdd(&t), static_cast<float>(TimeUtil::dToHhMmSs(pstPos->stTime))};
    const int iYYDDD = r.iYYDDD;
    const float fTimeHMS = r.fTimeHMS;
    // A sixth digit would shift the time behind it, because the parsers take exactly five digits
    // as the date.
    SV_ASSERT(iYYDDD < 100000);
    SV_ASSERT(fTimeHMS < 240001.0f);
    return r;
}

// Digits of v, at least iMinDigits of them (zero-padded).
void vAppendUnsigned(std::string& s, unsigned long long v, int iMinDigits)
{
    // The largest 64-bit value has 20 digits, so 24 leaves room as long as iMinDigits stays within
    // 24 as well.
    char acDigits[24];
    int n = 0;
    // The test comes last so that 0 still yields one digit. Digits arrive lowest first and are
    // turned round at the end: 57 with five digits is collected as 7, 5, 0, 0, 0 and appended as
    // 00057.
    do
    {
        acDigits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n < iMinDigits)
        acDigits[n++] = '0';
    while (n > 0)
        s.push_back(acDigits[--n]);
}

// A value scaled by 10^iDecimals, printed with iDecimals decimals and at least one integer digit.
void vAppendScaled(std::string& s, long long llScaled, bool bNegative, int iDecimals)
{
    unsigned long long ullScale = 1;
    for (int i = 0; i < iDecimals; ++i)
        ullScale *= 10;
    // Negating in unsigned arithmetic also holds for the smallest long long, whose positive
    // counterpart does not exist as a signed value.
    const unsigned long long ullAbs =
        llScaled < 0 ? 0ULL - static_cast<unsigned long long>(llScaled) : static_cast<unsigned long long>(llScaled);
    // The sign is passed in because the integer part can lose it: -5000000 with 7 decimals has
    // integer part 0 and must print as -0.5000000.
    if (bNegative)
        s.push_back('-');
    vAppendUnsigned(s, ullAbs / ullScale, 1);
    s.push_back('.');
    vAppendUnsigned(s, ullAbs % ullScale, iDecimals);
}

// A date and time of day that exist: the time conversion would otherwise carry a day 0 or 999,
// or a minute 99, into another date without a word.
bool bValidTime(int iYYDDD, double dTime)
{
    // The range test comes first and also stops NaN, so the conversion to long below gets a value
    // it can hold.
    if (!(iYYDDD >= 0 && iYYDDD < 100000 && std::isfinite(dTime) && dTime >= 0.0 && dTime < kTimeLimit))
        return false;
    // The date is two year digits and a three-digit day of the year. 24366 is day 366 of 2024, a
    // leap year, and passes; 23366 is refused since 2023 has 365 days.
    const int iYear = 2000 + iYYDDD / 1000;
    const int iDays = (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0 ? 366 : 365;
    const int iDay = iYYDDD % 1000;
    const auto lWhole = static_cast<long>(dTime);
    // For 123456.78 the minutes are 1234 % 100 = 34 and the seconds 123456.78 - 123400 = 56.78.
    // Hour 24 passes only with minute 0 and less than one second, owing to the limit tested above.
    return iDay >= 1 && iDay <= iDays && (lWhole / 100) % 100 < 60 &&
           dTime - static_cast<double>(lWhole / 100 * 100) < 60.0;
}

// A decimal number at p; false when there is none or it is not finite.
bool bReadNumber(const char* p, double* pdOut, const char** ppcEnd)
{
    // strtod would also take blanks, "inf", "nan" and hexadecimal: none of them is a field here.
    if (!(*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')))
        return false;
    char* pcEnd = nullptr;
    const double d = std::strtod(p, &pcEnd);
    // The first-character test lets "-inf" through because of its sign; the finite test stops it
    // here, along with decimals too large for a double.
    if (pcEnd == p || !std::isfinite(d))
        return false;
    // A hexadecimal number such as 0x1A begins with a digit and so gets past the first test. It
    // shows only by the x within the text that strtod consumed.
    for (const char* q = p; q < pcEnd; ++q)
        if (*q == 'x' || *q == 'X')
            return false;
    *pdOut = d;
    *ppcEnd = pcEnd;
    return true;
}

void vCopyRest(const char* pcFrom, char* pcRest)
{
    // strncpy writes no terminator when the source fills the whole count, hence the explicit one.
    // Longer text is cut, and pcRest must have the full I_LINE_BUFFER.
    std::strncpy(pcRest, pcFrom, CAgFile::I_LINE_BUFFER - 1);
    pcRest[CAgFile::I_LINE_BUFFER - 1] = '\0';
}

// The keyword before the first comma; the text behind the comma, or null when malformed.
const char* pcSplitKeyword(const char* pcLine, char* pcKeyword)
{
    if (pcLine[0] != '$')
        return nullptr;
    const char* pcComma = std::strchr(pcLine, ',');
    // At most 200 characters, the '$' included, so that the keyword and its terminator fit a
    // buffer of I_KEYWORD_BUFFER.
    if (!pcComma || pcComma - pcLine > kMaxKeyword)
        return nullptr;
    const auto n = static_cast<std::size_t>(pcComma - pcLine);
    std::memcpy(pcKeyword, pcLine, n);
    pcKeyword[n] = '\0';
    return pcComma + 1;
}
} // namespace

// The 0 is the overwrite flag: iCreate then refuses an existing file instead of deleting it.
CAgFile::CAgFile(const char* pcName) : CBasicFile(pcName, 0) {}

int CAgFile::iGetKeyedString(const char* pcKeyword, char* pcLine, unsigned long ulMaxChars, int iOneLine,
                             const char* pcStopKeyword)
{
    const int iKeyLen = static_cast<int>(std::strlen(pcKeyword));
    SV_ASSERT(iKeyLen);
    SV_ASSERT((int)ulMaxChars > iKeyLen);
    const std::size_t uStopLen = pcStopKeyword ? std::strlen(pcStopKeyword) : 0;
    for (;;)
    {
        // A failing read (a drive pulled out) is reported like any other error.
        const int iCheck = iGetString(pcLine, ulMaxChars);
        if (iCheck != I_RES_SUCCESS)
            return iCheck;
        // Only the beginning of the line is compared, so a keyword also matches a longer one that
        // starts with it. The wanted keyword is tested before the stop keyword and wins if a line
        // begins with both.
        if (std::strncmp(pcLine, pcKeyword, static_cast<std::size_t>(iKeyLen)) == 0)
            return I_RES_SUCCESS;
        if (uStopLen > 0 && std::strncmp(pcLine, pcStopKeyword, uStopLen) == 0)
            return I_RES_KEY_NOT_FOUND;
        if (iOneLine)
            return I_RES_KEY_NOT_FOUND;
    }
}

int CAgFile::iGetNextRecord(const char* pcKeyword, char* pcLine, unsigned long ulMaxChars, EAction eOnFound,
                            EAction eOnMissing)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    // Kept for ReturnToStart and for a wrapped search that finds nothing, both of which must undo
    // the reading done in between.
    unsigned long ulStart = 0;
    int iCheck = iTell(&ulStart);
    SV_ASSERT(I_RES_SUCCESS == iCheck);

    int iResult = iGetKeyedString(pcKeyword, pcLine, ulMaxChars, 0, nullptr);
    // Only the end of the file counts as a miss and is subject to eOnMissing. Other errors go
    // straight back to the caller, with the file left where the reading stopped.
    if (iResult == I_RES_EOF)
    {
        switch (eOnMissing)
        {
        case Rewind:
            iCheck = iSeek(0, 0);
            SV_ASSERT(I_RES_CANT_SEEK != iCheck);
            return I_RES_EOF;
        case ReturnToStart:
            iCheck = iSeek(static_cast<long>(ulStart), 0);
            SV_ASSERT(I_RES_CANT_SEEK != iCheck);
            return I_RES_EOF;
        // The second search runs from offset 0 to the end of the file, not just up to the old
        // position. A second miss restores that position and gives its own result code, while a
        // hit goes on to the eOnFound handling like a direct one.
        case WrapAround:
            iCheck = iSeek(0, 0);
            SV_ASSERT(I_RES_CANT_SEEK != iCheck);
            iResult = iGetKeyedString(pcKeyword, pcLine, ulMaxChars, 0, nullptr);
            if (iResult == I_RES_EOF)
            {
                iCheck = iSeek(static_cast<long>(ulStart), 0);
                SV_ASSERT(I_RES_CANT_SEEK != iCheck);
                return I_RES_RECORD_NOT_FOUND;
            }
            if (iResult != I_RES_SUCCESS)
                return iResult;
            break;
        default:
            return I_RES_EOF;
        }
    }
    else if (iResult != I_RES_SUCCESS)
        return iResult;

    // These seeks move only the file; the line found stays in pcLine whatever the policy.
    switch (eOnFound)
    {
    case Rewind:
        iCheck = iSeek(0, 0);
        break;
    case BackToRecord:
        // m_ulLineStart was set by the last line read, which is the matching one, so the next read
        // delivers the same record again.
        iCheck = iSeek(static_cast<long>(m_ulLineStart), 0);
        break;
    case ReturnToStart:
        iCheck = iSeek(static_cast<long>(ulStart), 0);
        break;
    default:
        iCheck = I_RES_SUCCESS;
        break;
    }
    SV_ASSERT(I_RES_CANT_SEEK != iCheck);
    return I_RES_SUCCESS;
}

// Reads raw bytes rather than a line and puts the offset back before it looks at the outcome, so a
// failed read does not move the file either. pcKeyword needs room for 7 characters.
int CAgFile::iPeekRecordKeyword(char* pcKeyword)
{
    if (!bIsOpen())
        return I_RES_NOT_OPEN;
    unsigned long ulStart = 0;
    if (iTell(&ulStart) != I_RES_SUCCESS)
        return I_RES_CANT_TELL;
    char acPeek[8];
    Shims::DWORD dwRead = 0;
    const bool bRead = Shims::ReadFile(m_iFile, acPeek, sizeof acPeek, &dwRead, nullptr) != 0;
    // Fetched before the seek below, which could replace the error of the read.
    const int iErr = Shims::GetLastError();
    iSeek(static_cast<long>(ulStart), 0);
    if (!bRead)
        return iErr == kEofError ? I_RES_EOF : I_RES_CANT_READ;
    // With fewer than 8 bytes left this reports the end of the file, even if 6 or 7 could be read.
    if (dwRead < sizeof acPeek)
        return I_RES_EOF;
    std::memcpy(pcKeyword, acPeek, 6);
    pcKeyword[6] = '\0';
    return I_RES_SUCCESS;
}

// Starts from the answer 1 and gives 0 only after the start keyword was found and the tail was
// read without the end keyword in it. Files of 19 bytes or less, and failing reads or seeks, thus
// also give 1.
int CAgFile::iCheckKeywordPair(const char* pcStartKeyword, const char* pcEndKeyword)
{
    unsigned long ulSize = 0;
    if (iGetFileSize(&ulSize) != I_RES_SUCCESS || ulSize <= 19)
        return 1;
    // This takes over the single mark of the file, so a mark the caller set earlier is lost.
    if (vMarkLine() != I_RES_SUCCESS)
        return 1;
    int iAnswer = 1;
    char acLine[I_LINE_BUFFER];
    if (iSeek(0, 0) == I_RES_SUCCESS &&
        iGetKeyedString(pcStartKeyword, acLine, CDefine::I_MAXLENGTH, 0, nullptr) == I_RES_SUCCESS)
    {
        const std::size_t uEndLen = std::strlen(pcEndKeyword);
        // The end keyword plus 5 bytes: for a keyword of 6 characters the last 11 bytes are
        // searched, which leaves room for a line end before it and a few bytes after it.
        const unsigned long ulTail = std::min<unsigned long>(ulSize, uEndLen + 5);
        char acTail[I_LINE_BUFFER];
        Shims::DWORD dwRead = 0;
        if (iSeek(static_cast<long>(ulSize - ulTail), 0) == I_RES_SUCCESS &&
            Shims::ReadFile(m_iFile, acTail, static_cast<Shims::DWORD>(ulTail), &dwRead, nullptr))
        {
            bool bEndFound = false;
            for (Shims::DWORD i = 0; i + uEndLen <= dwRead && !bEndFound; ++i)
            {
                // The keyword counts only at the start of a line. For the first byte of the tail
                // the preceding byte is not in the buffer, so it qualifies only when the tail is
                // the whole file.
                const bool bLineStart = i > 0 ? acTail[i - 1] == '\n' : ulTail == ulSize;
                bEndFound = bLineStart && std::memcmp(acTail + i, pcEndKeyword, uEndLen) == 0;
            }
            iAnswer = bEndFound ? 1 : 0;
        }
    }
    iReturnToMark();
    return iAnswer;
}

bool CAgFile::bIsNullPosition(const CPosition::SLatLonPos* pstPos)
{
    // All three must be near zero: latitude 0 and longitude 0 with an altitude of 5 is still a
    // position.
    return std::fabs(pstPos->dLat) < CDefine::SMALL && std::fabs(pstPos->dLong) < CDefine::SMALL &&
           std::fabs(pstPos->fAltitude) < CDefine::SMALL;
}

bool CAgFile::bIsQuotableText(const char* pcText)
{
    return pcText == nullptr || std::strpbrk(pcText, "\"\r\n") == nullptr;
}

void CAgFile::vCreatePosString(const CPosition::SLatLonPos* pstPos, char* pcOut)
{
    const SPosFieldTime t = stFieldTime(pstPos);
    // The date has five digits and the time nine characters, zero-padded and unseparated: date
    // 24123 and time 93015.5 give ",24123093015.50". The empty form keeps all three commas, so
    // what follows stays in the same field either way.
    if (bIsNullPosition(pstPos))
        std::snprintf(pcOut, I_POS_BUFFER, ",%05d%09.2f,,,", t.iYYDDD, static_cast<double>(t.fTimeHMS));
    else
        std::snprintf(pcOut, I_POS_BUFFER, ",%05d%09.2f,%9.7f,%9.7f,%3.2f", t.iYYDDD, static_cast<double>(t.fTimeHMS),
                      pstPos->dLat, pstPos->dLong, static_cast<double>(pstPos->fAltitude));
}

int CAgFile::iPutKeyedPosString(const char* pcKeyword, const CPosition::SLatLonPos* pstPos, const char* pcSuffix)
{
    if (!bIsNullPosition(pstPos) &&
        !bWritablePosition(pstPos->dLat, pstPos->dLong, static_cast<double>(pstPos->fAltitude)))
        return I_RES_CANT_WRITE;
    char acPos[I_POS_BUFFER];
    vCreatePosString(pstPos, acPos);
    const std::string strLine = std::string(pcKeyword) + acPos + (pcSuffix ? pcSuffix : "");
    // A record the readers could not take whole is not written at all.
    if (strLine.size() >= static_cast<std::size_t>(CDefine::I_MAXLENGTH))
        return I_RES_CANT_WRITE;
    return iPutString(strLine.c_str(), 1);
}

// Builds the line in a string and hands it to iPutString only at the end, so each refusal on the
// way leaves the file unchanged.
int CAgFile::iPutKeyedPosStringFaster(const char* pcKeyword, const CPosition::SLatLonPos* pstPos, const char* pcSuffix)
{
    const SPosFieldTime t = stFieldTime(pstPos);
    std::string s(pcKeyword);
    s.reserve(CDefine::I_MAXLENGTH);
    s.push_back(',');
    vAppendUnsigned(s, static_cast<unsigned long long>(t.iYYDDD), 5);
    // Adding half a hundredth before the cut rounds the time: 93015.5 becomes 9301550.5, then
    // 9301550, and prints as 093015 and 50.
    const auto llTime = static_cast<long long>((static_cast<double>(t.fTimeHMS) + 0.005) * 100.0);
    vAppendUnsigned(s, static_cast<unsigned long long>(llTime / 100), 6);
    s.push_back('.');
    vAppendUnsigned(s, static_cast<unsigned long long>(llTime % 100), 2);
    if (bIsNullPosition(pstPos))
        s += ",,,";
    else
    {
        // The fixed-point fields below are 64-bit: a value beyond them is not written at all.
        if (!bWritablePosition(pstPos->dLat, pstPos->dLong, static_cast<double>(pstPos->fAltitude)))
            return I_RES_CANT_WRITE;
        s.push_back(',');
        // The cast cuts, so 51.12345678 prints as 51.1234567. The sign comes from the unscaled
        // value, since a tiny negative latitude scales to 0.
        vAppendScaled(s, static_cast<long long>(pstPos->dLat * 1e7), pstPos->dLat < 0.0, 7);
        s.push_back(',');
        vAppendScaled(s, static_cast<long long>(pstPos->dLong * 1e7), pstPos->dLong < 0.0, 7);
        s.push_back(',');
        const auto llAlt = static_cast<long long>((static_cast<double>(pstPos->fAltitude) + 0.005) * 100.0);
        vAppendScaled(s, llAlt, llAlt < 0, 2);
    }
    if (pcSuffix)
        s += pcSuffix;
    if (s.size() >= static_cast<std::size_t>(CDefine::I_MAXLENGTH))
        return I_RES_CANT_WRITE;
    return iPutString(s.c_str(), 1);
}

int CAgFile::iParseKeyedPosString(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstPos, char* pcRest)
{
    pcRest[0] = '\0';
    const char* p = pcSplitKeyword(pcLine, pcKeyword);
    if (!p)
        return I_RES_BAD_RECORD;
    int iYYDDD = 0;
    // Date and time stand together without a separator, so the five date digits must be taken off
    // before a number is read: "24123093015.50" is date 24123 and time 93015.5.
    for (int i = 0; i < 5; ++i)
    {
        if (p[i] < '0' || p[i] > '9')
            return I_RES_BAD_RECORD;
        iYYDDD = iYYDDD * 10 + (p[i] - '0');
    }
    p += 5;
    double dTime = 0.0;
    if (!bReadNumber(p, &dTime, &p) || !bValidTime(iYYDDD, dTime))
        return I_RES_BAD_RECORD;
    // Stored before the position is parsed. A record refused further on has therefore already
    // changed the time, though not the coordinates.
    pstPos->stTime = TimeUtil::tvFromYyDddHhMmSs(iYYDDD, dTime, true);

    if (p[0] == ',' && p[1] == ',')
    {
        pstPos->vClear();
        // The rest starts at the second comma, so the separators of the empty fields are still in
        // it. The other parser hands out the same text.
        vCopyRest(p + 1, pcRest);
        return I_RES_NO_POSITION;
    }
    double adValues[3] = {0.0, 0.0, 0.0};
    for (double& d : adValues)
    {
        if (*p != ',' || !bReadNumber(p + 1, &d, &p))
            return I_RES_BAD_RECORD;
    }
    // Latitude and longitude off the earth are the position's to refuse; an altitude is taken
    // as it comes, so it is checked here.
    if (!(std::fabs(adValues[2]) < kAltitudeLimit))
        return I_RES_BAD_RECORD;
    // Stored only once all three numbers have been read, so that a bad field never leaves half a
    // position.
    pstPos->dLat = adValues[0];
    pstPos->dLong = adValues[1];
    pstPos->fAltitude = static_cast<float>(adValues[2]);
    vCopyRest(p, pcRest);
    return I_RES_SUCCESS;
}

int CAgFile::iParseKeyedPosStringFaster(const char* pcLine, char* pcKeyword, CPosition::SLatLonPos* pstPos,
                                        char* pcRest)
{
    pcRest[0] = '\0';
    if (pcLine[0] != '$' || std::strlen(pcLine) < 40)
        return I_RES_BAD_RECORD;
    const char* p = pcSplitKeyword(pcLine, pcKeyword);
    if (!p)
        return I_RES_BAD_RECORD;

    // One number of the fields: integer digits, fraction digits as written, sign.
    struct SField
    {
        unsigned long long ullInt = 0;
        unsigned long long ullFrac = 0;
        int iFracDigits = 0;
        bool bNegative = false;
        bool bEmpty = true;
    };
    // Takes up to iSkipDigits leading digits into piFirstDigits, then gathers the field up to the
    // next comma or the end of the text. The cursor stays on that comma for the caller to check.
    auto readField = [](const char*& q, SField& f, int iSkipDigits, int* piFirstDigits)
    {
        for (; iSkipDigits > 0 && *q >= '0' && *q <= '9'; --iSkipDigits, ++q)
            *piFirstDigits = *piFirstDigits * 10 + (*q - '0');
        bool bFraction = false;
        for (; *q && *q != ','; ++q)
        {
            f.bEmpty = false;
            if (*q == '-')
                f.bNegative = true;
            else if (*q == '.')
                bFraction = true;
            else if (*q >= '0' && *q <= '9')
            {
                // Beyond 18 digits nothing a writer prints is lost; the cap keeps the sums finite.
                unsigned long long& v = bFraction ? f.ullFrac : f.ullInt;
                int& n = f.iFracDigits;
                if (v < 100000000000000000ULL)
                {
                    v = v * 10 + static_cast<unsigned>(*q - '0');
                    if (bFraction)
                        ++n;
                }
            }
        }
    };

    int iYYDDD = 0;
    SField stTime;
    // Checked in advance because readField would quietly take fewer than five digits.
    for (int i = 0; i < 5; ++i)
        if (p[i] < '0' || p[i] > '9')
            return I_RES_BAD_RECORD;
    readField(p, stTime, 5, &iYYDDD);
    // The writers print two decimals, so the fraction digits count hundredths: "093015.50" gives
    // 93015 + 50 / 100 = 93015.5.
    const double dTime = static_cast<double>(stTime.ullInt) + static_cast<double>(stTime.ullFrac) / 100.0;
    if (!bValidTime(iYYDDD, dTime))
        return I_RES_BAD_RECORD;
    pstPos->stTime = TimeUtil::tvFromYyDddHhMmSs(iYYDDD, dTime, true);
    if (*p != ',')
        return I_RES_BAD_RECORD;
    ++p;
    if (*p == ',')
    {
        pstPos->vClear();
        vCopyRest(p, pcRest);
        return I_RES_NO_POSITION;
    }
    SField astValues[3];
    // One divisor for each field, matching the 7, 7 and 2 decimals of the writers: "51.1234567" is
    // 51 + 1234567 / 1e7.
    const double adScale[3] = {1e7, 1e7, 100.0};
    double adValues[3] = {0.0, 0.0, 0.0};
    int iUnused = 0;
    for (int i = 0; i < 3; ++i)
    {
        readField(p, astValues[i], 0, &iUnused);
        // The altitude must be followed by the comma of the next field.
        if (*p != ',')
            return I_RES_BAD_RECORD;
        // The comma behind the altitude is not stepped over, so pcRest begins with it, as in the
        // other parser.
        if (i < 2)
            ++p;
        const double d =
            static_cast<double>(astValues[i].ullInt) + static_cast<double>(astValues[i].ullFrac) / adScale[i];
        // The sign is applied to the finished sum, because the integer part of a value such as
        // -0.5 is 0 and cannot carry it.
        adValues[i] = astValues[i].bNegative ? -d : d;
    }
    // Latitude and longitude off the earth are the position's to refuse; an altitude is taken
    // as it comes, so it is checked here.
    if (!(std::fabs(adValues[2]) < kAltitudeLimit))
        return I_RES_BAD_RECORD;
    pstPos->dLat = adValues[0];
    pstPos->dLong = adValues[1];
    pstPos->fAltitude = static_cast<float>(adValues[2]);
    vCopyRest(p, pcRest);
    return I_RES_SUCCESS;
}

// Skips to the opening quote, copies up to the closing one and steps over it. From ,"North",5 it
// copies North, returns 5 and leaves the cursor at ,5.
int CAgFile::iGetQuotedString(char* pcOut, const char** ppcCursor)
{
    const int iMax = CDefine::I_MAXLENGTH;
    const char* p = *ppcCursor;
    pcOut[0] = '\0';
    int n = 0;
    // Never past the end of the text, whatever the field holds.
    while (n < iMax && *p && *p != '"')
    {
        ++p;
        ++n;
    }
    if (*p != '"')
    {
        *ppcCursor = p;
        // Without a quote the cursor stays where the scan stopped. An empty quoted text also
        // returns 0, but moves the cursor behind its quotes.
        return 0;
    }
    ++p;
    int iCopied = 0;
    while (iCopied < iMax && *p && *p != '"')
        pcOut[iCopied++] = *p++;
    pcOut[iCopied] = '\0';
    // A text that ends without a closing quote is still handed out, and the cursor then rests on
    // the terminator.
    if (*p == '"')
        ++p;
    *ppcCursor = p;
    return iCopied;
}
