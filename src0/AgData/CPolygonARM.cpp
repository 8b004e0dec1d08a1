/*
 * Decides for single bits of a mask whether a point is in or out, remembering the last answer of
 * each bit. Construction from a polygon or closing sizes a float buffer to the vertex count; each
 * classification refills it with the vertices relative to the tested point and counts edge
 * crossings. A decision classifies two points, one on each side of the position, and changes the
 * remembered bit only when they agree.
 */
#include "AgData/CPolygonARM.h"

#include "Tools/SvAssert.h"

#include <cmath>

namespace
{
// Runs before the base is built, so an unsuitable object is caught before anything is copied. More
// than 3 positions means at least a triangle with its repeated first vertex.
const CPolygon& clAsPolygon(const CGeoData* pclPoly)
{
    SV_ASSERT(pclPoly->eClass() >= CGeoData::I_CLASS_POLYGON_BASE &&
              pclPoly->eClass() <= CGeoData::I_CLASS_POLYGON_MAXIMUM);
    const auto* p = dynamic_cast<const CPolygon*>(pclPoly);
    SV_ASSERT(p != nullptr);
    SV_ASSERT(p->uiGetPosCount() > 3);
    return *p;
}
} // namespace

CPolygonARM::CPolygonARM(int iZone, int iHemisphere) : CPolygon(iZone, iHemisphere)
{
    m_iClass = I_CLASS_POLYGON_ARM;
}

CPolygonARM::CPolygonARM(const CGeoData* pclPoly) : CPolygonARM(pclPoly, 0) {}

CPolygonARM::CPolygonARM(const CGeoData* pclPoly, unsigned uiID) : CPolygon(clAsPolygon(pclPoly), uiID)
{
    m_iClass = I_CLASS_POLYGON_ARM;
    vComputeArea();
    vPrepare();
}

int CPolygonARM::iGetFromFile(CAgFile* pclFile)
{
    // Tells vClose that a short outline comes from a file and is to be reported as an error, not
    // asserted.
    m_bReading = true;
    int iResult = CPolygon::iGetFromFile(pclFile);
    m_bReading = false;
    // Two vertices in a file close to three positions and end here. An error already found is
    // kept.
    if (eGetState() == I_DATA_CLOSED && uiGetPosCount() <= 3 && (iResult == 0 || iResult == I_RES_NO_DATA))
        iResult = I_RES_BAD_ELEMENT;
    return iResult;
}

void CPolygonARM::vClose()
{
    CPolygon::vClose();
    if (m_bReading && uiGetPosCount() <= 3)
    {
        // With no relative vertices iClassifyPoint has no edges to count and answers I_OUTSIDE.
        m_relative.clear();
        return;
    }
    SV_ASSERT(uiGetCount() > 3);
    vPrepare();
}

void CPolygonARM::vPrepare()
{
    if (uiCount > 0)
        vGetExtents(&m_stExtents, 0);
    m_relative.assign(uiCount, {0.0F, 0.0F});
}

// Subtracts in double and only then narrows. A northing near 5,000,000 held as float would move in
// steps of 0.5, whereas small offsets keep their fine digits.
void CPolygonARM::vMakeRelative(double dX, double dY)
{
    std::size_t i = 0;
    for (const SListElement* p = pstFirst; p && i < m_relative.size(); p = p->pstNext, ++i)
        m_relative[i] = {static_cast<float>(p->clPosition.dGetEasting() - dX),
                         static_cast<float>(p->clPosition.dGetNorthing() - dY)};
}

// Change of x per unit of y. A nearly level edge gets the divisor 0.0001, which avoids division by
// zero.
float CPolygonARM::fInverseSlope(float x1, float y1, float x2, float y2)
{
    float fDiv = y1 - y2;
    if (std::fabs(fDiv) < 0.0001F)
        fDiv = 0.0001F;
    return (x1 - x2) / fDiv;
}

// The tested point is the origin, and edges meeting the x axis to its right are counted. For
// (4,-1) to (-1,1) the inverse slope is -2.5 and the axis is met at 4 - 2.5 = 1.5, so it counts.
int CPolygonARM::iClassifyPoint(double dX, double dY)
{
    vMakeRelative(dX, dY);
    int iCrossings = 0;
    for (std::size_t i = 0; i + 1 < m_relative.size(); ++i)
    {
        const auto [x1, y1] = m_relative[i];
        const auto [x2, y2] = m_relative[i + 1];
        if (y1 * y2 > 0.0F)
            continue;
        if (x1 > 0.0F && x2 > 0.0F)
            ++iCrossings;
        else if (x1 < 0.0F && x2 < 0.0F)
            continue;
        else if (x1 - y1 * fInverseSlope(x1, y1, x2, y2) > 0.0F)
            ++iCrossings;
    }
    return iCrossings % 2 ? I_INSIDE : I_OUTSIDE;
}

int CPolygonARM::iDecideInOut(const CPosition* pclPos, unsigned long ulMask, SPointDouble stOffset, int* piStraddle)
{
    const int iPrevious = (m_ulInOut & ulMask) ? I_INSIDE : I_OUTSIDE;
    SV_ASSERT(I_DATA_CLOSED == eGetState());
    const double x = pclPos->dGetEasting();
    const double y = pclPos->dGetNorthing();
    // The shortcut applies only while the state is outside; a bit that is set must reach the tests
    // below to be cleared.
    if (iPrevious == I_OUTSIDE &&
        (x < m_stExtents.dWest || x > m_stExtents.dEast || y > m_stExtents.dNorth || y < m_stExtents.dSouth))
        return I_OUTSIDE;
    const int a = iClassifyPoint(x + stOffset.dX, y + stOffset.dY);
    const int b = iClassifyPoint(x - stOffset.dX, y - stOffset.dY);
    if (a != b)
    {
        // Only ever set to 1 here, so the caller has to reset it before the call.
        if (piStraddle)
            *piStraddle = 1;
        return iPrevious;
    }
    if (a != iPrevious)
    {
        if (a == I_INSIDE)
            m_ulInOut |= static_cast<std::uint32_t>(ulMask);
        else
            m_ulInOut &= ~static_cast<std::uint32_t>(ulMask);
    }
    return a;
}
