/*
 * Takes NMEA-style lines from the port's buffer, checks them and turns them into fix, speed, time,
 * satellite and status values. iGetString cuts out one line and classifies it by its prefix;
 * iReadSentence verifies the checksum and hands the line to the matching decoder, which stores its
 * results in members for the getters. iDetect and iReadAndForward are built on iReadSentence, and
 * the latter relies on m_acLine still holding the line just read. The GGA decoder also remembers
 * the time and date of earlier fixes to settle the day around midnight, so its result depends on
 * the order of calls.
 */
#include "Hardware/CReceiver.h"

#include "Hardware/CComPort.h"
#include "Tools/TimeUtil.h"
#include "Tools/UnixShims.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SPrefix
{
    const char* pcText;
    int iKind;
};

// No entry is the beginning of another, so at most one matches and the order is free. The decoders
// for RRE, SAT, PV and STATUS use fixed offsets that count on the length of these prefixes.
const SPrefix kPrefixes[] = {
    {"$GPGGA", CInterpretGPS::I_GGA},     {"$GPRRE", CInterpretGPS::I_RRE},
    {"$PASHR,SAT", CInterpretGPS::I_SAT}, {"$GPZDA", CInterpretGPS::I_ZDA},
    {"$GPMSG", CInterpretGPS::I_MSG},     {"$GPVTG", CInterpretGPS::I_VTG},
    {"$PQTX,PV,", CInterpretGPS::I_PV},   {"$DUDO,<,STATUS,", CInterpretGPS::I_STATUS},
};

bool bEndOfSentence(char c)
{
    return c == '\0' || c == '*' || c == '\r' || c == '\n';
}

// The fields after the sentence's name, up to the checksum or the line end.
std::vector<std::string> fieldsOf(const char* pcSentence)
{
    // Empty fields are kept, so an index always means the same field: "$GPVTG,54.7,T,,M*hh" gives
    // "54.7", "T", "" and "M". A sentence without a comma gives an empty list.
    std::vector<std::string> fields;
    const char* p = std::strchr(pcSentence, ',');
    while (p && *p == ',')
    {
        const char* q = p + 1;
        while (!bEndOfSentence(*q) && *q != ',')
            ++q;
        fields.emplace_back(p + 1, q);
        p = q;
    }
    return fields;
}

// A whole field as a decimal number.
bool bNumber(const std::string& s, double* pd)
{
    // strtod would leave the end pointer on the terminating zero here and an empty field would
    // pass as 0.
    if (s.empty())
        return false;
    char* pcEnd = nullptr;
    errno = 0;
    const double d = std::strtod(s.c_str(), &pcEnd);
    // Text after the number refuses the whole field; strtod also accepts "inf" and "nan", which
    // isfinite keeps out.
    if (*pcEnd != '\0' || errno == ERANGE || !std::isfinite(d))
        return false;
    *pd = d;
    return true;
}

// Like bNumber, for a whole field as a decimal integer. strtol accepts leading blanks and a sign,
// so a caller that wants digits only must check that first.
bool bInteger(const std::string& s, long* pl)
{
    if (s.empty())
        return false;
    char* pcEnd = nullptr;
    errno = 0;
    const long l = std::strtol(s.c_str(), &pcEnd, 10);
    if (*pcEnd != '\0' || errno == ERANGE)
        return false;
    *pl = l;
    return true;
}

// Splits degrees and minutes at the hundreds: 4807.038 gives 48 whole degrees and 7.038 minutes,
// thus 48 + 7.038 / 60 = 48.1173.
double dDegrees(double dValue)
{
    // Written as a negated comparison so that NaN is caught as well; the bound keeps the integer
    // conversion below within range.
    if (!(std::fabs(dValue) < 1e9))
        return std::nan("");
    const double dWhole = std::trunc(dValue);
    const auto llWhole = static_cast<long long>(dWhole);
    return static_cast<double>(llWhole / 100) + (static_cast<double>(llWhole % 100) + (dValue - dWhole)) / 60.0;
}
} // namespace

CReceiver::CReceiver(CComPort& clPort) : CInterpretGPS(clPort) {}

void CReceiver::vWaitForReceiver()
{
    Shims::Sleep(1333);
}

// Sentences are decoded while detecting, so a GGA found here has already updated the current fix.
// The loop ends at the first read that gives no sentence.
int CReceiver::iDetect()
{
    vWaitForReceiver();
    bool bGga = false;
    int iKind = I_UNKNOWN;
    while (iReadSentence(&iKind) == I_RES_SENTENCE)
        bGga = bGga || iKind == I_GGA;
    return bGga ? I_RES_PASS : I_RES_FAIL;
}

int CReceiver::iGetString(int* piKind, char* pcLine, int iSize)
{
    // Refuses a nested call while a line is being taken; the caller's kind is left as it was in
    // that case.
    if (m_bBusy)
        return I_RES_NO_SENTENCE;
    m_bBusy = true;
    *piKind = I_UNKNOWN;
    m_clPort.vPortToLocalBuffer();
    CBuffer& clBuffer = m_clPort.buffer();
    // Whatever precedes the "$" is skipped. The terminator is looked for before the line is taken,
    // so a line still arriving waits for a later call.
    if (clBuffer.iSkipTo('$') != 0 || !clBuffer.iContains(static_cast<unsigned char>(m_cTerminator)) ||
        clBuffer.iGetString(pcLine, m_cTerminator, iSize) != 0)
    {
        m_bBusy = false;
        return I_RES_NO_SENTENCE;
    }
    // Kept before the checksum is tested, so this copy can also be a line that iReadSentence then
    // drops.
    std::snprintf(m_acLastSentence, sizeof m_acLastSentence, "%s", pcLine);
    for (const SPrefix& prefix : kPrefixes)
        if (std::strncmp(pcLine, prefix.pcText, std::strlen(prefix.pcText)) == 0)
            *piKind = prefix.iKind;
    m_bBusy = false;
    return I_RES_SENTENCE;
}

int CReceiver::iVerifyChecksum(const char* pcSentence)
{
    if (!pcSentence || pcSentence[0] != '$')
        return I_RES_FAIL;
    const char* pcStar = std::strrchr(pcSentence + 1, '*');
    if (!pcStar || std::strlen(pcStar + 1) < 2)
        return I_RES_FAIL;
    unsigned uiSum = 0;
    // The sum runs over the characters between "$" and the last "*", both left out; whatever
    // follows the two hex digits, such as CR LF, is ignored.
    for (const char* p = pcSentence + 1; p < pcStar; ++p)
        uiSum ^= static_cast<unsigned char>(*p);
    char acHex[3];
    std::snprintf(acHex, sizeof acHex, "%02X", uiSum);
    // Only upper-case digits count: a receiver that writes them otherwise is not one of ours.
    return pcStar[1] == acHex[0] && pcStar[2] == acHex[1] ? I_RES_PASS : I_RES_FAIL;
}

// Sums from the first byte given, whereas iVerifyChecksum starts behind the "$". For the two to
// agree, pass the text after the "$" and its length.
int CReceiver::iMakeChecksum(char* pcText, int iLength)
{
    unsigned uiSum = 0;
    for (int i = 0; i < iLength; ++i)
        uiSum ^= static_cast<unsigned char>(pcText[i]);
    std::snprintf(pcText + iLength, 6, "*%02X\r\n", uiSum);
    return static_cast<int>(uiSum);
}

double CReceiver::dLatitudeDegrees(double dValue)
{
    return dDegrees(dValue);
}

double CReceiver::dLongitudeDegrees(double dValue)
{
    return dDegrees(dValue);
}

// A refused GGA is reported as no sentence, a refused PV as a sentence of unknown kind. The
// results of the other decoders are not looked at, so their kind only says which sentence arrived.
int CReceiver::iReadSentence(int* piKind)
{
    const int iResult = iGetString(piKind, m_acLine, I_LINE_SIZE);
    if (iResult != I_RES_SENTENCE)
        return iResult;
    if (iVerifyChecksum(m_acLine) != I_RES_PASS)
    {
        *piKind = I_UNKNOWN;
        return I_RES_NO_SENTENCE;
    }
    switch (*piKind)
    {
    case I_GGA:
        if (iDecodeGGA(m_acLine) != 0)
        {
            *piKind = I_UNKNOWN;
            return I_RES_NO_SENTENCE;
        }
        // Reached only when the decoder accepted the fix.
        vUpdateFromFix();
        break;
    case I_RRE:
        iDecodeRRE(m_acLine);
        break;
    case I_SAT:
        // The tables are emptied before decoding, so a refused sentence leaves no satellites of
        // the previous one behind.
        vClearSatTable();
        iDecodeSat(m_acLine);
        vLinkSatellites();
        break;
    case I_ZDA:
        iDecodeZDA(m_acLine);
        break;
    case I_MSG:
        vClearMsgTable();
        iDecodeMsg(m_acLine);
        vLinkSatellites();
        break;
    case I_VTG:
        iDecodeVTG(m_acLine);
        break;
    case I_PV:
        if (iDecodePv(m_acLine) != 0)
            *piKind = I_UNKNOWN;
        break;
    case I_STATUS:
        iDecodeStatus(m_acLine);
        break;
    default:
        break;
    }
    return I_RES_SENTENCE;
}

int CReceiver::iReadAndForward(int* piKind, CComPort& clSecondPort)
{
    const int iResult = iReadSentence(piKind);
    // A GGA that was refused never gets here as a sentence and is not passed on. The result tells
    // about the reading, not about the write to the second port.
    if (iResult == I_RES_SENTENCE && (*piKind == I_GGA || *piKind == I_RRE || *piKind == I_VTG))
    {
        unsigned long ulWritten = 0;
        clSecondPort.iWriteString(m_acLine, &ulWritten);
    }
    return iResult;
}

int CReceiver::iDecodeGGA(const char* pcSentence)
{
    // These stand for "not given": fields 13 and 14 are often empty, and the values of the
    // previous sentence must not remain.
    m_stFixQuality.iDgpsAge = 99999;
    m_iDgpsAge = -1;
    m_acStationId[0] = '\0';
    double dLat = 0.0;
    double dLon = 0.0;
    float fAlt = 0.0F;
    timeval stTime{};
    int iComma = 0;
    const char* p = pcSentence;
    for (; *p != '\0' && *p != '\n'; ++p)
    {
        if (*p != ',')
            continue;
        if (++iComma > 16)
            return 1;
        const char* f = p + 1;
        double d = 0.0;
        int i = 0;
        char c = 0;
        // The comma's number is the field's number, counted from 1 after the sentence name. Empty
        // numeric fields make sscanf fail and leave the defaults in place.
        switch (iComma)
        {
        case 1:
            // As a double: in single precision hhmmss.ss is off by up to 8 ms.
            if (std::sscanf(f, "%lf", &d) == 1)
            {
                if (!(d >= 0.0 && d <= 240001.0))
                    return 1;
                stTime = TimeUtil::tvFromHhMmSs(d);
            }
            break;
        case 2:
            if (std::sscanf(f, "%lf", &d) == 1)
                dLat = dLatitudeDegrees(d);
            break;
        case 3:
            if (std::sscanf(f, "%c", &c) != 1 || (c != 'N' && c != 'S'))
                return 1;
            // The sign is applied to the value from the field before, so this depends on the
            // fields being walked from left to right.
            if (c == 'S')
                dLat = -dLat;
            break;
        case 4:
            if (std::sscanf(f, "%lf", &d) == 1)
                dLon = dLongitudeDegrees(d);
            break;
        case 5:
            if (std::sscanf(f, "%c", &c) != 1 || (c != 'E' && c != 'W'))
                return 1;
            if (c == 'W')
                dLon = -dLon;
            break;
        case 6:
            if (std::sscanf(f, "%d", &i) == 1)
                m_clCurrentFix.iDiffStatus = i;
            if (m_clCurrentFix.iDiffStatus == 0)
                return 1;
            break;
        case 7:
            if (std::sscanf(f, "%d", &i) == 1)
                m_stFixQuality.iSatellites = i;
            break;
        case 8:
            if (std::sscanf(f, "%lf", &d) == 1)
                m_stFixQuality.dHdop = d;
            break;
        case 9:
            if (std::sscanf(f, "%lf", &d) == 1)
            {
                // Beyond a float's range the conversion is undefined; no receiver is that high.
                if (!(std::fabs(d) < 1e6))
                    return 1;
                fAlt = static_cast<float>(d);
            }
            break;
        case 13:
            if (std::sscanf(f, "%d", &i) == 1)
            {
                // Reading with %d cuts off a fraction: an age of 2.4 is stored as 2.
                m_stFixQuality.iDgpsAge = i;
                m_iDgpsAge = i;
            }
            break;
        case 14:
        {
            int n = 0;
            // Takes at most seven characters, which leaves room for the zero; a longer ID is cut.
            while (n < I_STATION_ID_SIZE - 1 && !bEndOfSentence(f[n]) && f[n] != ',')
            {
                m_acStationId[n] = f[n];
                ++n;
            }
            m_acStationId[n] = '\0';
            break;
        }
        default:
            break;
        }
    }

    // A GGA carries a time of day but no date, so the day has to be supplied separately and is
    // corrected below.
    CPosition::SLatLonPos stLL(dLat, dLon, fAlt, stTime);
    vFillYYDDD(&stLL);
    // Coordinates off the earth are the position's to refuse; the fix is not used then.
    if (!m_clCurrentFix.vSetLatLonPos(stLL))
        return 1;
    m_iQuality = m_clCurrentFix.iDiffStatus;
    m_iMsOfDay = m_clCurrentFix.iGetMsOfDay();
    m_iDate = m_clCurrentFix.iGetDate();
    // Example: the last fix was at 86399000 ms on day D, and the next has 1000 ms but still day D.
    // The receiver has passed midnight, so a day is added. The remembered values stay unchanged,
    // which makes the following fixes get the same correction until the date itself moves on.
    if (m_iMsOfDay < m_iLastMsOfDay && m_iDate <= m_iLastDate)
    {
        // Past midnight by the receiver, not yet by the system clock.
        m_clCurrentFix.vAddDays(1);
    }
    else if (m_iLastDate == 0 || m_iMsOfDay <= m_iLastMsOfDay || m_iDate <= m_iLastDate)
    {
        // The normal case, including the first fix and the one where time and date have both
        // rolled over. Only here is the reference moved; storing a fix that needed a correction
        // would lose the midnight comparison.
        m_iLastMsOfDay = m_iMsOfDay;
        m_iLastDate = m_iDate;
    }
    else
    {
        // Past midnight by the system clock, not yet by the receiver.
        m_clCurrentFix.vAddDays(-1);
    }
    return 0;
}

int CReceiver::iDecodeVTG(const char* pcSentence)
{
    // Cleared first, so a sentence with missing fields leaves its values marked invalid. Since the
    // return value is the same in all cases, these flags are what tells whether speed and course
    // were decoded.
    m_bSpeedValid = false;
    m_bCourseValid = false;
    m_bVtgDifferential = false;
    // True course, "T", magnetic course, "M", knots, "N", km/h, "K", mode.
    const std::vector<std::string> f = fieldsOf(pcSentence);
    double d = 0.0;
    if (!f.empty() && !f[0].empty() && bNumber(f[0], &d))
    {
        m_dCourse = d;
        // A course in another reference is no true course.
        m_bCourseValid = f.size() > 1 && f[1] == "T";
    }
    // The course may already be valid at this point; a missing speed does not undo it.
    if (f.size() <= 6 || f[6].empty() || !bNumber(f[6], &d))
        return 1;
    m_dSpeedKmh = d;
    m_uiSpeedTickMs = Shims::GetTickCount();
    if (f.size() > 7 && f[7] == "K")
    {
        m_bSpeedValid = true;
        // Divides by 3.6: 36 km/h becomes 10 m/s.
        m_dSpeedMs = d * 0.2777777777777778;
    }
    // The mode field is optional, hence the size check before it is read.
    if (f.size() > 8)
        m_bVtgDifferential = !f[8].empty() && f[8][0] == 'D';
    return 1;
}

int CReceiver::iDecodeZDA(const char* pcSentence)
{
    // Checked here as well, because this decoder can be called directly and not just through
    // iReadSentence.
    if (iVerifyChecksum(pcSentence) != I_RES_PASS)
        return 1;
    // Time, day, month, year, local zone hours and minutes.
    const std::vector<std::string> f = fieldsOf(pcSentence);
    if (f.size() < 4)
        return 1;
    const std::string& strTime = f[0];
    const std::size_t uPoint = strTime.find('.');
    const std::string strWhole = strTime.substr(0, uPoint);
    const std::string strFraction = uPoint == std::string::npos ? std::string() : strTime.substr(uPoint + 1);
    long lWhole = 0;
    long lDay = 0;
    long lMonth = 0;
    long lYear = 0;
    double dFraction = 0.0;
    // The digit tests come before the conversions because those would let a sign or blanks
    // through. The limit 235960 admits a leap second at 23:59:60. Nothing is stored until all
    // fields have passed.
    if (strWhole.find_first_not_of("0123456789") != std::string::npos || !bInteger(strWhole, &lWhole) ||
        lWhole > 235960 || strFraction.find_first_not_of("0123456789") != std::string::npos ||
        (!strFraction.empty() && !bNumber("0." + strFraction, &dFraction)) || !bInteger(f[1], &lDay) ||
        !bInteger(f[2], &lMonth) || !bInteger(f[3], &lYear))
        return 1;
    if (lDay < 1 || lDay > 31 || lMonth < 1 || lMonth > 12 || lYear < 2000 || lYear > 2100)
        return 1;
    m_bHaveZda = true;
    m_stZda.iYear = static_cast<std::int32_t>(lYear);
    m_stZda.iMonth = static_cast<std::int32_t>(lMonth);
    m_stZda.iDay = static_cast<std::int32_t>(lDay);
    // For 172809 this gives 172809 / 10000 = 17, 1728 % 100 = 28 and 172809 % 100 = 9, thus
    // 17:28:09.
    m_stZda.iHour = static_cast<std::int32_t>(lWhole / 10000);
    m_stZda.iMinute = static_cast<std::int32_t>(lWhole / 100 % 100);
    m_stZda.iSecond = static_cast<std::int32_t>(lWhole % 100);
    // The added half millisecond makes the truncation round to nearest: .4567 gives 457.2 and is
    // stored as 457.
    m_stZda.iMilliseconds = static_cast<std::int32_t>((dFraction + 0.0005) * 1000.0);
    return 0;
}

int CReceiver::iDecodeRRE(const char* pcSentence)
{
    // Fixed-width fields: the count at 7, ten characters per satellite, then the horizontal and
    // the vertical figure seven characters apart.
    const std::size_t uLen = std::strlen(pcSentence);
    int n = 0;
    if (uLen <= 7 || std::sscanf(pcSentence + 7, "%d", &n) != 1)
        return 1;
    // No satellites leaves nothing to divide by; a count the sentence cannot hold is not read past its end.
    if (n < 1 || static_cast<std::size_t>(n) > uLen / 10)
        return 1;
    // The sentence name with the count takes ten characters, like each satellite. With 5
    // satellites the horizontal figure is at 60 and the vertical at 67, so the sentence must be
    // longer than 67 characters.
    const std::size_t uAt = static_cast<std::size_t>(n + 1) * 10;
    if (uAt + 7 >= uLen)
        return 1;
    double dHorizontal = 0.0;
    double dVertical = 0.0;
    if (std::sscanf(pcSentence + uAt, "%lf", &dHorizontal) != 1 ||
        std::sscanf(pcSentence + uAt + 7, "%lf", &dVertical) != 1)
        return 1;
    // From four satellites on, the root of the figure divided by n - 3: 16 with 7 satellites gives
    // sqrt(16 / 4) = 2. Below four that divisor would be zero or negative, so the figure is
    // divided by n instead.
    auto scaled = [n](double v) { return n >= 4 ? std::sqrt(v / (n - 3)) : v / n; };
    m_stFixQuality.dHorizontalError = scaled(dHorizontal);
    m_stFixQuality.dVerticalError = scaled(dVertical);
    return 0;
}

int CReceiver::iDecodeSat(const char* pcSentence)
{
    const std::size_t uLen = std::strlen(pcSentence);
    int iCount = 0;
    if (uLen <= 11 || std::sscanf(pcSentence + 11, "%d", &iCount) != 1)
        return 1;
    // A larger count is cut to the table's size and the entries beyond it are ignored.
    if (iCount > I_TABLE_SIZE)
        iCount = I_TABLE_SIZE;
    if (iCount < 1)
        return 0;
    // Every entry is fifteen characters: a sentence too short for the count it gives is refused
    // whole rather than read past its end.
    if (uLen <= static_cast<std::size_t>(14 + 15 * (iCount - 1) + 13))
        return 1;
    for (int i = 0; i < iCount; ++i)
    {
        const char* e = pcSentence + 14 + 15 * i;
        SSatEntry st;
        if (std::sscanf(e, "%2d", &st.iPrn) != 1 || std::sscanf(e + 3, "%3d", &st.iAzimuth) != 1 ||
            std::sscanf(e + 7, "%3d", &st.iElevation) != 1 || std::sscanf(e + 10, "%2d", &st.iSnr) != 1 ||
            std::sscanf(e + 13, "%c", &st.cUsed) != 1)
        {
            // Entries before the bad one are already in the table; clearing it avoids a mixture,
            // and the count is set only after the last entry.
            vClearSatTable();
            return 1;
        }
        m_astSatTable[i] = st;
    }
    m_iSatCount = iCount;
    return 0;
}

int CReceiver::iDecodeMsg(const char* pcSentence)
{
    int iComma = 0;
    int iEntries = 0;
    for (const char* p = pcSentence; *p != '\0' && iEntries < I_TABLE_SIZE; ++p)
    {
        if (*p != ',')
            continue;
        ++iComma;
        // Entries begin after commas 9, 14, 19 and so on, five fields apart; the first three
        // fields of each are read and the other two skipped.
        if (iComma <= 8 || (iComma - 7) % 5 != 2)
            continue;
        SMsgEntry& e = m_astMsgTable[iEntries];
        if (std::sscanf(p + 1, "%d,%lf,%lf", &e.iValue, &e.dValue1, &e.dValue2) != 3)
        {
            vClearMsgTable();
            return 1;
        }
        ++iEntries;
    }
    m_iMsgCount = iEntries;
    return 0;
}

int CReceiver::iDecodePv(const char* pcSentence)
{
    auto flag = [](char c, bool* pb)
    {
        if (c != '0' && c != '1')
            return false;
        *pb = c == '1';
        return true;
    };
    // Ensures that index 9, the character right after the prefix, exists and that index 10 is at
    // worst the terminating zero.
    if (std::strlen(pcSentence) < 10)
        return I_RES_FAIL;
    bool bMaster = false;
    if (!flag(pcSentence[9], &bMaster))
        return I_RES_FAIL;
    bool abFlags[I_MAX_PV_FLAGS] = {};
    int iCount = 0;
    const char* p = pcSentence + 10;
    // Each flag is a comma and one digit. For "$PQTX,PV,1,0,1*hh" the master flag is true and two
    // flags follow, false and true. A two-digit field stops the loop in mid-field and is refused
    // below; a single trailing comma is accepted.
    while (*p == ',' && !bEndOfSentence(p[1]))
    {
        if (iCount >= I_MAX_PV_FLAGS || !flag(p[1], &abFlags[iCount]))
            return I_RES_FAIL;
        ++iCount;
        p += 2;
    }
    if (!bEndOfSentence(*p) && !(*p == ',' && bEndOfSentence(p[1])))
        return I_RES_FAIL;
    m_bPvMaster = bMaster;
    // Committed only after the whole sentence was accepted. The complete array is copied, so flags
    // beyond the new count become false.
    std::memcpy(m_abPvFlags, abFlags, sizeof m_abPvFlags);
    m_iPvCount = iCount;
    return I_RES_PASS;
}

int CReceiver::iDecodeStatus(const char* pcSentence)
{
    // The number follows the fifteen characters of the prefix; if none can be read, the previous
    // status stays.
    if (std::strlen(pcSentence) <= 15 || std::sscanf(pcSentence + 15, "%d", &m_iStatus) != 1)
        return I_RES_FAIL;
    return I_RES_PASS;
}

int CReceiver::iGetPvFlag(bool* pbFlag, int i) const
{
    // Out of range leaves the caller's flag untouched.
    if (i < 1 || i > m_iPvCount)
        return 1;
    *pbFlag = m_abPvFlags[i - 1];
    return 0;
}

int CReceiver::iGetStationNumber() const
{
    if (m_acStationId[0] == '\0')
        return 0;
    int iNumber = 0;
    for (const char* p = m_acStationId; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return 0;
        // Cannot overflow: the ID holds at most seven digits, so the largest number is 9999999.
        iNumber = iNumber * 10 + (*p - '0');
    }
    return iNumber;
}
