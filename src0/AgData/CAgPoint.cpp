/*
 * Reads and writes the one-line record of a point or a note. A line passes from iGetFromFile to
 * iLoad, which checks it field by field, fills the members and closes the object; iWriteToFile
 * builds the same fields in the same order, so the two must change together. The object's class,
 * version and a flag on its position decide the record's keyword. Reading needs an object that is
 * not closed yet, and writing needs one whose position has data.
 */
#include "AgData/CAgPoint.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <cstring>
#include <string>

namespace
{
// Position flag that carries the H form of the keyword: iLoad sets it and iWriteToFile tests it,
// so the mark survives a read and a write.
constexpr unsigned kFlagH = 128;

} // namespace

CAgPoint::CAgPoint(int iZone, int iHemisphere, bool bNote) : CAgPointBase(iZone, iHemisphere)
{
    m_iClass = bNote ? I_CLASS_POINT_NOTE : I_CLASS_POINT;
}

// A plain copy gets ID 0, not the source's ID. iLoad refuses ID 0, so give the copy its own ID
// before it is written.
CAgPoint::CAgPoint(const CAgPoint& o) : CAgPoint(o, 0) {}

CAgPoint::CAgPoint(const CAgPoint& o, unsigned uiID) : GeoData(o), CAgPointBase(o), m_uiID(uiID) {}

const char* CAgPoint::pcMethodText(int iMethod)
{
    if (iMethod == I_METHOD_NOTE)
        return CKeyword::METHOD_NOTE;
    // Any value other than note or mark is written as streamed.
    return iMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM;
}

int CAgPoint::iMethodOf(const char* p)
{
    // Only three characters are compared, so p may point into the middle of a record; iLoad then
    // steps over the same three.
    if (std::strncmp(p, CKeyword::METHOD_NOTE, 3) == 0)
        return I_METHOD_NOTE;
    if (std::strncmp(p, CKeyword::METHOD_MARK, 3) == 0)
        return I_METHOD_MARK;
    if (std::strncmp(p, CKeyword::METHOD_STREAM, 3) == 0)
        return I_METHOD_STREAM;
    return -1;
}

int CAgPoint::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    if (!bHasData())
        return I_RES_NO_DATA;
    CPosition::SLatLonPos stLL;
    const int iResult = m_clPosition.iGetLatLonPos(&stLL);
    SV_ASSERT(!iResult);
    // The order matters: a note stays a note whatever its flag or version, and the flag wins over
    // the version. A version 2 point with the flag is written as POINT_H.
    const char* pcKeyword = CKeyword::POINT;
    if (m_iClass == I_CLASS_POINT_NOTE)
        pcKeyword = CKeyword::POINT_NOTE;
    else if (m_clPosition.bTestFlag(kFlagH))
        pcKeyword = CKeyword::POINT_H;
    else if (m_iVersion < 3)
        pcKeyword = CKeyword::POINT_U;
    // ID 7, marked, with the text Rock gives ,7,mrk,"Rock" after the position.
    const std::string strSuffix =
        std::string(",").append(std::to_string(m_uiID)) + "," + pcMethodText(m_iMethod) + ",\"" + pcGetAttribute() + "\"";
    return pclFile->iPutKeyedPosString(pcKeyword, &stLL, strSuffix.c_str());
}

int CAgPoint::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
        return I_RES_NO_DATA;
    // A coarse test on five characters that lets the keyword's variants through; iLoad checks the
    // keyword against the object's class.
    if (std::strncmp(acLine, CKeyword::POINT, 5) != 0 && std::strncmp(acLine, CKeyword::POINT_NOTE, 5) != 0)
        return I_RES_NO_DATA;
    return iLoad(acLine);
}

int CAgPoint::iLoad(char* pcLine)
{
    const int iLen = static_cast<int>(std::strlen(pcLine));
    if (iLen <= 20 || iLen >= CDefine::I_MAXLENGTH)
        return I_RES_BAD_START;
    // vSetPosition closes the object at the end of a load, so each object can be loaded once.
    SV_ASSERT(eGetState() != I_DATA_CLOSED);
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    const int iParsed = CAgFile::iParseKeyedPosString(pcLine, acKeyword, &stLL, acRest);
    // Only a bad record ends here. Other results short of success go on, and the point then takes
    // just the time.
    if (iParsed == CAgFile::I_RES_BAD_RECORD)
        return I_RES_BAD_START;
    const char* p = acRest;
    if (*p++ != ',')
        return I_RES_BAD_START;
    const unsigned uiID = RecordFields::uiReadId(p);
    if (uiID == 0 || *p++ != ',')
        return I_RES_BAD_START;
    const int iMethod = iMethodOf(p);
    if (iMethod < 0)
        return I_RES_BAD_START;
    p += 3;
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);

    const bool bPointKeyword = std::strncmp(acKeyword, CKeyword::POINT, 5) == 0;
    const bool bNoteKeyword = std::strncmp(acKeyword, CKeyword::POINT_NOTE, 5) == 0;
    // The object's class was fixed at construction, so a note's line is refused by a point and a
    // point's line by a note.
    if ((m_iClass == I_CLASS_POINT && !bPointKeyword) || (m_iClass == I_CLASS_POINT_NOTE && !bNoteKeyword) ||
        std::strlen(acKeyword) != static_cast<std::size_t>(CDefine::I_KEY_SIZE - 1))
        return I_RES_BAD_START;

    CPosition clPos;
    // A record without a position keeps only its time: (0, 0) is no place to put a mark.
    if (iParsed == CAgFile::I_RES_SUCCESS && !clPos.vSetLatLonPos(stLL))
        return I_RES_BAD_START;
    // Every refusal lies above this step, so a refused line leaves the members as they were.
    if (iParsed != CAgFile::I_RES_SUCCESS)
        clPos.vSetTime(stLL.stTime);
    if (acKeyword[5] == 'H')
        clPos.iFlagState(kFlagH, CDefine::I_BIT_SET_ON);
    else if (acKeyword[5] == 'U')
        m_iVersion = 2;
    m_uiID = uiID;
    m_iMethod = iMethod;
    // Cut to what an attribute holds; a text with a line break inside is left out.
    acAttribute[I_MAX_ATTRIBUTE - 1] = '\0';
    if (CAgFile::bIsQuotableText(acAttribute))
        vSetAttribute(acAttribute);
    vSetPosition(clPos);
    return 0;
}
