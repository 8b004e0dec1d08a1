/*
 * Holds the single position and the text that the point kinds share, and answers the general geo
 * data questions from them. Whether there is data depends on a flag in the position, while the
 * closed state is set by vSetPosition; the two are separate.
 */
#include "AgData/CAgPointBase.h"

#include "AgFile/CAgFile.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstring>

CAgPointBase::CAgPointBase(int iZone, int iHemisphere) : CGeoData(iZone, iHemisphere) {}

// GeoData is a virtual base, so a class derived from this one must name it in its own copy
// constructor.
CAgPointBase::CAgPointBase(const CAgPointBase& o)
    : GeoData(o), CGeoData(o), m_clPosition(o.m_clPosition), m_bHasAttribute(o.m_bHasAttribute),
      m_strAttribute(o.m_strAttribute)
{
}

void CAgPointBase::vGetExtents(SExtents* pstExtents, int iMode) const
{
    SV_ASSERT(I_DATA_NONE != eGetState());
    if (iMode == 1)
    {
        // One position makes a box of no size. Mode 1 gives degrees, any other mode metres.
        pstExtents->dNorth = pstExtents->dSouth = m_clPosition.dGetLat();
        pstExtents->dWest = pstExtents->dEast = m_clPosition.dGetLong();
        return;
    }
    pstExtents->dNorth = pstExtents->dSouth = m_clPosition.dGetNorthing();
    pstExtents->dWest = pstExtents->dEast = m_clPosition.dGetEasting();
}

int CAgPointBase::iGetAltitudeRange(double adMinMax[2])
{
    if (!bHasData())
        return I_RES_NOT_SUPPORTED;
    adMinMax[0] = adMinMax[1] = m_clPosition.fGetAltitude();
    return 0;
}

unsigned CAgPointBase::uiGetPosCount() const
{
    return bHasData() ? 1U : 0U;
}

void CAgPointBase::vGetAttribute(char* pcText, int iSize) const
{
    if (iSize <= 0)
        return;
    // strncpy adds no terminator when the text fills the space, hence the next line: size 4 turns
    // Stone into Sto.
    std::strncpy(pcText, pcGetAttribute(), static_cast<std::size_t>(iSize - 1));
    pcText[iSize - 1] = '\0';
}

void CAgPointBase::vSetAttribute(const char* pcText)
{
    // Tested before clearing, so a refused text leaves the old one in place.
    if (!CAgFile::bIsQuotableText(pcText))
        return;
    m_bHasAttribute = false;
    m_strAttribute.clear();
    if (!pcText || !*pcText)
        return;
    const int iSize = static_cast<int>(std::strlen(pcText));
    // At most 281 characters; callers with longer text must cut it first, as the record readers
    // do.
    SV_ASSERT(I_MAX_ATTRIBUTE > iSize);
    m_strAttribute = pcText;
    m_bHasAttribute = true;
}

void CAgPointBase::vSetPosition(const CPosition& clPos)
{
    m_clPosition = clPos;
    // Closes the object even if the given position has no data; uiGetPosCount then still returns
    // 0.
    m_iDataState = I_DATA_CLOSED;
}

double CAgPointBase::dGetDist(double dX, double dY) const
{
    return std::hypot(m_clPosition.dGetEasting() - dX, m_clPosition.dGetNorthing() - dY);
}
