/*
 * Reads and writes a line of positions as keyword records: a start record, vertex records and an
 * end record, tied together by the object's ID. Reading goes from iGetFromFile through iInitObject
 * to a loop over iGetNextVertex, which calls iParseVertex and iCheckEnd; these are virtual, so the
 * hand-gun and interval polylines replace single steps and keep the loop. Writing goes through
 * vClose or iWriteToFile to the vWrite methods, which note a failed write in m_iWriteError instead
 * of returning it.
 */
#include "AgData/CPolyline.h"

#include "AgData/LineRecords.h"
#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Marks a vertex whose record used the H keyword; iGetNextVertex sets it and vWriteElement tests
// it, so the keyword survives reading and writing back.
constexpr unsigned kPolylineFlagH = 128;

std::unique_ptr<char[]> pcCopyText(const char* pcText)
{
    if (!pcText)
        return nullptr;
    const std::size_t n = std::strlen(pcText);
    auto pc = std::make_unique<char[]>(n + 1);
    std::memcpy(pc.get(), pcText, n + 1);
    return pc;
}
} // namespace

CPolyline::CPolyline(int iZone, int iHemisphere)
    : CGeoDataSet(iZone, iHemisphere), m_pcStartKeyword(CKeyword::START_POLYLINE),
      m_pcEndKeyword(CKeyword::END_POLYLINE)
{
    m_iClass = I_CLASS_POLYLINE;
}

CPolyline::CPolyline(const CPolyline& o) : CPolyline(o, o.uiGetID()) {}

// GeoData is a virtual base and has to be initialised here, or its part of the copy would start
// from defaults. The attribute text is duplicated because an object owns its own; the write error
// starts again at 0.
CPolyline::CPolyline(const CPolyline& o, unsigned uiNewID)
    : GeoData(o), CGeoDataSet(o), m_pcStartKeyword(o.m_pcStartKeyword), m_pcEndKeyword(o.m_pcEndKeyword),
      pcAttribute(pcCopyText(o.pcAttribute.get()))
{
    m_uiID = uiNewID;
}

CPolyline::~CPolyline() = default;

void CPolyline::vGetAttribute(char* pcText, int iSize) const
{
    if (iSize <= 0)
        return;
    pcText[0] = '\0';
    if (!pcAttribute)
        return;
    std::strncpy(pcText, pcAttribute.get(), static_cast<std::size_t>(iSize - 1));
    pcText[iSize - 1] = '\0';
}

void CPolyline::vSetAttribute(const char* pcText)
{
    // A refused text leaves the old attribute in place, because this test comes before the reset.
    if (!CAgFile::bIsQuotableText(pcText))
        return;
    pcAttribute.reset();
    if (!pcText || !*pcText)
        return;
    const int iSize = static_cast<int>(std::strlen(pcText));
    SV_ASSERT(128 > iSize);
    pcAttribute = pcCopyText(pcText);
}

bool CPolyline::bSameGeometry(const CPolyline& o) const
{
    if (uiCount != o.uiCount)
        return false;
    for (const SListElement *a = pstFirst, *b = o.pstFirst; a && b; a = a->pstNext, b = b->pstNext)
        if (!(a->clPosition == b->clPosition))
            return false;
    return true;
}

void CPolyline::vNoteWrite(int iResult)
{
    LineRecords::vNoteWrite(m_iWriteError, iResult);
}

void CPolyline::vWriteStart(CAgFile* pclFile)
{
    char acKeyword[8];
    std::strcpy(acKeyword, m_pcStartKeyword);
    // The sixth character tells the format: 'U' for a version below 3, which iInitCommon reads
    // back as version 2.
    if (m_iVersion < 3)
        acKeyword[5] = 'U';
    char acLine[CAgFile::I_LINE_BUFFER];
    const char* pcMethod = m_iMethod == I_METHOD_MARK ? CKeyword::METHOD_MARK : CKeyword::METHOD_STREAM;
    if (pcAttribute)
        std::snprintf(acLine, sizeof acLine, "%s,%d,%s,\"%s\"", acKeyword, static_cast<int>(uiGetID()), pcMethod,
                      pcAttribute.get());
    else
        std::snprintf(acLine, sizeof acLine, "%s,%d,%s,\"\"", acKeyword, static_cast<int>(uiGetID()), pcMethod);
    vNoteWrite(pclFile->iPutString(acLine, 1));
}

void CPolyline::vWriteElement(CAgFile* pclFile, CPosition* pclPos)
{
    CPosition::SLatLonPos stLL;
    int iFail = pclPos->iGetLatLonPos(&stLL);
    // When no latitude and longitude can be had, the time alone is enough; the assertion fails
    // only if both calls fail.
    if (iFail)
        iFail = pclPos->iGetTime(&stLL);
    SV_ASSERT(!iFail);
    char acSuffix[16];
    std::snprintf(acSuffix, sizeof acSuffix, ",%d", static_cast<int>(uiGetID()));
    const char* pcKeyword = pclPos->bTestFlag(kPolylineFlagH) ? CKeyword::POLYLINE_VERTEX_H : CKeyword::POLYLINE_VERTEX;
    vNoteWrite(pclFile->iPutKeyedPosStringFaster(pcKeyword, &stLL, acSuffix));
}

void CPolyline::vWriteEnd(CAgFile* pclFile)
{
    SV_ASSERT(0 != uiGetID());
    char acLine[32];
    std::snprintf(acLine, sizeof acLine, "%s,%d", m_pcEndKeyword, static_cast<int>(uiGetID()));
    vNoteWrite(pclFile->iPutString(acLine, 1));
}

int CPolyline::iWriteToFile(CAgFile* pclTargetFile)
{
    return LineRecords::iWrite(
        pclTargetFile, uiCount, pstFirst, eGetState() == I_DATA_CLOSED, m_iWriteError,
        [&]
        {
            vWriteStart(pclTargetFile);
            vWriteHeader(pclTargetFile);
        },
        [&](CPosition* pclPos) { vWriteElement(pclTargetFile, pclPos); }, [&] { vWriteEnd(pclTargetFile); });
}

void CPolyline::vClose()
{
    // The stored count: an interval without GPS hides its positions but still holds them.
    if (uiCount == 0)
        return;
    // The state has to change before the write, because iWriteToFile passes it on to decide
    // whether the end record follows.
    m_iDataState = I_DATA_CLOSED;
    if (m_iWriteMode == I_WRITE_NONE || m_iWriteMode == I_WRITE_NEVER)
        return;
    SV_ASSERT(pclFile());
    // In stream mode just the end record is written here; in the other remaining modes the whole
    // object goes out at once.
    if (m_iWriteMode == I_WRITE_STREAM)
        vWriteEnd(pclFile());
    else
        iWriteToFile(pclFile());
}

// Nothing in the object changes until the keyword, ID and method have passed, so a failure leaves
// it as it was. The keyword is compared on five characters because the sixth may be '_' or 'U'.
int CPolyline::iInitCommon(const char* pcRecord, const char* pcKeyword, const char** ppcCursor)
{
    using namespace RecordFields;
    if (std::strncmp(pcRecord, pcKeyword, 5) != 0 || (pcRecord[5] != '_' && pcRecord[5] != 'U'))
        return I_RES_BAD_START;
    const char* p = pcRecord + 6;
    if (!bSkipComma(p))
        return I_RES_BAD_START;
    const unsigned uiNewID = uiReadId(p);
    if (uiNewID == 0 || !bSkipComma(p))
        return I_RES_BAD_START;
    if (std::strncmp(p, CKeyword::METHOD_MARK, 3) == 0)
        m_iMethod = I_METHOD_MARK;
    else if (std::strncmp(p, CKeyword::METHOD_STREAM, 3) == 0)
        m_iMethod = I_METHOD_STREAM;
    else
        return I_RES_BAD_START;
    if (pcRecord[5] == 'U')
        m_iVersion = 2;
    m_uiID = uiNewID;
    *ppcCursor = p + 3;
    return 0;
}

int CPolyline::iInitObject(char* pcRecord)
{
    const char* p = nullptr;
    if (iInitCommon(pcRecord, CKeyword::START_POLYLINE, &p) != 0)
        return I_RES_BAD_START;
    if (!RecordFields::bSkipComma(p) || *p != '"')
        return I_RES_BAD_START;
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);
    // An over-long attribute from a file is cut rather than refused.
    acAttribute[I_MAX_ATTRIBUTE - 1] = '\0';
    if (acAttribute[0])
        vSetAttribute(acAttribute);
    return 0;
}

int CPolyline::iSplitVertex(const char* pcLine, bool bFaster, CPosition* pclOut, unsigned* puiID, bool* pbNoPosition)
{
    const std::size_t uLen = std::strlen(pcLine);
    if (uLen <= 20 || uLen >= 200)
        return I_RES_BAD_ELEMENT;
    char acKeyword[CAgFile::I_KEYWORD_BUFFER];
    char acRest[CAgFile::I_LINE_BUFFER];
    CPosition::SLatLonPos stLL;
    int iSplit = bFaster ? CAgFile::iParseKeyedPosStringFaster(pcLine, acKeyword, &stLL, acRest) : -1;
    // The fast splitter takes only lines with a position; the others go through the full one.
    if (iSplit != 0)
        iSplit = CAgFile::iParseKeyedPosString(pcLine, acKeyword, &stLL, acRest);
    const char* p = acRest;
    *pbNoPosition = iSplit == CAgFile::I_RES_NO_POSITION;
    if (*pbNoPosition)
    {
        // Without a position the rest opens with three commas and then the ID, as in ",,,7" for ID
        // 7; with a position it is ",7".
        if (std::strncmp(p, ",,,", 3) != 0)
            return I_RES_BAD_ELEMENT;
        p += 3;
    }
    else if (iSplit != 0 || !RecordFields::bSkipComma(p))
        return I_RES_BAD_ELEMENT;
    *puiID = RecordFields::uiReadId(p);
    if (*puiID == 0)
        return I_RES_BAD_ELEMENT;
    *pclOut = CPosition();
    if (*pbNoPosition)
        pclOut->vSetTime(stLL.stTime);
    else if (!pclOut->vSetLatLonPos(stLL))
        return I_RES_BAD_ELEMENT;
    return 0;
}

int CPolyline::iParseVertex(char* pcLine, SPolylineVertex* pstOut)
{
    bool bNoPosition = false;
    if (iSplitVertex(pcLine, true, &pstOut->clPosition, &pstOut->uiID, &bNoPosition) != 0)
        return I_RES_BAD_ELEMENT;
    std::memcpy(pstOut->acKeyword, pcLine, 6);
    pstOut->acKeyword[6] = '\0';
    return 0;
}

int CPolyline::iCheckEnd(char* pcLine)
{
    // The caller has matched the six keyword characters, so the comma is expected at index 6. The
    // ID must start with 1 to 9: ",0" is malformed, while a well-formed ID of another object gives
    // 5003.
    const char* p = pcLine + 6;
    if (*p++ != ',' || *p < '1' || *p > '9')
        return I_RES_BAD_SEQUENCE;
    return RecordFields::uiReadId(p) == uiGetID() ? I_RES_END_FOUND : I_RES_OTHER_END;
}

// Records of several objects may be mixed in a file, so lines of other kinds and the vertices and
// ends of other IDs are passed over until this object's own turn up.
int CPolyline::iGetNextVertex(CAgFile* pclSource, SPolylineVertex* pstOut)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    for (;;)
    {
        if (pclSource->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            return I_RES_NO_END;
        if (std::strncmp(acLine, m_pcEndKeyword, 6) == 0)
        {
            const int iEnd = iCheckEnd(acLine);
            if (iEnd == I_RES_OTHER_END)
                continue;
            return iEnd;
        }
        if (std::strncmp(acLine, CKeyword::POLYLINE_VERTEX, 5) != 0)
            continue;
        // Parsing comes before the ID test, so a malformed vertex ends the read even when it
        // belongs to another object.
        if (iParseVertex(acLine, pstOut) != 0)
            return I_RES_BAD_ELEMENT;
        if (pstOut->uiID != uiGetID())
            continue;
        if (acLine[5] == 'H')
            pstOut->clPosition.iFlagState(kPolylineFlagH, CDefine::I_BIT_SET_ON);
        return 0;
    }
}

int CPolyline::iGetFromFile(CAgFile* pclSourceFile)
{
    SV_ASSERT(I_DATA_NONE == eGetState());
    SV_ASSERT(empty());
    SV_ASSERT(CAgFile::I_RES_ALREADY_OPEN == pclSourceFile->CAgFile::iOpen(CAgFile::Read));
    const int iSavedMode = m_iWriteMode;
    // vClose writes unless the mode is none or never, so writing is switched off during the read
    // and the mode is restored on each way out.
    m_iWriteMode = I_WRITE_NONE;
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclSourceFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 || iInitObject(acLine) != 0)
    {
        m_iWriteMode = iSavedMode;
        return I_RES_BAD_START;
    }
    SPolylineVertex stVertex;
    int iResult = 0;
    while ((iResult = iGetNextVertex(pclSourceFile, &stVertex)) == 0)
        vAddElement(&stVertex.clPosition);
    // This comes before the other results: a malformed first vertex gives the no-data result, not
    // 5002.
    if (uiCount == 0)
    {
        m_iWriteMode = iSavedMode;
        return I_RES_NO_DATA;
    }
    // The end of the file is the one result that leaves the line open; a malformed vertex or end
    // record closes it with the positions read so far.
    if (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_END_FOUND || iResult == I_RES_BAD_SEQUENCE)
        vClose();
    m_iWriteMode = iSavedMode;
    return (iResult == I_RES_BAD_ELEMENT || iResult == I_RES_BAD_SEQUENCE) ? iResult : 0;
}
