/*
 * Records a boundary that can close itself when the track returns to its start, and keeps a
 * simplified shadow polygon beside the full list. Each added position goes to the full list and,
 * if the track has turned enough, to the shadow; then the automatic closing is checked. Closing
 * finishes both outlines, after which the inside test of a stream-recorded boundary uses the
 * shadow.
 */
#include "AgData/CPolygonBoundary.h"

#include "Define/CKeyword.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstring>

CPolygonBoundary::CPolygonBoundary(int iZone, int iHemisphere) : CPolygon(iZone, iHemisphere)
{
    m_iClass = I_CLASS_BOUNDARY;
    std::strcpy(m_acStartKeyword, CKeyword::START_BOUNDARY);
    std::strcpy(m_acEndKeyword, CKeyword::END_BOUNDARY);
    vSetSimplifyTolerance(0.5F);
}

// Boundary keywords replace those copied from the source, so the copy is written as a boundary
// whatever kind of polygon it came from.
CPolygonBoundary::CPolygonBoundary(const CPolygon& o) : CPolygon(o, 0), m_dArmDistance(0.0)
{
    m_iClass = I_CLASS_BOUNDARY;
    std::strcpy(m_acStartKeyword, CKeyword::START_BOUNDARY);
    std::strcpy(m_acEndKeyword, CKeyword::END_BOUNDARY);
}

CPolygonBoundary::CPolygonBoundary(const CPolygonBoundary& o)
    : CPolygon(o, 0), m_iAutoClose(o.m_iAutoClose), m_iArmed(o.m_iArmed), m_dArmDistance(o.m_dArmDistance),
      m_dCloseDistance(o.m_dCloseDistance), m_fShadowTolerance(o.m_fShadowTolerance)
{
    m_iClass = I_CLASS_BOUNDARY;
}

// The delegated copy sets the ID to 0, so the wanted one is assigned afterwards.
CPolygonBoundary::CPolygonBoundary(const CPolygonBoundary& o, unsigned uiID) : CPolygonBoundary(o)
{
    m_uiID = uiID;
    m_iLastSkipped = o.m_iLastSkipped;
    m_clLastSkipped = o.m_clLastSkipped;
}

void CPolygonBoundary::vSetAutoClose(int iOn, double dArmDistance, double dCloseDistance)
{
    // The closing test is a strict less-than, so a distance of 0 could never close the boundary.
    SV_ASSERT(dCloseDistance > 0.00001);
    m_iAutoClose = iOn;
    m_dArmDistance = dArmDistance;
    m_dCloseDistance = dCloseDistance;
}

// A tolerance above 0.01 starts a new, empty shadow. Positions added before are not passed on to
// it, so this belongs before recording. The shadow never writes records of its own.
void CPolygonBoundary::vSetSimplifyTolerance(float fTolerance)
{
    m_fShadowTolerance = fTolerance;
    if (fTolerance > 0.01F)
    {
        m_pclShadow = std::make_unique<CPolygon>(0, 0);
        m_pclShadow->vSetWriteMode(I_WRITE_NONE, nullptr);
    }
}

void CPolygonBoundary::vAddElement(const CPosition* pclPos)
{
    CGeoDataSet::vAddElement(pclPos, true);
    if (m_pclShadow && m_pclShadow->eGetState() != I_DATA_CLOSED)
    {
        if (m_pclShadow->bAddIfTurned(pclPos, m_fShadowTolerance))
            m_iLastSkipped = 0;
        else
        {
            // The latest refused position is remembered, because vClose needs the real end of the
            // track.
            m_iLastSkipped = 1;
            m_clLastSkipped = *pclPos;
        }
    }
    if (bCheckAutoClose(pclPos))
    {
        m_iAutoClose = 0;
        vClose();
    }
}

// Recording begins at the first position, so closeness alone would close at once. The track must
// first get farther away than the arm distance: with 20 and 5, a position at 21 arms and a later
// one at 4 closes.
bool CPolygonBoundary::bCheckAutoClose(const CPosition* pclPos)
{
    if (!m_iAutoClose || uiCount < 3 || eGetState() == I_DATA_CLOSED)
        return false;
    const double d = dGetDistance(pstFirst->clPosition, *pclPos);
    if (!m_iArmed)
    {
        m_iArmed = d > m_dArmDistance ? 1 : 0;
        return false;
    }
    return d < m_dCloseDistance;
}

void CPolygonBoundary::vClose()
{
    // Switched off first, so that a position added while closing cannot trigger a second close.
    m_iAutoClose = 0;
    CPolygon::vClose();
    if (m_pclShadow && m_pclShadow->eGetState() != I_DATA_CLOSED)
    {
        // Offers the last skipped position with tolerance 0, so that the shadow can end where the
        // track did before it is closed.
        if (m_iLastSkipped)
            m_pclShadow->bAddIfTurned(&m_clLastSkipped, 0.0F);
        m_pclShadow->vClose();
    }
}

// The shadow has fewer edges to test, but its answer may differ from the full outline close to the
// edge. Boundaries of marked points use the full list.
int CPolygonBoundary::iInside(const CPosition* pclPos)
{
    SV_ASSERT(eGetState() == I_DATA_CLOSED);
    if (m_pclShadow && m_iMethod == I_METHOD_STREAM && m_pclShadow->eGetState() == I_DATA_CLOSED)
        return m_pclShadow->iInside(pclPos);
    return iInsideWN(pclPos);
}
