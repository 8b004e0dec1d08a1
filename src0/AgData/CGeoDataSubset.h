// A leaf of the worked-area tree: a run of consecutive positions of one position list, with the
// rectangle that holds a square of the radius around each of them.
#pragma once

#include "AgData/CGeoDataSet.h"
#include "AgData/CWorkedAreaNode.h"

class CGeoDataSubset : public CWorkedAreaNode
{
public:
    using SListElement = CGeoDataSet::SListElement;

    // The run starts and ends at the first node; the radius must be above 0.
    CGeoDataSubset(double dRadius, double dDistance, const SListElement* pstFirst);

    // Extends the run by the node that follows its end.
    void vAddElement(const SListElement* pstPosition);

    double dGetRadius() const { return m_dRadius; }
    double dGetDistance() const { return m_dDistance; }
    const SListElement* pstGetFirst() const { return m_pstFirst; }
    const SListElement* pstGetEnd() const { return m_pstEnd; }

protected:
    bool bHasPointNear(double dX, double dY) const override;

private:
    void vGrowAround(const SListElement* pstNode);

    double m_dRadius;
    double m_dDistance;
    const SListElement* m_pstFirst;
    const SListElement* m_pstEnd;
};
