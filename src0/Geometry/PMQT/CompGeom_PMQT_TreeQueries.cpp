// The read side of the tree: lookups, walks, directional and nearest searches, iterators, the
// border-line handle and the debug plots.
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/Plot/Plotter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::ESide;
using CompGeom::Primitives::SBoundingBox;

namespace
{
// Answers questions about the tree's points and lines without changing either. The lookups,
// searches and walks return at once when the count of points or lines is zero, and otherwise hand
// the work to a node. Lookups with a comparer start at the node lookupStart picks, while plain
// walks start at the root. Nearest searches start from the answer of an earlier one, kept in
// m_previousNearestLine and m_previousNearestPoint, so these const methods do write to the tree
// object. Point iterators step from black node to black node, line iterators list the lines
// starting at each such node, and the plots are drawn with both.
const BlackNodeMatcher& allPoints()
{
    // One matcher, built on the first call and shared afterwards, serves the overloads that take
    // none: the collecting methods they forward to assert that the matcher is not null.
    static const BlackNodeMatcher s_matcher;
    return s_matcher;
}

const LineInfoMatcher& allLines()
{
    static const LineInfoMatcher s_matcher;
    return s_matcher;
}

// Packs alpha into the top byte, then red, green and blue: argb(68, 0, 0, 136) gives 0x44000088.
// Each part must stay within 0 to 255, since a larger one would spill into the bits of its
// neighbour.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}
} // namespace

// A lookup with an epsilon comparer finds only what lies within the comparer's reach of the query,
// and every node square farther than the clear margin from the query is clearly apart from it: its
// walk returns at once. So a lookup whose box, grown by a little more than that margin (as the
// walks themselves grow it to skip a child), lies strictly inside one
// quadrant at every level can start at the deepest such node: the squares it skips on the way down
// would all have answered nothing, and the ancestors would only have passed the walk on. The descent
// is plain arithmetic, where the walk from the root tests four children at every level. Other
// comparers, and boxes that leave the root's square, start at the root.
Node* Tree::lookupStart(const doubleComparer& cmp, double minX, double minY, double maxX, double maxY) const
{
    const double margin = dClearMargin(cmp);
    // Written as a negated comparison so that a NaN margin goes to the root as well. A root that
    // is not grey has no children to descend into.
    if (!(margin > 0.0) || m_root.get()->nodeType() != GreyNodeType)
        return m_root.get();
    const double pad = margin + 1e-5;
    const double x1 = minX - pad, y1 = minY - pad, x2 = maxX + pad, y2 = maxY + pad;
    const auto* g = static_cast<const GreyNode*>(m_root.get());
    const xy& sw = g->southWest();
    if (!(x1 > sw.x && y1 > sw.y && x2 < sw.x + g->width() && y2 < sw.y + g->width()))
        return m_root.get();
    // The grid only saves steps: when it has no cell to offer, n stays the root and the loop below
    // makes the whole descent.
    Node* n = m_root.get();
    // The grey node of the grid's cell, when the box lies well inside it, is on the way down.
    if (GreyNode* start = m_directory.startFor(n, m_region, m_pointCount, x1, y1, x2, y2, 0.0))
        n = start;
    while (n->nodeType() == GreyNodeType)
    {
        g = static_cast<const GreyNode*>(n);
        const double h = g->width() / 2.0;
        const double mx = g->southWest().x + h, my = g->southWest().y + h;
        // With a square at (0, 0) of width 8 and a grown box of x 1 to 1.5 and y 5 to 5.5, the
        // middles are 4 and 4: west holds, south does not, so child 1 is taken. Its square starts
        // at (0, 4), and its middles 2 and 6 lead to child 3. There the middle x is 1, which the
        // box touches, so the descent stops.
        const bool west = x2 < mx;
        const bool south = y2 < my;
        if ((!west && !(x1 > mx)) || (!south && !(y1 > my)))
            break;
        // Child index: 0 north-east, 1 north-west, 2 south-east, 3 south-west.
        n = g->child(south ? (west ? 3 : 2) : (west ? 1 : 0));
    }
    // This is either the grey node whose middle line the box touches or crosses, or the leaf
    // reached on the way, whatever its kind.
    return n;
}

Node* Tree::lookupStart(const doubleComparer& cmp, const xy& p) const
{
    // A point is a box of no size; the padding added by the main overload gives it its extent.
    return lookupStart(cmp, p.x, p.y, p.x, p.y);
}

Node* Tree::lookupStart(const doubleComparer& cmp, const line& s) const
{
    // The ends of a line come in any order, so they are sorted per axis into the low and high
    // corners that the box test relies on.
    return lookupStart(cmp, std::min(s.stP1.x, s.stP2.x), std::min(s.stP1.y, s.stP2.y), std::max(s.stP1.x, s.stP2.x),
                       std::max(s.stP1.y, s.stP2.y));
}

BlackNode* Tree::findPoint(const doubleComparer& cmp, const xy& p) const
{
    return m_pointCount == 0 ? nullptr : lookupStart(cmp, p)->findPoint(cmp, p);
}

LineInfo* Tree::findLine(const doubleComparer& cmp, const line& s, bool eitherDirection) const
{
    return m_lineCount == 0 ? nullptr : lookupStart(cmp, s)->findLine(cmp, s, eitherDirection);
}

void Tree::collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out) const
{
    // The set is not cleared here: results are added to what the caller passes, and an empty tree
    // leaves it as it was.
    if (m_pointCount != 0)
        lookupStart(cmp, p)->collectPoints(cmp, p, out);
}

void Tree::collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo) const
{
    if (m_lineCount != 0)
        lookupStart(cmp, p)->collectLines(cmp, p, out, endsToo);
}

bool Tree::findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                    bool skipSharedEnd) const
{
    // Cleared before the count is tested, so a caller never reads a stale pointer when the tree
    // holds no lines.
    found = nullptr;
    // The memo is not handed to the walk; what counts is its lifetime. As a named local it lives
    // until the return expression has been evaluated, where an unnamed temporary would be gone
    // before the lookup began.
    const DarkNode::MeetingMemo memo;
    return m_lineCount != 0 && lookupStart(cmp, s)->findLine(cmp, s, found, skipSame, skipReversed, skipSharedEnd);
}

bool Tree::collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame, bool skipReversed,
                        bool skipSharedEnd) const
{
    const DarkNode::MeetingMemo memo;
    return m_lineCount != 0 && lookupStart(cmp, s)->collectLines(cmp, s, out, skipSame, skipReversed, skipSharedEnd);
}

bool Tree::findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                     bool skipLinked) const
{
    // As with the line search, the result is null before any early return, so it can be read even
    // when the answer is false.
    found = nullptr;
    return m_pointCount != 0 && lookupStart(cmp, s)->findPoint(cmp, s, found, skipEnds, skipLone, skipLinked);
}

bool Tree::collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds, bool skipLone,
                         bool skipLinked) const
{
    return m_pointCount != 0 && lookupStart(cmp, s)->collectPoints(cmp, s, out, skipEnds, skipLone, skipLinked);
}

bool Tree::foreachPoint(BlackNodeHandler* handler) const
{
    SV_ASSERT(handler != __null);
    // An empty tree answers true without calling the handler, whereas the searches above answer
    // false when there is nothing to look at. The other foreach methods keep to the same rule.
    return m_pointCount == 0 || m_root.get()->foreachPoint(handler);
}

bool Tree::foreachPoint(BlackNodeHandler* handler, const Region& region) const
{
    SV_ASSERT(handler != __null);
    return m_pointCount == 0 || m_root.get()->foreachPoint(handler, region);
}

bool Tree::foreachLine(LineInfoHandler* handler) const
{
    SV_ASSERT(handler != __null);
    return m_lineCount == 0 || m_root.get()->foreachLine(handler);
}

bool Tree::foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly) const
{
    SV_ASSERT(handler != __null);
    return m_lineCount == 0 || m_root.get()->foreachLine(handler, region, startsOnly);
}

bool Tree::foreachLineLeftOf(const xy& p, LineInfoHandler* hndl) const
{
    SV_ASSERT(hndl != __null);
    // Left means along the ray going west from p; the method for lines below uses the same walk
    // with the south ray.
    return m_lineCount == 0 || m_root.get()->foreachLineAlong(ERay::West, p, hndl);
}

bool Tree::foreachLineDownOf(const xy& p, LineInfoHandler* hndl) const
{
    SV_ASSERT(hndl != __null);
    return m_lineCount == 0 || m_root.get()->foreachLineAlong(ERay::South, p, hndl);
}

void Tree::collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(matcher != __null);
    if (m_pointCount != 0)
        m_root.get()->collectPoints(out, matcher);
}

void Tree::collectPoints(BlackNodeSet& out) const
{
    collectPoints(out, &allPoints());
}

void Tree::collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(matcher != __null);
    if (m_pointCount != 0)
        m_root.get()->collectPoints(out, region, matcher);
}

void Tree::collectPoints(BlackNodeSet& out, const Region& region) const
{
    collectPoints(out, region, &allPoints());
}

void Tree::collectLines(LineInfoSet& out, const LineInfoMatcher* matcher) const
{
    SV_ASSERT(matcher != __null);
    if (m_lineCount != 0)
        m_root.get()->collectLines(out, matcher);
}

void Tree::collectLines(LineInfoSet& out) const
{
    collectLines(out, &allLines());
}

void Tree::collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly) const
{
    SV_ASSERT(matcher != __null);
    if (m_lineCount != 0)
        m_root.get()->collectLines(out, region, matcher, startsOnly);
}

void Tree::collectLines(LineInfoSet& out, const Region& region, bool startsOnly) const
{
    collectLines(out, region, &allLines(), startsOnly);
}

void Tree::collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                 LineInfoSet* crossing, const LineInfoMatcher* matcher) const
{
    SV_ASSERT(matcher != __null);
    // Each of the three sets may be null when the caller has no use for that group. With all three
    // null there is nothing to fill, and the walk is saved.
    if (m_lineCount == 0 || (leaving == nullptr && entering == nullptr && crossing == nullptr))
        return;
    m_root.get()->collectMigratingLines(region, leaving, entering, crossing, matcher);
}

void Tree::collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                 LineInfoSet* crossing) const
{
    collectMigratingLines(region, leaving, entering, crossing, &allLines());
}

LineInfo* Tree::findAnyLine(const LineInfoMatcher* matcher) const
{
    SV_ASSERT(matcher != __null);
    return m_lineCount == 0 ? nullptr : m_root.get()->findAnyLine(matcher);
}

LineInfo* Tree::findAnyLine() const
{
    return findAnyLine(&allLines());
}

// The args object carries the question down the tree and the best line back up: the walk returns
// nothing, and the result is read from args afterwards. On a tree without lines args is not
// touched.
LineInfo* Tree::firstLineLeftOf(FirstLeftLineArgs* args) const
{
    SV_ASSERT(args != __null);
    if (m_lineCount == 0)
        return nullptr;
    m_root.get()->firstLineAlong(args);
    return args->result();
}

// Unlike in the collecting methods, the matcher may be null here, and the side queries below pass
// null.
LineInfo* Tree::firstLineLeftOf(const xy& p, const LineInfoMatcher* matcher) const
{
    FirstLeftLineArgs args(p, matcher);
    return firstLineLeftOf(&args);
}

LineInfo* Tree::firstLineDownOf(FirstDownLineArgs* args) const
{
    SV_ASSERT(args != __null);
    if (m_lineCount == 0)
        return nullptr;
    m_root.get()->firstLineAlong(args);
    return args->result();
}

LineInfo* Tree::firstLineDownOf(const xy& p, const LineInfoMatcher* matcher) const
{
    FirstDownLineArgs args(p, matcher);
    return firstLineDownOf(&args);
}

ESide Tree::sideOfFirstLineLeftOf(const xy& p, ESide defaultSide) const
{
    const LineInfo* ln = firstLineLeftOf(p, nullptr);
    return ln == nullptr ? defaultSide : eSideOfLine(p, ln->m_line);
}

ESide Tree::sideOfFirstLineDownOf(const xy& p, ESide defaultSide) const
{
    const LineInfo* ln = firstLineDownOf(p, nullptr);
    return ln == nullptr ? defaultSide : eSideOfLine(p, ln->m_line);
}

// The side of p to the first line on its left decides, and outsideSide doubles as the answer when
// there is no such line. Take a unit square at the origin running counter-clockwise, with the
// right side as outside. From (0.5, 0.5) the first line is the west side running down, and p is on
// its left: inside. From (2, 0.5) it is the east side running up, and p is on its right: outside.
// From (-1, 0.5) there is none: outside.
bool Tree::containsPoint(const xy& p, ESide outsideSide) const
{
    if (m_lineCount == 0)
        return false;
    return sideOfFirstLineLeftOf(p, outsideSide) != outsideSide;
}

namespace
{

// p lies inside the square by more than the shared comparer's tolerance: the descent from the root
// towards p, which picks each child with that tolerance, passes through this square.
bool bWellInside(const NonWhiteNode* n, const xy& p)
{
    // A square at 0 of width 1 accepts x strictly between 0.00001 and 0.99999. A square no wider
    // than twice the margin accepts nothing, so the climb in nearestLeafFrom passes it by.
    constexpr double kMargin = 1e-5;
    const xy& sw = n->southWest();
    return p.x > sw.x + kMargin && p.x < sw.x + n->width() - kMargin && p.y > sw.y + kMargin &&
           p.y < sw.y + n->width() - kMargin;
}

} // namespace

// Finds the node from which the nearest line search should set out: down to the leaf that holds p,
// then up for as long as the circle round p with squared radius dist2 leaves the square. The
// distance is passed by value, so whatever happens to it here leaves the caller's own bound alone.
NonWhiteNode* Tree::nearestLeafFrom(const xy& p, double dist2) const
{
    NonWhiteNode* start = nullptr;
    // Queries come in runs close to each other: descend from the lowest square round the last
    // answer that holds p rather than from the root. The leaf reached is the same.
    NonWhiteNode* from = nullptr;
    if (m_previousNearestLine != nullptr)
    {
        // A seed more than a grid cell away climbs above the cells, and the grid's cell below
        // would be taken instead: judged from the line's own copy of its start, that climb's
        // dependent reads are skipped.
        const xy& seed = m_previousNearestLine->m_line.stP1;
        const double cell = m_directory.cellWidth();
        // With cells 10 wide, a seed at (0, 0) and p at (12, 3), the x distance of 12 exceeds the
        // cell and the seed is dropped. Without a grid the cell width is not above zero, and the
        // seed is used however far away it is.
        if (!(cell > 0.0) || (std::abs(p.x - seed.x) <= cell && std::abs(p.y - seed.y) <= cell))
            from = m_previousNearestLine->m_node1;
    }
    // The climb may run past the root and end with null, as when p is outside the root's square or
    // close to its border. The grid is then asked, and if it has no cell either, the case is left
    // to the root below.
    while (from != nullptr && !bWellInside(from, p))
        from = from->parent();
    // A seed far from p climbs above the grid's cells: the grid's cell is deeper on the same way.
    if (from == nullptr || from->width() > m_directory.cellWidth())
        if (GreyNode* cell = m_directory.startFor(m_root.get(), m_region, m_pointCount, p))
            from = cell;
    // Three cases: a known square round p is descended directly, a root that contains p is
    // descended from the top, and otherwise start stays null.
    if (from != nullptr)
        start = from->leafAt(p);
    else if (m_root.get()->nodeType() != WhiteNodeType && static_cast<NonWhiteNode*>(m_root.get())->containsPoint(p))
        start = m_root.get()->leafAt(p);
    NonWhiteNode* best = nullptr;
    if (start == nullptr)
    {
        // Without a leaf round p there is nothing to climb from, so the whole tree is searched and
        // best may still be null.
        m_root.get()->nearestLeaf(p, dist2, best);
        return best;
    }
    start->nearestLeaf(p, dist2, best);
    NonWhiteNode* n = start;
    // Once the square encloses the circle, nothing outside it can be closer and the climb may
    // stop. The root has no parent, so it ends the loop even where the circle reaches beyond it.
    while (!n->encloses(p, dist2))
    {
        GreyNode* parent = n->parent();
        if (parent == nullptr)
            break;
        // The subtree just left has already been searched, so only the parent's other children are
        // looked at.
        parent->nearestLeafExcept(p, dist2, best, n);
        n = parent;
    }
    // When no leaf was recorded, the last square climbed to is returned, so a search that had a
    // starting leaf does not return null.
    return best != nullptr ? best : n;
}

LineInfo* Tree::nearestLineTo(NearestLineArgs* args) const
{
    SV_ASSERT(args != __null);
    if (m_lineCount == 0)
        return nullptr;
    // The last answer is offered before the leaf is looked up, because m_bestDist2 bounds that
    // lookup: a close first candidate lets large parts of the tree be skipped.
    if (m_previousNearestLine != nullptr)
        args->update(m_previousNearestLine);
    NonWhiteNode* n = nearestLeafFrom(args->m_point, args->m_bestDist2);
    if (n != nullptr)
    {
        n->nearestLineTo(args);
        // The same climb as in nearestLeafFrom, now for lines. The bound is read afresh from args
        // on each turn, so a nearer line found on the way ends it sooner.
        while (!n->encloses(args->m_point, args->m_bestDist2))
        {
            GreyNode* parent = n->parent();
            if (parent == nullptr)
                break;
            parent->nearestLineToExcept(args, n);
            n = parent;
        }
    }
    else
        m_root.get()->nearestLineTo(args);
    // The best find may be a point rather than a line, so both must be missing before the search
    // counts as failed. A failed search keeps the earlier seed for the next one.
    if (args->m_bestLine == nullptr && args->m_bestPoint == nullptr)
        return nullptr;
    // The next query reads through this pointer, so it has to be reset whenever the line it refers
    // to leaves the tree. The result is taken from args because a best point has to be turned into
    // a line first.
    m_previousNearestLine = args->result();
    return m_previousNearestLine;
}

LineInfo* Tree::nearestLineTo(const doubleComparer& cmp, const xy& p, double cutoffDist2,
                              const LineInfoMatcher* matcher) const
{
    // The cutoff is a squared distance: to search within 3 units, pass 9. Overloads without a
    // cutoff pass DBL_MAX.
    SV_ASSERT(cutoffDist2 > 0.0);
    NearestLineArgs args(cmp, p, cutoffDist2, matcher);
    return nearestLineTo(&args);
}

LineInfo* Tree::nearestLineTo(const doubleComparer& cmp, const xy& p, double cutoffDist2) const
{
    return nearestLineTo(cmp, p, cutoffDist2, nullptr);
}

LineInfo* Tree::nearestLineTo(const doubleComparer& cmp, const xy& p) const
{
    return nearestLineTo(cmp, p, DBL_MAX, nullptr);
}

LineInfo* Tree::nearestLineTo(const xy& p, double cutoffDist2, const LineInfoMatcher* matcher) const
{
    SV_ASSERT(cutoffDist2 > 0.0);
    NearestLineArgs args(p, cutoffDist2, matcher);
    return nearestLineTo(&args);
}

LineInfo* Tree::nearestLineTo(const xy& p, double cutoffDist2) const
{
    return nearestLineTo(p, cutoffDist2, nullptr);
}

LineInfo* Tree::nearestLineTo(const xy& p) const
{
    return nearestLineTo(p, DBL_MAX, nullptr);
}

ESide Tree::sideOfNearestLine(const xy& p) const
{
    const LineInfo* ln = nearestLineTo(p);
    // With no line to compare against, the answer is Same, so a caller cannot tell that case from
    // a real Same by the value alone.
    return ln == nullptr ? ESide::Same : eSideOfLine(p, ln->m_line);
}

BlackNode* Tree::nearestPointTo(const xy& p, double maxDist2) const
{
    if (m_pointCount == 0)
        return nullptr;
    BlackNode* candidate = nullptr;
    double d2 = maxDist2;
    // The last answer tightens the bound before the walk. With maxDist2 of 100 and that point at a
    // squared distance of 25, the walk starts from 25. A point beyond maxDist2 is ignored, so it
    // cannot be returned by mistake.
    if (m_previousNearestPoint != nullptr)
    {
        const double d = CompGeom::Primitives::dDistance2(p, m_previousNearestPoint->point());
        if (d <= d2)
        {
            candidate = m_previousNearestPoint;
            d2 = d;
        }
    }
    // The seed is replaced only when the walk reports a find. Otherwise the candidate is still the
    // old seed, or null when nothing lies within reach.
    if (m_root.get()->nearestPointTo(p, candidate, d2))
        m_previousNearestPoint = candidate;
    return candidate;
}

BlackNode* Tree::nearestPointTo(const xy& p) const
{
    return nearestPointTo(p, DBL_MAX);
}

BlackNode* Tree::nearestPointTo(const line& s, double maxDist2) const
{
    if (m_pointCount == 0)
        return nullptr;
    BlackNode* candidate = nullptr;
    double d2 = maxDist2;
    if (m_previousNearestPoint != nullptr)
    {
        // The distance call needs somewhere to put the nearest position on the line; only the
        // distance is used here. The seed is shared with the search from a point.
        xy foot;
        const double d = CompGeom::Primitives::dNearestPointDistance2(s, m_previousNearestPoint->point(), foot);
        if (d <= d2)
        {
            candidate = m_previousNearestPoint;
            d2 = d;
        }
    }
    if (m_root.get()->nearestPointTo(s, candidate, d2))
        m_previousNearestPoint = candidate;
    return candidate;
}

BlackNode* Tree::nearestPointTo(const line& s) const
{
    return nearestPointTo(s, DBL_MAX);
}

BlackNode* Tree::pointInsideTriangle(const xy& a, const xy& b, const xy& c, bool skipCorners) const
{
    // The box round the three corners only narrows the walk. For (0, 0), (4, 0) and (2, 3) it also
    // covers (0.2, 2.5), which is outside the triangle, so the handle makes the real test and
    // keeps its find in m_found, null if there was none.
    Region box(a.x, a.y, b.x, b.y);
    box.vExpand(c);
    PointInsideTriangleHandle handle(a, b, c, skipCorners);
    foreachPoint(&handle, box);
    return handle.m_found;
}

PointIterator Tree::firstPoint(const Region& region, const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(m_root.get() != __null);
    BlackNode* node = nullptr;
    // A root that is itself a point has no grey node above to search it, so region and matcher are
    // tested here. A white root leaves node null, which makes the result equal to the matching
    // pointsEnd.
    if (m_root.get()->nodeType() == BlackNodeType)
    {
        BlackNode* b = static_cast<BlackNode*>(m_root.get());
        if (region.holds(b->point()) && (matcher == nullptr || matcher->isMatch(b)))
            node = b;
    }
    else if (m_root.get()->nodeType() == GreyNodeType)
        node = static_cast<GreyNode*>(m_root.get())->firstPointBelow(region, matcher);
    return PointIterator(this, node, region, matcher);
}

PointIterator Tree::firstPoint(const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(m_root.get() != __null);
    BlackNode* node = nullptr;
    if (m_root.get()->nodeType() == BlackNodeType)
    {
        BlackNode* b = static_cast<BlackNode*>(m_root.get());
        if (matcher == nullptr || matcher->isMatch(b))
            node = b;
    }
    else if (m_root.get()->nodeType() == GreyNodeType)
        node = static_cast<GreyNode*>(m_root.get())->firstPointBelow(matcher);
    return PointIterator(this, node, matcher);
}

PointIterator Tree::firstPoint() const
{
    // The cast selects the overload that takes a matcher and no region.
    return firstPoint(static_cast<const BlackNodeMatcher*>(nullptr));
}

PointIterator Tree::firstPoint(const Region& region) const
{
    return firstPoint(region, nullptr);
}

// The mirror of firstPoint, with the same tests on a lone root. Stepping back from an end iterator
// lands here.
PointIterator Tree::lastPoint(const Region& region, const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(m_root.get() != __null);
    BlackNode* node = nullptr;
    if (m_root.get()->nodeType() == BlackNodeType)
    {
        BlackNode* b = static_cast<BlackNode*>(m_root.get());
        if (region.holds(b->point()) && (matcher == nullptr || matcher->isMatch(b)))
            node = b;
    }
    else if (m_root.get()->nodeType() == GreyNodeType)
        node = static_cast<GreyNode*>(m_root.get())->lastPointBelow(region, matcher);
    return PointIterator(this, node, region, matcher);
}

PointIterator Tree::lastPoint(const BlackNodeMatcher* matcher) const
{
    SV_ASSERT(m_root.get() != __null);
    BlackNode* node = nullptr;
    if (m_root.get()->nodeType() == BlackNodeType)
    {
        BlackNode* b = static_cast<BlackNode*>(m_root.get());
        if (matcher == nullptr || matcher->isMatch(b))
            node = b;
    }
    else if (m_root.get()->nodeType() == GreyNodeType)
        node = static_cast<GreyNode*>(m_root.get())->lastPointBelow(matcher);
    return PointIterator(this, node, matcher);
}

PointIterator Tree::lastPoint() const
{
    return lastPoint(static_cast<const BlackNodeMatcher*>(nullptr));
}

PointIterator Tree::lastPoint(const Region& region) const
{
    return lastPoint(region, nullptr);
}

// An end is an iterator with a null node. It must be made with the same region and matcher as the
// iterator it is compared with, since equality checks them too: against a different end a loop
// would not stop, because stepping on from null starts again at the first point.
PointIterator Tree::pointsEnd() const
{
    return PointIterator(this, nullptr, nullptr);
}

PointIterator Tree::pointsEnd(const BlackNodeMatcher* matcher) const
{
    return PointIterator(this, nullptr, matcher);
}

PointIterator Tree::pointsEnd(const Region& region) const
{
    return PointIterator(this, nullptr, region, nullptr);
}

PointIterator Tree::pointsEnd(const Region& region, const BlackNodeMatcher* matcher) const
{
    return PointIterator(this, nullptr, region, matcher);
}

LineIterator Tree::linesBegin() const
{
    return LineIterator(firstPoint(), nullptr);
}

LineIterator Tree::linesBegin(const LineInfoMatcher* matcher) const
{
    // The matcher filters lines only. All points are visited, and those without an accepted
    // starting line are passed over by the LineIterator constructor and its steps.
    return LineIterator(firstPoint(), matcher);
}

LineIterator Tree::linesEnd() const
{
    return LineIterator(pointsEnd(), nullptr);
}

LineIterator Tree::linesEnd(const LineInfoMatcher* matcher) const
{
    return LineIterator(pointsEnd(), matcher);
}

void Tree::plot(Plotter::PlotterBase* plotter, bool lines, bool points, bool region, bool blackNodes, bool darkNodes,
                bool greyNodes, bool colours, bool lineOption, double errorRadius) const
{
    SV_ASSERT(plotter != __null);
    // With colours off, each layer is given 0 in place of its packed value.
    auto colour = [colours](uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return colours ? argb(a, r, g, b) : 0u; };
    if (region)
        plotter->addRectangles("Region", colour(255, 255, 0, 0), false)->add(m_region);
    if (errorRadius > 0.0)
    {
        Plotter::Errors* errors = plotter->addErrors("Errors", errorRadius, colour(136, 0, 0, 255), false, false);
        for (PointIterator it = firstPoint(); it != pointsEnd(); ++it)
            errors->add(*it);
    }
    if (greyNodes)
    {
        // The iterators visit points only, so grey nodes, and dark nodes below, are gathered by a
        // walk from the root.
        GreyNodeSet greys;
        m_root.get()->collectGreyNodes(greys);
        Plotter::Rectangles* layer = plotter->addRectangles("Grey Nodes", colour(68, 0, 0, 136), false);
        for (const GreyNode* g : greys)
            layer->add(g->box());
    }
    if (darkNodes)
    {
        DarkNodeSet darks;
        m_root.get()->collectDarkNodes(darks);
        Plotter::Rectangles* layer = plotter->addRectangles("Dark Nodes", colour(68, 0, 136, 0), false);
        for (const DarkNode* d : darks)
            layer->add(d->box());
    }
    if (blackNodes)
    {
        Plotter::Rectangles* layer = plotter->addRectangles("Black Nodes", colour(68, 136, 0, 136), false);
        for (PointIterator it = firstPoint(); it != pointsEnd(); ++it)
            layer->add(it.node()->box());
    }
    if (lines)
    {
        Plotter::Lines* layer = plotter->addLines("Lines", colour(255, 0, 0, 0), lineOption);
        for (LineIterator it = linesBegin(); it != linesEnd(); ++it)
            layer->add(*it);
    }
    if (points)
    {
        Plotter::Points* layer = plotter->addPoints("Points", colour(255, 136, 0, 136));
        for (PointIterator it = firstPoint(); it != pointsEnd(); ++it)
            layer->add(*it);
    }
}

bool Tree::plotSvg(const std::string& outputName, const std::string& title, bool sizeToExtents, bool lines, bool points,
                   bool region, bool blackNodes, bool darkNodes, bool greyNodes, bool lineOption,
                   double errorRadius) const
{
    Plotter::SVGplot svg(title);
    plot(&svg, lines, points, region, blackNodes, darkNodes, greyNodes, true, lineOption, errorRadius);
    if (sizeToExtents)
    {
        // The extents are those of what has been drawn, so they can be asked for only after plot
        // has filled the layers.
        const SBoundingBox e = svg.getExtents();
        const double w = e.maxX - e.minX, h = e.maxY - e.minY;
        // A drawing of 1000 by 500 gets a 2048 by 2048 image. As soon as one side reaches 2048 the
        // extents are used as they are, so 5000 by 300 stays 5000 by 300.
        if (w < 2048.0 && h < 2048.0)
            svg.setImageSize(2048.0, 2048.0);
        else
            svg.setImageSize(w, h);
    }
    return svg.show(outputName);
}

bool Tree::plotGnuplot(const std::string& outputName, const std::string& title, bool lines, bool points, bool region,
                       bool blackNodes, bool darkNodes, bool greyNodes, bool colours, bool lineOption,
                       double errorRadius) const
{
    Plotter::Gnuplot gp(title);
    plot(&gp, lines, points, region, blackNodes, darkNodes, greyNodes, colours, lineOption, errorRadius);
    return gp.show(outputName);
}

line BorderLine::getLine() const
{
    return m_lineInfo == nullptr ? line(0.0, 0.0, 0.0, 0.0) : m_lineInfo->m_line;
}

void BorderLine::next(bool atEnd)
{
    // The handle turns null when the walk finds no further line, and then stays null: later calls
    // do nothing and getLine gives the zero line.
    if (m_lineInfo != nullptr)
        m_lineInfo = m_lineInfo->nextLine(atEnd, m_matcher, true);
}

// Without a region m_region is left at its default, and m_hasRegion keeps the steps and the
// equality test from reading it.
PointIterator::PointIterator(const Tree* tree, BlackNode* node, const BlackNodeMatcher* matcher)
    : m_tree(tree), m_node(node), m_hasRegion(false), m_matcher(matcher)
{
}

PointIterator::PointIterator(const Tree* tree, BlackNode* node, const Region& region, const BlackNodeMatcher* matcher)
    : m_tree(tree), m_node(node), m_hasRegion(true), m_region(region), m_matcher(matcher)
{
}

xy PointIterator::operator*() const
{
    // The end yields (0, 0), which may also be a real point, so the end has to be recognised by
    // comparing iterators and not by this value.
    return m_node == nullptr ? xy(0.0, 0.0) : m_node->point();
}

PointIterator& PointIterator::operator++()
{
    // The steps run in a ring: from the last point to the end, and from the end to the first point
    // again. A loop must therefore test for the end before it steps.
    if (m_node != nullptr)
        m_node = m_hasRegion ? m_node->nextPoint(m_region, m_matcher) : m_node->nextPoint(m_matcher);
    else
        m_node = (m_hasRegion ? m_tree->firstPoint(m_region, m_matcher) : m_tree->firstPoint(m_matcher)).m_node;
    return *this;
}

PointIterator& PointIterator::operator--()
{
    // Stepping back from the end gives the last point under the same region and matcher, which is
    // what lets a walk begin at pointsEnd and run backwards.
    if (m_node != nullptr)
        m_node = m_hasRegion ? m_node->previousPoint(m_region, m_matcher) : m_node->previousPoint(m_matcher);
    else
        m_node = (m_hasRegion ? m_tree->lastPoint(m_region, m_matcher) : m_tree->lastPoint(m_matcher)).m_node;
    return *this;
}

bool PointIterator::operator==(const PointIterator& o) const
{
    if (m_node != o.m_node || m_tree != o.m_tree || m_matcher != o.m_matcher || m_hasRegion != o.m_hasRegion)
        return false;
    return !m_hasRegion || (m_region.minX == o.m_region.minX && m_region.minY == o.m_region.minY &&
                            m_region.maxX == o.m_region.maxX && m_region.maxY == o.m_region.maxY);
}

// Starts at a given line, with its start vertex as the current point. The line is taken without
// asking the matcher, which applies from the next step on; a null line gives an end iterator.
LineIterator::LineIterator(const Tree* tree, LineInfo* ln, const BlackNodeMatcher* pointMatcher,
                           const LineInfoMatcher* lineMatcher)
    : PointIterator(tree, ln != nullptr ? ln->m_node1 : nullptr, pointMatcher), m_lineInfo(ln),
      m_lineMatcher(lineMatcher)
{
}

LineIterator::LineIterator(const PointIterator& points, const LineInfoMatcher* lineMatcher)
    : PointIterator(points), m_lineMatcher(lineMatcher)
{
    // m_lineInfo has no value from the initialiser list. The seek sets it on each of its paths: to
    // the first accepted line from the current point onwards, or to null.
    seekForward();
}

line LineIterator::operator*() const
{
    return m_lineInfo == nullptr ? line(0.0, 0.0, 0.0, 0.0) : m_lineInfo->m_line;
}

void LineIterator::seekForward()
{
    // The current point is looked at before any step, so the callers decide whether to move on
    // first. The test for null also ends the search before the point step could wrap round to the
    // first point.
    while (m_node != nullptr)
    {
        for (LineInfo* ln : m_node->startingLines())
            if (accepts(ln))
            {
                m_lineInfo = ln;
                return;
            }
        // The base class step is named explicitly: the line iterator's own operator would call
        // this seek again.
        PointIterator::operator++();
    }
    m_lineInfo = nullptr;
}

void LineIterator::seekBackward()
{
    // The mirror of seekForward: each point's lines are tried from last to first, so going back
    // gives the reverse of the forward order.
    while (m_node != nullptr)
    {
        const LineInfoSet& starting = m_node->startingLines();
        for (auto it = starting.rbegin(); it != starting.rend(); ++it)
            if (accepts(*it))
            {
                m_lineInfo = *it;
                return;
            }
        PointIterator::operator--();
    }
    m_lineInfo = nullptr;
}

LineIterator& LineIterator::operator++()
{
    if (m_lineInfo != nullptr && m_node != nullptr)
    {
        const LineInfoSet& starting = m_node->startingLines();
        auto it = starting.find(m_lineInfo);
        if (it != starting.end())
            for (++it; it != starting.end(); ++it)
                if (accepts(*it))
                {
                    m_lineInfo = *it;
                    return *this;
                }
    }
    // Reached when the point has no further accepted line, when the current line is no longer in
    // its set, or from the end. In the last case the point step wraps to the first point and the
    // walk starts over.
    PointIterator::operator++();
    seekForward();
    return *this;
}

LineIterator& LineIterator::operator--()
{
    if (m_lineInfo != nullptr && m_node != nullptr)
    {
        const LineInfoSet& starting = m_node->startingLines();
        // A reverse iterator made from a position refers to the element before it, so the loop
        // starts at the predecessor without an extra step. For the first line it equals rend and
        // the loop does not run.
        auto it = starting.find(m_lineInfo);
        if (it != starting.end())
            for (auto rit = std::make_reverse_iterator(it); rit != starting.rend(); ++rit)
                if (accepts(*rit))
                {
                    m_lineInfo = *rit;
                    return *this;
                }
    }
    // From the end this moves to the last point, and from the first point to the end, where the
    // seek leaves the line null.
    PointIterator::operator--();
    seekBackward();
    return *this;
}

// Two iterators on the same point but on different lines differ, so the line is compared as well
// as everything the point iterator compares. The line matcher counts too: linesEnd must be given
// the one passed to linesBegin.
bool LineIterator::operator==(const LineIterator& o) const
{
    return m_lineInfo == o.m_lineInfo && m_lineMatcher == o.m_lineMatcher && PointIterator::operator==(o);
}

} // namespace CompGeom::PMQT
