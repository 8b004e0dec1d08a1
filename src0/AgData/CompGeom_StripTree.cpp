/*
 * Builds a binary tree of oriented rectangles over a run of points and searches it for the leaf
 * segment nearest to a point. vBuildSubtree fits a strip with vFitStrip and recurses at the split
 * point while the strip is too wide; the nodes keep no reference to the input points. Searches
 * compare strip distances with the best bound so far to skip subtrees. LeafIterator walks the same
 * nodes through raw pointers, so the tree must outlive it.
 */
#include "AgData/CompGeom_StripTree.h"

#include "Geometry/CompGeom/CompGeom_DebugOutput.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <string>

namespace CompGeom::StripTree
{

using namespace CompGeom::Primitives;

template <class TPoint, bool bFlag>
StripTree<TPoint, bFlag>::StripTree(const TPoint* pBegin, const TPoint* pEnd, double dTolerance)
{
    SV_ASSERT(pEnd > pBegin);
    // The subtree builder takes the index of the last point, not a count; a single point gives
    // index 0 and a leaf with a zero-length axis.
    vBuildSubtree(pBegin, static_cast<int>(pEnd - pBegin) - 1, dTolerance);
}

template <class TPoint, bool bFlag>
void StripTree<TPoint, bFlag>::vFitStrip(const TPoint* pPoints, int iFirst, int iLast, int& iSplit)
{
    m_fLeftWidth = 0.0f;
    m_fRightWidth = 0.0f;
    m_fLength = 0.0f;
    iSplit = -1;

    // A run that comes back to its first point (a closed pass) takes its axis to the last point
    // that differs from the first.
    int e = iLast;
    // For points A, B, C, A this stops at C. The lower limit ends the loop when the whole run is
    // one repeated point.
    while (e > iFirst + 1 && pPoints[e] == pPoints[iFirst])
        --e;

    const TPoint& p0 = pPoints[iFirst];
    m_stAxis = line(p0, pPoints[e]);
    const double a = p0 == pPoints[e] ? 0.0 : dAngleOf(p0, pPoints[e]);
    const xy u(std::cos(a), std::sin(a));
    const double dAxisLength = dLength(m_stAxis);
    m_fLength = static_cast<float>(dAxisLength);

    double dLeft = 0.0;
    double dRight = 0.0;
    double dBack = 0.0;
    double dFwd = m_fLength;
    int iSplitLeft = -1;
    int iSplitRight = -1;
    // The end points need no test: they define the axis or coincide with its start.
    for (int k = iFirst + 1; k <= iLast - 1; ++k)
    {
        const double s = dSignedDistance(pPoints[k], m_stAxis);
        if (s > dLeft)
        {
            dLeft = s;
            iSplitLeft = k;
        }
        if (-s > dRight)
        {
            dRight = -s;
            iSplitRight = k;
        }
        // Interior points may overshoot the axis at either end. For (0,0), (-2,1), (12,-1), (10,0)
        // dBack becomes 2 and dFwd 12, so the strip is 14 long on an axis of 10.
        const double t = -dDot(pPoints[k] - p0, u);
        if (t > dBack)
            dBack = t;
        if (-t > dFwd)
            dFwd = -t;
    }
    m_fLeftWidth = static_cast<float>(dLeft);
    m_fRightWidth = static_cast<float>(dRight);

    const xy nL(std::cos(a + std::numbers::pi / 2.0), std::sin(a + std::numbers::pi / 2.0));
    const xy nR(std::cos(a - std::numbers::pi / 2.0), std::sin(a - std::numbers::pi / 2.0));
    const xy S = p0 - u * dBack;
    const xy E = pPoints[e] + u * (dFwd - dAxisLength);
    const double wl = m_fLeftWidth;
    const double wr = m_fRightWidth;
    // Both edges run from the right corner to the left one. dStripDistance relies on this: a
    // positive signed distance from the start edge means behind the strip.
    m_stStartEdge = line(S + nR * wr, S + nL * wl);
    m_stEndEdge = line(E + nR * wr, E + nL * wl);
    m_fLength = static_cast<float>(dBack + dFwd);

    // With extremes on both sides, the left one wins if it is further from the run's start than
    // the right one is from its end. In a run 0..10 with left 6 and right 7, 6 > 3 picks 6; a tie
    // picks the right one. Without any offset the result stays -1.
    if (iSplitLeft >= 0 && iSplitRight >= 0)
        iSplit = (iSplitLeft - iFirst) > (iLast - iSplitRight) ? iSplitLeft : iSplitRight;
    else if (iSplitLeft >= 0)
        iSplit = iSplitLeft;
    else
        iSplit = iSplitRight;
}

template <class TPoint, bool bFlag>
void StripTree<TPoint, bFlag>::vBuildSubtree(const TPoint* pPoints, int iLast, double dTolerance)
{
    int k = -1;
    vFitStrip(pPoints, 0, iLast, k);
    const double dWidth = static_cast<double>(m_fLeftWidth) + static_cast<double>(m_fRightWidth);
    // The limit applies to the sum of both widths, so a leaf's chord may stand in for interior
    // points up to dTolerance away.
    if (dTolerance < dWidth)
    {
        // A width above zero comes from a point off the axis, so there is a split point.
        SV_ASSERT(k > 0 && k < iLast);
        // The constructor without arguments is protected, so std::make_unique could not call it.
        m_pclFirst.reset(new StripTree());
        m_pclFirst->vBuildSubtree(pPoints, k, dTolerance);
        m_pclSecond.reset(new StripTree());
        // Point k belongs to both children, which keeps neighbouring leaves joined. With iLast 3
        // and k 2 the runs are 0..2 and 2..3; both are shorter than the parent's, so the recursion
        // ends.
        m_pclSecond->vBuildSubtree(pPoints + k, iLast - k, dTolerance);
    }
    else if (dWidth < 1e-6)
    {
        // Rounding residue is set to exactly zero because dStripDistance compares with zero to
        // choose the plain segment distance.
        m_fLeftWidth = 0.0f;
        m_fRightWidth = 0.0f;
    }
}

template <class TPoint, bool bFlag> double StripTree<TPoint, bFlag>::dStripDistance(const TPoint& p) const
{
    TPoint q;
    if (m_fRightWidth + m_fLeftWidth == 0.0f)
        return dNearestPointDistance(m_stAxis, p, q);

    const double dLen = m_fLength;
    const double wl = m_fLeftWidth;
    const double wr = m_fRightWidth;
    // The distance from the start edge is negative ahead of it, so f measures progress along the
    // strip.
    const double r = dSignedDistance(p, m_stStartEdge);
    const double f = -r;
    const double s = dSignedDistance(p, m_stAxis);
    if (f >= 0.0 && f <= dLen && s >= -wr && s <= wl)
        return 0.0;
    if (r > 0.0)
        return dNearestPointDistance(m_stStartEdge, p, q);
    if (-r > dLen)
        return dNearestPointDistance(m_stEndEdge, p, q);
    // Here p is beside the strip, between its two ends, so the offset less the width on that side
    // remains. With wl 1 and wr 2, s = 4 gives 3 and s = -4 gives 2.
    return s > 0.0 ? s - wl : -s - wr;
}

// Needs both children, so it must not be called on a leaf. Each child's bound is its strip
// distance plus its full width, and the smaller one seeds the search. Distances 3 and 5 with
// widths 0.5 and 0.2 give 3.5 and 5.2; the bound 3.5 is below 5, so the second child is skipped.
template <class TPoint, bool bFlag>
void StripTree<TPoint, bFlag>::vChildBounds(const TPoint& p, double& dFirst, double& dSecond, double& dBound) const
{
    dFirst = m_pclFirst->dStripDistance(p);
    dSecond = m_pclSecond->dStripDistance(p);
    double uFirst = m_pclFirst->m_fRightWidth + m_pclFirst->m_fLeftWidth;
    if (dFirst > 0.0)
        uFirst += dFirst;
    double uSecond = m_pclSecond->m_fRightWidth + m_pclSecond->m_fLeftWidth;
    if (dSecond > 0.0)
        uSecond += dSecond;
    dBound = std::min(uFirst, uSecond);
}

template <class TPoint, bool bFlag>
double StripTree<TPoint, bFlag>::dSearchNearest(const TPoint& p, double& dBest, line& stSegment,
                                                TPoint& stNearest) const
{
    // Starting at infinity lets the first leaf visited fill the outputs, even when it is further
    // away than the seeded bound.
    double dFound = std::numeric_limits<double>::infinity();
    return dSearch(p, dBest, dFound, stSegment, stNearest);
}

template <class TPoint, bool bFlag>
double StripTree<TPoint, bFlag>::dSearch(const TPoint& p, double& dBest, double& dFound, line& stSegment,
                                         TPoint& stNearest) const
{
    // An inner node starts from the bound it was given, so its result is never above that; a leaf
    // returns its own distance.
    double dResult = dBest;
    if (bIsLeaf())
    {
        TPoint q;
        const double d = dNearestPointDistance(m_stAxis, p, q);
        dResult = d;
        // The seeded bound is the distance to the rectangle plus its width; leaves are chords of
        // their runs, so beyond the ends of the axis no leaf need lie within it. The segment handed
        // back therefore follows the nearest leaf actually visited, ties to the later one.
        if (d <= dFound)
        {
            dFound = d;
            stSegment = m_stAxis;
            stNearest = q;
        }
        if (d <= dBest)
            dBest = d;
        return dResult;
    }

    double dFirst = 0.0;
    double dSecond = 0.0;
    double dBound = 0.0;
    vChildBounds(p, dFirst, dSecond, dBound);
    if (dBound < dBest)
        dBest = dBound;
    // A child at exactly the best distance is still visited. At a joint shared by two leaves both
    // distances are 0, and the later leaf supplies the segment.
    if (!(dBest < dFirst))
    {
        dResult = std::min(dResult, m_pclFirst->dSearch(p, dBest, dFound, stSegment, stNearest));
        dBest = std::min(dBest, dResult);
    }
    if (!(dBest < dSecond))
    {
        dResult = std::min(dResult, m_pclSecond->dSearch(p, dBest, dFound, stSegment, stNearest));
        dBest = std::min(dBest, dResult);
    }
    return dResult;
}

template <class TPoint, bool bFlag>
double StripTree<TPoint, bFlag>::dNearestSegment(const TPoint& p, line& stSegment, TPoint& stNearest,
                                                 bool bUnsigned) const
{
    double d = 0.0;
    // A leaf has no children to bound, so it is measured directly.
    if (bIsLeaf())
    {
        d = dNearestPointDistance(m_stAxis, p, stNearest);
        stSegment = m_stAxis;
    }
    else
    {
        double dFirst = 0.0;
        double dSecond = 0.0;
        double dBest = 0.0;
        vChildBounds(p, dFirst, dSecond, dBest);
        d = dSearchNearest(p, dBest, stSegment, stNearest);
    }
    // A point on the segment's line counts as left.
    if (!bUnsigned && eSideOf(p, stSegment) == Right)
        d = -d;
    return d;
}

template <class TPoint, bool bFlag> void StripTree<TPoint, bFlag>::vTranslate(const TPoint& stDelta)
{
    // A shift leaves widths and length unchanged. Nodes are moved in place, so pointers to them,
    // such as those kept by an iterator, stay valid.
    for (line* l : {&m_stAxis, &m_stStartEdge, &m_stEndEdge})
    {
        l->stP1 = l->stP1 + stDelta;
        l->stP2 = l->stP2 + stDelta;
    }
    if (m_pclFirst)
        m_pclFirst->vTranslate(stDelta);
    if (m_pclSecond)
        m_pclSecond->vTranslate(stDelta);
}

// A leaf has depth 1.
template <class TPoint, bool bFlag> int StripTree<TPoint, bFlag>::iDepth() const
{
    const int a = m_pclFirst ? m_pclFirst->iDepth() : 0;
    const int b = m_pclSecond ? m_pclSecond->iDepth() : 0;
    return 1 + std::max(a, b);
}

template <class TPoint, bool bFlag> int StripTree<TPoint, bFlag>::iLeafCount() const
{
    if (bIsLeaf())
        return 1;
    return m_pclFirst->iLeafCount() + (m_pclSecond ? m_pclSecond->iLeafCount() : 0);
}

template <class TPoint, bool bFlag> void StripTree<TPoint, bFlag>::vPrintNode(bool bEndLine) const
{
    // Depth and leaf count are recomputed by walking the subtree for every node printed.
    std::cout << xyPair(m_stAxis.stP1, m_stAxis.stP2) << ",wl=" << static_cast<double>(m_fLeftWidth)
              << ",wr=" << static_cast<double>(m_fRightWidth) << ",{d=" << iDepth() << ",leaves=" << iLeafCount()
              << "}";
    if (bEndLine)
        std::cout << std::endl;
}

template <class TPoint, bool bFlag> void StripTree<TPoint, bFlag>::vPrintSubtree(int iIndent) const
{
    std::cout << std::string(static_cast<size_t>(2 * iIndent), ' ');
    vPrintNode(true);
    if (m_pclFirst)
        m_pclFirst->vPrintSubtree(iIndent + 1);
    if (m_pclSecond)
        m_pclSecond->vPrintSubtree(iIndent + 1);
}

template <class TPoint, bool bFlag> void StripTree<TPoint, bFlag>::vDump() const
{
    vPrintSubtree(0);
}

// The member definitions are in this source file, so other files can link only against the form
// instantiated here.
template class StripTree<xy, true>;

LeafIterator::LeafIterator(const CStripTreeXY* pclRoot, double dMinWidth) : m_pclRoot(pclRoot), m_dMinWidth(dMinWidth)
{
    if (!pclRoot)
    {
        m_bPastEnd = true;
        m_bBeforeBegin = true;
        return;
    }
    bDescend(pclRoot, false);
}

LeafIterator::LeafIterator(const CStripTreeXY* pclRoot) : m_pclRoot(pclRoot), m_bPastEnd(true) {}

// Pushes the path down to the first leaf in walking order: the stack holds the root at the bottom
// and the current leaf on top. A node narrower than m_dMinWidth ends the descent although it has
// children.
bool LeafIterator::bDescend(const CStripTreeXY* pclNode, bool bBackward)
{
    if (!pclNode)
        return false;
    const double dWidth = pclNode->m_fLeftWidth + pclNode->m_fRightWidth;
    if (!pclNode->bIsLeaf() && dWidth >= m_dMinWidth)
    {
        m_clStack.push_back(pclNode);
        const CStripTreeXY* pclNear = bBackward ? pclNode->m_pclSecond.get() : pclNode->m_pclFirst.get();
        const CStripTreeXY* pclFar = bBackward ? pclNode->m_pclFirst.get() : pclNode->m_pclSecond.get();
        if (bDescend(pclNear, bBackward) || bDescend(pclFar, bBackward))
            return true;
        m_clStack.pop_back();
        return false;
    }
    m_clStack.push_back(pclNode);
    return true;
}

bool LeafIterator::bAdvance(bool bBackward, bool& bFlag)
{
    if (bFlag)
        return false;
    if (m_clStack.empty())
    {
        bFlag = true;
        return false;
    }
    const CStripTreeXY* pclPopped = m_clStack.back();
    m_clStack.pop_back();
    if (m_clStack.empty())
    {
        bFlag = true;
        return false;
    }
    // If the popped node was already the later child in walking order, the climb goes on. With
    // root R, children A and B, and A's leaves a1 and a2, stepping forward from a2 pops a2 and A,
    // then pushes B. Popping the root ends the walk and sets bFlag.
    const CStripTreeXY* pclParent = m_clStack.back();
    const CStripTreeXY* pclNext = bBackward ? pclParent->m_pclFirst.get() : pclParent->m_pclSecond.get();
    bool bResult = false;
    if (pclNext && pclNext != pclPopped)
        bResult = bDescend(pclNext, bBackward) || bAdvance(bBackward, bFlag);
    else
        bResult = bAdvance(bBackward, bFlag);
    bFlag = !bResult;
    return bResult;
}

LeafIterator& LeafIterator::operator++()
{
    bAdvance(false, m_bPastEnd);
    return *this;
}

LeafIterator& LeafIterator::operator--()
{
    // From either end position, stepping back restarts at the last leaf. Both flags are then
    // cleared unless the root is null.
    if (m_bPastEnd || m_bBeforeBegin || m_clStack.empty())
    {
        m_clStack.clear();
        if (m_pclRoot)
            bDescend(m_pclRoot, true);
        m_bPastEnd = m_clStack.empty();
        m_bBeforeBegin = m_clStack.empty();
        return *this;
    }
    bAdvance(true, m_bBeforeBegin);
    return *this;
}

const CStripTreeXY* LeafIterator::operator*() const
{
    return m_clStack.empty() ? nullptr : m_clStack.back();
}

bool LeafIterator::operator==(const LeafIterator& o) const
{
    // Two iterators at the same end are equal whatever their trees; otherwise the current leaves
    // are compared by address.
    if (m_bBeforeBegin && o.m_bBeforeBegin)
        return true;
    if (m_bPastEnd && o.m_bPastEnd)
        return true;
    return **this == *o;
}

} // namespace CompGeom::StripTree
