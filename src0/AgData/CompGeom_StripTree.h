// Strip tree over a polyline: nested rectangles aligned with the chord of each run of points, split
// at an extreme point while wider than the build tolerance. Answers the nearest leaf segment of a
// long pass without visiting most of it, and walks the leaves in order both ways.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <deque>
#include <memory>

namespace CompGeom::StripTree
{

// Only the <xy, true> form exists; the flag names that form and selects nothing else.
template <class TPoint, bool bFlag> class StripTree
{
    static_assert(bFlag, "only the true form of the strip tree is built");

public:
    // Builds the tree over [pBegin, pEnd); at least one point.
    StripTree(const TPoint* pBegin, const TPoint* pEnd, double dTolerance);
    virtual ~StripTree() = default;

    StripTree(const StripTree&) = delete;
    StripTree& operator=(const StripTree&) = delete;

    // Fits this node over pPoints[iFirst..iLast]; iSplit gets the split index or -1.
    void vFitStrip(const TPoint* pPoints, int iFirst, int iLast, int& iSplit);
    // Fits this node over pPoints[0..iLast] and splits it while wider than the tolerance.
    void vBuildSubtree(const TPoint* pPoints, int iLast, double dTolerance);

    // Euclidean distance from p to this node's rectangle, 0 inside or on it.
    double dStripDistance(const TPoint& p) const;
    // Branch-and-bound search below this node; dBest is the best distance so far, in and out.
    double dSearchNearest(const TPoint& p, double& dBest, line& stSegment, TPoint& stNearest) const;
    // Distance from p to the nearest leaf segment, negative on its right unless bUnsigned. Callers
    // preset stSegment and stNearest.
    double dNearestSegment(const TPoint& p, line& stSegment, TPoint& stNearest, bool bUnsigned) const;

    void vTranslate(const TPoint& stDelta);
    int iDepth() const;
    int iLeafCount() const;
    bool bIsLeaf() const { return !m_pclFirst; }

    void vPrintNode(bool bEndLine) const;
    void vPrintSubtree(int iIndent) const;
    void vDump() const;

    float m_fRightWidth = 0.0f;
    float m_fLeftWidth = 0.0f;
    float m_fLength = 0.0f;
    line m_stAxis;
    line m_stStartEdge;
    line m_stEndEdge;
    // Declared first then second, so the second child is destroyed first.
    std::unique_ptr<StripTree> m_pclFirst;
    std::unique_ptr<StripTree> m_pclSecond;

protected:
    StripTree() = default;

private:
    // dFound: distance of the nearest leaf visited so far, whose segment the outputs hold.
    double dSearch(const TPoint& p, double& dBest, double& dFound, line& stSegment, TPoint& stNearest) const;
    // Children's strip distances and optimistic bounds.
    void vChildBounds(const TPoint& p, double& dFirst, double& dSecond, double& dBound) const;
};

using CStripTreeXY = StripTree<xy, true>;

// Walks the leaves of a strip tree; the path from the root is kept so a step climbs only as far as
// the deepest shared ancestor.
class LeafIterator
{
public:
    // At the first leaf. A node whose two widths add up to less than dMinWidth counts as a leaf.
    LeafIterator(const CStripTreeXY* pclRoot, double dMinWidth);
    // The end position.
    explicit LeafIterator(const CStripTreeXY* pclRoot);

    LeafIterator& operator++();
    LeafIterator& operator--();
    // The current leaf; null when the iterator stands on none.
    const CStripTreeXY* operator*() const;
    bool operator==(const LeafIterator& o) const;

    bool bPastEnd() const { return m_bPastEnd; }
    bool bBeforeBegin() const { return m_bBeforeBegin; }

private:
    bool bDescend(const CStripTreeXY* pclNode, bool bBackward);
    bool bAdvance(bool bBackward, bool& bFlag);

    const CStripTreeXY* m_pclRoot = nullptr;
    std::deque<const CStripTreeXY*> m_clStack;
    double m_dMinWidth = 0.0;
    bool m_bPastEnd = false;
    bool m_bBeforeBegin = false;
};

} // namespace CompGeom::StripTree
