/*
 * Implements the quadtree leaf that holds one vertex. Its lines are sorted into three sets: those
 * starting at the vertex, those ending there and those merely passing through its square; the leaf
 * deletes only the starting ones. Region and tolerance queries usually reject by square or box
 * first, then walk the sets, and a handler that answers false ends the walk. Calls that change the
 * structure return the node that must stand in this one's place, so the caller has to store the
 * result. Inserting a second vertex turns the leaf into a chain of grey nodes that ends where the
 * two vertices part.
 */
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_LineInfo.h"

#include <algorithm>
#include <memory>
#include <string>

namespace CompGeom::PMQT
{

namespace CI = CompGeom::Intersections;
using CompGeom::Primitives::ESide;

BlackNode::BlackNode(const xy& southWest, double width, const xy& point)
    : DarkNode(southWest, width, BlackNodeType), m_point(point)
{
}

BlackNode::~BlackNode()
{
    // The lines that start here are this vertex's own.
    for (LineInfo* ln : m_startingLines)
    {
        const std::unique_ptr<LineInfo> gone(ln);
    }
    m_startingLines.clear();
    // Ending lines are deleted by the vertex they start from, so here their pointers are merely
    // forgotten.
    m_endingLines.clear();
}

// Yields what fills the square once the vertex goes: the white node when nothing passes through,
// otherwise a new dark node that takes over the passing lines so they can still be found here. The
// vertex must have no starting or ending lines left. This node is not deleted here, and it loses
// its parent link only when detach is set.
Node* BlackNode::replacement(bool detach)
{
    SV_ASSERT(isOrphan());
    if (detach)
        m_parent = nullptr;
    if (m_passingLines.empty())
        return WhiteNode::instance();
    DarkNode* dark = new DarkNode(m_southWest, m_width);
    dark->passingLines().insert(m_passingLines);
    m_passingLines.clear();
    return dark;
}

// Direction counts: a line running from other to this vertex is in the ending set, is not looked
// at, and gives null.
LineInfo* BlackNode::lineTo(const BlackNode* other) const
{
    for (LineInfo* ln : m_startingLines)
        if (ln->m_node2 == other)
            return ln;
    return nullptr;
}

LineInfo* BlackNode::lineTowards(const xy& d) const
{
    // The reference line runs from d to the vertex, not away from it, so Right and Left below are
    // as seen when arriving at the vertex.
    const line towards(d, m_point);
    LineInfo* collinear = nullptr;
    LineInfo* right = nullptr;
    LineInfo* left = nullptr;
    xy rightFar, leftFar;
    auto judge = [&](LineInfo* ln, const xy& far)
    {
        switch (eSideOfLine(far, towards))
        {
        case ESide::Same:
            collinear = ln;
            break;
        case ESide::Right:
            // Each side keeps one candidate, displaced by a later line that turns closer to d.
            // With the vertex at (0,0) and d at (0,1), a far end at (-1,1) displaces one at
            // (-1,0), while (-1,-1) would not.
            if (right == nullptr || eSideOfLine(far, line(m_point, rightFar)) == ESide::Right)
            {
                right = ln;
                rightFar = far;
            }
            break;
        case ESide::Left:
            if (left == nullptr || eSideOfLine(far, line(m_point, leftFar)) == ESide::Left)
            {
                left = ln;
                leftFar = far;
            }
            break;
        }
    };
    for (LineInfo* ln : m_startingLines)
        judge(ln, ln->m_line.stP2);
    for (LineInfo* ln : m_endingLines)
        judge(ln, ln->m_line.stP1);
    // A collinear line is returned only when neither side has a candidate; a vertex without
    // starting or ending lines gives null.
    if (right == nullptr)
        return left != nullptr ? left : collinear;
    if (left == nullptr)
        return right;
    const xy v = d - m_point;
    const xy r = rightFar - m_point;
    const xy l = leftFar - m_point;
    return -(v.x * r.y - v.y * r.x) <= (v.x * l.y - v.y * l.x) ? right : left;
}

BlackNode* BlackNode::nextPoint(const BlackNodeMatcher* matcher) const
{
    // A leaf without a parent has no neighbours to search, so the answer is null; otherwise the
    // parent searches onward from this leaf.
    return m_parent == nullptr ? nullptr : m_parent->findNextPoint(this, matcher);
}

BlackNode* BlackNode::nextPoint(const Region& region, const BlackNodeMatcher* matcher) const
{
    return m_parent == nullptr ? nullptr : m_parent->findNextPoint(this, region, matcher);
}

BlackNode* BlackNode::previousPoint(const BlackNodeMatcher* matcher) const
{
    return m_parent == nullptr ? nullptr : m_parent->findPreviousPoint(this, matcher);
}

BlackNode* BlackNode::previousPoint(const Region& region, const BlackNodeMatcher* matcher) const
{
    return m_parent == nullptr ? nullptr : m_parent->findPreviousPoint(this, region, matcher);
}

void BlackNode::printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                          const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter) const
{
    os << prefix << (isChild ? " +-" : "") << "BlackNode: " << static_cast<const void*>(this);
    printSquare(os);
    os << std::endl;
    std::string next = prefix;
    // Under a last child the column goes blank; otherwise the bar is carried on to the siblings
    // still to be printed.
    if (isChild)
        next += isLast ? "   " : " | ";
    printData(os, next.c_str(), pointPrinter);
    os << next << " +-Point: {" << m_point.x << ", " << m_point.y << "}" << std::endl;
    printLines(os, m_startingLines, next.c_str(), linePrinter);
    printLines(os, m_endingLines, next.c_str(), linePrinter);
    printLines(os, m_passingLines, next.c_str(), linePrinter);
}

// Checking goes on after a failed test, so one call reports as much as it can. Null entries are
// the exception within a list: they are reported and skipped, because the tests after them read
// the line.
bool BlackNode::validate(std::ostream& os) const
{
    const char* kind = "Error in Black Node ";
    const void* self = static_cast<const void*>(this);
    bool ok = true;
    if (!containsPoint(m_point))
    {
        os << kind << self << ": The point is not contained by the node's region." << std::endl;
        ok = false;
    }
    for (LineInfo* ln : m_startingLines)
    {
        if (ln == nullptr)
        {
            os << kind << self << ": A null line was in the starting list." << std::endl;
            ok = false;
            continue;
        }
        if (ln->m_node1 != this)
        {
            os << kind << self << ": A line in the starting list, " << static_cast<const void*>(ln)
               << ", doesn't start with this node." << std::endl;
            ok = false;
        }
        if (ln->m_node2 == this)
        {
            os << kind << self << ": A line in the starting list, " << static_cast<const void*>(ln)
               << ", also ends on this node." << std::endl;
            ok = false;
        }
        if (!ln->validate(os))
            ok = false;
    }
    for (LineInfo* ln : m_endingLines)
    {
        if (ln == nullptr)
        {
            os << kind << self << ": A null line was in the ending list." << std::endl;
            ok = false;
            continue;
        }
        if (ln->m_node2 != this)
        {
            os << kind << self << ": A line in the ending list, " << static_cast<const void*>(ln)
               << ", doesn't end with this node." << std::endl;
            ok = false;
        }
        if (ln->m_node1 == this)
        {
            os << kind << self << ": A line in the ending list, " << static_cast<const void*>(ln)
               << ", also starts on this node." << std::endl;
            ok = false;
        }
        if (!ln->validate(os))
            ok = false;
    }
    if (!validatePassing(os, kind))
        ok = false;
    return ok;
}

bool BlackNode::foreachPoint(BlackNodeHandler* handler)
{
    return handler->process(this);
}

bool BlackNode::foreachPoint(BlackNodeHandler* handler, const Region& region)
{
    // A vertex outside the region answers true, as a handler that wants to go on would; false
    // would end the walk for the whole tree.
    if (!region.holds(m_point))
        return true;
    return handler->process(this);
}

// Visits the starting lines alone. A line has one start vertex but may be held by many squares, so
// a walk over the whole tree hands it to the handler once.
bool BlackNode::foreachLine(LineInfoHandler* handler)
{
    for (LineInfo* ln : m_startingLines)
        vPrefetch(&ln->m_line);
    for (LineInfo* ln : m_startingLines)
        if (!handler->process(ln))
            return false;
    return true;
}

bool BlackNode::foreachLine(LineInfoHandler* handler, const Region& region, bool startsOnly)
{
    if (!intersects(region))
        return true;
    if (startsOnly)
    {
        for (LineInfo* ln : m_startingLines)
            if (region.holds(ln->m_line.stP2) && !handler->process(ln))
                return false;
        return true;
    }
    // A square that meets the region without touching its border lies wholly inside, so its lines
    // are all passed on as known to reach the region. On the border that is known only for lines
    // with an end at a vertex inside; a passing line may cross the square and still miss the
    // region, so it goes in with false.
    if (!touchesBorderOf(region))
        return visitLines(m_startingLines, region, true, handler) && visitLines(m_endingLines, region, true, handler) &&
               visitLines(m_passingLines, region, true, handler);
    const bool in = region.holds(m_point);
    return visitLines(m_startingLines, region, in, handler) && visitLines(m_endingLines, region, in, handler) &&
           visitLines(m_passingLines, region, false, handler);
}

void BlackNode::collectPoints(BlackNodeSet& out, const BlackNodeMatcher* matcher)
{
    if (matcher->isMatch(this))
        out.insert(this);
}

void BlackNode::collectPoints(BlackNodeSet& out, const Region& region, const BlackNodeMatcher* matcher)
{
    if (region.holds(m_point) && matcher->isMatch(this))
        out.insert(this);
}

LineInfo* BlackNode::findAnyLine(const LineInfoMatcher* matcher)
{
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            if (matcher->isMatch(ln))
                return ln;
    return nullptr;
}

void BlackNode::collectLines(LineInfoSet& out, const LineInfoMatcher* matcher)
{
    for (LineInfo* ln : m_startingLines)
        if (matcher->isMatch(ln))
            out.insert(ln);
}

void BlackNode::collectLines(LineInfoSet& out, const Region& region, const LineInfoMatcher* matcher, bool startsOnly)
{
    if (!intersects(region))
        return;
    if (startsOnly)
    {
        for (LineInfo* ln : m_startingLines)
            if (region.holds(ln->m_line.stP2) && matcher->isMatch(ln))
                out.insert(ln);
        return;
    }
    if (!touchesBorderOf(region))
    {
        collectLinesIn(m_startingLines, region, true, matcher, out);
        collectLinesIn(m_endingLines, region, true, matcher, out);
        collectLinesIn(m_passingLines, region, true, matcher, out);
        return;
    }
    const bool in = region.holds(m_point);
    collectLinesIn(m_startingLines, region, in, matcher, out);
    collectLinesIn(m_endingLines, region, in, matcher, out);
    collectLinesIn(m_passingLines, region, false, matcher, out);
}

void BlackNode::collectMigratingLines(const Region& region, LineInfoSet* leaving, LineInfoSet* entering,
                                      LineInfoSet* crossing, const LineInfoMatcher* matcher)
{
    // A square clear of the border lies wholly on one side of it, so no line can change sides here
    // and there is nothing to collect.
    if (!touchesBorderOf(region))
        return;
    // With the vertex inside, only its lines' far ends matter: a starting line whose end is
    // outside leaves, an ending line whose start is outside enters, and neither can be a mere
    // crossing. Null leaving or entering means the caller does not want that set.
    if (region.holdsClosed(m_point))
    {
        if (leaving != nullptr)
            for (LineInfo* ln : m_startingLines)
                if (matcher->isMatch(ln) && !region.holdsClosed(ln->m_line.stP2))
                    leaving->insert(ln);
        if (entering != nullptr)
            for (LineInfo* ln : m_endingLines)
                if (matcher->isMatch(ln) && !region.holdsClosed(ln->m_line.stP1))
                    entering->insert(ln);
    }
    else
    {
        classifyMigrating(m_endingLines, region, leaving, entering, crossing, matcher);
        classifyMigrating(m_startingLines, region, leaving, entering, crossing, matcher);
    }
    classifyMigrating(m_passingLines, region, leaving, entering, crossing, matcher);
}

bool BlackNode::hasLines() const
{
    if (!m_startingLines.empty() || !m_endingLines.empty())
        return true;
    return !m_passingLines.empty();
}

bool BlackNode::nearestPointTo(const xy& p, BlackNode*& best, double& bestDist2)
{
    const double d = CompGeom::Primitives::dDistance2(p, m_point);
    // Written as a negated less-than so that a NaN distance is refused too. A tie keeps the
    // earlier vertex. bestDist2 is a squared distance that shrinks as the search goes on.
    if (!(d < bestDist2))
        return false;
    best = this;
    bestDist2 = d;
    return true;
}

bool BlackNode::nearestPointTo(const line& s, BlackNode*& best, double& bestDist2)
{
    xy foot;
    const double d = CompGeom::Primitives::dNearestPointDistance2(s, m_point, foot);
    if (!(d < bestDist2))
        return false;
    best = this;
    bestDist2 = d;
    return true;
}

void BlackNode::nearestLineTo(NearestLineArgs* args)
{
    // Asks for the memory of the lines ahead of the loop that measures them; the order of the
    // updates does not depend on it.
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            vPrefetch(&ln->m_line);
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            args->update(ln);
}

void BlackNode::firstLineAlong(FirstLineArgs* args)
{
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            args->update(ln);
}

bool BlackNode::foreachLineAlong(ERay ray, const xy& p, LineInfoHandler* handler)
{
    return rayWalk(ray, m_startingLines, p, handler) && rayWalk(ray, m_endingLines, p, handler) &&
           rayWalk(ray, m_passingLines, p, handler);
}

LineInfo* BlackNode::findLine(const doubleComparer& cmp, const line& s, bool eitherDirection)
{
    if (!crossesLine(cmp, s))
        return nullptr;
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        if (LineInfo* ln = findEqualLine(*list, cmp, s, eitherDirection))
            return ln;
    return nullptr;
}

BlackNode* BlackNode::findPoint(const doubleComparer& cmp, const xy& p)
{
    return cmp.equal(p, m_point) ? this : nullptr;
}

void BlackNode::collectPoints(const doubleComparer& cmp, const xy& p, BlackNodeSet& out)
{
    if (cmp.equal(p, m_point))
        out.insert(this);
}

void BlackNode::collectLines(const doubleComparer& cmp, const xy& p, LineInfoSet& out, bool endsToo)
{
    if (!containsPoint(cmp, p))
        return;
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        collectLinesAt(*list, cmp, p, out, endsToo);
}

bool BlackNode::findLine(const doubleComparer& cmp, const line& s, LineInfo*& found, bool skipSame, bool skipReversed,
                         bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    // The search stops at the first hit, in the order starting, ending, passing. found is written
    // only on a hit, so the caller's value survives a false return.
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            if (isMeetingHitOnWalk(cmp, s, ln, skipSame, skipReversed, skipSharedEnd))
            {
                found = ln;
                return true;
            }
    return false;
}

bool BlackNode::collectLines(const doubleComparer& cmp, const line& s, LineInfoSet& out, bool skipSame,
                             bool skipReversed, bool skipSharedEnd)
{
    if (!crossesLine(cmp, s))
        return false;
    bool any = false;
    // The insertion comes last in the condition, so a line enters the set only after it passes the
    // meeting test. The result reports new entries: a line already collected from another square
    // does not make it true.
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines, &m_passingLines})
        for (LineInfo* ln : *list)
            if (isMeetingHitOnWalk(cmp, s, ln, skipSame, skipReversed, skipSharedEnd) && out.insert(ln).second)
                any = true;
    return any;
}

bool BlackNode::pointOnSegment(const doubleComparer& cmp, const line& s, bool skipEnds, bool skipLone,
                               bool skipLinked) const
{
    if (bApartFromBox(m_point, s, dClearMargin(cmp)))
        return false;
    CI::EIntersectionLocation loc = CI::NoLocation;
    if (!CI::bProjectOnSegment(cmp, s, m_point, &loc, nullptr))
        return false;
    // An end is skipped only when both tests agree: the projection is not located inside the
    // segment, and the vertex equals an end within tolerance. A vertex located inside is kept even
    // when it is that close to an end.
    if (skipEnds && loc != CI::InSegment && (cmp.equal(m_point, s.stP1) || cmp.equal(m_point, s.stP2)))
        return false;
    // Setting both skipLone and skipLinked refuses every vertex, since each one either is an
    // orphan or is not.
    if (skipLone && isOrphan())
        return false;
    if (skipLinked && !isOrphan())
        return false;
    return true;
}

bool BlackNode::findPoint(const doubleComparer& cmp, const line& s, BlackNode*& found, bool skipEnds, bool skipLone,
                          bool skipLinked)
{
    if (!pointOnSegment(cmp, s, skipEnds, skipLone, skipLinked))
        return false;
    found = this;
    return true;
}

bool BlackNode::collectPoints(const doubleComparer& cmp, const line& s, BlackNodeSet& out, bool skipEnds, bool skipLone,
                              bool skipLinked)
{
    if (!pointOnSegment(cmp, s, skipEnds, skipLone, skipLinked))
        return false;
    return out.insert(this).second;
}

double BlackNode::extremeCoordinate(bool xAxis, bool maximum, double current) const
{
    const double v = xAxis ? m_point.x : m_point.y;
    return maximum ? std::max(current, v) : std::min(current, v);
}

Node* BlackNode::removeOrphans(int& count)
{
    // Passing lines do not save an orphan; replacement hands them to a dark node. The parent link
    // is left as it is here, unlike in removeLine, which detaches.
    if (!isOrphan())
        return this;
    ++count;
    return replacement(false);
}

Node* BlackNode::insertLine(LineInfo* ln)
{
    // The end tests compare node identity and must come before the square test: a line that ends
    // at this vertex also crosses its square and would otherwise land among the passing lines. A
    // line that does not reach the square is ignored, and the leaf never splits for a line.
    if (ln->m_node1 == this)
        m_startingLines.insert(ln);
    else if (ln->m_node2 == this)
        m_endingLines.insert(ln);
    else if (crossesLine(ln->m_line))
        m_passingLines.insert(ln);
    return this;
}

Node* BlackNode::insertLine(LineInfo* ln, const LineProbe& probe)
{
    if (ln->m_node1 == this)
        m_startingLines.insert(ln);
    else if (ln->m_node2 == this)
        m_endingLines.insert(ln);
    else if (probe.crosses(m_southWest, m_width))
        m_passingLines.insert(ln);
    return this;
}

namespace
{
// A line of a splitting leaf, made ready once for the whole chain of squares: most of the squares it
// is asked about are decided from its box grown by a pad of twice the clear margin, and most others
// by where it runs through the square, without the tolerant square test.
class HeldLine
{
public:
    // Misses and Crosses are given only where the tolerant square test would say the same; Ask
    // leaves the decision to that test.
    enum class ECrossing
    {
        Misses,
        Crosses,
        Ask
    };

    // Left unset: only the lines of the leaf are made, one by one.
    HeldLine() = default;
    explicit HeldLine(LineInfo* l) : m_ln(l)
    {
        const line& s = l->m_line;
        m_o = s.stP1;
        m_d = xy(s.stP2.x - s.stP1.x, s.stP2.y - s.stP1.y);
        // The slab clipping divides by both components of the direction, so level and upright
        // lines are barred from it and rely on the box and the tolerant test.
        m_quick = s_pad > 0.0 && m_d.x != 0.0 && m_d.y != 0.0;
        m_x1 = std::min(s.stP1.x, s.stP2.x) - s_pad;
        m_x2 = std::max(s.stP1.x, s.stP2.x) + s_pad;
        m_y1 = std::min(s.stP1.y, s.stP2.y) - s_pad;
        m_y2 = std::max(s.stP1.y, s.stP2.y) + s_pad;
        m_gone = false;
    }

    LineInfo* info() const { return m_ln; }
    bool gone() const { return m_gone; }
    void drop() { m_gone = true; }

    // What the tolerant square test says of the square (sw, w), where that is clear. Apart from the
    // grown box along an axis, or off the square grown by the pad altogether, the line stays
    // farther than the clear margin from it: missed. A point of it inside the square shrunk by the
    // pad has a stretch longer than the margin inside the square shrunk by the margin: crossed.
    // Rounding here is far below the margin at any coordinate the tree takes.
    ECrossing eCrossing(const xy& sw, double w) const
    {
        if (!(s_pad > 0.0))
            return ECrossing::Ask;
        if (m_x2 < sw.x || m_x1 > sw.x + w || m_y2 < sw.y || m_y1 > sw.y + w)
            return ECrossing::Misses;
        if (!m_quick)
            return ECrossing::Ask;
        // t runs from 0 at the line's start to 1 at its end, and each slab narrows the stretch
        // that lies within the grown square.
        double t0 = 0.0, t1 = 1.0;
        const auto slab = [&](double lo, double hi, double o, double d)
        {
            double a = (lo - o) / d, b = (hi - o) / d;
            // A line running towards smaller coordinates reaches hi first. With o = 10, d = -10,
            // lo = 2 and hi = 6, a = 0.8 and b = 0.4 are swapped to the stretch 0.4 to 0.8.
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        };
        slab(sw.x - s_pad, sw.x + w + s_pad, m_o.x, m_d.x);
        slab(sw.y - s_pad, sw.y + w + s_pad, m_o.y, m_d.y);
        if (t0 > t1)
            return ECrossing::Misses;
        // The middle of the remaining stretch serves as the witness point. Leaving the pad aside,
        // a square at (0,0) of width 10 and a line from (-10,-5) to (10,15) give x the stretch 0.5
        // to 1 and y 0.25 to 0.75; the middle, 0.625, is the point (2.5,7.5), well inside.
        const double t = (t0 + t1) / 2.0;
        const double mx = m_o.x + t * m_d.x, my = m_o.y + t * m_d.y;
        if (mx > sw.x + s_pad && mx < sw.x + w - s_pad && my > sw.y + s_pad && my < sw.y + w - s_pad)
            return ECrossing::Crosses;
        return ECrossing::Ask;
    }

private:
    // An epsilon of 1e-6 makes the clear margin 2e-6 and the pad 4e-6. A comparer without a margin
    // gives zero, and then each square goes to the tolerant test.
    static inline const double s_pad = 2.0 * dClearMargin(sharedComparer());

    LineInfo* m_ln;
    xy m_o;
    xy m_d;
    double m_x1, m_y1, m_x2, m_y2;
    bool m_quick;
    // A passing line that stopped crossing the vertex's square: it reaches no square further down.
    bool m_gone;
};

// The tolerant square test, asked only where the held line cannot tell.
bool bCrosses(const HeldLine& h, const xy& sw, double w)
{
    switch (h.eCrossing(sw, w))
    {
    case HeldLine::ECrossing::Misses:
        return false;
    case HeldLine::ECrossing::Crosses:
        return true;
    default:
        return NonWhiteNode::bSquareCrossesLine(sw, w, h.info()->m_line);
    }
}
} // namespace

// Returns the topmost grey node, which takes this leaf's place. The new vertex must lie in this
// square and apart from this one, because the loop ends only at a split that separates them. Both
// leaves end up inside the new chain.
Node* BlackNode::insertPoint(BlackNode* node)
{
    // The two vertices share every square from this one down to the one that parts them: that
    // chain of grey nodes is made in one pass, top first as a split a level at a time makes them,
    // each with the side squares the leaf's lines cross.
    m_parent = nullptr;
    // A vertex newly placed has no lines yet: its side squares all stay empty.
    const std::size_t lineCount = m_startingLines.size() + m_endingLines.size() + m_passingLines.size();
    // Up to eight lines are held on the stack and more go to the heap. Unused entries stay
    // uninitialised, so only the first n may be read.
    constexpr std::size_t kHeldInside = 8;
    HeldLine inside[kHeldInside];
    std::unique_ptr<HeldLine[]> outside;
    HeldLine* held = inside;
    if (lineCount > kHeldInside)
    {
        outside = std::make_unique<HeldLine[]>(lineCount);
        held = outside.get();
    }
    std::size_t n = 0;
    for (const LineInfoSet* list : {&m_startingLines, &m_endingLines})
        for (LineInfo* ln : *list)
            held[n++] = HeldLine(ln);
    // Entries before this index start or end at the vertex and therefore stay with its square at
    // every level; only those from here on can be dropped.
    const std::size_t firstPassing = n;
    for (LineInfo* ln : m_passingLines)
        held[n++] = HeldLine(ln);
    std::size_t passingLeft = n - firstPassing;

    GreyNode* top = nullptr;
    GreyNode* above = nullptr;
    int aboveIndex = 0;
    xy sw = m_southWest;
    double width = m_width;
    // For a square at (0,0) of width 8 with vertices (1,1) and (3,3), the centre (4,4) leaves both
    // in one quadrant. The next square has width 4 and centre (2,2), which parts them: two grey
    // nodes, and leaves of width 2.
    for (;;)
    {
        GreyNode* grey = new GreyNode(sw, width);
        if (above == nullptr)
            top = grey;
        else
            above->fillEmpty(aboveIndex, grey);
        // The grey node's own arithmetic, once for the level.
        const double half = width / 2.0;
        const double mx = sw.x + half, my = sw.y + half;
        const int q = GreyNode::quadrantAt(mx, my, m_point);
        if (firstPassing + passingLeft > 0)
        {
            for (int i = 0; i < 4; ++i)
            {
                if (i == q)
                    continue;
                // Most side squares stay empty: the node is made only once a line crosses it.
                const xy side = GreyNode::quadrantCorner(sw, mx, my, i);
                DarkNode* dark = nullptr;
                for (std::size_t k = 0; k < n; ++k)
                {
                    const HeldLine& h = held[k];
                    // A dropped line missed the quadrant that this level now divides, so it cannot
                    // reach any of the side squares.
                    if (h.gone() || !bCrosses(h, side, half))
                        continue;
                    if (dark == nullptr)
                        dark = new DarkNode(side, half);
                    dark->passingLines().insert(h.info());
                }
                if (dark != nullptr)
                    grey->fillEmpty(i, dark);
            }
            // Passing lines that miss the vertex's own quadrant are dropped only after the side
            // squares are filled, since such a line may still cross one of them at this level.
            // Dropping it earlier would lose it there.
            const xy own = GreyNode::quadrantCorner(sw, mx, my, q);
            for (std::size_t k = firstPassing; passingLeft > 0 && k < n; ++k)
                if (!held[k].gone() && !bCrosses(held[k], own, half))
                {
                    m_passingLines.erase(held[k].info());
                    held[k].drop();
                    --passingLeft;
                }
        }
        const int j = GreyNode::quadrantAt(mx, my, node->point());
        if (j == q)
        {
            // Both vertices share the quadrant, so this grey node becomes the parent that the next
            // pass hangs its own node under.
            above = grey;
            aboveIndex = q;
            sw = GreyNode::quadrantCorner(sw, mx, my, q);
            width = half;
            continue;
        }
        // This leaf is moved down, not copied: the lines' pointers to it stay valid, and its
        // starting and ending sets need no change. Its square has to shrink to the quadrant it now
        // fills.
        setLocation(GreyNode::quadrantCorner(sw, mx, my, q), half);
        grey->fillEmpty(q, this);
        // The new vertex takes its quadrant: an empty one, or a side square lines cross.
        if (grey->childType(j) == DarkNodeType)
            grey->setChild(j, static_cast<DarkNode*>(grey->child(j))->DarkNode::insertPoint(node));
        else
        {
            node->setLocation(GreyNode::quadrantCorner(sw, mx, my, j), half);
            grey->fillEmpty(j, node);
        }
        return top;
    }
}

// Unlinks the line without deleting it; once out of the starting set, it is no longer deleted with
// this vertex. The result may be a different node when dropOrphans is set and the last starting or
// ending line goes.
Node* BlackNode::removeLine(const LineInfo* ln, bool dropOrphans)
{
    if (ln->m_node1 == this || ln->m_node2 == this)
    {
        if (ln->m_node1 == this)
            m_startingLines.erase(ln);
        else
            m_endingLines.erase(ln);
        if (dropOrphans && isOrphan())
            return replacement(true);
        return this;
    }
    // Losing a passing line cannot make the vertex an orphan, so no replacement is considered;
    // erasing a line that is not in the set does nothing.
    m_passingLines.erase(ln);
    return this;
}

} // namespace CompGeom::PMQT
