/*
 * Builds an application interval from two states and their positions, or reads one from its
 * records, and reports area, distance and amount as end minus start. In a running job vSetType has
 * to come before the start record is written; a first vSetApplicationState sets the start, and a
 * second one with a position sets the end and closes the line. From a file the same fields are
 * filled by iInitObject, iParseVertex and iCheckEnd. Once m_bNoGps is set it stays set, and the
 * position cursors return nothing although the vertices are still stored.
 */
#include "AgData/CPolylineInterval.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Define/CUOM.h"
#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// The order follows the type constants: type 1 is entry 0. The records hold these texts too, so
// iInitObject finds the type by exact match.
const char* const kTypeNames[] = {"SESSION", "NO GPS", "HANDGUN"};
}

CPolylineInterval::CPolylineInterval(int iZone, int iHemisphere) : CPolyline(iZone, iHemisphere)
{
    m_iClass = I_CLASS_INTERVAL;
    m_pcStartKeyword = CKeyword::START_POLYLINE_ITV;
    m_pcEndKeyword = CKeyword::END_POLYLINE_ITV;
}

unsigned CPolylineInterval::uiGetNextPosition(CPosition** ppclPos)
{
    return m_bNoGps ? 0 : CPolyline::uiGetNextPosition(ppclPos);
}

unsigned CPolylineInterval::uiGetNextPosition(CPosition* pclPos)
{
    return m_bNoGps ? 0 : CPolyline::uiGetNextPosition(pclPos);
}

unsigned CPolylineInterval::uiGetNextPosToDraw(CPosition** ppclPos)
{
    return m_bNoGps ? 0 : CPolyline::uiGetNextPosToDraw(ppclPos);
}

unsigned CPolylineInterval::uiGetNextPosToDraw(double& dEasting, double& dNorthing)
{
    return m_bNoGps ? 0 : CPolyline::uiGetNextPosToDraw(dEasting, dNorthing);
}

unsigned CPolylineInterval::uiGetNextPosToDraw(double adPair[2])
{
    return m_bNoGps ? 0 : CPolyline::uiGetNextPosToDraw(adPair);
}

void CPolylineInterval::vSetType(int iType)
{
    SV_ASSERT(nullptr == pcAttribute);
    if (iType < I_TYPE_SESSION || iType > I_TYPE_HANDGUN)
        SV_FAIL("0");
    m_iType = iType;
    vSetAttribute(kTypeNames[iType - 1]);
}

void CPolylineInterval::vWriteStart(CAgFile* pclFile)
{
    SV_ASSERT(pcAttribute);
    SV_ASSERT(std::strlen(pcAttribute.get()));
    char acKeyword[8];
    std::strcpy(acKeyword, m_pcStartKeyword);
    if (m_iVersion < 3)
        acKeyword[5] = 'U';
    char acLine[CAgFile::I_LINE_BUFFER];
    // The record's order is amount, area, distance, while SApplicationState declares distance
    // before area; iInitObject and iCheckEnd follow the record. Amount 12.5, area 40 and distance
    // 8 give "12.5000,40.00,8.0".
    std::snprintf(acLine, sizeof acLine, "%s,%d,%s,%5.4f,%3.2f,%2.1f,\"", acKeyword, static_cast<int>(uiGetID()),
                  CKeyword::METHOD_MARK, m_stStart.dAmount, m_stStart.dArea, m_stStart.dDistance);
    // Joined as a string, so the fixed buffer does not limit the text and its closing quote.
    const std::string strLine = std::string(acLine) + pcAttribute.get() + "\"";
    vNoteWrite(pclFile->iPutString(strLine.c_str(), 1));
}

void CPolylineInterval::vWriteEnd(CAgFile* pclFile)
{
    SV_ASSERT(0 != uiGetID());
    char acLine[CAgFile::I_LINE_BUFFER];
    std::snprintf(acLine, sizeof acLine, "%s,%d,%5.4f,%3.2f,%2.1f", m_pcEndKeyword, static_cast<int>(uiGetID()),
                  m_stEnd.dAmount, m_stEnd.dArea, m_stEnd.dDistance);
    vNoteWrite(pclFile->iPutString(acLine, 1));
}

int CPolylineInterval::iInitObject(char* pcRecord)
{
    using namespace RecordFields;
    const char* p = nullptr;
    if (iInitCommon(pcRecord, CKeyword::START_POLYLINE_ITV, &p) != 0)
        return I_RES_BAD_START;
    // Read into a local first, so a record that fails halfway does not leave a partly filled start
    // state.
    SApplicationState st;
    if (!bSkipComma(p) || !bReadDouble(p, &st.dAmount) || !bSkipComma(p) || !bReadDouble(p, &st.dArea) ||
        !bSkipComma(p) || !bReadDouble(p, &st.dDistance) || !bSkipComma(p) || *p != '"')
        return I_RES_BAD_START;
    char acAttribute[CAgFile::I_LINE_BUFFER];
    CAgFile::iGetQuotedString(acAttribute, &p);
    int iType = 0;
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(acAttribute, kTypeNames[i]) == 0)
            iType = i + 1;
    // An interval is written with its type: a start record without one is not ours.
    if (iType == 0)
        return I_RES_BAD_START;
    m_iType = iType;
    vSetAttribute(acAttribute);
    m_stStart = st;
    m_bStartSet = true;
    return 0;
}

int CPolylineInterval::iParseVertex(char* pcLine, SPolylineVertex* pstOut)
{
    bool bNoPosition = false;
    if (iSplitVertex(pcLine, false, &pstOut->clPosition, &pstOut->uiID, &bNoPosition) != 0)
        return I_RES_BAD_ELEMENT;
    // Only this interval's own vertices decide whether it has positions.
    if (bNoPosition && pstOut->uiID == uiGetID())
        m_bNoGps = true;
    std::memcpy(pstOut->acKeyword, pcLine, 6);
    pstOut->acKeyword[6] = '\0';
    return 0;
}

int CPolylineInterval::iCheckEnd(char* pcLine)
{
    // The base class checks the ID, so another interval's end returns before its readings are
    // looked at.
    const int iEnd = CPolyline::iCheckEnd(pcLine);
    if (iEnd != I_RES_END_FOUND)
        return iEnd;
    using namespace RecordFields;
    // Starts behind the keyword and the comma; the ID is read again just to move the cursor past
    // it.
    const char* p = pcLine + 7;
    SApplicationState st;
    if (uiReadId(p) == 0 || !bSkipComma(p) || !bReadDouble(p, &st.dAmount) || !bSkipComma(p) ||
        !bReadDouble(p, &st.dArea) || !bSkipComma(p) || !bReadDouble(p, &st.dDistance))
        return I_RES_BAD_SEQUENCE;
    m_stEnd = st;
    m_bEndSet = true;
    return iEnd;
}

void CPolylineInterval::vSetApplicationState(const SApplicationState* pstState, CPosition* pclPosition)
{
    if (pclPosition)
    {
        CPosition::SLatLonPos stLL;
        if (pclPosition->iGetLatLonPos(&stLL) != 0)
            stLL.vClear();
        if (CAgFile::bIsNullPosition(&stLL))
            m_bNoGps = true;
    }
    // The first call is the start and needs a position; a later one is the end. An end state
    // without a position is stored and leaves the line open for a call that brings one. Once
    // vClose has run, the state is no longer partial and a further call fails the assertion.
    if (!m_bStartSet)
    {
        SV_ASSERT(eGetState() == I_DATA_NONE);
        SV_ASSERT(nullptr != pclPosition);
        m_stStart = *pstState;
        m_bStartSet = true;
        CGeoDataSet::vAddElement(pclPosition, !m_bNoGps);
    }
    else
    {
        SV_ASSERT(eGetState() == I_DATA_PARTIAL);
        m_stEnd = *pstState;
        m_bEndSet = true;
        if (pclPosition)
        {
            CGeoDataSet::vAddElement(pclPosition, !m_bNoGps);
            vClose();
        }
    }
    m_bStateSet = true;
}

void CPolylineInterval::vSetAmount(double dAmount, CPosition* pclPosition)
{
    if (!m_bStartSet)
    {
        m_stStart.dAmount = dAmount;
        // The -100000 defaults mean not set: a start amount of 0 waits here while distance or area
        // is still negative, and m_bStartSet stays false.
        if (dAmount >= 0.0 && m_stStart.dDistance >= 0.0 && m_stStart.dArea >= 0.0)
        {
            const SApplicationState st = m_stStart;
            vSetApplicationState(&st, pclPosition);
        }
        return;
    }
    m_stEnd.dAmount = dAmount;
    // The end amount must exceed the start: 50 after a start of 50 is stored but not passed on.
    // The null position below means that an amount alone adds no vertex and does not close the
    // line.
    if (dAmount > m_stStart.dAmount && m_stEnd.dDistance >= 0.0 && m_stEnd.dArea >= 0.0)
    {
        const SApplicationState st = m_stEnd;
        vSetApplicationState(&st, nullptr);
    }
}

namespace
{
// The job totals ask in the stored units while a file loads, before anything may have loaded the
// units registry: those need no conversion and no registry.
double dInUnit(double dValue, const char* pacStored, const char* pacUnit)
{
    if (pacUnit != nullptr && std::strcmp(pacUnit, pacStored) == 0)
        return dValue;
    SV_ASSERT(CUOM::iCompatible(pacStored, pacUnit));
    return CUOM::dConvert(dValue, pacStored, pacUnit);
}
} // namespace

double CPolylineInterval::dGetArea(const char* pacUnit) const
{
    // Without the flag the -100000 default would enter the result: a start area of 1000 would give
    // -101000.
    const double d = m_bEndSet ? m_stEnd.dArea - m_stStart.dArea : 0.0;
    return dInUnit(d, CUOM::AC_SQUARE_METERS, pacUnit);
}

double CPolylineInterval::dGetDistance(const char* pacUnit) const
{
    const double d = m_bEndSet ? m_stEnd.dDistance - m_stStart.dDistance : 0.0;
    return dInUnit(d, CUOM::AC_METERS, pacUnit);
}

double CPolylineInterval::dGetAmount(const char* pacUnit) const
{
    if (!m_bEndSet)
        return 0.0;
    const double d = m_stEnd.dAmount - m_stStart.dAmount;
    // Whether the amount is in litres or kilograms is not stored, so the unit asked for decides;
    // one that fits neither gets the bare difference.
    if (CUOM::iCompatible("liters", pacUnit))
        return CUOM::dConvert(d, "liters", pacUnit);
    if (CUOM::iCompatible("kilograms", pacUnit))
        return CUOM::dConvert(d, "kilograms", pacUnit);
    return d;
}
