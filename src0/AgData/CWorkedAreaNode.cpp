/*
 * Answers whether a point lies on worked ground by descending a binary tree of rectangles. Inner
 * nodes take the union of their sons' rectangles at construction, so a miss there rules out the
 * whole branch; leaves decide through bHasPointNear.
 */
#include "AgData/CWorkedAreaNode.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <utility>

CWorkedAreaNode::SExtent::SExtent(float fL, float fR, float fT, float fB)
    : bValid(true), fLeft(fL), fRight(fR), fTop(fT), fBottom(fB)
{
    SV_ASSERT(fL < fR);
    SV_ASSERT(fT > fB);
}

void CWorkedAreaNode::SExtent::vUpdate(const SExtent& stOther)
{
    if (!stOther.bValid)
        return;
    // The default limits are inverted, so the first valid rectangle merged in replaces them
    // entirely.
    fLeft = std::min(fLeft, stOther.fLeft);
    fRight = std::max(fRight, stOther.fRight);
    fTop = std::max(fTop, stOther.fTop);
    fBottom = std::min(fBottom, stOther.fBottom);
    bValid = true;
    SV_ASSERT(fLeft < fRight);
    SV_ASSERT(fTop > fBottom);
}

bool CWorkedAreaNode::SExtent::bContains(double dX, double dY) const
{
    return fLeft <= dX && dX <= fRight && fBottom <= dY && dY <= fTop;
}

CWorkedAreaNode::CWorkedAreaNode(std::unique_ptr<CWorkedAreaNode> pclSon1, std::unique_ptr<CWorkedAreaNode> pclSon2)
    : m_pclSon1(std::move(pclSon1)), m_pclSon2(std::move(pclSon2))
{
    SV_ASSERT(m_pclSon1 && m_pclSon2);
    // A node without sons keeps depth 0, so a parent of two leaves has depth 1.
    m_iDepth = 1 + std::max(m_pclSon1->m_iDepth, m_pclSon2->m_iDepth);
    m_stExtent.vUpdate(m_pclSon1->m_stExtent);
    m_stExtent.vUpdate(m_pclSon2->m_stExtent);
}

CWorkedAreaNode::~CWorkedAreaNode() = default;

bool CWorkedAreaNode::bHasPointNear(double, double) const
{
    return false;
}

bool CWorkedAreaNode::bInWorkedArea(double dX, double dY) const
{
    SV_ASSERT((m_pclSon1 == nullptr) == (m_pclSon2 == nullptr));
    if (!m_stExtent.bValid || !m_stExtent.bContains(dX, dY))
        return false;
    if (!m_pclSon1)
        return bHasPointNear(dX, dY);
    // Sons' rectangles may overlap, so a miss in the first does not settle the answer.
    return m_pclSon1->bInWorkedArea(dX, dY) || m_pclSon2->bInWorkedArea(dX, dY);
}
