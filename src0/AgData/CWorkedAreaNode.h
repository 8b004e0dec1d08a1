// A two-way tree of float rectangles over worked ground; its leaves (CGeoDataSubset) hold runs
// of recorded positions. A point is in the worked area when a leaf whose rectangle holds it has a
// recorded position near it.
#pragma once

#include <memory>

class CWorkedAreaNode
{
public:
    struct SExtent
    {
        bool bValid = false;
        float fLeft = 40000000.0F;
        float fRight = -40000000.0F;
        float fTop = -40000000.0F;
        float fBottom = 40000000.0F;

        SExtent() = default;
        SExtent(float fL, float fR, float fT, float fB);
        // Grows to include another valid rectangle; an invalid one changes nothing.
        void vUpdate(const SExtent& stOther);
        bool bContains(double dX, double dY) const;
    };

    CWorkedAreaNode(std::unique_ptr<CWorkedAreaNode> pclSon1, std::unique_ptr<CWorkedAreaNode> pclSon2);
    virtual ~CWorkedAreaNode();
    CWorkedAreaNode(const CWorkedAreaNode&) = delete;
    CWorkedAreaNode& operator=(const CWorkedAreaNode&) = delete;

    bool bInWorkedArea(double dX, double dY) const;
    int iGetDepth() const { return m_iDepth; }
    const SExtent& stGetExtent() const { return m_stExtent; }

protected:
    CWorkedAreaNode() = default;
    // A leaf's own test; an inner node never asks it.
    virtual bool bHasPointNear(double dX, double dY) const;

    int m_iDepth = 0;
    SExtent m_stExtent;
    std::unique_ptr<CWorkedAreaNode> m_pclSon1;
    std::unique_ptr<CWorkedAreaNode> m_pclSon2;
};
