/*
 * Keeps an applied record as a linked list of positions and moves it to and from a line-based text
 * file. In stream mode appending a position also writes its line and vClose adds the end line;
 * with I_WRITE_ON_CLOSE, vClose writes the whole record through iWriteToFile. iGetFromFile goes
 * the other way: it parses the start line, then appends vertices until iGetNextVertex reports an
 * end or an error. Start, vertex and end lines carry the record's ID, so records can be
 * interleaved in one file. ID, width and rate must be set before the first streamed position,
 * because the start line is written with it.
 */
#include "AgData/CPolylineRecord.h"

#include "AgData/LineRecords.h"
#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
constexpr unsigned kFlagH = 128;

// Rates go on into the job's totals: a rate is written with the fewest decimals, two at least as
// ever, that read back as the same value (0.005 must not come back as 0).
std::string strExactDecimal(float fValue)
{
    // The longest text is a sign, the 39 integer digits of the largest float, the point and 50
    // decimals: 92 bytes with the terminator.
    char acText[128];
    for (int iDecimals = 2; iDecimals <= 50; ++iDecimals)
    {
        std::snprintf(acText, sizeof acText, "%.*f", iDecimals, static_cast<double>(fValue));
        // For 0.005f two decimals give 0.00, which reads back as 0; three give 0.005, which rounds
        // to the same float and ends the loop.
        if (static_cast<float>(std::strtod(acText, nullptr)) == fValue)
            break;
    }
    return acText;
}
} // namespace

CPolylineRecord::CPolylineRecord(int iZone, int iHemisphere) : CGeoData(iZone, iHemisphere)
{
    m_iDataState = I_DATA_NONE;
    m_iMethod = I_METHOD_STREAM;
    m_iClass = I_CLASS_RECORD;
    m_iVersion = 3;
}

// GeoData is a virtual base and has to be named here, or it would be default-constructed instead
// of copied. The write error starts again at 0, and a copy in stream mode needs a file from
// vSetWriteMode before its next append.
CPolylineRecord::CPolylineRecord(const CPolylineRecord& o)
    : ::GeoData::GeoData(o), ::GeoData::PolylineRecord(o), CGeoData(o), uiID(o.uiID), m_ucWriteMode(o.m_ucWriteMode),
      m_bHMark(o.m_bHMark)
{
}

void CPolylineRecord::vSetWriteMode(unsigned char ucMode, CAgFile* pclNewFile)
{
    // A null file leaves the current one in place, so the mode can be changed alone.
    m_ucWriteMode = ucMode;
    if (pclNewFile)
        pclFile = pclNewFile;
}

void CPolylineRecord::vAddElement(const CPosition* pclPos)
{
    // The qualified call is needed: this class's overload taking a reference forwards back here,
    // so an unqualified call would recurse without end.
    PolylineRecord::vAddElement(*pclPos);
    if (m_ucWriteMode != I_WRITE_STREAM)
        return;
    SV_ASSERT(pclFile);
    // The count already includes the new position, so 1 means that the start line is still due.
    if (m_uiCount == 1)
        vWriteStart(pclFile);
    vWriteElement(pclFile, &m_pstLast->clPosition);
}

void CPolylineRecord::vRewindDrawPtr()
{
    SV_FAIL("0==1");
}

void CPolylineRecord::vRewindPosPtr()
{
    SV_FAIL("0==1");
}

unsigned CPolylineRecord::uiGetNextPosToDraw(double& /*dEasting*/, double& /*dNorthing*/)
{
    SV_FAIL("0==1");
}

// Mode 0 measures in easting and northing, other modes in longitude and latitude. Positions that
// do not convert are skipped; if none converts, the box keeps its inverted start values, with
// north below south.
void CPolylineRecord::vGetExtents(SExtents* pstExtents, int iMode) const
{
    SV_ASSERT(!empty());
    pstExtents->dNorth = -1e9;
    pstExtents->dSouth = 1e9;
    pstExtents->dWest = 1e9;
    pstExtents->dEast = -1e9;
    for (const SListElement* p = m_pstFirst; p; p = p->pstNext)
    {
        double n = p->clPosition.dGetNorthing();
        double e = p->clPosition.dGetEasting();
        if (iMode != 0)
        {
            CPosition::SLatLonPos ll;
            if (p->clPosition.iGetLatLonPos(&ll) != 0)
                continue;
            n = ll.dLat;
            e = ll.dLong;
        }
        pstExtents->dNorth = std::max(pstExtents->dNorth, n);
        pstExtents->dSouth = std::min(pstExtents->dSouth, n);
        pstExtents->dWest = std::min(pstExtents->dWest, e);
        pstExtents->dEast = std::max(pstExtents->dEast, e);
    }
}

void CPolylineRecord::vGetEnds(CPosition** ppclFirst, CPosition** ppclLast)
{
    *ppclFirst = m_pstFirst ? &m_pstFirst->clPosition : nullptr;
    *ppclLast = m_pstLast ? &m_pstLast->clPosition : nullptr;
}

double CPolylineRecord::dDistanceToSegment(const CPosition& a, const CPosition& b, double x, double y)
{
    const double ax = a.dGetEasting(), ay = a.dGetNorthing();
    const double dx = b.dGetEasting() - ax, dy = b.dGetNorthing() - ay;
    const double d2 = dx * dx + dy * dy;
    // Both ends coincide: the distance to that point is taken, as the projection below would
    // divide by zero.
    if (d2 == 0.0)
        return std::hypot(x - ax, y - ay);
    // For a = (0,0), b = (10,0) and the point (13,4), t is 130/100, clamped to 1, so the foot is b
    // and the distance 5.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / d2, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

void CPolylineRecord::vNoteWrite(int iResult)
{
    LineRecords::vNoteWrite(m_iWriteError, iResult);
}

void CPolylineRecord::vWriteStart(CAgFile* pclTarget)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    // iInitObject reads the fields in this order and rejects a line without the closing quoted
    // field, so the two must change together. Rate and second value are written to read back
    // exactly; the width gets five fixed decimals.
    std::snprintf(acLine, sizeof acLine, "%s,%d,%s,%6.5f,%s,%s,\"%s\"",
                  m_iVersion > 2 ? CKeyword::START_POLYLINE_REC : CKeyword::START_POLYLINE_REC_U,
                  static_cast<int>(uiID), m_iMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM,
                  static_cast<double>(m_fWidth), strExactDecimal(m_fRate).c_str(), strExactDecimal(m_fValue2).c_str(),
                  "");
    vNoteWrite(pclTarget->iPutString(acLine, 1));
}

void CPolylineRecord::vWriteElement(CAgFile* pclTarget, CPosition* pclPos)
{
    CPosition::SLatLonPos stLL;
    // A position that does not convert still gets a line; its time is then fetched separately.
    if (pclPos->iGetLatLonPos(&stLL) != 0)
        pclPos->iGetTime(&stLL);
    char acSuffix[16];
    std::snprintf(acSuffix, sizeof acSuffix, ",%d", static_cast<int>(uiID));
    vNoteWrite(pclTarget->iPutKeyedPosStringFaster(CKeyword::POLYLINE_VERTEX, &stLL, acSuffix));
}

void CPolylineRecord::vWriteEnd(CAgFile* pclTarget)
{
    // Zero is no usable ID: iCheckEnd and iInitObject refuse it when reading.
    SV_ASSERT(0 != uiID);
    char acLine[32];
    std::snprintf(acLine, sizeof acLine, "%s,%d", CKeyword::END_POLYLINE_REC, static_cast<int>(uiID));
    vNoteWrite(pclTarget->iPutString(acLine, 1));
}

int CPolylineRecord::iWriteToFile(CAgFile* pclTargetFile)
{
    // The list walk, the length check and the error bookkeeping are left to LineRecords; the
    // callbacks supply only the text, start line and header together.
    return LineRecords::iWrite(
        pclTargetFile, m_uiCount, m_pstFirst, eGetState() == I_DATA_CLOSED, m_iWriteError,
        [&]
        {
            vWriteStart(pclTargetFile);
            vWriteHeader(pclTargetFile);
        },
        [&](CPosition* pclPos) { vWriteElement(pclTargetFile, pclPos); }, [&] { vWriteEnd(pclTargetFile); });
}

void CPolylineRecord::vClose()
{
    if (empty())
        return;
    // The state must change before iWriteToFile runs, since that asks for it to decide on the end
    // line. An empty record returns above and is not marked closed.
    m_iDataState = I_DATA_CLOSED;
    if (m_ucWriteMode == I_WRITE_NONE || m_ucWriteMode == I_WRITE_NEVER)
        return;
    SV_ASSERT(pclFile);
    if (m_ucWriteMode == I_WRITE_STREAM)
        vWriteEnd(pclFile);
    else
        iWriteToFile(pclFile);
}

// Fields are parsed into locals and stored only after the last check, so a malformed line leaves
// the object unchanged.
int CPolylineRecord::iInitObject(const char* pcRecord)
{
    using namespace RecordFields;
    if (std::strncmp(pcRecord, CKeyword::START_POLYLINE_REC, 5) != 0)
        return I_RES_BAD_START;
    // Five matching characters guarantee that index 5 is readable, if only as the terminator. A
    // 'U' there selects version 2, which vWriteStart uses to write the same keyword form again.
    if (pcRecord[5] != '_' && pcRecord[5] != 'U')
        return I_RES_BAD_START;
    const char* p = pcRecord + 6;
    if (!bSkipComma(p))
        return I_RES_BAD_START;
    const unsigned uiNewID = uiReadId(p);
    if (uiNewID == 0 || !bSkipComma(p))
        return I_RES_BAD_START;
    int iMethod;
    if (std::strncmp(p, CKeyword::METHOD_MARK, 3) == 0)
        iMethod = I_METHOD_MARK;
    else if (std::strncmp(p, CKeyword::METHOD_STREAM, 3) == 0)
        iMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    p += 3;
    double adValues[3];
    // The three are kept in single precision.
    for (double& d : adValues)
        if (!bSkipComma(p) || !bReadDouble(p, &d) || std::fabs(d) > std::numeric_limits<float>::max())
            return I_RES_BAD_START;
    if (!bSkipComma(p) || *p != '"')
        return I_RES_BAD_START;
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);
    if (pcRecord[5] == 'U')
        m_iVersion = 2;
    uiID = uiNewID;
    m_iMethod = iMethod;
    m_fWidth = static_cast<float>(adValues[0]);
    m_fRate = static_cast<float>(adValues[1]);
    m_fValue2 = static_cast<float>(adValues[2]);
    m_bHMark = std::strcmp(acAttribute, "H") == 0 ? 1 : 0;
    return 0;
}

// The output position is reset before it is filled, because iGetFromFile passes the same object
// for each vertex and a flag set on the previous one would otherwise carry over.
int CPolylineRecord::iParseVertex(const char* pcLine, CPosition* pclOut, unsigned* puiID)
{
    const std::size_t uLen = std::strlen(pcLine);
    if (uLen <= 20 || uLen >= 200)
        return I_RES_BAD_ELEMENT;
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    if (CAgFile::iParseKeyedPosStringFaster(pcLine, acKeyword, &stLL, acRest) != 0)
        return I_RES_BAD_ELEMENT;
    const char* p = acRest;
    if (!RecordFields::bSkipComma(p))
        return I_RES_BAD_ELEMENT;
    *puiID = RecordFields::uiReadId(p);
    if (*puiID == 0)
        return I_RES_BAD_ELEMENT;
    *pclOut = CPosition();
    if (!pclOut->vSetLatLonPos(stLL))
        return I_RES_BAD_ELEMENT;
    return 0;
}

int CPolylineRecord::iCheckEnd(const char* pcLine)
{
    // The caller has matched the six keyword characters. The ID must begin with 1 to 9, so a
    // missing or zero ID counts as a sequence error rather than as another record's end.
    const char* p = pcLine + 6;
    if (*p++ != ',' || *p < '1' || *p > '9')
        return I_RES_BAD_SEQUENCE;
    return RecordFields::uiReadId(p) == uiID ? I_RES_END_FOUND : I_RES_OTHER_END;
}

int CPolylineRecord::iGetNextVertex(CAgFile* pclSource, CPosition* pclOut)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    for (;;)
    {
        if (pclSource->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return I_RES_NO_END;
        if (std::strncmp(acLine, CKeyword::END_POLYLINE_REC, 6) == 0)
        {
            const int iEnd = iCheckEnd(acLine);
            if (iEnd == I_RES_OTHER_END)
                continue;
            return iEnd;
        }
        // Only five characters are compared, leaving the sixth free to carry the 'H' tested below.
        // Lines of other kinds are passed over.
        if (std::strncmp(acLine, CKeyword::POLYLINE_VERTEX, 5) != 0)
            continue;
        unsigned uiVertexID = 0;
        // The ID is known only after parsing, so a malformed vertex line stops the read whichever
        // record it belongs to.
        if (iParseVertex(acLine, pclOut, &uiVertexID) != 0)
            return I_RES_BAD_ELEMENT;
        if (uiVertexID != uiID)
            continue;
        if (acLine[5] == 'H')
            pclOut->iFlagState(kFlagH, CDefine::I_BIT_SET_ON);
        return 0;
    }
}

int CPolylineRecord::iGetFromFile(CAgFile* pclSourceFile)
{
    SV_ASSERT(I_DATA_NONE == eGetState());
    SV_ASSERT(empty());
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclSourceFile->CAgFile::iOpen(CAgFile::Read));
    // With writing off, vAddElement and vClose do not send the loaded record back to a file. The
    // saved mode has to be restored on every way out.
    const unsigned char ucSavedMode = m_ucWriteMode;
    m_ucWriteMode = I_WRITE_NONE;
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclSourceFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 || iInitObject(acLine) != 0)
    {
        m_ucWriteMode = ucSavedMode;
        return I_RES_BAD_START;
    }
    CPosition clPos;
    int iResult = 0;
    while ((iResult = iGetNextVertex(pclSourceFile, &clPos)) == 0)
        vAddElement(&clPos);
    if (empty())
    {
        m_ucWriteMode = ucSavedMode;
        return I_RES_BAD_START;
    }
    if (iResult == I_RES_BAD_ELEMENT)
    {
        // A bad line that ends without CR LF is the cut last line of a streamed file.
        unsigned long ulHere = 0;
        char acTail[2] = {0, 0};
        unsigned long ulRead = 0;
        if (pclSourceFile->iTell(&ulHere) == CAgFile::I_RES_SUCCESS && ulHere >= 2)
        {
            if (pclSourceFile->iSeek(static_cast<long>(ulHere) - 2, 0) == CAgFile::I_RES_SUCCESS)
                pclSourceFile->iRead(acTail, 1, 2, &ulRead);
            // The position is put back behind the bad line, so the look at its last two bytes does
            // not move the caller's place in the file.
            pclSourceFile->iSeek(static_cast<long>(ulHere), 0);
        }
        // A failed tell, seek or read leaves ulRead at 0 and counts as a cut line too: the record
        // then stays open and the result is 0.
        if (ulRead != 2 || acTail[0] != '\r' || acTail[1] != '\n')
            iResult = I_RES_NO_END;
    }
    // I_RES_NO_END is left out, so a record cut short is not marked closed. After a bad line the
    // vertices read before it are kept in a closed record.
    if (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_BAD_SEQUENCE || iResult == I_RES_END_FOUND)
        vClose();
    m_ucWriteMode = ucSavedMode;
    return (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_BAD_SEQUENCE) ? iResult : 0;
}
