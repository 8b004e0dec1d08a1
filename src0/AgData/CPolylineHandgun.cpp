/*
 * Gives a hand-gun pass its own start and end records, which hold the counter readings, while the
 * read loop and the vertex writing stay with the base class. m_iVersion steers it: at 0 the
 * vertices hold times alone, the position cursors return nothing, and uiGetNextPositionAnyVersion
 * is the way to walk the list. The amount and distance of the pass stay 0 until iParseEnd has
 * taken an end record.
 */
#include "AgData/CPolylineHandgun.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CUOM.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>

CPolylineHandgun::CPolylineHandgun(int iZone, int iHemisphere, int iVersion) : CPolyline(iZone, iHemisphere)
{
    m_iClass = I_CLASS_HANDGUN;
    m_iMethod = I_METHOD_STREAM;
    m_iVersion = iVersion;
    m_pcStartKeyword = START_POLYLINE_HGN;
    // The base class's read loop looks for this keyword, so it finds hand-gun end records without
    // a loop of its own here.
    m_pcEndKeyword = END_POLYLINE_HGN;
}

std::unique_ptr<CPolylineHandgun> CPolylineHandgun::pclCreate(int iZone, int iHemisphere)
{
    return std::make_unique<CPolylineHandgun>(iZone, iHemisphere, 3);
}

unsigned CPolylineHandgun::uiGetNextPosition(CPosition** ppclPos)
{
    return m_iVersion == 0 ? 0 : CPolyline::uiGetNextPosition(ppclPos);
}

unsigned CPolylineHandgun::uiGetNextPosToDraw(CPosition** ppclPos)
{
    return m_iVersion == 0 ? 0 : CPolyline::uiGetNextPosToDraw(ppclPos);
}

unsigned CPolylineHandgun::uiGetNextPosition(CPosition* pclPos)
{
    return m_iVersion == 0 ? 0 : uiGetNextPositionAnyVersion(pclPos);
}

unsigned CPolylineHandgun::uiGetNextPositionAnyVersion(CPosition* pclPos)
{
    // The list's own cursor, past this class's version test. Times alone need no working zone,
    // which a file of position-less passes never fixes.
    SListElement* pstNode = *m_ppstPosPtr;
    // The cursor points at a link, not at a node, and stays on the last, null link at the end of
    // the list, so further calls keep returning 0.
    if (!pstNode)
        return 0;
    *pclPos = pstNode->clPosition;
    m_ppstPosPtr = &pstNode->pstNext;
    return ++m_uiPosIndex;
}

void CPolylineHandgun::vWriteStart(CAgFile* pclFile)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    // Amounts get four decimals and distances one: ID 7 in version 3 with 12.5 and 3.26 gives
    // "$SHG__,7,3,12.5000,3.3".
    std::snprintf(acLine, sizeof acLine, "%s,%d,%d,%5.4lf,%2.1lf", m_pcStartKeyword, static_cast<int>(uiGetID()),
                  m_iVersion, m_dStartAmount, m_dStartDistance);
    vNoteWrite(pclFile->iPutString(acLine, 1));
}

void CPolylineHandgun::vWriteEnd(CAgFile* pclFile)
{
    char acLine[CAgFile::I_LINE_BUFFER];
    std::snprintf(acLine, sizeof acLine, "%s,%d,%5.4lf,%2.1lf", m_pcEndKeyword, static_cast<int>(uiGetID()),
                  m_dEndAmount, m_dEndDistance);
    vNoteWrite(pclFile->iPutString(acLine, 1));
}

int CPolylineHandgun::iInitObject(char* pcRecord)
{
    using namespace RecordFields;
    if (std::strncmp(pcRecord, START_POLYLINE_HGN, CDefine::I_KEY_SIZE - 1) != 0)
        return I_RES_BAD_START;
    const char* p = pcRecord + CDefine::I_KEY_SIZE - 1;
    if (!bSkipComma(p))
        return I_RES_BAD_START;
    m_uiID = uiReadId(p);
    if (uiGetID() == 0 || !bSkipComma(p))
        return I_RES_BAD_START;
    double dVersion = 0.0;
    // The range is tested before the cast, since converting a double beyond int is undefined. The
    // cast drops a fraction, so 4.9 passes as version 4, while 5 is refused below.
    if (*p == '-' || !bReadDouble(p, &dVersion) || dVersion >= 2147483647.0)
        return I_RES_BAD_START;
    m_iVersion = static_cast<int>(dVersion);
    if (m_iVersion > I_MAX_VERSION)
        return I_RES_BAD_START;
    double dAmount = 0.0;
    double dDistance = 0.0;
    if (!bSkipComma(p) || !bReadDouble(p, &dAmount) || !bSkipComma(p) || !bReadDouble(p, &dDistance))
        return I_RES_BAD_START;
    m_dStartAmount = dAmount;
    m_dStartDistance = dDistance;
    m_bHaveStart = true;
    return 0;
}

int CPolylineHandgun::iParseVertex(char* pcLine, SPolylineVertex* pstOut)
{
    bool bNoPosition = false;
    if (iSplitVertex(pcLine, false, &pstOut->clPosition, &pstOut->uiID, &bNoPosition) != 0)
        return I_RES_BAD_ELEMENT;
    // The version decides for the whole pass whether its vertices carry positions.
    if (bNoPosition != (m_iVersion == 0))
        return I_RES_BAD_ELEMENT;
    // For version 3 a line without a position has given true against false above and was refused;
    // for version 0 the same line gives true against true and gets here.
    std::memcpy(pstOut->acKeyword, pcLine, 6);
    pstOut->acKeyword[6] = '\0';
    return 0;
}

int CPolylineHandgun::iParseEnd(char* pcLine)
{
    using namespace RecordFields;
    const char* p = pcLine + CDefine::I_KEY_SIZE - 1;
    if (!bSkipComma(p) || *p < '1' || *p > '9')
        return I_RES_BAD_SEQUENCE;
    const unsigned uiID = uiReadId(p);
    if (uiID == 0)
        return I_RES_BAD_SEQUENCE;
    // The ID is settled before the counters are read, so another pass's end is skipped whatever
    // follows its ID. This pass's readings are stored only when both parse.
    if (uiID != uiGetID())
        return I_RES_OTHER_END;
    double dAmount = 0.0;
    double dDistance = 0.0;
    if (!bSkipComma(p) || !bReadDouble(p, &dAmount) || !bSkipComma(p) || !bReadDouble(p, &dDistance))
        return I_RES_BAD_SEQUENCE;
    m_dEndAmount = dAmount;
    m_dEndDistance = dDistance;
    m_bHaveEnd = true;
    return 0;
}

int CPolylineHandgun::iCheckEnd(char* pcLine)
{
    const int iResult = iParseEnd(pcLine);
    // 0 would tell the read loop that another vertex has come, so success becomes the end-found
    // result.
    return iResult == 0 ? I_RES_END_FOUND : iResult;
}

double CPolylineHandgun::dGetPathDistance(const char* pacUnit) const
{
    if (!m_bHaveEnd)
        return 0.0;
    // Readings of 100.0 and 350.5 give 250.5 metres.
    const double d = m_dEndDistance - m_dStartDistance;
    if (pacUnit == nullptr || std::strcmp(pacUnit, CUOM::AC_METERS) == 0)
        return d;
    SV_ASSERT(CUOM::iCompatible(CUOM::AC_METERS, pacUnit));
    return CUOM::dConvert(d, CUOM::AC_METERS, pacUnit);
}

double CPolylineHandgun::dGetAppliedAmount(const char* pacUnit) const
{
    if (!m_bHaveEnd)
        return 0.0;
    const double a = m_dEndAmount - m_dStartAmount;
    if (pacUnit == nullptr)
        return a;
    // The records do not say whether the counter ran in litres or kilograms, so the unit asked for
    // decides how the stored number is read.
    if (CUOM::iCompatible("liters", pacUnit))
        return CUOM::dConvert(a, "liters", pacUnit);
    if (CUOM::iCompatible("kilograms", pacUnit))
        return CUOM::dConvert(a, "kilograms", pacUnit);
    return a;
}
