/*
 * Turns the border lines of a quadtree into contours and sorts those into a nesting tree. The
 * constructors link each line to the one that follows it and gather the linked lines into rings
 * and open chains. Open chains, as a list taken from a box can hold, are completed along the box
 * by closeIncompleteContours or tied end to end by joinIncompleteContours. Both belong before the
 * steps that find windings, build the hierarchy and flatten it, since these run once and keep
 * their result. The list owns the contours; roots, children and the flattened list are plain
 * pointers to them.
 */
#include "AgData/AppliedRegionsContours.h"

#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"
#include "Tools/SvAssert.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <string>

namespace AppliedRegions::Contours
{

namespace
{

std::uint64_t nextContourSerial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

// Box zones of closeIncompleteContours: x part 0/1/2 plus y part 0/4/8.
int zoneOf(double x, double y, double minX, double minY, double maxX, double maxY)
{
    // An edge zone reaches 0.01 into the box and takes in whatever lies beyond it. In a box from 0
    // to 100, x = 50 gives 1 and y = 100 gives 8, so zone 9, the middle of the top edge. Zone 5 is
    // the interior.
    int xPart = 2;
    if (x <= minX + 0.01)
        xPart = 0;
    else if (x < maxX - 0.01)
        xPart = 1;
    int yPart = 8;
    if (y <= minY + 0.01)
        yPart = 0;
    else if (y < maxY - 0.01)
        yPart = 4;
    return xPart + yPart;
}

// The border zones in clockwise order (y up), with the corner code of each corner zone.
constexpr int kClockwise[8] = {0, 4, 8, 9, 10, 6, 2, 1};
int cornerCode(int zone)
{
    // Each corner has a nonzero code that fits 4 bits, so several can be packed into one int with
    // a zero marking the end. Zones along an edge add no corner.
    switch (zone)
    {
    case 0:
        return 8;
    case 8:
        return 4;
    case 10:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

int clockwiseIndex(int zone)
{
    for (int i = 0; i < 8; ++i)
        if (kClockwise[i] == zone)
            return i;
    return -1;
}

bool boxesOverlap(const CompGeom::Primitives::SBoundingBox& a, const CompGeom::Primitives::SBoundingBox& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Inside when the first point of inner that is not a vertex of outer lies inside outer.
bool liesInside(const Contour* inner, const Contour* outer)
{
    for (const xy& p : inner->points())
    {
        const int r = insideContour(p.x, p.y, outer);
        if (r == -1)
            continue;
        return r == 1;
    }
    // Reached when inner has no point that is not also a vertex of outer, so two equal contours
    // lie inside each other neither way.
    return false;
}

double dist2(const xy& a, const xy& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

bool ContourPathNodeLess::operator()(const ContourPathNode& a, const ContourPathNode& b) const
{
    // Only the line takes part in the order, so the links and the flag may change while a node
    // sits in the set, and a probe needs nothing but its line.
    return a.line->serial() < b.line->serial();
}

Contour::Contour(Winding winding, State state, const CompGeom::Primitives::SBoundingBox& box, std::list<xy> points)
    : m_winding(winding), m_state(state), m_data(std::move(points)), m_box(box), m_serial(nextContourSerial())
{
}

void Contour::appendPoint(const xy& p)
{
    // Points and box must grow together: insideContour turns a point away by the box before it
    // looks at the edges.
    m_data.push_back(p);
    m_box.vExpand(p);
}

int Contour::pointInside(double x, double y) const
{
    // An open contour gets its own answer here because insideContour asserts a closed one.
    if (m_state == Incomplete)
        return -2;
    return insideContour(x, y, this);
}

// Follows next from the start, taking each line's first point, until the start line comes round
// again. If the chain ends before that, the last line gives its end point too, and the lines
// before the start are put in front. A ring of three lines gives 3 points, an open chain of three
// gives 4.
std::unique_ptr<Contour> createOneContour(const ContourPathNode* start, PathIterator end)
{
    std::list<xy> points;
    CompGeom::Primitives::SBoundingBox box;
    const line& first = start->line->getLine();
    points.push_back(first.stP1);
    box.vExpand(first.stP1);
    start->flagged = true;

    State state = Incomplete;
    const ContourPathNode* last = start;
    for (PathIterator it = start->next; it != end; it = it->next)
    {
        if (it->line == start->line)
        {
            state = Closed;
            break;
        }
        // build gives a node at most one predecessor, so a walk can come back to its start but to
        // no other node already taken.
        SV_ASSERT(!it->flagged && "!curNode->flagged");
        const xy& p = it->line->getLine().stP1;
        points.push_back(p);
        box.vExpand(p);
        it->flagged = true;
        last = &*it;
    }
    if (state == Incomplete)
    {
        const xy& p = last->line->getLine().stP2;
        points.push_back(p);
        box.vExpand(p);
        for (PathIterator it = start->previous; it != end; it = it->previous)
        {
            SV_ASSERT(!it->flagged && "!curNode->flagged");
            const xy& q = it->line->getLine().stP1;
            points.push_front(q);
            box.vExpand(q);
            it->flagged = true;
        }
    }
    if (points.empty())
        return nullptr;
    return std::make_unique<Contour>(Undetermined, state, box, std::move(points));
}

void determineIncompleteWinding(Contour* contour)
{
    SV_ASSERT(contour->state() == Incomplete && "contour->state() == Incomplete");
    // An open chain has no inside to judge by; as Exterior it is kept by flattenHierarchy.
    contour->setWinding(Exterior);
}

// The ring does not bend inwards at its leftmost vertex, so the turn there tells the direction of
// the whole ring. For (0,0), (10,0), (10,10), (0,10), counterclockwise with y up, u = (0,10) and v
// = (10,0) give 100, so Exterior; the reverse order gives -100, so Interior.
void determineClosedWinding(Contour* contour)
{
    SV_ASSERT(contour->state() == Closed && "contour->state() == Closed");
    const std::list<xy>& pts = contour->points();
    if (pts.empty())
        return;
    auto lowest = pts.begin();
    for (auto it = pts.begin(); it != pts.end(); ++it)
        if (it->x < lowest->x)
            lowest = it;
    auto before = lowest == pts.begin() ? std::prev(pts.end()) : std::prev(lowest);
    auto after = std::next(lowest) == pts.end() ? pts.begin() : std::next(lowest);
    const xy u = *before - *lowest;
    const xy v = *after - *lowest;
    contour->setWinding(v.x * u.y - u.x * v.y >= 0.0 ? Exterior : Interior);
}

// Sends a ray from the point towards larger x and adds up the edges it crosses, signed by
// direction. A full crossing weighs 2 and an edge that ends at the ray's height 1, so two edges
// passing through a shared vertex make 2, while two that only touch the ray there cancel out.
// Returns 1 inside, 0 outside and -1 on a vertex. For (5,5) in a square from 0 to 10 only the
// right side counts, and the sum of 2 or -2 gives 1.
int insideContour(double x, double y, const Contour* contour)
{
    const CompGeom::Primitives::SBoundingBox& box = contour->box();
    if (x < box.minX || x > box.maxX || y < box.minY || y > box.maxY)
        return 0;
    SV_ASSERT(contour->state() == Closed && "contour->state() == AppliedRegions::Contours::Closed");
    const std::list<xy>& pts = contour->points();
    if (pts.empty())
        return 0;
    int sum = 0;
    xy a = pts.back();
    for (const xy& b : pts)
    {
        if (b.x == x && b.y == y)
            return -1;
        // Level edges add nothing, and leaving them out keeps the division below from meeting a
        // zero b.y - a.y.
        const bool flat = a.y == b.y;
        const bool bothBelow = a.y < y && b.y < y;
        const bool bothAbove = a.y > y && b.y > y;
        const bool bothLeft = a.x <= x && b.x <= x;
        if (!flat && !bothBelow && !bothAbove && !bothLeft)
        {
            bool counts = a.x > x && b.x > x;
            if (!counts)
            {
                const float cross = static_cast<float>((y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x);
                counts = cross >= x;
            }
            if (counts)
            {
                const bool endOnLine = a.y == y || b.y == y;
                const int weight = endOnLine ? 1 : 2;
                sum += a.y < b.y ? weight : -weight;
            }
        }
        a = b;
    }
    return sum % 4 != 0 ? 1 : 0;
}

// Lists the box corners passed on the clockwise walk from the last point to the first, the
// earliest in the lowest 4 bits. With the last point halfway up the left edge and the first
// halfway up the right, the walk passes top left (4) and top right (2) and gives 0x24.
int getSupplementPoints(double firstX, double firstY, double lastX, double lastY, double minX, double minY, double maxX,
                        double maxY)
{
    const int firstZone = zoneOf(firstX, firstY, minX, minY, maxX, maxY);
    const int lastZone = zoneOf(lastX, lastY, minX, minY, maxX, maxY);
    // An end inside the box has no place on the border walk. With 0 the caller adds no corners and
    // closes the contour by a straight edge.
    if (firstZone == 5 || lastZone == 5)
    {
        std::printf("Found 5 Region: Start: 0x%02X, End: 0x%02X\n", firstZone, lastZone);
        return 0;
    }
    const int from = clockwiseIndex(lastZone);
    const int to = clockwiseIndex(firstZone);
    int steps = (to - from + 8) % 8;
    if (steps == 0)
    {
        // Both ends in one zone: the clockwise walk from the last point either reaches the first
        // at once or goes all the way round the box.
        const double cx = (minX + maxX) / 2.0;
        const double cy = (minY + maxY) / 2.0;
        // Positive when the last point lies counterclockwise of the first, seen from the centre.
        // On the top edge of a 0 to 100 box, first x = 60 and last x = 40 give 1000 and no corner;
        // swapped they give -1000 and all four corners.
        const double cross = (firstX - cx) * (lastY - cy) - (firstY - cy) * (lastX - cx);
        if (cross >= 0.0)
            return 0;
        steps = 8;
    }
    int result = 0;
    int shift = 0;
    for (int k = 1; k < steps; ++k)
    {
        const int code = cornerCode(kClockwise[(from + k) % 8]);
        if (code != 0)
        {
            result |= code << shift;
            shift += 4;
        }
    }
    return result;
}

void fillParentSet(ContourList* list, ParentSet& set)
{
    for (const std::unique_ptr<Contour>& c : list->contours())
    {
        SV_ASSERT(!c->hasChildren() && "!contour->hasChildren()");
        set.insert(ParentRecord{c.get(), {}, nullptr, false});
    }
}

ContourList::ContourList(const CompGeom::PMQT::Tree* tree)
{
    std::vector<CompGeom::PMQT::LineInfo*> lines;
    for (auto it = tree->linesBegin(); it != tree->linesEnd(); ++it)
        lines.push_back(it.lineInfo());
    build(lines);
}

ContourList::ContourList(const CompGeom::PMQT::Tree* tree, const CompGeom::Primitives::SBoundingBox& box)
{
    CompGeom::PMQT::LineInfoSet collected;
    if (tree->lineCount() != 0)
        tree->collectLines(collected, CompGeom::PMQT::Region(box), false);
    build(std::vector<CompGeom::PMQT::LineInfo*>(collected.begin(), collected.end()));
}

void ContourList::build(const std::vector<CompGeom::PMQT::LineInfo*>& lines)
{
    ContourPathSet nodes;
    for (CompGeom::PMQT::LineInfo* ln : lines)
    {
        ContourPathNode n;
        n.line = ln;
        nodes.insert(n);
    }
    const PathIterator end = nodes.end();
    // The end iterator stands for "no link". Each node gets it before the linking starts, because
    // the loop below compares against it.
    for (const ContourPathNode& n : nodes)
    {
        n.next = end;
        n.previous = end;
    }
    for (PathIterator it = nodes.begin(); it != end; ++it)
    {
        CompGeom::PMQT::LineInfo* following = it->line->nextLine(true, true);
        if (following == nullptr)
            continue;
        ContourPathNode probe;
        probe.line = following;
        PathIterator f = nodes.find(probe);
        // A follower that is not in the set ends the chain, and one that already has a predecessor
        // keeps it. Links thus stay one to one, which createOneContour relies on.
        if (f == end || f->previous != end)
            continue;
        it->next = f;
        f->previous = it;
    }
    for (PathIterator it = nodes.begin(); it != end; ++it)
    {
        if (it->flagged)
            continue;
        if (std::unique_ptr<Contour> c = createOneContour(&*it, end))
            m_contours.push_back(std::move(c));
    }
}

bool ContourList::determineWindings()
{
    if (m_windingsDetermined)
        return false;
    for (const std::unique_ptr<Contour>& c : m_contours)
    {
        if (c->state() == Incomplete)
            determineIncompleteWinding(c.get());
        else
            determineClosedWinding(c.get());
    }
    m_windingsDetermined = true;
    return true;
}

bool ContourList::createHierarchy()
{
    if (m_hierarchyCreated)
        return false;
    ParentSet records;
    fillParentSet(this, records);
    // Each pair is looked at once. The inside set of a record holds the contours that lie within
    // it, not those around it. An open contour takes no part and ends up as a root.
    for (auto a = records.begin(); a != records.end(); ++a)
    {
        for (auto b = std::next(a); b != records.end(); ++b)
        {
            if (a->contour->state() != Closed || b->contour->state() != Closed)
                continue;
            if (!boxesOverlap(a->contour->box(), b->contour->box()))
                continue;
            if (liesInside(a->contour, b->contour))
                b->inside.insert(&*a);
            else if (liesInside(b->contour, a->contour))
                a->inside.insert(&*b);
        }
    }
    for (const ParentRecord& r : records)
        if (r.inside.empty())
            r.done = true;
    // Outward, layer by layer: each contour's parent is the innermost one that contains it.
    bool changed = true;
    // For C within B within A, C starts out done. B is then ready and becomes the parent of C;
    // once B is done, A becomes the parent of B and finds C already taken. A pass that finishes no
    // record ends the loop.
    while (changed)
    {
        changed = false;
        for (const ParentRecord& r : records)
        {
            if (r.done)
                continue;
            bool ready = true;
            for (const ParentRecord* m : r.inside)
                ready = ready && m->done;
            if (!ready)
                continue;
            for (const ParentRecord* m : r.inside)
                if (m->parent == nullptr)
                    m->parent = &r;
            r.done = true;
            changed = true;
        }
    }
    for (const std::unique_ptr<Contour>& c : m_contours)
    {
        ParentRecord probe{c.get(), {}, nullptr, false};
        const ParentRecord& r = *records.find(probe);
        if (r.parent != nullptr)
            r.parent->contour->children().push_back(c.get());
        else
            m_roots.push_back(c.get());
    }
    m_hierarchyCreated = true;
    return true;
}

bool ContourList::flattenHierarchy()
{
    if (m_hierarchyFlattened)
        return false;
    determineWindings();
    createHierarchy();
    // Walks depth first and pushes in reverse, so that siblings leave the stack in their own
    // order. An Interior contour is dropped but its children are still visited: an outer ring, its
    // Interior hole and an island in that hole give the ring and the island.
    std::vector<Contour*> work(m_roots.rbegin(), m_roots.rend());
    while (!work.empty())
    {
        Contour* c = work.back();
        work.pop_back();
        if (c->winding() != Interior)
            m_flattened.push_back(c);
        work.insert(work.end(), c->children().rbegin(), c->children().rend());
    }
    m_hierarchyFlattened = true;
    return true;
}

void ContourList::closeIncompleteContours(const CompGeom::Primitives::SBoundingBox& box)
{
    if (!(box.maxX - box.minX > 0.0) && !(box.maxY - box.minY > 0.0))
        return;
    for (const std::unique_ptr<Contour>& c : m_contours)
    {
        if (c->state() != Incomplete || c->points().empty())
            continue;
        const xy first = c->points().front();
        const xy last = c->points().back();
        int codes = getSupplementPoints(first.x, first.y, last.x, last.y, box.minX, box.minY, box.maxX, box.maxY);
        // Corners come off from the lowest 4 bits up, in the order in which they were packed, so
        // each one carries on from the contour's last point.
        for (; codes != 0; codes >>= 4)
        {
            switch (codes & 0xF)
            {
            case 1:
                c->appendPoint(xy(box.maxX, box.minY));
                break;
            case 2:
                c->appendPoint(xy(box.maxX, box.maxY));
                break;
            case 4:
                c->appendPoint(xy(box.minX, box.maxY));
                break;
            case 8:
                c->appendPoint(xy(box.minX, box.minY));
                break;
            default:
                break;
            }
        }
        c->setState(Closed);
    }
}

void ContourList::joinIncompleteContours(double maxGap2)
{
    // A joined contour is destroyed; once the hierarchy exists it would stay behind among the roots
    // or a parent's children.
    SV_ASSERT(!m_hierarchyCreated);
    std::vector<Contour*> open;
    for (const std::unique_ptr<Contour>& c : m_contours)
        if (c->state() == Incomplete && !c->points().empty())
            open.push_back(c.get());
    // Goes backwards, and a contour looks only at earlier ones. One that is joined into its
    // partner is destroyed and not met again, while the partner still gets its own turn with the
    // longer chain.
    for (std::size_t ci = open.size(); ci-- > 0;)
    {
        Contour* c = open[ci];
        // Squared, like maxGap2. It starts as the gap between the contour's own ends, so a partner
        // has to be strictly nearer: with own ends 5 apart and a partner 1 away, best falls from
        // 25 to 1.
        double best = dist2(c->points().front(), c->points().back());
        Contour* partner = nullptr;
        bool appendAfter = false; // c follows partner's last point
        for (std::size_t oi = ci; oi-- > 0;)
        {
            Contour* o = open[oi];
            const double afterO = dist2(c->points().front(), o->points().back());
            const double beforeO = dist2(o->points().front(), c->points().back());
            const double gap = afterO < beforeO ? afterO : beforeO;
            if (gap < best)
            {
                best = gap;
                partner = o;
                appendAfter = afterO < beforeO;
            }
        }
        if (best > maxGap2)
            continue;
        if (partner == nullptr)
        {
            c->setState(Closed);
            continue;
        }
        // The splice moves the points and leaves c empty. It keeps the direction of travel: either
        // partner's end runs into c's start, or c's end into partner's start.
        std::list<xy>& target = partner->points();
        if (appendAfter)
            target.splice(target.end(), c->points());
        else
            target.splice(target.begin(), c->points());
        // The box of c has to be read before the erase below destroys c.
        partner->box().vExpand(xy(c->box().minX, c->box().minY));
        partner->box().vExpand(xy(c->box().maxX, c->box().maxY));
        for (auto it = m_contours.begin(); it != m_contours.end(); ++it)
        {
            if (it->get() == c)
            {
                m_contours.erase(it);
                break;
            }
        }
    }
}

void ContourList::dumpContour(const Contour* c, const std::string& prefix)
{
    const char* winding = c->winding() == Interior   ? ", Interior"
                          : c->winding() == Exterior ? ", Exterior"
                                                     : ", Undetermined";
    const CompGeom::Primitives::SBoundingBox& b = c->box();
    std::printf("%sContour(%p%s%s, %d points, <%f, %f, %f, %f>, %f x %f)\n", prefix.c_str(),
                static_cast<const void*>(c), winding, c->state() == Closed ? ", Closed" : ", Incomplete",
                static_cast<int>(c->points().size()), b.minX, b.minY, b.maxX, b.maxY, b.maxX - b.minX, b.maxY - b.minY);
    for (const Contour* child : c->children())
        dumpContour(child, prefix + "  ");
}

void ContourList::dump(const char* prefix) const
{
    std::printf("%sContourList(%p, %d contours%s%s%s)\n", prefix, static_cast<const void*>(this),
                static_cast<int>(m_contours.size()), m_windingsDetermined ? ", Windings Determined" : "",
                m_hierarchyCreated ? ", Hierarchy Created" : "", m_hierarchyFlattened ? ", Hierarchy Flattened" : "");
    const std::string inner = std::string(prefix) + "  ";
    // Once the hierarchy exists, dumpContour reaches the children by itself, so starting from the
    // roots prints each contour under its parent.
    if (m_hierarchyCreated)
    {
        for (const Contour* c : m_roots)
            dumpContour(c, inner);
    }
    else
    {
        for (const std::unique_ptr<Contour>& c : m_contours)
            dumpContour(c.get(), inner);
    }
    std::fflush(stdout);
}

} // namespace AppliedRegions::Contours
