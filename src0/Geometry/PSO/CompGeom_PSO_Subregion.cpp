/*
 * Cuts the rings of a union to a rectangular box and keeps the result as closed point rings. An
 * assignment sets up the box, then follows the rings that cross its border and cuts them into open
 * pieces running from border to border. These are joined counterclockwise along the border, with
 * the box corners in between, until they close. Rings that stay inside are added whole, and the
 * box itself joins them when the ground around them is covered. Marks on the lines, a set of
 * remaining lines or ring numbers keep a ring already followed from being started again.
 */
#include "Geometry/PSO/CompGeom_PSO_Subregion.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Handles.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;
using CompGeom::Primitives::ESide;
using CompGeom::Primitives::SBoundingBox;

namespace
{

// Static, so the switch and the count below are shared by all Subregion objects.
bool s_debugOutput = false;
int s_debugCount = 0;

// Lets callers pass null for "merge nothing"; the shared static handle outlives each cut that
// borrows it.
const PunctureHandle* orNone(const PunctureHandle* puncture)
{
    static const NoPunctureHandle none;
    return puncture != nullptr ? puncture : &none;
}

// Points on the box's border are where the cut meets a neighbouring cut (a tile beside it): they are
// never merged away, so both sides keep the same border points and their fills meet without a seam.
class BorderKeepingPuncture : public PunctureHandle
{
public:
    // The inner handle is borrowed: it must not be null and must outlive this object.
    BorderKeepingPuncture(const PunctureHandle* inner, const SBoundingBox& box) : m_inner(inner), m_box(box) {}
    bool isNear(const xy& a, const xy& b) const override
    {
        // Exact repeats merge even on the border and even when the inner handle accepts nothing.
        if (a == b)
            return true;
        return !onBorder(a) && !onBorder(b) && m_inner->isNear(a, b);
    }
    void print(Debug& debug) const override { m_inner->print(debug); }

private:
    bool onBorder(const xy& p) const
    {
        // Exact comparison is enough here because clipAlong assigns the edge coordinate itself
        // instead of computing it.
        return p.x == m_box.minX || p.x == m_box.maxX || p.y == m_box.minY || p.y == m_box.maxY;
    }
    const PunctureHandle* m_inner;
    SBoundingBox m_box;
};

// Where the segment p-q meets x (or y): worked from the same end whichever way round it is given,
// so that two cuts sharing an edge get the same point to the bit.
double yAt(const xy& p, const xy& q, double x)
{
    // The end with the smaller x comes first, the smaller y deciding ties. clipAlong skips this
    // for vertical segments, which would divide by zero.
    const bool pFirst = p.x < q.x || (p.x == q.x && p.y < q.y);
    const xy& a = pFirst ? p : q;
    const xy& b = pFirst ? q : p;
    return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
}

double xAt(const xy& p, const xy& q, double y)
{
    const bool pFirst = p.y < q.y || (p.y == q.y && p.x < q.x);
    const xy& a = pFirst ? p : q;
    const xy& b = pFirst ? q : p;
    return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
}

// Slack for deciding whether a line's end is still in the box, so rounding at the border does not
// cut a ring there.
const doubleComparer& boxComparer()
{
    static const epsilonDoubleComparer cmp(1e-6);
    return cmp;
}

void eraseFrom(LineInfoSet* set, const LineInfo* ln)
{
    if (set != nullptr)
        set->erase(ln);
}

// A tree cut with marks holds only marked lines (the collector checks each once), so the mark is
// reached without a cast check per visit.
bool& markRef(LineInfo* ln)
{
    // An unchecked cast: calling this for a line of another type is undefined behaviour.
    return static_cast<LineInfoWithData<bool>*>(ln)->data();
}

void markLine(bool useMarks, LineInfo* ln)
{
    if (useMarks)
        markRef(ln) = true;
}

// The lines starting in the box, in the tree's order, each unmarked on the way.
class UnmarkingCollector : public LineInfoHandler
{
public:
    // The caller reuses one vector between cuts, so what the last cut left in it has to go first.
    explicit UnmarkingCollector(std::vector<LineInfo*>& out) : m_out(out) { m_out.clear(); }
    bool process(const LineInfo* ln) override
    {
        auto* l = const_cast<LineInfo*>(ln);
        SV_ASSERT(dynamic_cast<LineInfoWithData<bool>*>(l) != __null);
        markRef(l) = false;
        m_out.push_back(l);
        return true;
    }

private:
    std::vector<LineInfo*>& m_out;
};

class RingIdCollector : public LineInfoHandler
{
public:
    bool process(const LineInfo* ln) override
    {
        SV_ASSERT(hasRingId(ln));
        // The set reduces the many lines of a ring to one entry, so collectRings handles each ring
        // once.
        m_ids.insert(ringIdOf(ln));
        return true;
    }
    std::set<RingId> m_ids;
};

} // namespace

// ---- Ring ----

void Subregion::Ring::push_back(const xy& p)
{
    m_points.push_back(p);
    ++m_size;
}

void Subregion::Ring::popBack()
{
    m_points.pop_back();
    --m_size;
}

// Appends p unless it merges with what is there. With (0,0), (5,0) in the ring, adding (0,0) again
// removes (5,0) and leaves just (0,0). The ring never becomes empty this way, since a point is
// only removed when there are two or more.
void Subregion::Ring::addPoint(const xy& p, const PunctureHandle* puncture)
{
    if (m_size == 0)
    {
        push_back(p);
        return;
    }
    if (m_size > 1 && puncture->isNear(*std::prev(m_points.end(), 2), p))
    {
        popBack(); // out and straight back: the spike goes
        return;
    }
    if (puncture->isNear(m_points.back(), p))
        return;
    push_back(p);
}

// Unlike addPoint, this keeps p exactly: a near last point is replaced by it, not the other way
// round. Below two points p is pushed even if it is near, so a piece keeps both a start and an
// end.
void Subregion::Ring::setLast(const xy& p, const PunctureHandle* puncture)
{
    if (m_size < 2)
        push_back(p);
    else if (puncture->isNear(m_points.back(), p))
        m_points.back() = p;
    else
        push_back(p);
}

// Rings are closed implicitly, from the last point back to the first, so a last point near the
// first is surplus.
void Subregion::Ring::dropClosingDuplicate(const PunctureHandle* puncture)
{
    if (m_size >= 2 && puncture->isNear(m_points.front(), m_points.back()))
        popBack();
}

// Remembers the line whose end lies furthest left; on equal x the later line wins. It refers to
// the tree's uncut line, so merging points does not affect it.
void Subregion::Ring::updateXmin(const LineInfo* line)
{
    if (line == nullptr || line == m_xmin)
        return;
    if (m_xmin == nullptr || line->m_line.stP2.x <= m_xmin->m_line.stP2.x)
        m_xmin = line;
}

void Subregion::Ring::concat(const Ring* tail, const PunctureHandle* puncture)
{
    SV_ASSERT(tail != __null);
    if (tail->empty())
        return;
    if (m_size > 0)
    {
        // The last point may have come from setLast, which does no spike check, so it is taken off
        // and added again through addPoint. The copy is needed because popBack destroys the
        // original.
        const xy last = m_points.back();
        popBack();
        addPoint(last, puncture);
    }
    if (tail->m_size > 1)
        for (auto it = tail->m_points.begin(); it != std::prev(tail->m_points.end()); ++it)
            addPoint(*it, puncture);
    // The tail's end is where it leaves the box, and the next join measures from there, so it must
    // survive exactly.
    setLast(tail->m_points.back(), puncture);
    updateXmin(tail->m_xmin);
}

// Looks at the turn at the leftmost vertex, where the ring is sure to bulge outwards. Arriving
// from (1,1) at (0,0) and going on to (1,-1) gives u = (1,1), w = (1,-1) and a cross product of
// -2, hence counterclockwise.
bool Subregion::Ring::windsCCW() const
{
    SV_ASSERT(m_xmin != __null);
    const LineInfo* next = m_xmin->nextLine(true, true);
    SV_ASSERT(next != __null);
    const xy u = m_xmin->m_line.stP1 - m_xmin->m_line.stP2;
    const xy w = next->m_line.stP2 - next->m_line.stP1;
    return u.x * w.y - u.y * w.x < 0.0;
}

// ---- Subregion ----

Subregion::Subregion() : m_box(0.0, 0.0, 0.0, 0.0) {}

void Subregion::clear()
{
    m_rings.clear();
    m_box = SBoundingBox(0.0, 0.0, 0.0, 0.0);
    m_centre = xy(0.0, 0.0);
    m_corners.clear();
}

void Subregion::setDebugOutput(bool on)
{
    if (on == s_debugOutput)
        return;
    s_debugOutput = on;
    std::printf(on ? "Enabling Subregion Debug Output.\n" : "Disabling Subregion Debug Output.\n");
}

// The centre and perimeter must be set before the corners, because perimeterPosition reads both.
void Subregion::setBox(const SBoundingBox& box)
{
    m_box = box;
    m_centre = xy((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0);
    m_perimeter = 2.0 * ((box.maxX - box.minX) + (box.maxY - box.minY));
    m_corners.clear();
    for (const xy& c : {xy(box.minX, box.maxY), xy(box.maxX, box.maxY), xy(box.maxX, box.minY),
                        xy(box.minX, box.minY)})
        m_corners.emplace_back(c, perimeterPosition(c));
}

// Maps a border point to its distance counterclockwise from the top left corner. For a box 4 wide
// and 2 high, the corners are top left 0, bottom left 2, bottom right 6 and top right -4.
double Subregion::perimeterPosition(const xy& p) const
{
    const double w = m_box.maxX - m_box.minX;
    const double h = m_box.maxY - m_box.minY;
    // The edge the point lies on, chosen within its quadrant round the centre.
    const bool west = p.x < m_centre.x;
    const bool north = p.y >= m_centre.y;
    const double dx = west ? p.x - m_box.minX : m_box.maxX - p.x;
    const double dy = north ? m_box.maxY - p.y : p.y - m_box.minY;
    // The nearer edge wins, so a point slightly off the border still gets a position; corners
    // count as part of the vertical edge.
    const bool onVertical = std::fabs(dx) <= std::fabs(dy);
    double s;
    if (onVertical && west)
        s = m_box.maxY - p.y;
    else if (!onVertical && !north)
        s = h + (p.x - m_box.minX);
    else if (onVertical)
        s = h + w + (p.y - m_box.minY);
    else
        s = 2.0 * h + w + (m_box.maxX - p.x);
    // The top edge and the upper half of the right edge become negative, which puts the jump in
    // the middle of the right edge instead of at a corner. In the 4 by 2 box the values run from
    // -5 up to just under 7.
    const bool top = !onVertical && north;
    const bool upperRight = onVertical && !west && north;
    return (top || upperRight) ? s - m_perimeter : s;
}

xy Subregion::clipToBox(const xy& from, const xy& to) const
{
    return clipAlong(from, to, line(from, to));
}

// Pulls `to` back to the box, first in x and then in y, interpolating on the whole line s so that
// an already clipped `from` adds no rounding. In a box 0..4 by 0..2, going from (2,1) to (6,5)
// gives (4,3) after the x step and (3,2) after the y step.
xy Subregion::clipAlong(const xy& from, const xy& to, const line& s) const
{
    xy r = to;
    if (from.x != to.x)
    {
        const bool east = to.x > from.x;
        const double edge = east ? m_box.maxX : m_box.minX;
        if (east ? to.x > edge : to.x < edge)
            r = xy(edge, yAt(s.stP1, s.stP2, edge));
    }
    if (from.y != r.y)
    {
        const bool north = r.y > from.y;
        const double edge = north ? m_box.maxY : m_box.minY;
        if (north ? r.y > edge : r.y < edge)
            r = xy(xAt(s.stP1, s.stP2, edge), edge);
    }
    return r;
}

bool Subregion::assign(const UnionCollector* collector, const SBoundingBox& box, const PunctureHandle* puncture)
{
    SV_ASSERT(collector != __null);
    // Without rings, the cut relies on marks, so the collector's tree must hold lines that carry a
    // bool.
    const bool result = collector->hasRings()
                            ? assignRings(collector->comparer(), collector->rings(), box, puncture)
                            : assignTree(collector->comparer(), collector->tree(), box, puncture, true);
    if (s_debugOutput)
        debugOutput(collector, puncture);
    return result;
}

bool Subregion::assign(const UnionCollector* collector, const SBoundingBox& box, double puncture)
{
    // A local handle is enough, since the cut uses it only during the call.
    const ConstantPunctureHandle handle(puncture);
    return assign(collector, box, &handle);
}

bool Subregion::assignTree(const doubleComparer& comparer, const Tree* tree, const SBoundingBox& box,
                           double puncture, bool useMarks)
{
    const ConstantPunctureHandle handle(puncture);
    return assignTree(comparer, tree, box, &handle, useMarks);
}

bool Subregion::assignRings(const doubleComparer& comparer, const RingsInfo* rings, const SBoundingBox& box,
                            double puncture)
{
    const ConstantPunctureHandle handle(puncture);
    return assignRings(comparer, rings, box, &handle);
}

bool Subregion::assignTree(const doubleComparer&, const Tree* tree, const SBoundingBox& box,
                           const PunctureHandle* puncture, bool useMarks)
{
    SV_ASSERT(tree != __null);
    clear();
    setBox(box);
    const BorderKeepingPuncture keeping(orNone(puncture), box);
    puncture = &keeping;
    const Region region(box);
    Pieces closed, open;
    bool hadBorderPieces = false;
    if (useMarks)
    {
        // One walk of the tree: the lines it finds are kept for the rings left after the border's.
        thread_local std::vector<LineInfo*> starting;
        // Old marks must be cleared before the border pieces are followed, because those set the
        // marks that the loop below reads. The marks live in the tree's own lines, so two marked
        // cuts of one tree must not run at the same time.
        UnmarkingCollector unmark(starting);
        tree->foreachLine(&unmark, region, true);
        hadBorderPieces = collectBorderPieces(closed, open, tree, puncture, nullptr, nullptr, true);
        // appendRing marks the whole ring, so its other lines are skipped when their turn comes.
        for (LineInfo* ln : starting)
            if (!markRef(ln))
                appendRing(closed, ln, tree, puncture, nullptr, true);
    }
    else
    {
        LineInfoSet remaining;
        tree->collectLines(remaining, region, true);
        hadBorderPieces = collectBorderPieces(closed, open, tree, puncture, &remaining, nullptr, false);
        // This ends because appendRing removes at least the line it is given, even when the ring
        // does not close.
        while (!remaining.empty())
            appendRing(closed, remaining.first(), tree, puncture, &remaining, false);
    }
    addBoxIfCovered(closed, hadBorderPieces, tree);
    takeRings(closed);
    takeRings(open);
    return true;
}

bool Subregion::assignRings(const doubleComparer& comparer, const RingsInfo* rings, const SBoundingBox& box,
                            const PunctureHandle* puncture)
{
    SV_ASSERT(rings != __null);
    clear();
    setBox(box);
    const BorderKeepingPuncture keeping(orNone(puncture), box);
    puncture = &keeping;
    Pieces closed, open;
    std::set<RingId> crossing;
    // Must run before collectRings: it fills `crossing` with the rings already cut into pieces,
    // which would otherwise be added whole as well.
    const bool hadBorderPieces =
        collectBorderPieces(closed, open, rings->tree(), puncture, nullptr, &crossing, false);
    collectRings(closed, comparer, rings, crossing, puncture);
    addBoxIfCovered(closed, hadBorderPieces, rings->tree());
    takeRings(closed);
    takeRings(open);
    return true;
}

// True when any ring crossed the border (the pieces are closed into rings on the way).
bool Subregion::collectBorderPieces(Pieces& closed, Pieces& open, const Tree* tree, const PunctureHandle* puncture,
                                    LineInfoSet* remaining, std::set<RingId>* ids, bool useMarks)
{
    LineInfoSet entering, crossing;
    tree->collectMigratingLines(Region(m_box), nullptr, &entering, &crossing);
    while (!entering.empty())
    {
        LineInfo* e = entering.first();
        entering.erase(e);
        if (getPolyline(e, open, closed, entering, crossing, tree, puncture, remaining, useMarks) && ids != nullptr &&
            hasRingId(e))
            ids->insert(ringIdOf(e));
    }
    while (!crossing.empty())
    {
        LineInfo* c = crossing.first();
        crossing.erase(c);
        // Both ends lie outside, so each is clipped: first the start, looking back from the end,
        // then the end, looking on from the clipped start.
        const xy in = clipToBox(c->m_line.stP2, c->m_line.stP1);
        const xy out = clipAlong(in, c->m_line.stP2, c->m_line);
        auto piece = std::make_unique<Ring>();
        piece->push_back(in);
        piece->push_back(out);
        piece->updateXmin(c);
        open.push_back(std::move(piece));
        eraseFrom(remaining, c);
        if (ids != nullptr && hasRingId(c))
            ids->insert(ringIdOf(c));
        markLine(useMarks, c);
    }
    // Read before joining, because joinPolylines empties the list.
    const bool any = !open.empty();
    joinPolylines(closed, open, puncture);
    return any;
}

// Follows a ring from the line entering the box until it leaves or returns to that line. Returns
// true only when an open piece was added; a ring that closes on the way goes to `closed`, if it
// has three points or more, and gives false.
bool Subregion::getPolyline(LineInfo* first, Pieces& open, Pieces& closed, LineInfoSet& entering,
                            LineInfoSet& crossing, const Tree* tree, const PunctureHandle* puncture,
                            LineInfoSet* remaining, bool useMarks) const
{
    SV_ASSERT(first != __null);
    auto piece = std::make_unique<Ring>();
    piece->push_back(clipToBox(first->m_line.stP2, first->m_line.stP1));
    piece->updateXmin(first);
    BorderLine border(first);
    // A consistent ring comes back or leaves within as many steps as the tree has lines.
    for (unsigned int steps = 0; steps <= tree->lineCount(); ++steps)
    {
        LineInfo* ln = border.lineInfo();
        SV_ASSERT(ln != __null);
        // Lines passed on the way are taken out of the work lists so that no second piece starts
        // from them.
        entering.erase(ln);
        crossing.erase(ln);
        eraseFrom(remaining, ln);
        markLine(useMarks, ln);
        piece->updateXmin(ln);
        if (!m_box.bContains(boxComparer(), ln->m_line.stP2, CompGeom::Primitives::Closed))
        {
            piece->setLast(clipToBox(ln->m_line.stP1, ln->m_line.stP2), puncture);
            // Joining needs the last two points of a piece for its exit direction, so shorter ones
            // must not reach `open`.
            if (piece->size() < 2)
                return false;
            open.push_back(std::move(piece));
            return true;
        }
        piece->addPoint(ln->m_line.stP2, puncture);
        border.next(true);
        if (border.lineInfo() == first)
        {
            piece->dropClosingDuplicate(puncture);
            if (piece->size() >= 3)
                closed.push_back(std::move(piece));
            return false;
        }
    }
    return false; // a ring that never closes (a figure six) is not drawn
}

// Takes the first piece and looks counterclockwise from its exit for the nearest start, which may
// be its own. Each round either closes that piece or merges another into it, so the list shrinks
// until it is empty.
bool Subregion::joinPolylines(Pieces& closed, Pieces& open, const PunctureHandle* puncture) const
{
    bool closedAny = false;
    while (!open.empty())
    {
        Ring* p = open.front().get();
        const xy& last = p->points().back();
        const line exitSegment(*std::prev(p->points().end(), 2), last);
        const double exitPos = perimeterPosition(last);
        auto chosen = open.end();
        double chosenEntry = 0.0;
        for (auto it = open.begin(); it != open.end(); ++it)
        {
            const Ring* q = it->get();
            const xy& start = q->points().front();
            double entry = perimeterPosition(start);
            // Starts beyond the exit drop by one perimeter, so the smallest value is the next one
            // counterclockwise. With perimeter 12 and the exit at 1, starts at 3 and 0 become -9
            // and 0, and the one at 3 is chosen.
            if (entry > exitPos)
                entry -= m_perimeter;
            else if (entry == exitPos && eSideOfLine(start, exitSegment) == ESide::Left)
                entry -= m_perimeter;
            if (chosen == open.end() || entry <= chosenEntry)
            {
                chosen = it;
                chosenEntry = entry;
            }
        }
        joinAlongBorder(p, chosen->get(), puncture);
        if (chosen->get() == p)
        {
            closed.splice(closed.end(), open, open.begin());
            closedAny = true;
        }
        else
            open.erase(chosen);
    }
    return closedAny;
}

// Adds the corners passed counterclockwise between the end of p and the start of n, then n itself,
// or closes p when both are the same piece.
void Subregion::joinAlongBorder(Ring* p, const Ring* n, const PunctureHandle* puncture) const
{
    const xy& last = p->points().back();
    const line exitSegment(*std::prev(p->points().end(), 2), last);
    double from = perimeterPosition(last);
    const double to = perimeterPosition(n->points().front());
    // Brings the exit below the entry, so that the way between them is a rising range even across
    // the jump in positions.
    if (from > to)
        from -= m_perimeter;
    else if (from == to && eSideOfLine(n->points().front(), exitSegment) == ESide::Right)
        from -= m_perimeter;
    std::vector<std::pair<double, xy>> corners;
    for (const auto& c : m_corners)
    {
        // Shifts corners at or past the entry back a round. In the 4 by 2 box, going from 1 to 3
        // passes only the bottom left corner at 2; going from 3 to 1 starts at -9 and passes -6,
        // -4 and 0, that is bottom right, top right and top left.
        const double pos = c.second >= to ? c.second - m_perimeter : c.second;
        if (pos > from)
            corners.emplace_back(pos, c.first);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Ring scratch;
    for (const auto& c : corners)
        scratch.addPoint(c.second, puncture);
    p->concat(&scratch, puncture);
    if (n == p)
        p->dropClosingDuplicate(puncture);
    else
        p->concat(n, puncture);
}

// Walks one ring uncut, starting from the end of `first`. Rings left with fewer than three points
// are still added: takeRings drops them later, but addBoxIfCovered can use them before that.
bool Subregion::appendRing(Pieces& closed, LineInfo* first, const Tree* tree, const PunctureHandle* puncture,
                           LineInfoSet* remaining, bool useMarks) const
{
    SV_ASSERT(first != __null);
    auto ring = std::make_unique<Ring>();
    ring->updateXmin(first);
    ring->push_back(first->m_line.stP2);
    eraseFrom(remaining, first);
    markLine(useMarks, first);
    BorderLine border(first);
    for (unsigned int steps = 0; steps <= tree->lineCount(); ++steps)
    {
        border.next(true);
        LineInfo* ln = border.lineInfo();
        SV_ASSERT(ln != __null);
        // Tested before adding, since the end of `first` is already the ring's first point.
        if (ln == first)
        {
            ring->dropClosingDuplicate(puncture);
            closed.push_back(std::move(ring));
            return true;
        }
        ring->updateXmin(ln);
        ring->addPoint(ln->m_line.stP2, puncture);
        eraseFrom(remaining, ln);
        markLine(useMarks, ln);
    }
    return false; // a ring that never closes (a figure six) is not drawn
}

bool Subregion::collectRings(Pieces& closed, const doubleComparer& comparer, const RingsInfo* rings,
                             const std::set<RingId>& excluded, const PunctureHandle* puncture) const
{
    RingIdCollector collector;
    rings->tree()->foreachLine(&collector, Region(m_box), true);
    bool appended = false;
    for (RingId id : collector.m_ids)
    {
        if (excluded.count(id) != 0)
            continue;
        LineInfo* first = rings->first(id);
        if (first == nullptr)
        {
            std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
            d->write("Error: Attempting to get a ring first with bad id.\n");
            d->printg("Ring id: %u\n", static_cast<unsigned int>(id));
#ifdef SV_PSO_VALIDATOR
            d->validateRings(rings, comparer, false, true, "Rings Validation", __LINE__, "collectRings");
#else
            (void)comparer;
#endif
            d->dumpRings("Rings Dump", rings, true, true, true, true, false, true);
            // The dump is released before the assertion, which may stop the program.
            d.reset();
            SV_ASSERT(first != __null);
        }
        // The call stands left of ||, so it runs for each ring; the other way round, the first
        // success would skip the rest.
        appended = appendRing(closed, first, rings->tree(), puncture, nullptr, false) || appended;
    }
    return appended;
}

// If nothing crossed the border, the border is either covered all round or not at all. Without
// rings the centre decides; otherwise the leftmost ring does, as no other ring lies between it and
// the left edge. A lone clockwise hole thus yields the box plus the hole.
void Subregion::addBoxIfCovered(const Pieces& closed, bool hadBorderPieces, const Tree* tree)
{
    if (hadBorderPieces)
        return;
    bool covered = false;
    if (closed.empty())
        covered = tree->containsPoint(m_centre, ESide::Right);
    else
    {
        // A ring without points, used only to apply the leftmost rule of updateXmin across rings.
        Ring leftmost;
        const Ring* decider = nullptr;
        for (const auto& owned : closed)
        {
            const Ring* r = owned.get();
            if (r->xmin() == nullptr)
                continue;
            const LineInfo* before = leftmost.xmin();
            leftmost.updateXmin(r->xmin());
            if (leftmost.xmin() != before)
                decider = r;
        }
        // Left of a clockwise leftmost boundary (a hole) lies covered ground.
        covered = decider != nullptr && !decider->windsCCW();
    }
    if (!covered)
        return;
    // The corners run counterclockwise, as an outer ring does. The callers do this before
    // takeRings, so the box comes first in m_rings.
    auto box = std::make_unique<Ring>();
    box->push_back(xy(m_box.minX, m_box.minY));
    box->push_back(xy(m_box.maxX, m_box.minY));
    box->push_back(xy(m_box.maxX, m_box.maxY));
    box->push_back(xy(m_box.minX, m_box.maxY));
    m_rings.push_back(std::move(box));
}

void Subregion::takeRings(Pieces& pieces)
{
    // Pieces too short to enclose anything are dropped with the list.
    for (auto& r : pieces)
        if (r->size() >= 3)
            m_rings.push_back(std::move(r));
    pieces.clear();
}

void Subregion::debugOutput(const UnionCollector* collector, const PunctureHandle* puncture) const
{
    if (std::ostream* os = Debug::outputStream())
        *os << "Outputting Debug..." << std::flush;
    {
        // The block ends the dump's lifetime before "Done" is reported.
        std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
        d->write("Debug Output for Subregion assigned with a UnionCollector:\n");
        d->printg("UC ID: %d\n", collector->id());
        d->print("Region: ", m_box);
        d->write(collector->hasRings() ? "Has Rings\n" : "Has Markers\n");
        if (puncture != nullptr)
            puncture->print(*d);
        else
            d->write("Puncture is null.\n");
        d->dumpTree("Tree", collector->tree(), true, true, collector->tree()->deltas(), true, false, true, false);
        int index = 0;
        for (const auto& r : m_rings)
        {
            char label[32];
            std::snprintf(label, sizeof label, "Ring %d:", index++);
            d->print(label, std::vector<xy>(r->points().begin(), r->points().end()));
        }
    }
    ++s_debugCount;
    if (std::ostream* os = Debug::outputStream())
        *os << "Done (" << s_debugCount << ")\n" << std::flush;
    // Switches itself off after three dumps and resets the count, so enabling it again gives three
    // more.
    if (s_debugCount >= 3)
    {
        s_debugCount = 0;
        setDebugOutput(false);
    }
}

} // namespace CompGeom::PolygonSetOps
