/*
 * Supplies the tolerant tests, set orderings and query accumulators that the tree's walks use.
 * Region tests and ray searches take their tolerance from one shared comparer, while a
 * nearest-line query may bring its own. Both line searches work alike: construct the arguments
 * with the query point, pass candidate segments to update(), then read result(). Between calls
 * they hold the best vertex or segment so far. A held vertex takes precedence over a held segment,
 * so taking a segment must clear the vertex, while taking a vertex may leave the old segment in
 * place.
 */
#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <cfloat>
#include <cmath>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::ESide;
using CompGeom::Primitives::IntervalType;
namespace CI = CompGeom::Intersections;

// bAtOrBelowSplit stores this reference and its clear margin in a static on first use, so it must
// go on naming the same comparer with an unchanged tolerance.
const doubleComparer& sharedComparer()
{
    return defaultDoubleComparer();
}

// Lower-open like the squares of the nodes: the west and south edges are left out, the east and
// north ones belong.
bool Region::holds(const xy& p) const
{
    return bContains(sharedComparer(), p, IntervalType::LowerOpen);
}

bool Region::holdsClosed(const xy& p) const
{
    return bContains(sharedComparer(), p, IntervalType::Closed);
}

bool Region::meets(const line& l) const
{
    return CI::bBoxCrossesLine(*this, sharedComparer(), l, CI::SegmentOnly, IntervalType::LowerOpen);
}

bool Region::meetsClosed(const line& l) const
{
    return CI::bBoxCrossesLine(*this, sharedComparer(), l, CI::SegmentOnly, IntervalType::Closed);
}

// Serial order does not depend on addresses or coordinates, so coincident segments stay separate
// entries. Both pointers are read unchecked: a null must not enter such a set.
bool LineInfoComparer::operator()(const LineInfo* const& a, const LineInfo* const& b) const
{
    return a->serial() < b->serial();
}

// Nulls sort after every line, and two nulls count as equal, which keeps this a strict ordering.
// Lines of which neither is less by coordinates are one key to an ordered set.
bool LineInfoCoordinatesComparer::operator()(const LineInfo* const& a, const LineInfo* const& b) const
{
    if (a == b || a == nullptr)
        return false;
    if (b == nullptr)
        return true;
    return bLineCoordinatesLess(a->m_line, b->m_line);
}

bool BlackNodeComparer::operator()(const BlackNode* const& a, const BlackNode* const& b) const
{
    return a->serial() < b->serial();
}

bool BlackNodeCoordinatesComparer::operator()(const BlackNode* const& a, const BlackNode* const& b) const
{
    if (a == b || a == nullptr)
        return false;
    if (b == nullptr)
        return true;
    return bCoordinatesLess(a->point(), b->point());
}

bool DarkNodeComparer::operator()(const DarkNode* const& a, const DarkNode* const& b) const
{
    return a->serial() < b->serial();
}

bool GreyNodeComparer::operator()(const GreyNode* const& a, const GreyNode* const& b) const
{
    return a->serial() < b->serial();
}

// The cross product is twice the signed area of the triangle l.stP1, l.stP2, p, so 1e-9 bounds an
// area, not a distance. For l from (0, 0) to (1, 0) and p = (0, 1), c = 1 and the answer is Left.
ESide eSideOfLine(const xy& p, const line& l)
{
    const double c = (l.stP2.x - l.stP1.x) * (p.y - l.stP1.y) - (l.stP2.y - l.stP1.y) * (p.x - l.stP1.x);
    if (std::fabs(c) <= 1e-9)
        return ESide::Same;
    return c < 0 ? ESide::Right : ESide::Left;
}

// A precision below -1 leaves the stream alone; -1 selects 15 decimals and any other value is used
// as given.
PrecisionScope::PrecisionScope(std::ostream& os, int precision)
    : m_os(os), m_old(os.precision()), m_changed(precision >= -1)
{
    if (!m_changed)
        return;
    m_os.precision(precision == -1 ? 15 : precision);
    m_os.setf(std::ios::fixed, std::ios::floatfield);
}

PrecisionScope::~PrecisionScope()
{
    if (m_changed)
        m_os.precision(m_old);
}

namespace
{

bool bHasEnd(const LineInfo* ln, const BlackNode* v)
{
    return ln->m_node1 == v || ln->m_node2 == v;
}

// Whether a new segment tied with the current best replaces it. A vertex stays when it is an end
// of the segment or lies on the query point's side of it; between two segments, the one with the
// query point on its left wins, so the answer does not hang on visiting order.
bool bTieTakesSegment(const xy& p, const LineInfo* ln, const LineInfo* bestLine, const BlackNode* bestPoint)
{
    if (bestPoint != nullptr)
    {
        if (bHasEnd(ln, bestPoint))
            return false;
        const ESide sp = eSideOfLine(p, ln->m_line);
        const ESide sv = eSideOfLine(bestPoint->point(), ln->m_line);
        // A query point on the segment's line has no side to share with the vertex, so the segment
        // then wins.
        return !(sp != ESide::Same && sp == sv);
    }
    if (bestLine != nullptr)
        return eSideOfLine(p, ln->m_line) == ESide::Left && eSideOfLine(p, bestLine->m_line) != ESide::Left;
    return true;
}

// The ray searches differ only in the axis: `along` is the coordinate the ray runs on (x for the
// leftward ray, y for the downward one), `across` the other.
template <bool Down> struct RayAxes
{
    static double along(const xy& p) { return Down ? p.y : p.x; }
    static double across(const xy& p) { return Down ? p.x : p.y; }
};

// Offers what ln puts on the ray at or before the query point: an end lying on the ray as a
// vertex, an inner crossing as a segment. The ray runs towards smaller coordinates, so the largest
// `along` value is the nearest.
template <bool Down, class Args> void vRayUpdate(Args& a, const LineInfo* ln)
{
    using Ax = RayAxes<Down>;
    if (ln == nullptr || ln == a.m_bestLine || (a.m_matcher != nullptr && !a.m_matcher->isMatch(ln)))
        return;
    const doubleComparer& cmp = sharedComparer();
    const xy& p = a.m_point;
    const double pa = Ax::along(p), pc = Ax::across(p);
    const double a1 = Ax::along(ln->m_line.stP1), c1 = Ax::across(ln->m_line.stP1);
    const double a2 = Ax::along(ln->m_line.stP2), c2 = Ax::across(ln->m_line.stP2);

    auto offerVertex = [&](BlackNode* v, double c)
    {
        // A tie within tolerance goes to the vertex, so m_best may slip slightly below its former
        // value.
        if (cmp.less(c, a.m_best))
            return;
        a.m_bestPoint = v;
        a.m_best = c;
    };
    auto offerSegment = [&](double c)
    {
        if (cmp.less(c, a.m_best))
            return;
        if (cmp.equal(c, a.m_best) && !bTieTakesSegment(p, ln, a.m_bestLine, a.m_bestPoint))
            return;
        a.m_bestLine = const_cast<LineInfo*>(ln);
        a.m_bestPoint = nullptr;
        a.m_best = c;
    };

    if (cmp.equal(c1, pc))
    {
        if (cmp.equal(c2, pc))
        {
            // The segment runs along the ray. If it spans the query point it is met there: with pa
            // = 5 and ends at 7 and 3, the offer is 5. If both ends lie beyond the point nothing
            // is offered; otherwise the nearer end is, so ends at 1 and 3 give 3.
            if (cmp.greater(a1, pa))
            {
                if (!cmp.greater(a2, pa))
                    offerSegment(pa);
            }
            else if (cmp.greater(a2, pa))
                offerSegment(pa);
            else if (a1 > a2)
                offerVertex(ln->m_node1, a1);
            else
                offerVertex(ln->m_node2, a2);
        }
        else if (cmp.less(a1, pa))
            offerVertex(ln->m_node1, a1);
        return;
    }
    const bool firstAbove = c1 > pc;
    if (cmp.equal(c2, pc))
    {
        if (cmp.lessOrEqual(a2, pa))
            offerVertex(ln->m_node2, a2);
        return;
    }
    // Both ends on the same side of the ray: no crossing. Past this test c1 and c2 differ, so the
    // division below cannot be by zero.
    if ((c2 > pc) == firstAbove)
        return;
    if (cmp.greater(a1, pa) && cmp.greater(a2, pa))
        return;
    // For the leftward ray from (10, 1) and a segment from (0, 0) to (4, 4): 4 + (0 - 4) * (1 - 4)
    // / (0 - 4) = 1.
    const double crossing = a2 + (a1 - a2) * (pc - c2) / (c1 - c2);
    if (!cmp.greater(crossing, pa))
        offerSegment(crossing);
}

} // namespace

// With a caller's comparer, segments that hold the point under it outrank nearer ones that do not.
// The cutoff is a squared distance: a reach of 3 is passed as 9.
NearestLineArgs::NearestLineArgs(const doubleComparer& cmp, const xy& point, double cutoffDist2,
                                 const LineInfoMatcher* matcher)
    : m_comparer(&cmp), m_onLineFirst(true), m_point(point), m_matcher(matcher), m_bestDist2(cutoffDist2)
{
}

NearestLineArgs::NearestLineArgs(const xy& point, double cutoffDist2, const LineInfoMatcher* matcher)
    : m_comparer(&sharedComparer()), m_onLineFirst(false), m_point(point), m_matcher(matcher), m_bestDist2(cutoffDist2)
{
}

void NearestLineArgs::vTakeLine(LineInfo* ln, double d)
{
    m_bestLine = ln;
    m_bestPoint = nullptr;
    m_bestDist2 = d;
}

// Projects the point on the segment and competes with the nearer end's vertex or with the segment
// itself, depending on where the foot falls. m_bestDist2 starts as the cutoff and a distance equal
// to it still qualifies.
void NearestLineArgs::update(const LineInfo* cln)
{
    if (cln == nullptr || cln == m_bestLine || (m_matcher != nullptr && !m_matcher->isMatch(cln)))
        return;
    LineInfo* ln = const_cast<LineInfo*>(cln);
    CI::EIntersectionLocation loc = CI::NoLocation;
    xy foot;
    // On the segment itself, ends included: a point on the line's extension is not on it.
    const bool onLine = CI::bProjectOnSegment(*m_comparer, ln->m_line, m_point, &loc, &foot);
    // A line shorter than the query's own tolerance, which may be coarser than the tree's, is a
    // point to it: its nearer end.
    if (loc == CI::NoLocation)
        loc = CompGeom::Primitives::dDistance2(m_point, ln->m_line.stP1) <=
                      CompGeom::Primitives::dDistance2(m_point, ln->m_line.stP2)
                  ? CI::AtStart
                  : CI::AtEnd;

    if (loc != CI::InSegment)
    {
        const bool atStart = loc == CI::BeforeStart || loc == CI::AtStart;
        BlackNode* v = atStart ? ln->m_node1 : ln->m_node2;
        // The line keeps its ends' coordinates: the vertex itself need not be read.
        const double d = CompGeom::Primitives::dDistance2(m_point, atStart ? ln->m_line.stP1 : ln->m_line.stP2);
        if (m_onLineFirst)
        {
            if (m_foundOnLine && !onLine)
                return;
            // The first segment holding the point replaces the best without a distance check, even
            // one that was nearer. From then on only such segments compete, by distance.
            if (!m_foundOnLine && onLine)
            {
                m_bestPoint = v;
                m_bestDist2 = d;
                m_foundOnLine = true;
                return;
            }
        }
        // Equality lets a vertex displace a segment at the same distance; the reverse has to pass
        // bTieTakesSegment.
        if (d <= m_bestDist2)
        {
            m_bestPoint = v;
            m_bestDist2 = d;
        }
        return;
    }

    const double d = CompGeom::Primitives::dDistance2(m_point, foot);
    if (m_onLineFirst)
    {
        if (m_foundOnLine && !onLine)
            return;
        if (!m_foundOnLine && onLine)
        {
            vTakeLine(ln, d);
            m_foundOnLine = true;
            return;
        }
    }
    if (d > m_bestDist2)
        return;
    if (d == m_bestDist2 && !bTieTakesSegment(m_point, ln, m_bestLine, m_bestPoint))
        return;
    vTakeLine(ln, d);
}

LineInfo* NearestLineArgs::result() const
{
    if (m_bestPoint != nullptr)
        return m_bestPoint->lineTowards(m_point);
    return m_bestLine;
}

// The search keeps the largest coordinate, so it starts from the lowest finite double and any real
// hit beats it.
FirstLineArgs::FirstLineArgs(ERay ray, const xy& point, const LineInfoMatcher* matcher)
    : m_ray(ray), m_point(point), m_matcher(matcher), m_best(-DBL_MAX)
{
}

void FirstLineArgs::update(const LineInfo* ln)
{
    if (m_ray == ERay::South)
        vRayUpdate<true>(*this, ln);
    else
        vRayUpdate<false>(*this, ln);
}

LineInfo* FirstLineArgs::result() const
{
    if (m_bestPoint != nullptr)
        return m_bestPoint->lineTowards(m_point);
    return m_bestLine;
}

bool CloseLineInfoMatcher::isMatch(const LineInfo* ln) const
{
    if (ln == nullptr)
        return false;
    return CI::bProjectOnSegment(*m_comparer, ln->m_line, m_point, nullptr, nullptr);
}

// A null set ignores nothing, so every line but a null one matches.
bool LineIgnoreMatcher::isMatch(const LineInfo* ln) const
{
    if (ln == nullptr)
        return false;
    return m_ignored == nullptr || !m_ignored->contains(ln);
}

bool AreaCalculator::process(const LineInfo* ln)
{
    add(ln->m_line.stP1, ln->m_line.stP2);
    return true;
}

// Keeps the first vertex found inside the triangle and answers false from then on, so a later call
// cannot replace it.
bool PointInsideTriangleHandle::process(const BlackNode* node)
{
    if (node == nullptr)
        return true;
    if (m_found != nullptr)
        return false;
    const doubleComparer& cmp = sharedComparer();
    const xy& p = node->point();
    // Corners are recognised by coordinates, not identity: any vertex within tolerance of a corner
    // is passed over too.
    if (m_skipCorners && (cmp.equal(p, m_a) || cmp.equal(p, m_b) || cmp.equal(p, m_c)))
        return true;
    if (!CompGeom::Primitives::bPointInTriangle(p, m_a, m_b, m_c))
        return true;
    m_found = const_cast<BlackNode*>(node);
    return false;
}

} // namespace CompGeom::PMQT
