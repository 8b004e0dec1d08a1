/*
 * Grows a rectangle along a run of list nodes and answers whether a point lies within the radius
 * of one of them.
 */
#include "AgData/CGeoDataSubset.h"

#include "Tools/SvAssert.h"

CGeoDataSubset::CGeoDataSubset(double dRadius, double dDistance, const SListElement* pstFirst)
    : m_dRadius(dRadius), m_dDistance(dDistance), m_pstFirst(pstFirst), m_pstEnd(pstFirst)
{
    SV_ASSERT(pstFirst);
    vGrowAround(pstFirst);
}

void CGeoDataSubset::vAddElement(const SListElement* pstPosition)
{
    // The run is stored only as its two ends, so a skipped node would still belong to it.
    SV_ASSERT(pstPosition == m_pstEnd->pstNext);
    m_pstEnd = pstPosition;
    vGrowAround(pstPosition);
}

void CGeoDataSubset::vGrowAround(const SListElement* pstNode)
{
    const double x = pstNode->clPosition.dGetEasting();
    const double y = pstNode->clPosition.dGetNorthing();
    m_stExtent.vUpdate(SExtent(static_cast<float>(x - m_dRadius), static_cast<float>(x + m_dRadius),
                               static_cast<float>(y + m_dRadius), static_cast<float>(y - m_dRadius)));
}

bool CGeoDataSubset::bHasPointNear(double dX, double dY) const
{
    const double r2 = m_dRadius * m_dRadius;
    for (const SListElement* p = m_pstFirst;; p = p->pstNext)
    {
        const double dx = p->clPosition.dGetEasting() - dX;
        const double dy = p->clPosition.dGetNorthing() - dY;
        // A point exactly at the radius is not near: offset (3, 4) with radius 5 gives 25, which
        // is not below 25.
        if (dx * dx + dy * dy < r2)
            return true;
        if (p == m_pstEnd)
            return false;
    }
}
