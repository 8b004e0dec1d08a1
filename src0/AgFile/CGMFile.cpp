/*
 * Opens a keyword data file, writing its header when the file is empty and opened with Write, and
 * otherwise checking type name, version and date before the caller may go on. Metadata is replaced
 * by marking the old record deleted in place and appending a new one. The zone lookup opens the
 * file for reading, searches several kinds of record for a first usable position and then puts the
 * file back as it was found. Most of these steps move the one shared file offset, so the seeks
 * between them matter.
 */
#include "AgFile/CGMFile.h"

#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
constexpr double kOldestVersion = 1.25;
// Versions are written with one digit before the point; from here on the header is no file of
// this family (and the set's version number, 100 times it, would not hold it).
constexpr double kVersionLimit = 10.0;
} // namespace

CGMFile::CGMFile(const char* pcName, int iType) : CAgFile(pcName)
{
    vSetType(iType);
}

void CGMFile::vSetFileName(const char* pcName, int iType)
{
    CFileBase::vSetFileName(pcName);
    vSetType(iType);
}

// Sets type number, type name and format version together, since iOpen compares the name with the
// header and writes the version into new files. A type still not above I_FT_START after the
// extension lookup is a failure.
void CGMFile::vSetType(int iType)
{
    if (iType == 0)
    {
        // The buffer has room for more than three letters so that a longer extension can be
        // recognised. "json" arrives as four characters and is not looked up; a buffer of four
        // bytes would have cut it to "jso" and looked that up instead.
        char acExt[8];
        vGetExtension(acExt, sizeof acExt);
        if (std::strlen(acExt) <= 3)
            iType = CKeyword::iGetFileTypeFromExt(acExt);
    }
    if (!(iType > CKeyword::I_FT_START))
        SV_FAIL("iType > I_FT_START");
    m_iFileType = iType;
    CKeyword::vGetFileType(iType, m_acFileTypeName, sizeof m_acFileTypeName);
    m_fFileVersion = CKeyword::fGetFileVersion(iType);
    m_iDataSection = 0;
}

int CGMFile::iPutString(const char* pcText, int iNewLine)
{
    return CBasicFile::iPutString(pcText, iNewLine);
}

int CGMFile::iOpen(EAccess eAccess)
{
    const int iOpened = CBasicFile::iOpen(eAccess);
    // A file that is already open is accepted too and goes through the same size test and header
    // check as one just opened.
    if (iOpened != I_RES_SUCCESS && iOpened != I_RES_ALREADY_OPEN)
        return iOpened;
    unsigned long ulSize = 0;
    const int iTest = iGetFileSize(&ulSize);
    SV_ASSERT(I_RES_SUCCESS == iTest);
    m_uiSizeAtOpen = static_cast<unsigned>(ulSize);

    // A new file gets type name, version and date in this order, and a failed write skips the
    // lines after it. The function returns from here, so m_fVersionRead is not set for a file
    // whose header was just written.
    if (eAccess == Write && ulSize == 0)
    {
        const Shims::SYSTEMTIME st = stGetLocalTime();
        char acLine[I_LINE_BUFFER];
        int iResult = iPutString((std::string(CKeyword::FILE_HEADER) + ",\"" + m_acFileTypeName + "\"").c_str(), 1);
        if (iResult == I_RES_SUCCESS)
        {
            std::snprintf(acLine, sizeof acLine, "%s,%-2.1f", CKeyword::FILE_VERSION,
                          static_cast<double>(m_fFileVersion));
            iResult = iPutString(acLine, 1);
        }
        if (iResult == I_RES_SUCCESS)
        {
            // Month, day and year without separators: 7 March 2024 is written as 03072024.
            std::snprintf(acLine, sizeof acLine, "%s,%02d%02d%4d", CKeyword::MODIFY_DATE, st.wMonth, st.wDay, st.wYear);
            iResult = iPutString(acLine, 1);
        }
        return iResult;
    }

    // The header is read from the top, also when the file was open already.
    if (iSeek(0, 0) != I_RES_SUCCESS)
        return I_RES_CANT_SEEK;
    char acLine[I_LINE_BUFFER];
    int iResult = iGetKeyedString(CKeyword::FILE_HEADER, acLine, CDefine::I_MAXLENGTH, 0, nullptr);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    char acName[I_LINE_BUFFER];
    // The cursor starts behind the keyword, at the comma before the quoted type name. The name
    // must match exactly, including case.
    const char* pcCursor = acLine + std::strlen(CKeyword::FILE_HEADER);
    iGetQuotedString(acName, &pcCursor);
    if (std::strcmp(acName, m_acFileTypeName) != 0)
        return I_RES_BAD_HEADER;

    iResult = iGetKeyedString(CKeyword::FILE_VERSION, acLine, CDefine::I_MAXLENGTH, 0, nullptr);
    if (iResult != I_RES_SUCCESS)
        return iResult;
    const char* pcNumber = acLine + std::strlen(CKeyword::FILE_VERSION);
    if (*pcNumber != ',')
        return I_RES_BAD_HEADER;
    char* pcEnd = nullptr;
    const double dVersion = std::strtod(pcNumber + 1, &pcEnd);
    // An unmoved pcEnd means that no number was found. The range test is written as a negation so
    // that "nan", which strtod accepts, is refused as well. 1.25 and 9.9 pass, 1.2 and 10.0 do
    // not.
    if (pcEnd == pcNumber + 1 || !(dVersion >= kOldestVersion && dVersion < kVersionLimit))
        return I_RES_BAD_HEADER;
    m_fVersionRead = static_cast<float>(dVersion);

    if (iGetKeyedString(CKeyword::MODIFY_DATE, acLine, CDefine::I_MAXLENGTH, 0, nullptr) != I_RES_SUCCESS)
        return I_RES_BAD_HEADER;
    // Checking the header left the offset near the top. Without this seek the caller's first write
    // would overwrite records instead of being appended.
    if (eAccess == Write && iSeek(0, 2) != I_RES_SUCCESS)
        return I_RES_CANT_SEEK;
    return I_RES_SUCCESS;
}

int CGMFile::iClose()
{
    return CBasicFile::iClose();
}

int CGMFile::iSetMetaData(const char* pcKeyword, const char* pcText)
{
    SV_ASSERT(std::strlen(pcKeyword) == CDefine::I_KEY_SIZE - 1);
    // The finished record is the keyword, a comma and the text in quotes, so it is three
    // characters longer than keyword and text together. The length test covers the whole record
    // and runs before the file is touched, so a refused text leaves the old record in place.
    const std::string strRecord = std::string(pcKeyword) + ",\"" + pcText + "\"";
    if (!bIsQuotableText(pcText) || strRecord.size() >= static_cast<std::size_t>(CDefine::I_MAXLENGTH))
        return I_RES_BAD_RECORD;
    char acLine[I_LINE_BUFFER];
    // BackToRecord is asked for because the delete mark has to land on the keyword of the record
    // found. Finding no record is normal and simply means that there is nothing to replace.
    const int iFound = iGetNextRecord(pcKeyword, acLine, CDefine::I_MAXLENGTH, BackToRecord, WrapAround);
    if (iFound == I_RES_SUCCESS)
    {
        SV_ASSERT(std::strncmp(acLine, pcKeyword, CDefine::I_KEY_SIZE - 1) == 0);
        vWriteDeleteRecord();
    }
    else if (iFound != I_RES_RECORD_NOT_FOUND)
        return iFound;
    // After the delete mark the offset stands inside the old line, so the new record must not be
    // written before moving to the end.
    if (iSeek(0, 2) != I_RES_SUCCESS)
        return I_RES_CANT_SEEK;
    return iPutString(strRecord.c_str(), 1);
}

// The caller's buffer must be able to hold the text of a full line, as no size is passed. It is
// emptied first, so a failed search leaves an empty text.
int CGMFile::iGetMetaData(const char* pcKeyword, char* pcText)
{
    pcText[0] = '\0';
    char acLine[I_LINE_BUFFER];
    const int iFound = iGetNextRecord(pcKeyword, acLine, CDefine::I_MAXLENGTH, ReturnToStart, WrapAround);
    if (iFound != I_RES_SUCCESS)
        return iFound;
    // keyword, comma, opening quote; the last character is the closing quote.
    const std::size_t uSkip = std::strlen(pcKeyword) + 2;
    // With a six-letter keyword uSkip is 8. A line such as $ABCDE,"Hi" has 11 characters, so 11 -
    // 8 - 1 = 2 are copied and the closing quote is left out. A line of 8 characters or fewer
    // leaves the text empty.
    const std::size_t uLen = std::strlen(acLine);
    if (uLen > uSkip)
    {
        std::memcpy(pcText, acLine + uSkip, uLen - uSkip - 1);
        pcText[uLen - uSkip - 1] = '\0';
    }
    return I_RES_SUCCESS;
}

void CGMFile::vWriteStartData()
{
    m_iDataSection = 1;
    iPutString(CKeyword::START_DATA, 1);
}

void CGMFile::vWriteEndData()
{
    iPutString(CKeyword::END_DATA, 1);
}

// Writes at the current offset and adds no line end, so the remainder of the old line stays where
// it is. The caller must already stand on the first character of the record.
void CGMFile::vWriteDeleteRecord()
{
    iPutString(CKeyword::DELETED, 0);
}

void CGMFile::vWriteExtents(const double adExtents[4])
{
    char acLine[I_LINE_BUFFER];
    // The array holds north, south, west, east, but the record is written as south, west, north,
    // east: the south-west corner and then the north-east one, latitude first in both.
    std::snprintf(acLine, sizeof acLine, "%s,%11.7lf,%12.7lf,%11.7lf,%12.7lf", CKeyword::EXTENTS, adExtents[1],
                  adExtents[2], adExtents[0], adExtents[3]);
    iPutString(acLine, 1);
}

// Tries the sources one after another and stops at the first position that vSetLatLonPos accepts,
// returning 1; 0 means that none was usable. A record that cannot be parsed is no error, it just
// passes the search on.
int CGMFile::iFindPosition(CPosition* pclPos)
{
    char acLine[I_LINE_BUFFER];
    char acKeyword[I_KEYWORD_BUFFER];
    char acRest[I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;

    // Looks at one record of the keyword only. If that one does not parse, later records with the
    // same keyword are not tried.
    auto keyedFirst = [&](const char* pcKeyword)
    {
        return iGetNextRecord(pcKeyword, acLine, CDefine::I_MAXLENGTH, ReturnToStart, WrapAround) == I_RES_SUCCESS &&
               iParseKeyedPosString(acLine, acKeyword, &stLL, acRest) == I_RES_SUCCESS;
    };
    // Starts from a fresh structure so that nothing from an earlier, rejected record is carried
    // into this position.
    auto takeLatLon = [&](double dLat, double dLong)
    {
        stLL = CPosition::SLatLonPos();
        stLL.dLat = dLat;
        stLL.dLong = dLong;
        return pclPos->vSetLatLonPos(stLL);
    };

    if (std::strcmp(m_acFileTypeName, "Quarrowden GLN File") == 0)
    {
        double ad[8] = {};
        long al[3] = {};
        int ai[2] = {};
        // The count must be 11, the keyword and ten values, so a record with a field missing is
        // skipped. Just the first two decimal values are used, as latitude and longitude.
        if (iGetNextRecord(CKeyword::OLD_GUIDELINE, acLine, CDefine::I_MAXLENGTH, ReturnToStart, WrapAround) ==
                I_RES_SUCCESS &&
            std::sscanf(acLine, "%200[^,],%d,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &ai[0], &ad[0], &ad[1],
                        &ad[2], &ad[3], &ad[4], &al[0], &al[1], &al[2], &ai[1]) == 11 &&
            takeLatLon(ad[0], ad[1]))
            return 1;
        if (iGetNextRecord(CKeyword::GUIDECIRCLE, acLine, CDefine::I_MAXLENGTH, ReturnToStart, WrapAround) ==
                I_RES_SUCCESS &&
            std::sscanf(acLine, "%200[^,],%d,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%ld,%ld,%ld,%d", acKeyword, &ai[0], &ad[0],
                        &ad[1], &ad[2], &ad[3], &ad[4], &ad[5], &ad[6], &ad[7], &al[0], &al[1], &al[2], &ai[1]) == 14 &&
            takeLatLon(ad[0], ad[1]))
            return 1;
        if (keyedFirst(CKeyword::GUIDETURN_VERTEX) && pclPos->vSetLatLonPos(stLL))
            return 1;
    }

    for (const char* pcKeyword : {"$P", CKeyword::OLD_CENTRE_PIVOT})
    {
        // The searches below neither wrap nor return to their start, so each keyword needs its own
        // pass from the top. Unlike the single lookups, this loop goes on to the next record when
        // one is unusable.
        if (iSeek(0, 0) != I_RES_SUCCESS)
            return 0;
        while (iGetNextRecord(pcKeyword, acLine, CDefine::I_MAXLENGTH, NoAction, NoAction) == I_RES_SUCCESS)
            if (iParseKeyedPosString(acLine, acKeyword, &stLL, acRest) == I_RES_SUCCESS && pclPos->vSetLatLonPos(stLL))
                return 1;
    }
    double ad[5] = {};
    int ai[2] = {};
    if (iSeek(0, 0) == I_RES_SUCCESS &&
        iGetNextRecord(CKeyword::OLD_GRID, acLine, CDefine::I_MAXLENGTH, ReturnToStart, WrapAround) == I_RES_SUCCESS &&
        std::sscanf(acLine, "%200[^,],%lf,%lf,%lf,%lf,%d,%d,%lf", acKeyword, &ad[0], &ad[1], &ad[2], &ad[3], &ai[0],
                    &ai[1], &ad[4]) == 8 &&
        takeLatLon(ad[0], ad[1]))
        return 1;
    if (keyedFirst(CKeyword::OLD_UL_TEXT) && pclPos->vSetLatLonPos(stLL))
        return 1;
    return 0;
}

int CGMFile::iGetUTMZone(int* piZone, int* piHemisphere)
{
    *piZone = 0;
    // State and offset are taken before iOpen, because its header check moves the offset even in a
    // file that was open already.
    const bool bWasOpen = bIsOpen();
    unsigned long ulOffset = 0;
    if (bWasOpen)
        iTell(&ulOffset);
    const int iOpened = iOpen(Read);
    if (iOpened != I_RES_SUCCESS && iOpened != I_RES_ALREADY_OPEN)
    {
        // iOpen can fail in the header check with the file already open, so it is closed here
        // unless the caller had it open.
        if (!bWasOpen)
            iClose();
        return 1;
    }
    CPosition clPos;
    const int iFound = iFindPosition(&clPos);
    // Zone and hemisphere are read from the class, not from clPos, and only after a position was
    // accepted. Otherwise the zone stays 0 and the hemisphere is left untouched.
    if (iFound)
    {
        *piZone = CPosition::iGetUTMZone();
        *piHemisphere = CPosition::iGetUTMHemisphere();
    }
    if (bWasOpen)
        iSeek(static_cast<long>(ulOffset), 0);
    else
        iClose();
    return iFound ? 0 : 1;
}
