#include "Geometry/PSO/CompGeom_PSO_NearLines.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;

namespace
{
// Depth first with an explicit stack over the quadrants `meets` lets in: no virtual call per node
// and none for empty quadrants. A leaf visit that returns false ends the walk, which then returns
// false. The stack's block is kept for the thread's next walk.
template <class Meets, class OnBlack, class OnDark>
bool bWalkLeaves(const NonWhiteNode* top, const Meets& meets, const OnBlack& onBlack, const OnDark& onDark)
{
    thread_local std::vector<const NonWhiteNode*> stack;
    stack.assign(1, top);
    while (!stack.empty())
    {
        const NonWhiteNode* n = stack.back();
        stack.pop_back();
        switch (n->nodeType())
        {
        case GreyNodeType:
        {
            const auto* g = static_cast<const GreyNode*>(n);
            const double w = g->width() / 2.0;
            for (int i = 0; i < 4; ++i)
                if (g->childType(i) != WhiteNodeType && meets(g->childSouthWest(i), w))
                    stack.push_back(static_cast<const NonWhiteNode*>(g->child(i)));
            break;
        }
        case BlackNodeType:
            if (!onBlack(*static_cast<const BlackNode*>(n)))
                return false;
            break;
        case DarkNodeType:
            if (!onDark(*static_cast<const DarkNode*>(n)))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
} // namespace

bool bLoneVertexAt(const doubleComparer& cmp, double margin, const std::vector<BlackNode*>& list, const xy& p,
                   BlackNode*& v)
{
    v = nullptr;
    for (BlackNode* w : list)
        if (bEqualWithinMargin(cmp, margin, p, w->point()))
        {
            if (v != nullptr)
                return false;
            v = w;
        }
    return true;
}

void gatherLinesNear(const Tree& tree, double minX, double minY, double maxX, double maxY, std::vector<LineInfo*>& out,
                     std::vector<BlackNode*>* vertices)
{
    out.clear();
    if (vertices != nullptr)
        vertices->clear();
    const Node* root = tree.root();
    if (root == nullptr || root->nodeType() == WhiteNodeType)
        return;
    // A quadrant's square comes from its parent's, to within rounding; the callers' boxes carry
    // their own pad, so the test need not be tolerant.
    const auto meets = [&](const xy& sw, double w)
    { return !(sw.x > maxX || sw.x + w < minX || sw.y > maxY || sw.y + w < minY); };
    const auto* top = static_cast<const NonWhiteNode*>(root);
    if (!meets(top->southWest(), top->width()))
        return;
    // Down the grey nodes with one quadrant alone meeting the box, which the walk would take one by
    // one: strictly on one side of a node's middle, the box meets none of the other quadrants.
    while (top->nodeType() == GreyNodeType)
    {
        const auto* g = static_cast<const GreyNode*>(top);
        const double h = g->width() / 2.0;
        const double midX = g->southWest().x + h, midY = g->southWest().y + h;
        const bool west = maxX < midX, east = minX > midX, south = maxY < midY, north = minY > midY;
        if (!(west || east) || !(south || north))
            break;
        // Child index: 0 north-east, 1 north-west, 2 south-east, 3 south-west.
        const int i = south ? (west ? 3 : 2) : (west ? 1 : 0);
        if (g->childType(i) == WhiteNodeType || !meets(g->childSouthWest(i), h))
            return;
        top = static_cast<const NonWhiteNode*>(g->child(i));
    }
    const auto take = [&](const LineInfoSet& lines)
    {
        out.insert(out.end(), lines.begin(), lines.end());
        return true;
    };
    bWalkLeaves(
        top, meets,
        [&](const BlackNode& b)
        {
            if (vertices != nullptr)
                vertices->push_back(const_cast<BlackNode*>(&b));
            return take(b.startingLines()) && take(b.endingLines()) && take(b.passingLines());
        },
        [&](const DarkNode& d) { return take(d.passingLines()); });
    // A line passing several leaves is filed in each.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace
{
namespace CGI = CompGeom::Intersections;

// No hit of the line search along s (skipping s itself and lines that only share an end with it):
// the search's own test, after the side tests that settle most lines. offS: the clear sides off s.
template <class OffS>
bool bNoLineHit(const doubleComparer& cmp, const line& s, const OffS& offS, const LineInfo* l, double margin)
{
    // s itself (the comparer calls each end equal to itself) is skipped by the search.
    if (l->m_line == s || bApartFromBox(s, l->m_line, margin) ||
        bApartOrOnlyAtSharedEnd(cmp, s, l->m_line, offS(l->m_line.stP1), offS(l->m_line.stP2)) ||
        bStraightOnFromSharedEnd(cmp, s, l->m_line))
        return true;
    return !DarkNode::isMeetingHit(cmp, s, l, true, false, true);
}

// No hit of the vertex search along s (skipping its ends and lone vertices): the same tests.
template <class OffS>
bool bNoVertexHit(const doubleComparer& cmp, const line& s, const OffS& offS, const BlackNode& v, double margin)
{
    // An end of s, exactly, is skipped by the search.
    if (v.isOrphan() || v.point() == s.stP1 || v.point() == s.stP2 || bApartFromBox(v.point(), s, margin) ||
        offS(v.point()) != 0)
        return true;
    CGI::EIntersectionLocation loc = CGI::NoLocation;
    if (!CGI::bProjectOnSegment(cmp, s, v.point(), &loc, nullptr))
        return true;
    return loc != CGI::InSegment && (cmp.equal(v.point(), s.stP1) || cmp.equal(v.point(), s.stP2));
}
} // namespace

bool bSquareWithinReach(const xy& sw, double w, const xy& o, double dx, double dy, double reach)
{
    // Each corner's cross product is a product in y less one in x, each of two values, and rounding
    // keeps order: the least and the greatest corner come from the extreme products exactly.
    const double a0 = dx * (sw.y - o.y), a1 = dx * ((sw.y + w) - o.y);
    const double b0 = dy * (sw.x - o.x), b1 = dy * ((sw.x + w) - o.x);
    const double least = std::min(a0, a1) - std::max(b0, b1);
    const double greatest = std::max(a0, a1) - std::min(b0, b1);
    return !(least > reach) && !(greatest < -reach);
}

namespace
{
// A small tree's lines and their vertices, listed from one vertex through the lines at each vertex
// reached.
constexpr std::size_t kMaxListed = 16;
struct SmallTree
{
    std::array<const LineInfo*, kMaxListed> lines;
    std::array<const BlackNode*, kMaxListed> vertices;
    std::size_t lineCount = 0;
    std::size_t vertexCount = 0;
};

enum class EListed
{
    Added,
    Already,
    Full
};

template <class T> EListed eListOnce(std::array<const T*, kMaxListed>& list, std::size_t& count, const T* item)
{
    const auto listed = list.begin() + static_cast<std::ptrdiff_t>(count);
    if (std::find(list.begin(), listed, item) != listed)
        return EListed::Already;
    if (count == kMaxListed)
        return EListed::Full;
    list[count++] = item;
    return EListed::Added;
}

// False when the tree holds more lines than those reached from `from` (another ring, or more than
// the room).
bool bListSmallTree(const BlackNode* from, unsigned treeLines, SmallTree& out)
{
    if (from == nullptr || treeLines > kMaxListed)
        return false;
    out.vertices[0] = from;
    out.vertexCount = 1;
    out.lineCount = 0;
    for (std::size_t i = 0; i < out.vertexCount; ++i)
    {
        const BlackNode* v = out.vertices[i];
        for (const LineInfoSet* set : {&v->startingLines(), &v->endingLines()})
            for (const LineInfo* l : *set)
            {
                const EListed listed = eListOnce(out.lines, out.lineCount, l);
                if (listed == EListed::Full)
                    return false;
                if (listed == EListed::Already)
                    continue;
                for (const BlackNode* w : {l->m_node1, l->m_node2})
                    if (eListOnce(out.vertices, out.vertexCount, w) == EListed::Full)
                        return false;
            }
    }
    return out.lineCount == treeLines;
}

// The lowest node above end whose square holds the box strictly inside, else the root: a walk
// over the box starts there.
const NonWhiteNode* pLowestHolding(const Node* root, const BlackNode* end, double x1, double x2, double y1, double y2)
{
    for (const NonWhiteNode* n = end; n != nullptr; n = n->parent())
    {
        const xy& sw = n->southWest();
        if (sw.x < x1 && sw.x + n->width() > x2 && sw.y < y1 && sw.y + n->width() > y2)
            return n;
    }
    return static_cast<const NonWhiteNode*>(root);
}

// Whether a vertex or a line in the leaves near accepts is a hit, walking from the smallest square
// round end that holds the box [x1, x2] x [y1, y2] strictly (the root when none does): the squares
// nest, so every leaf a walk from the root would test lies below it. Most lines are short beside
// the tree.
// With treeLines (the tree's line count; 0: never) a small tree whose lines all hang together with
// end's is not walked: each of its lines and vertices is tested instead. Those hold every one the
// walk tests, so the answer is true at least where the walk's is; for the filters only.
template <class Near, class VertexHit, class LineHit>
bool bAnyHitNear(const Node* root, const BlackNode* end, double x1, double x2, double y1, double y2, const Near& near,
                 const VertexHit& vertexHit, const LineHit& lineHit, unsigned treeLines = 0)
{
    if (SmallTree small; treeLines > 0 && bListSmallTree(end, treeLines, small))
    {
        for (std::size_t i = 0; i < small.vertexCount; ++i)
            if (vertexHit(*small.vertices[i]))
                return true;
        for (std::size_t i = 0; i < small.lineCount; ++i)
            if (lineHit(small.lines[i]))
                return true;
        return false;
    }
    const NonWhiteNode* top = pLowestHolding(root, end, x1, x2, y1, y2);
    if (!near(top->southWest(), top->width()))
        return false;
    // A long line is filed in every leaf along it: the lines cleared lately are not tested again.
    std::array<const LineInfo*, 16> cleared{};
    std::size_t next = 0;
    const auto noHitIn = [&](const LineInfoSet& lines)
    {
        for (const LineInfo* l : lines)
        {
            const auto filled = cleared.begin() + static_cast<std::ptrdiff_t>(std::min(next, cleared.size()));
            if (std::find(cleared.begin(), filled, l) != filled)
                continue;
            if (lineHit(l))
                return false;
            cleared[next++ % cleared.size()] = l;
        }
        return true;
    };
    const bool clearedAll = bWalkLeaves(
        top, near,
        [&](const BlackNode& b)
        {
            return !vertexHit(b) && noHitIn(b.startingLines()) && noHitIn(b.endingLines()) &&
                   noHitIn(b.passingLines());
        },
        [&](const DarkNode& d) { return noHitIn(d.passingLines()); });
    return !clearedAll;
}

// The box of s grown by the margin and a pad for rounding, and how far from the line through s a
// square may lie, in the units of the cross product with s's direction.
struct AlongBand
{
    AlongBand() = default;
    AlongBand(const line& s, double margin)
    {
        const double pad = margin + 1e-5;
        x1 = std::min(s.stP1.x, s.stP2.x) - pad;
        x2 = std::max(s.stP1.x, s.stP2.x) + pad;
        y1 = std::min(s.stP1.y, s.stP2.y) - pad;
        y2 = std::max(s.stP1.y, s.stP2.y) + pad;
        dx = s.stP2.x - s.stP1.x;
        dy = s.stP2.y - s.stP1.y;
        reach = pad * std::sqrt(dx * dx + dy * dy);
    }
    double x1, x2, y1, y2, dx, dy, reach;
};

// Whether the walk along s, over the leaves a hit can lie in, meets a vertex or a line the tests
// call a hit. margin > 0: the leaves within it of s, with room for the rounding of the quadrants'
// squares; a leaf is passed when its square is apart from the box of s or wholly on one side of
// the line through s beyond the pad.
template <class VertexHit, class LineHit>
bool bAnyHitAlong(const Tree& tree, double margin, const line& s, const BlackNode* end, const VertexHit& vertexHit,
                  const LineHit& lineHit, bool filterOnly)
{
    const Node* root = tree.root();
    if (root == nullptr || root->nodeType() == WhiteNodeType)
        return false;
    const AlongBand b(s, margin);
    const auto near = [&](const xy& sw, double w)
    {
        if (sw.x > b.x2 || sw.x + w < b.x1 || sw.y > b.y2 || sw.y + w < b.y1)
            return false;
        return bSquareWithinReach(sw, w, s.stP1, b.dx, b.dy, b.reach);
    };
    return bAnyHitNear(root, end, b.x1, b.x2, b.y1, b.y2, near, vertexHit, lineHit,
                       filterOnly ? tree.lineCount() : 0);
}
} // namespace

bool bMayMeetAlong(const Tree& tree, const doubleComparer& cmp, const line& s, const BlackNode* end)
{
    const double margin = dClearMargin(cmp);
    if (!(margin > 0.0))
        return true;
    const CGI::ClearSideOf offS(margin, s);
    return bAnyHitAlong(
        tree, margin, s, end, [&](const BlackNode& v) { return !bNoVertexHit(cmp, s, offS, v, margin); },
        [&](const LineInfo* l) { return !bNoLineHit(cmp, s, offS, l, margin); }, true);
}

bool bMayMeetAlongAny(const Tree& tree, const doubleComparer& cmp, const line* segments, std::size_t count,
                      const BlackNode* end)
{
    const double margin = dClearMargin(cmp);
    if (!(margin > 0.0) || count > kMaxSegmentsAlong)
        return true;
    const Node* root = tree.root();
    if (count == 0 || root == nullptr || root->nodeType() == WhiteNodeType)
        return false;
    // Each segment's reach as bAnyHitAlong works it out, its part of the clear side test, and the
    // box of them all. Only the first count are set and read.
    struct Reach : AlongBand
    {
        double absO, sumD;
    };
    std::array<Reach, kMaxSegmentsAlong> reaches;
    double bx1 = 0.0, bx2 = 0.0, by1 = 0.0, by2 = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const line& s = segments[i];
        Reach& r = reaches[i];
        static_cast<AlongBand&>(r) = AlongBand(s, margin);
        r.absO = std::fabs(s.stP1.x) + std::fabs(s.stP1.y);
        r.sumD = std::fabs(r.dx) + std::fabs(r.dy);
        bx1 = i == 0 ? r.x1 : std::min(bx1, r.x1);
        bx2 = i == 0 ? r.x2 : std::max(bx2, r.x2);
        by1 = i == 0 ? r.y1 : std::min(by1, r.y1);
        by2 = i == 0 ? r.y2 : std::max(by2, r.y2);
    }
    const auto offOf = [&](std::size_t i)
    {
        return [&r = reaches[i], &o = segments[i].stP1, margin](const xy& p)
        { return CGI::iClearSideOf(margin, o, xy(r.dx, r.dy), r.absO, r.sumD, p); };
    };
    // A square is walked when the walk along one of the segments would walk it.
    const auto near = [&](const xy& sw, double w)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const Reach& r = reaches[i];
            if (sw.x > r.x2 || sw.x + w < r.x1 || sw.y > r.y2 || sw.y + w < r.y1)
                continue;
            if (bSquareWithinReach(sw, w, segments[i].stP1, r.dx, r.dy, r.reach))
                return true;
        }
        return false;
    };
    return bAnyHitNear(
        root, end, bx1, bx2, by1, by2, near,
        [&](const BlackNode& v)
        {
            if (v.isOrphan())
                return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!bNoVertexHit(cmp, segments[i], offOf(i), v, margin))
                    return true;
            return false;
        },
        [&](const LineInfo* l)
        {
            for (std::size_t i = 0; i < count; ++i)
                if (!bNoLineHit(cmp, segments[i], offOf(i), l, margin))
                    return true;
            return false;
        },
        tree.lineCount());
}

bool bOtherLineMeets(const Tree& tree, const doubleComparer& cmp, const line& s, const LineInfo* skip1,
                     const LineInfo* skip2, const BlackNode* end)
{
    const double margin = dClearMargin(cmp);
    if (!(margin > 0.0))
    {
        LineInfoSet meeting;
        tree.collectLines(cmp, s, meeting, false, false, true);
        for (const LineInfo* m : meeting)
            if (m != skip1 && m != skip2)
                return true;
        return false;
    }
    // The search's own test after the side tests; s itself and its reverse are hits here.
    const CGI::ClearSideOf offS(margin, s);
    const auto lineHit = [&](const LineInfo* l)
    {
        if (bApartFromBox(s, l->m_line, margin) ||
            bApartOrOnlyAtSharedEnd(cmp, s, l->m_line, offS(l->m_line.stP1), offS(l->m_line.stP2)) ||
            bStraightOnFromSharedEnd(cmp, s, l->m_line))
            return false;
        return DarkNode::isMeetingHit(cmp, s, l, false, false, true);
    };
    const Node* root = tree.root();
    if (root == nullptr || root->nodeType() == WhiteNodeType)
        return false;
    // The walk of bAnyHitAlong over the same squares with the same tests, made for the straight
    // merge that asks this at every fix: the two skipped lines, which run along s through most of
    // the leaves, are passed before the list of lines cleared lately is searched, and a grey node's
    // quadrants share the sums of their edges.
    const AlongBand band(s, margin);
    const double x1 = band.x1, x2 = band.x2, y1 = band.y1, y2 = band.y2;
    const double dx = band.dx, dy = band.dy, reach = band.reach;
    const xy& o = s.stP1;
    const NonWhiteNode* top = pLowestHolding(root, end, x1, x2, y1, y2);
    {
        const xy& sw = top->southWest();
        const double w = top->width();
        if (sw.x > x2 || sw.x + w < x1 || sw.y > y2 || sw.y + w < y1 ||
            !bSquareWithinReach(sw, w, o, dx, dy, reach))
            return false;
    }
    std::array<const LineInfo*, 16> cleared;
    std::size_t next = 0;
    // Inline: asked of every list of every leaf, mostly of one or two lines, where a call costs
    // more than the list.
    const auto noHitIn = [&](const LineInfoSet& lines) __attribute__((always_inline))
    {
        for (const LineInfo* l : lines)
        {
            if (l == skip1 || l == skip2)
                continue;
            const auto filled = cleared.begin() + static_cast<std::ptrdiff_t>(std::min(next, cleared.size()));
            if (std::find(cleared.begin(), filled, l) != filled)
                continue;
            if (lineHit(l))
                return false;
            cleared[next++ % cleared.size()] = l;
        }
        return true;
    };
    // Three quadrants a level at most wait on the stack: room for any depth a tree reaches.
    constexpr std::size_t kStack = 256;
    std::array<const NonWhiteNode*, kStack> stack;
    std::size_t depth = 0;
    stack[depth++] = top;
    while (depth > 0)
    {
        const NonWhiteNode* n = stack[--depth];
        switch (n->nodeType())
        {
        case GreyNodeType:
        {
            const auto* g = static_cast<const GreyNode*>(n);
            const xy& sw = g->southWest();
            const double h = g->width() / 2.0;
            const double mx = sw.x + h, my = sw.y + h;
            // The quadrants' edges as childSouthWest and the walk's width make them: west sw.x to
            // mx, east mx to mx + h; south sw.y to my, north my to my + h.
            const double ex = mx + h, ny = my + h;
            const bool inWest = !(sw.x > x2 || mx < x1), inEast = !(mx > x2 || ex < x1);
            const bool inSouth = !(sw.y > y2 || my < y1), inNorth = !(my > y2 || ny < y1);
            // bSquareWithinReach's products, one per edge.
            const double a0 = dx * (sw.y - o.y), a1 = dx * (my - o.y), a2 = dx * (ny - o.y);
            const double b0 = dy * (sw.x - o.x), b1 = dy * (mx - o.x), b2 = dy * (ex - o.x);
            for (int i = 0; i < 4; ++i)
            {
                if (g->childType(i) == WhiteNodeType)
                    continue;
                // Child index: 0 north-east, 1 north-west, 2 south-east, 3 south-west.
                const bool west = (i & 1) != 0, south = (i & 2) != 0;
                if (!(west ? inWest : inEast) || !(south ? inSouth : inNorth))
                    continue;
                const double aLo = south ? a0 : a1, aHi = south ? a1 : a2;
                const double bLo = west ? b0 : b1, bHi = west ? b1 : b2;
                const double least = std::min(aLo, aHi) - std::max(bLo, bHi);
                const double greatest = std::max(aLo, aHi) - std::min(bLo, bHi);
                if (least > reach || greatest < -reach)
                    continue;
                if (depth == kStack)
                    // Never on a tree the coordinates allow; the shared walk answers the same.
                    return bAnyHitAlong(
                        tree, margin, s, end, [](const BlackNode&) { return false; },
                        [&](const LineInfo* l) { return l != skip1 && l != skip2 && lineHit(l); }, false);
                stack[depth++] = static_cast<const NonWhiteNode*>(g->child(i));
            }
            break;
        }
        case BlackNodeType:
        {
            const auto* b = static_cast<const BlackNode*>(n);
            if (!noHitIn(b->startingLines()) || !noHitIn(b->endingLines()) || !noHitIn(b->passingLines()))
                return true;
            break;
        }
        case DarkNodeType:
            if (!noHitIn(static_cast<const DarkNode*>(n)->passingLines()))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace CompGeom::PolygonSetOps
