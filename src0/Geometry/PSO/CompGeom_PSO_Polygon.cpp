/*
 * Builds one ring from points given in turn and keeps its edges free of crossings and partial
 * overlaps. Points pass a thinner, with the latest held back as pending, then become vertices in a
 * quadtree; each edge goes into the tree and into m_lines, which lists the ring's edges in walking
 * order. A new edge is compared with the lines it meets, and splits or vertex moves queue further
 * lines until none is left. Tree, m_lines, the work queue and the first and last vertex share raw
 * pointers, so they must change together. After close() no more points are taken.
 */
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;

namespace
{

// Built on first use and shared by every builder, so its address can be passed to any tree at any
// time.
const BlackNodeWithDataFactory<bool>& markedVertexFactory()
{
    static const BlackNodeWithDataFactory<bool> factory(false);
    return factory;
}

const LineInfoFactory& plainLineFactory()
{
    static const LineInfoFactory factory;
    return factory;
}

// A fixed 1e-6 for copy(), whatever comparer the builder itself works with.
const doubleComparer& copyComparer()
{
    static const epsilonDoubleComparer cmp(1e-6);
    return cmp;
}

// Where p lies along s, or NoLocation when it is off s's line.
CGI::EIntersectionLocation onLineLocation(const doubleComparer& cmp, const line& s, const xy& p)
{
    // The location alone does not say whether p is on the line, so the flag decides. For s from
    // (0,0) to (10,0), p at (5,3) gives NoLocation although it lies beside the middle of s.
    bool onLine = false;
    const CGI::EIntersectionLocation loc = CGI::ePointLocationOnSegment(cmp, s, p, nullptr, &onLine);
    return onLine ? loc : CGI::NoLocation;
}

// Starts with the lines to look for and strikes out each one the tree walk meets; what is left
// afterwards is not in the tree. Returning true keeps the walk going.
class LineCollector : public LineInfoHandler
{
public:
    bool process(const LineInfo* ln) override
    {
        m_remaining.erase(ln);
        return true;
    }
    LineInfoSet m_remaining;
};

} // namespace

PolygonBuilder::PolygonBuilder(const doubleComparer& comparer, double thinningTolerance)
    : m_comparer(comparer), m_thinner(std::make_unique<CPointThinner>(thinningTolerance)),
      m_tree(std::make_unique<Tree>()), m_areaCalc(std::make_unique<AreaCalculator>()), m_tolerance(thinningTolerance)
{
}

PolygonBuilder::~PolygonBuilder() = default;

// Back to an empty, open ring. The comparer and the thinning tolerance stay, so the builder can
// take a new ring at once. The list and both vertex pointers refer into the tree and are reset
// along with it.
void PolygonBuilder::clear()
{
    m_thinner->vReset();
    m_closed = false;
    m_tree->clear();
    m_lines.clear();
    m_firstPnt = nullptr;
    m_lastPnt = nullptr;
    m_hasPending = false;
    m_pendingPnt = xy(0.0, 0.0);
    m_areaCalc->m_area = 0.0;
}

void PolygonBuilder::setThinningTolerance(double tolerance)
{
    // Kept beside the thinner's own setting because copy() and release() construct the new builder
    // from it.
    m_tolerance = tolerance;
    m_thinner->vSetTolerance(tolerance);
}

// Works one point behind: p only becomes pending, and the thinner's answer for p decides the point
// before it. With A, B, C given, A waits; a 0 for B inserts A; a nonzero result for C drops B and
// leaves C pending. area() and close() therefore have to take the pending point into account.
void PolygonBuilder::appendPoint(const xy& p)
{
    if (m_closed)
        return;
    if (m_thinner->iAddPoint(p.x, p.y) == 0 && m_hasPending)
        insertPoint(m_pendingPnt);
    m_pendingPnt = p;
    m_hasPending = true;
}

// Inserts the held point, then joins the last vertex to the first. With fewer than three vertices
// it returns false and the ring stays open, but the pending point has gone in by then. A second
// call returns false as well.
bool PolygonBuilder::close()
{
    if (m_closed)
        return false;
    if (m_hasPending)
    {
        insertPoint(m_pendingPnt);
        m_hasPending = false;
    }
    if (m_tree->pointCount() < 3 || m_firstPnt == nullptr)
        return false;
    // If the last point already fell on the first vertex, insertLine adds nothing and the ring
    // still counts as closed.
    insertLine(m_lastPnt, m_firstPnt);
    // m_firstPnt is read again here because cutting the closing edge may have moved the first
    // vertex onto another one.
    m_lastPnt = m_firstPnt;
    m_closed = true;
    return true;
}

// The running sum over the edges inserted, plus the edge to the pending point, worked out in a
// separate calculator so that the stored sum stays unchanged. The closing edge counts only once
// close() has inserted it.
double PolygonBuilder::area() const
{
    double a = m_areaCalc->m_area;
    if (m_hasPending && m_lastPnt != nullptr)
    {
        AreaCalculator extra;
        extra.add(m_lastPnt->point(), m_pendingPnt);
        a += extra.m_area;
    }
    return a;
}

void PolygonBuilder::insertPoint(const xy& p)
{
    BlackNode* v = m_tree->tryInsertPoint(m_comparer, p, &markedVertexFactory()).first;
    if (v == nullptr)
        return; // refused by the tree (not a number, out of range): the point is skipped
    BlackNode* previous = m_lastPnt;
    // Set before the edge goes in: insertLine may merge v into another vertex, and movePoint then
    // redirects m_lastPnt. Assigned afterwards, it could point to a removed vertex.
    m_lastPnt = v;
    if (m_firstPnt != nullptr)
        insertLine(previous, v);
    else
        m_firstPnt = v;
}

// Adds the edge from a to b and cuts it, and whatever that produces, against the lines in the
// tree. Two points that fell on one vertex give no edge.
void PolygonBuilder::insertLine(BlackNode* a, BlackNode* b)
{
    if (a == b)
        return;
    // Summed from the edge as given, before any cutting; later splits and moves do not touch the
    // sum.
    m_areaCalc->add(a->point(), b->point());
    const auto inserted = m_tree->tryInsertLine(a, b, &plainLineFactory());
    SV_ASSERT(inserted.first != __null);
    // Listed even when the tree already held the line, so an edge walked twice in the same
    // direction stands twice in m_lines. If it or its reverse was there before, the segment needs
    // no further cutting.
    m_lines.push_back(inserted.first);
    if (!inserted.second || b->lineTo(a) != nullptr)
        return;

    Pending pending;
    pending.push_back(inserted.first);
    std::size_t loopCount = 0;
    while (!pending.empty())
    {
        LineInfo* current = pending.back();
        pending.pop_back();
        // A copy, since the cuts below may take current out of the tree while its coordinates are
        // still in use.
        const line coords = current->m_line;
        // Each cut can queue more lines, so this count is what bounds the loop. The line that
        // reaches the limit is reported, not cut.
        if (++loopCount >= maximumLoopCount)
        {
            reportLoopLimit(coords, pending);
            // Stop cutting; what is in the tree and the ring list stays consistent.
            return;
        }
        // The first cut ends the scan, because lines in this set may have left the tree by then.
        // Queued lines get a fresh lookup when their turn comes.
        LineInfoSet meeting;
        m_tree->collectLines(m_comparer, coords, meeting, false, false, true);
        for (LineInfo* other : meeting)
            if (cutLines(current, other, coords, pending))
                break;
    }
}

// Resolves how lineA meets lineB. False means nothing was done and the caller may try the next
// line; true means its set of meeting lines is no longer to be used. A line and its reverse are
// left as they are, being the same segment walked both ways.
bool PolygonBuilder::cutLines(LineInfo* lineA, LineInfo* lineB, const line& coordsA, Pending& pending)
{
    validate(1, m_lines);
    validate(2, pending);
    if (lineA == lineB || (lineA->m_node1 == lineB->m_node2 && lineA->m_node2 == lineB->m_node1))
        return false;

    const line coordsB = lineB->m_line;
    xy meet;
    CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
    const CGI::ELineIntersection type = CGI::eSegmentIntersection(m_comparer, coordsA, coordsB, &meet, &locA, &locB);

    if (type == CGI::Point)
    {
        // The tree may answer with a vertex it already has near the crossing instead of a new one.
        const auto inserted = m_tree->tryInsertPoint(m_comparer, meet, &markedVertexFactory());
        BlackNode* v = inserted.first;
        if (v == nullptr)
            return true; // a crossing the tree cannot hold: stop cutting this line
        if (!inserted.second)
        {
            // The lines will be joined at that vertex and not at the computed crossing, so both
            // locations are taken again for its coordinates.
            meet = v->point();
            locA = CGI::ePointLocationOnSegment(m_comparer, coordsA, meet, nullptr, nullptr);
            locB = CGI::ePointLocationOnSegment(m_comparer, coordsB, meet, nullptr, nullptr);
        }
        // A line is split only where v is inside it and is not one of its own ends, which would
        // leave a piece without length. For (0,0)-(10,0) and (5,-5)-(5,5), v is (5,0), both flags
        // are true and four halves are queued.
        const bool splitB = locB == CGI::InSegment && v != lineB->m_node1 && v != lineB->m_node2;
        const bool splitA = locA == CGI::InSegment && v != lineA->m_node1 && v != lineA->m_node2;
        if (splitB)
            splitLine(lineB, v, pending);
        if (splitA)
            splitLine(lineA, v, pending);
        else if (splitB)
            pending.push_back(lineA);
        else
        {
            // Neither line can be cut at v, so lineA is cut at another vertex the tree finds along
            // it, provided that is not one of its ends.
            BlackNode* inner = nullptr;
            if (m_tree->findPoint(m_comparer, coordsA, inner, true, false, false) && inner != nullptr &&
                inner != lineA->m_node1 && inner != lineA->m_node2)
                splitLine(lineA, inner, pending);
        }
        // A vertex made for this crossing but used by no line is taken out again; it would
        // otherwise count towards the three that close() asks for.
        if (inserted.second && v->isOrphan())
            m_tree->removePoint(v);
    }
    else if (type == CGI::Coincident)
    {
        // The same segment in either direction has nothing left to cut, so the caller goes on to
        // the next line.
        if (CompGeom::Primitives::bEqualUndirected(m_comparer, coordsA, coordsB))
            return false;
        BlackNode* as = lineA->m_node1;
        BlackNode* ae = lineA->m_node2;
        BlackNode* bs = lineB->m_node1;
        BlackNode* be = lineB->m_node2;
        // Places each end of one line along the other; the cases below are chosen from these four
        // values.
        const CGI::EIntersectionLocation a1 = onLineLocation(m_comparer, coordsB, coordsA.stP1);
        const CGI::EIntersectionLocation a2 = onLineLocation(m_comparer, coordsB, coordsA.stP2);
        const CGI::EIntersectionLocation b1 = onLineLocation(m_comparer, coordsA, coordsB.stP1);
        const CGI::EIntersectionLocation b2 = onLineLocation(m_comparer, coordsA, coordsB.stP2);
        // True when the pair x, y equals u, w in either order, so a line's direction does not
        // matter.
        auto both = [](CGI::EIntersectionLocation x, CGI::EIntersectionLocation y, CGI::EIntersectionLocation u,
                       CGI::EIntersectionLocation w) { return (x == u && y == w) || (x == w && y == u); };

        // A vertex moved away is gone: later moves in the same row use its target instead.
        auto move = [&](BlackNode* from, BlackNode* to, BlackNode*& other)
        {
            movePoint(from, to, pending);
            if (other == from)
                other = to;
        };
        // An end inside the other line comes first and splits that line there. For A (2,0)-(8,0)
        // and B (0,0)-(5,0), B is split at (2,0); when its piece (2,0)-(5,0) is later compared
        // with A, its end splits A at (5,0), and the overlap becomes one shared segment. Only when
        // no end is inside are vertices moved together instead.
        if (a1 == CGI::InSegment)
        {
            // lineA stays whole, so it is queued again to be compared with what becomes of lineB;
            // splitLine queues the halves itself.
            pending.push_back(lineA);
            splitLine(lineB, as, pending);
        }
        else if (a2 == CGI::InSegment)
        {
            pending.push_back(lineA);
            splitLine(lineB, ae, pending);
        }
        else if (b1 == CGI::InSegment)
            splitLine(lineA, bs, pending);
        else if (b2 == CGI::InSegment)
            splitLine(lineA, be, pending);
        else if (a1 == CGI::AtStart && a2 == CGI::AtStart)
            move(as, bs, ae), move(ae, bs, ae);
        else if (a1 == CGI::AtEnd && a2 == CGI::AtEnd)
            move(as, be, ae), move(ae, be, ae);
        else if (b1 == CGI::AtStart && b2 == CGI::AtStart)
            move(bs, as, be), move(be, as, be);
        else if (b1 == CGI::AtEnd && b2 == CGI::AtEnd)
            move(bs, ae, be), move(be, ae, be);
        else if (a1 == CGI::AtStart && a2 == CGI::AtEnd)
            move(as, bs, be), move(ae, be, ae);
        else if (a1 == CGI::AtEnd && a2 == CGI::AtStart)
            move(as, be, bs), move(ae, bs, ae);
        else if (both(a1, a2, CGI::BeforeStart, CGI::AtStart))
            move(as, bs, ae), move(ae, bs, ae);
        else if (both(a1, a2, CGI::PastEnd, CGI::AtEnd))
            move(as, be, ae), move(ae, be, ae);
        else if (both(b1, b2, CGI::BeforeStart, CGI::AtStart))
            move(bs, as, be), move(be, as, be);
        else if (both(b1, b2, CGI::PastEnd, CGI::AtEnd))
            move(bs, ae, be), move(be, ae, be);
        else
            reportUnknownConfiguration(coordsA, coordsB, locA, a1, a2, locB, b1, b2);
    }
    validate(3, m_lines);
    validate(4, pending);
    return true;
}

// Replaces ln by s-pnt and pnt-e, in the tree, the ring list and the queue. pnt must not be an end
// of ln. A reverse line is split at the same vertex, so the two directions keep matching pieces.
void PolygonBuilder::splitLine(LineInfo* ln, BlackNode* pnt, Pending& pending)
{
    validate(5, m_lines);
    validate(6, pending);
    BlackNode* s = ln->m_node1;
    BlackNode* e = ln->m_node2;
    LineInfo* reverse = e->lineTo(s);

    LineInfo* l1 = m_tree->tryInsertLine(s, pnt, &plainLineFactory()).first;
    LineInfo* l2 = m_tree->tryInsertLine(pnt, e, &plainLineFactory()).first;
    // Removes every entry for ln, so none outlives the line when it leaves the tree below.
    pending.remove(ln);
    pending.push_back(l1);
    pending.push_back(l2);
    // Must come before removeLine: the ring list may not name a line the tree no longer holds,
    // which validate checks.
    replace(ln, l1, l2);
    m_tree->removeLine(ln, false);

    if (reverse != nullptr)
    {
        // The halves run e-pnt, then pnt-s, to keep the reverse's own direction in the ring. They
        // are not queued, as they cover the same ground as l1 and l2.
        LineInfo* r1 = m_tree->tryInsertLine(e, pnt, &plainLineFactory()).first;
        LineInfo* r2 = m_tree->tryInsertLine(pnt, s, &plainLineFactory()).first;
        pending.remove(reverse);
        replace(reverse, r1, r2);
        m_tree->removeLine(reverse, false);
    }
    validate(7, m_lines);
    validate(8, pending);
}

// Merges pntA into pntB by giving each line at pntA a replacement at pntB, which is queued because
// its course has changed. A line between the two vanishes: in x-A-B-y, moving A to B leaves x-B-y.
// pntA is removed from the tree, so callers must not use it afterwards.
bool PolygonBuilder::movePoint(BlackNode* pntA, BlackNode* pntB, Pending& pending)
{
    SV_ASSERT(pntA != __null);
    SV_ASSERT(pntB != __null);
    if (pntA == pntB)
        return false;
    if (pntA->isOrphan())
    {
        m_tree->removePoint(pntA);
        return false;
    }
    validate(9, m_lines);
    validate(10, pending);

    // Old lines are collected and removed only after the list, the queue and the first and last
    // vertex have let go of them. The two copies below keep the loops independent of changes to
    // the vertex's own line sets.
    std::vector<LineInfo*> old;
    const std::vector<LineInfo*> starting(pntA->startingLines().begin(), pntA->startingLines().end());
    const std::vector<LineInfo*> ending(pntA->endingLines().begin(), pntA->endingLines().end());
    for (LineInfo* ln : starting)
    {
        BlackNode* e = ln->m_node2;
        pending.remove(ln);
        if (e != pntB)
        {
            LineInfo* newLn = m_tree->tryInsertLine(pntB, e, &plainLineFactory()).first;
            SV_ASSERT(newLn != __null);
            replace(ln, newLn, nullptr);
            pending.push_back(newLn);
        }
        else
            replace(ln, nullptr, nullptr);
        old.push_back(ln);
    }
    for (LineInfo* ln : ending)
    {
        BlackNode* s = ln->m_node1;
        pending.remove(ln);
        if (s != pntB)
        {
            LineInfo* newLn = m_tree->tryInsertLine(s, pntB, &plainLineFactory()).first;
            SV_ASSERT(newLn != __null);
            replace(ln, newLn, nullptr);
            pending.push_back(newLn);
        }
        else
            replace(ln, nullptr, nullptr);
        old.push_back(ln);
    }
    if (m_firstPnt == pntA)
        m_firstPnt = pntB;
    if (m_lastPnt == pntA)
        m_lastPnt = pntB;
    for (LineInfo* ln : old)
        m_tree->removeLine(ln, false);
    m_tree->removePoint(pntA);
    validate(11, m_lines);
    validate(12, pending);
    return true;
}

// Puts ln1 and then ln2 in place of every occurrence of oldLn, as a line may stand in the ring
// more than once. With both null the line just drops out.
void PolygonBuilder::replace(LineInfo* oldLn, LineInfo* ln1, LineInfo* ln2)
{
    SV_ASSERT(oldLn != ln1);
    SV_ASSERT(oldLn != ln2);
    if (ln1 != nullptr)
        SV_ASSERT(ln1 != ln2);
    for (auto it = m_lines.begin(); it != m_lines.end();)
    {
        if (*it != oldLn)
        {
            ++it;
            continue;
        }
        // erase gives the position after oldLn, and both inserts go before it: p, old, q becomes
        // p, ln1, ln2, q. The loop goes on at q without visiting the new entries.
        it = m_lines.erase(it);
        if (ln1 != nullptr)
            m_lines.insert(it, ln1);
        if (ln2 != nullptr)
            m_lines.insert(it, ln2);
    }
}

// Checks that every line listed is still in the tree; code tells which call found the failure. A
// non-empty list costs a walk over the whole tree.
void PolygonBuilder::validate(int code, const std::list<LineInfo*>& lines) const
{
    LineCollector notFound;
    for (LineInfo* ln : lines)
        notFound.m_remaining.insert(ln);
    if (notFound.m_remaining.empty())
        return;
    m_tree->foreachLine(&notFound);
    if (!notFound.m_remaining.empty())
    {
        std::printf("Error (%d): %u lines were not part of tree.\n", code, notFound.m_remaining.size());
        SV_ASSERT(notFound.m_remaining.empty());
    }
}

bool PolygonBuilder::followLines(LineInfoHandler* hndl) const
{
    SV_ASSERT(hndl != __null);
    for (LineInfo* ln : m_lines)
        if (!hndl->process(ln))
            return false;
    return true;
}

// Gives the start vertex of each line in ring order, stopping with false once the handler refuses.
// With closing set on a closed ring the first vertex comes again at the end, so a square gives
// five calls. Without lines, a lone first vertex is given by itself.
bool PolygonBuilder::followPoints(BlackNodeHandler* hndl, bool closing) const
{
    SV_ASSERT(hndl != __null);
    if (m_lines.empty())
        return m_firstPnt == nullptr || hndl->process(m_firstPnt);
    for (LineInfo* ln : m_lines)
        if (!hndl->process(ln->m_node1))
            return false;
    if (closing && m_closed && m_firstPnt != nullptr)
        return hndl->process(m_firstPnt);
    return true;
}

// Rebuilds the ring in a tree of its own, so neither builder holds pointers into the other. Lines
// go straight into the tree, not through insertLine: they are already cut, and the area is copied
// rather than summed again.
std::unique_ptr<PolygonBuilder> PolygonBuilder::copy() const
{
    auto other = std::make_unique<PolygonBuilder>(m_comparer, m_tolerance);
    *other->m_thinner = *m_thinner;
    other->m_closed = m_closed;
    other->m_hasPending = m_hasPending;
    other->m_pendingPnt = m_pendingPnt;
    other->m_areaCalc->m_area = m_areaCalc->m_area;
    const doubleComparer& cmp = copyComparer();
    for (const LineInfo* ln : m_lines)
    {
        // Vertices are matched by coordinates, so the end of one line and the start of the next
        // come out as the same vertex.
        BlackNode* a = other->m_tree->tryInsertPoint(cmp, ln->m_line.stP1, &markedVertexFactory()).first;
        BlackNode* b = other->m_tree->tryInsertPoint(cmp, ln->m_line.stP2, &markedVertexFactory()).first;
        LineInfo* copied =
            (a != nullptr && b != nullptr) ? other->m_tree->tryInsertLine(a, b, &plainLineFactory()).first : nullptr;
        SV_ASSERT(copied != __null);
        other->m_lines.push_back(copied);
    }
    auto find = [&](const BlackNode* v) -> BlackNode*
    {
        if (v == nullptr)
            return nullptr;
        if (BlackNode* found = other->m_tree->findPoint(cmp, v->point()))
            return found;
        // A lone first vertex has no line to bring it over.
        return other->m_tree->tryInsertPoint(cmp, v->point(), &markedVertexFactory()).first;
    };
    other->m_firstPnt = find(m_firstPnt);
    other->m_lastPnt = find(m_lastPnt);
    return other;
}

// Hands the ring to a new builder without rebuilding it and leaves this one empty for reuse. The
// tree moves over whole, so the list and the vertex pointers stay valid there.
std::unique_ptr<PolygonBuilder> PolygonBuilder::release()
{
    auto other = std::make_unique<PolygonBuilder>(m_comparer, m_tolerance);
    std::swap(other->m_tree, m_tree);
    other->m_lines.swap(m_lines);
    other->m_firstPnt = m_firstPnt;
    other->m_lastPnt = m_lastPnt;
    other->m_closed = m_closed;
    other->m_hasPending = m_hasPending;
    other->m_pendingPnt = m_pendingPnt;
    *other->m_thinner = *m_thinner;
    other->m_areaCalc->m_area = m_areaCalc->m_area;
    // Has to come last: it resets the thinner, area and pending point just copied. The tree it
    // clears is the new builder's unused one.
    clear();
    return other;
}

void PolygonBuilder::reportLoopLimit(const line& current, const Pending& pending) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->printg("Error: Intersecting lines ran more than %d loops.\n", static_cast<int>(maximumLoopCount));
    d->print("Comparer: ", m_comparer);
    d->print("Current Line: ", current);
    for (const LineInfo* ln : pending)
        d->print("Pending Line: ", ln);
    d->dumpTree("Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

// Reached when collinear lines fit none of the cases in cutLines; both are left unchanged. a1 and
// a2 place A's ends along B, b1 and b2 place B's ends along A, while locA and locB come from the
// intersection itself.
void PolygonBuilder::reportUnknownConfiguration(const line& a, const line& b, CGI::EIntersectionLocation locA,
                                                CGI::EIntersectionLocation a1, CGI::EIntersectionLocation a2,
                                                CGI::EIntersectionLocation locB, CGI::EIntersectionLocation b1,
                                                CGI::EIntersectionLocation b2) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->write("Error: Input point wasn't added properly causing invalid intersections.\n");
    d->print("Comparer: ", m_comparer);
    d->print("Line A: ", a);
    d->print("Line B: ", b);
    d->print("Loc A:  ", locA);
    d->print("Loc A1: ", a1);
    d->print("Loc A2: ", a2);
    d->print("Loc B:  ", locB);
    d->print("Loc B1: ", b1);
    d->print("Loc B2: ", b2);
    d->dumpTree("Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

} // namespace CompGeom::PolygonSetOps
