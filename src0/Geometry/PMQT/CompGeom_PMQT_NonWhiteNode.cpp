#include "Geometry/PMQT/CompGeom_PMQT_NonWhiteNode.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Geometry/PMQT/CompGeom_PMQT_Prefetch.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::IntervalType;
using CompGeom::Primitives::SBoundingBox;
namespace CI = CompGeom::Intersections;

namespace
{

enum class EClear
{
    Misses,
    Crosses,
    Undecided
};

// eClearly past its check of the segment's box, for a walk that has found the square within twice
// the margin of that box. Where that check would have called the square missed, the segment stays
// out of the shrunk square, so this gives Misses or Undecided, and the tolerant box test then finds
// both ends beyond one side by more than the tolerance, sharing that side's outcode bit: missed.
EClear eClearlyNear(const xy& sw, double width, const line& s, double margin)
{
    const double x1 = s.stP1.x, y1 = s.stP1.y, x2 = s.stP2.x, y2 = s.stP2.y;
    const double dx = x2 - x1, dy = y2 - y1;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return EClear::Undecided;
    // Clip the segment to the shrunk square (parametric, t in [0, 1]) first: most squares asked
    // about are crossed. A segment that runs through the shrunk square has corners on both sides
    // of its line, so the corner test below could not have called it missed.
    if (width > 2.0 * margin)
    {
        double t0 = 0.0, t1 = 1.0;
        const auto clip = [&](double p, double q)
        {
            // The part with p * t <= q stays.
            if (p == 0.0)
                return q > 0.0;
            const double t = q / p;
            if (p < 0.0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            return t0 < t1;
        };
        const double ix1 = sw.x + margin, ix2 = sw.x + width - margin;
        const double iy1 = sw.y + margin, iy2 = sw.y + width - margin;
        if (clip(-dx, x1 - ix1) && clip(dx, ix2 - x1) && clip(-dy, y1 - iy1) && clip(dy, iy2 - y1) &&
            (t1 - t0) * (t1 - t0) * len2 > margin * margin)
            return EClear::Crosses;
    }
    // A corner is clear of the line when |cross| > margin * length; compared squared.
    // All four on one side: the first corner not clear, or on the other side, ends the test.
    const double m2 = margin * margin * len2;
    const auto side = [&](double cx, double cy)
    {
        const double cross = dx * (cy - y1) - dy * (cx - x1);
        return cross * cross > m2 ? (cross > 0.0 ? 1 : -1) : 0;
    };
    const int first = side(sw.x, sw.y);
    if (first == 0 || side(sw.x + width, sw.y) != first || side(sw.x, sw.y + width) != first ||
        side(sw.x + width, sw.y + width) != first)
        return EClear::Undecided;
    return EClear::Misses;
}

// Whether the segment clearly misses the square (stays farther than margin from it: apart along an
// axis, or all four corners on one side of its line) or clearly crosses it (some of it lies inside
// the square shrunk by margin). The tolerant box test gives the same answer in both cases, at the
// cost of four tolerant segment intersections; nearly every square a tree walk asks about is of one
// kind or the other. Non-finite input is never clear.
EClear eClearly(const xy& sw, double width, const line& s, double margin)
{
    const double x1 = s.stP1.x, y1 = s.stP1.y, x2 = s.stP2.x, y2 = s.stP2.y;
    const double minX = sw.x - margin, maxX = sw.x + width + margin;
    const double minY = sw.y - margin, maxY = sw.y + width + margin;
    if ((x1 < minX && x2 < minX) || (x1 > maxX && x2 > maxX) || (y1 < minY && y2 < minY) ||
        (y1 > maxY && y2 > maxY))
        return EClear::Misses;
    return eClearlyNear(sw, width, s, margin);
}

// An end strictly inside the square: every test below then calls the square crossed (no corner can
// be clear of a line through an inner point, and the box test takes an inner end at once). Walks
// ask this of every square round their segment's ends, most of the squares they visit.
bool bEndInside(const xy& sw, double w, const line& s)
{
    const auto in = [&](const xy& p) { return p.x > sw.x && p.x < sw.x + w && p.y > sw.y && p.y < sw.y + w; };
    return in(s.stP1) || in(s.stP2);
}

// The same for the lower-open square, which owns its east and north sides: an end on one of them
// is inside for the box test too (its outcode is 0 with or without the comparer), and the shortcuts
// cannot call a square missed by a line through one of its points. Vertices sit on split lines,
// so the squares west and south of them would otherwise go the whole way to the box test.
bool bEndInsideLowerOpen(const xy& sw, double w, const line& s)
{
    const auto in = [&](const xy& p) { return p.x > sw.x && p.x <= sw.x + w && p.y > sw.y && p.y <= sw.y + w; };
    return in(s.stP1) || in(s.stP2);
}

// Both ends on or beyond the west side line, or the south one, which the lower-open square does not
// own: the box test gives both the same outside bit, with or without the comparer (the lower sides
// take no tolerance), and calls the square missed at once. The shortcuts leave such a segment
// undecided when it runs along the side or ends on it, as at every vertex on a split line.
bool bMissesFromLowerSide(const xy& sw, const line& s)
{
    return (s.stP1.x <= sw.x && s.stP2.x <= sw.x) || (s.stP1.y <= sw.y && s.stP2.y <= sw.y);
}

// The tolerant box test's first step without the tolerance: an end inside the box, or a pass
// straight through it. A comparer only clears outcode bits, so what this finds the tolerant test
// finds too, and it costs no comparer calls.
bool bPlainlyInside(const SBoundingBox& b, const line& s, IntervalType t)
{
    const int c1 = b.iOutcode(s.stP1, t);
    const int c2 = b.iOutcode(s.stP2, t);
    return c1 == 0 || c2 == 0 || (c1 | c2) == 3 || (c1 | c2) == 12;
}

// The lower-open square test; near: the square is one a line's walk found near the segment.
template <bool kNear> bool bLowerOpenSquareCrossesLine(const xy& southWest, double width, const line& s)
{
    static const double s_margin = dClearMargin(sharedComparer());
    if (bEndInsideLowerOpen(southWest, width, s))
        return true;
    if (s_margin > 0.0)
    {
        const EClear e =
            kNear ? eClearlyNear(southWest, width, s, s_margin) : eClearly(southWest, width, s, s_margin);
        if (e != EClear::Undecided)
            return e == EClear::Crosses;
        if (bMissesFromLowerSide(southWest, s))
            return false;
    }
    const SBoundingBox b(southWest.x, southWest.y, southWest.x + width, southWest.y + width);
    if (bPlainlyInside(b, s, IntervalType::LowerOpen))
        return true;
    return CI::bBoxCrossesLine(b, sharedComparer(), s, CI::SegmentOnly, IntervalType::LowerOpen);
}

} // namespace

void Node::print(std::ostream& os, const char* prefix, int precision, const BlackNodeDataPrinter* pointPrinter,
                 const LineInfoDataPrinter* linePrinter) const
{
    PrecisionScope scope(os, precision);
    printNode(os, prefix, false, true, pointPrinter, linePrinter);
}

Node* WhiteNode::insertPoint(const xy& southWest, double width, BlackNode* node)
{
    node->setLocation(southWest, width);
    return node;
}

Node* WhiteNode::insertLine(const xy& southWest, double width, LineInfo* ln)
{
    DarkNode* dark = new DarkNode(southWest, width);
    dark->passingLines().insert(ln);
    return dark;
}

void WhiteNode::printNode(std::ostream& os, const char* prefix, bool isChild, bool /*isLast*/,
                          const BlackNodeDataPrinter*, const LineInfoDataPrinter*) const
{
    os << prefix << (isChild ? " +-" : "") << "WhiteNode: " << static_cast<const void*>(this) << std::endl;
}

void NonWhiteNode::vRefuseWidth(double width)
{
    std::cout << "May not construct a Non-white Node with a width of " << width << "." << std::endl;
    SV_ASSERT(width > 0.0);
}

void NonWhiteNode::setLocation(const xy& southWest, double width)
{
    if (!(width > 0.0))
    {
        std::cout << "May not set the width of a Non-white Node to " << width << "." << std::endl;
        SV_ASSERT(width > 0.0);
    }
    m_southWest = southWest;
    m_width = width;
}

NonWhiteNode* NonWhiteNode::root()
{
    NonWhiteNode* n = this;
    while (n->m_parent != nullptr)
        n = n->m_parent;
    return n;
}

int NonWhiteNode::depth() const
{
    int d = 0;
    for (const NonWhiteNode* n = m_parent; n != nullptr; n = n->m_parent)
        ++d;
    return d;
}

GreyNode* NonWhiteNode::commonAncestor(const NonWhiteNode* other) const
{
    SV_ASSERT(other != __null);
    if (m_parent == nullptr && other->m_parent == nullptr)
        return nullptr;
    // A level's squares all have the same width, halved exactly on the way down: the narrower side
    // climbs to the other's level, then both climb together to where they meet. Only the nodes
    // below the meeting node are read, however deep the tree.
    const NonWhiteNode* a = this;
    const NonWhiteNode* b = other;
    while (a->m_width < b->m_width)
    {
        a = a->m_parent;
        SV_ASSERT(a != __null);
    }
    while (b->m_width < a->m_width)
    {
        b = b->m_parent;
        SV_ASSERT(b != __null);
    }
    while (a != b)
    {
        a = a->m_parent;
        b = b->m_parent;
        SV_ASSERT(a != __null);
        SV_ASSERT(b != __null);
        // The walk that asked comes back down through these nodes' quadrants.
        vPrefetchNode(a, GreyNodeType);
    }
    return static_cast<GreyNode*>(const_cast<NonWhiteNode*>(a));
}

SBoundingBox NonWhiteNode::box() const
{
    return SBoundingBox(m_southWest.x, m_southWest.y, m_southWest.x + m_width, m_southWest.y + m_width);
}

bool NonWhiteNode::containsPoint(const xy& p) const
{
    // The lower-open box test, asking the comparer only about an upper side within its reach.
    const doubleComparer& cmp = sharedComparer();
    const double margin = dClearMargin(cmp);
    if (margin > 0.0)
    {
        const auto within = [&](double v, double lo, double hi)
        { return (lo < v && v < hi) || (std::fabs(v - hi) <= margin && cmp.equal(v, hi)); };
        return within(p.x, m_southWest.x, m_southWest.x + m_width) &&
               within(p.y, m_southWest.y, m_southWest.y + m_width);
    }
    return box().bContains(cmp, p, IntervalType::LowerOpen);
}

bool NonWhiteNode::containsPoint(const doubleComparer& cmp, const xy& p) const
{
    // Clear cases first, as for segments below: well inside or well outside the square.
    const double margin = dClearMargin(cmp);
    if (margin > 0.0)
    {
        const double x1 = m_southWest.x, y1 = m_southWest.y;
        const double x2 = x1 + m_width, y2 = y1 + m_width;
        if (p.x < x1 - margin || p.x > x2 + margin || p.y < y1 - margin || p.y > y2 + margin)
            return false;
        if (p.x > x1 + margin && p.x < x2 - margin && p.y > y1 + margin && p.y < y2 - margin)
            return true;
        // The closed box test, asking the comparer only about a side within its reach: vertices
        // often sit on split lines (the first one lies on every split round it).
        const auto within = [&](double v, double lo, double hi)
        {
            return (lo < v && v < hi) || (std::fabs(v - lo) <= margin && cmp.equal(v, lo)) ||
                   (std::fabs(v - hi) <= margin && cmp.equal(v, hi));
        };
        return within(p.x, x1, x2) && within(p.y, y1, y2);
    }
    return box().bContains(cmp, p, IntervalType::Closed);
}

bool NonWhiteNode::containsPoint(const Region& region, const BlackNode* node)
{
    return region.holds(node->point());
}

double NonWhiteNode::distance2(const xy& p) const
{
    return box().dDistance2(p);
}

double NonWhiteNode::distance2(const SBoundingBox& b, const xy& p)
{
    return b.dDistance2(p);
}

bool NonWhiteNode::isNear(const xy& p, double dist2) const
{
    return distance2(p) <= dist2;
}

bool NonWhiteNode::isNear(const line& s, double dist2) const
{
    // The true distance between segment and square: a lower bound by the centre alone can prune a
    // square that holds the nearest vertex.
    const SBoundingBox b = box();
    if (CI::bBoxCrossesLine(b, sharedComparer(), s, CI::SegmentOnly, IntervalType::Closed))
        return true;
    double d = std::min(b.dDistance2(s.stP1), b.dDistance2(s.stP2));
    xy foot;
    for (const xy& c : {xy(b.minX, b.minY), xy(b.maxX, b.minY), xy(b.minX, b.maxY), xy(b.maxX, b.maxY)})
        d = std::min(d, CompGeom::Primitives::dNearestPointDistance2(s, c, foot));
    return d <= dist2;
}

bool NonWhiteNode::encloses(const xy& c, double dist2) const
{
    const double x1 = m_southWest.x, y1 = m_southWest.y;
    const double x2 = x1 + m_width, y2 = y1 + m_width;
    return (c.x - x1) * (c.x - x1) >= dist2 && (x2 - c.x) * (x2 - c.x) >= dist2 && (c.y - y1) * (c.y - y1) >= dist2 &&
           (y2 - c.y) * (y2 - c.y) >= dist2;
}

bool NonWhiteNode::intersects(const doubleComparer& cmp, const SBoundingBox& b) const
{
    const double x1 = m_southWest.x, y1 = m_southWest.y;
    const double x2 = x1 + m_width, y2 = y1 + m_width;
    if (x2 < b.minX && !cmp.equal(x2, b.minX))
        return false;
    if (y2 < b.minY && !cmp.equal(y2, b.minY))
        return false;
    if (x1 > b.maxX && !cmp.equal(x1, b.maxX))
        return false;
    if (y1 > b.maxY && !cmp.equal(y1, b.maxY))
        return false;
    return true;
}

bool NonWhiteNode::intersects(const Region& region) const
{
    return intersects(sharedComparer(), region);
}

bool NonWhiteNode::touchesBorderOf(const doubleComparer& cmp, const SBoundingBox& b) const
{
    if (!intersects(cmp, b))
        return false;
    const double x1 = m_southWest.x, y1 = m_southWest.y;
    const double x2 = x1 + m_width, y2 = y1 + m_width;
    auto atLeast = [&](double v, double bound) { return v > bound || cmp.equal(v, bound); };
    const bool inside = atLeast(x1, b.minX) && atLeast(y1, b.minY) && atLeast(b.maxX, x2) && atLeast(b.maxY, y2);
    if (!inside)
        return true;
    return cmp.equal(x1, b.minX) || cmp.equal(y1, b.minY) || cmp.equal(x2, b.maxX) || cmp.equal(y2, b.maxY);
}

bool NonWhiteNode::touchesBorderOf(const Region& region) const
{
    return touchesBorderOf(sharedComparer(), region);
}


bool NonWhiteNode::crossesLine(const doubleComparer& cmp, const line& s) const
{
    if (bEndInside(m_southWest, m_width, s))
        return true;
    const double margin = dClearMargin(cmp);
    if (margin > 0.0)
    {
        const EClear e = eClearly(m_southWest, m_width, s, margin);
        if (e != EClear::Undecided)
            return e == EClear::Crosses;
    }
    const SBoundingBox b = box();
    if (bPlainlyInside(b, s, IntervalType::Closed))
        return true;
    return CI::bBoxCrossesLine(b, cmp, s, CI::SegmentOnly, IntervalType::Closed);
}

bool NonWhiteNode::crossesLine(const line& s) const
{
    return bSquareCrossesLine(m_southWest, m_width, s);
}

bool NonWhiteNode::crossesNearLine(const line& s) const
{
    return bSquareCrossesNearLine(m_southWest, m_width, s);
}

bool NonWhiteNode::bSquareCrossesLine(const xy& southWest, double width, const line& s)
{
    return bLowerOpenSquareCrossesLine<false>(southWest, width, s);
}

bool NonWhiteNode::bSquareCrossesNearLine(const xy& southWest, double width, const line& s)
{
    return bLowerOpenSquareCrossesLine<true>(southWest, width, s);
}

LineProbe::LineProbe(const line& s) : m_s(s)
{
    static const double s_margin = dClearMargin(sharedComparer());
    const double margin = s_margin;
    m_dx = s.stP2.x - s.stP1.x;
    m_dy = s.stP2.y - s.stP1.y;
    // f(x, y) = dx (y - y1) - dy (x - x1): the north corners add dx w, the east ones -dy w.
    m_lo = std::min(m_dx, 0.0) + std::min(-m_dy, 0.0);
    m_hi = std::max(m_dx, 0.0) + std::max(-m_dy, 0.0);
    const double len2 = m_dx * m_dx + m_dy * m_dy;
    if (margin > 0.0 && len2 > 0.0)
    {
        m_clear = margin * std::sqrt(len2);
        m_shrink = margin * (std::fabs(m_dx) + std::fabs(m_dy));
    }
    else
    {
        // Nothing is clear: every square goes to the tolerant test.
        m_clear = HUGE_VAL;
        m_shrink = HUGE_VAL;
    }
    const double x1 = std::min(s.stP1.x, s.stP2.x), x2 = std::max(s.stP1.x, s.stP2.x);
    const double y1 = std::min(s.stP1.y, s.stP2.y), y2 = std::max(s.stP1.y, s.stP2.y);
    // Beyond the clear margin by far more than rounding.
    const double pad = 2.0 * margin;
    m_bx1 = x1 - pad;
    m_bx2 = x2 + pad;
    m_by1 = y1 - pad;
    m_by2 = y2 + pad;
    m_sx1 = x1 + margin;
    m_sx2 = x2 - margin;
    m_sy1 = y1 + margin;
    m_sy2 = y2 - margin;
}

void NonWhiteNode::printSquare(std::ostream& os) const
{
    os << " for [{" << m_southWest.x << ", " << m_southWest.y << "}, {" << m_southWest.x + m_width << ", "
       << m_southWest.y + m_width << "}, " << m_width << "]";
}

} // namespace CompGeom::PMQT
