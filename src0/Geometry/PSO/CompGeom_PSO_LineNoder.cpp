// Noding: the input's lines split where they cross or touch the union's, and the lines at a moved
// vertex repaired where they now cross or overlap another line of the same tree. Every split is a
// merge of points (PointMerger), and every merge asks for the repair at its target.
#include "Geometry/PSO/CompGeom_PSO_LineNoder.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"
#include "Geometry/PSO/CompGeom_PSO_PointMerger.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <array>
#include <vector>

namespace CompGeom::PolygonSetOps
{

namespace CGI = CompGeom::Intersections;
using PMQT::BlackNode;
using PMQT::LineInfo;
using PMQT::LineInfoSet;
using PMQT::Tree;

namespace
{
// Bound of the repair loop at one point; a consistent tree settles in a few passes.
constexpr int kMaxRepairPasses = 1000;

bool bLineLess(const std::pair<const LineInfo*, line>& e, const LineInfo* l)
{
    return e.first < l;
}
} // namespace

LineNoder::LineNoder(UnionCollector& owner, PointMerger& merger)
    : AdditionStep(owner), m_merger(merger), m_near(owner.m_noderLists->near), m_clean(owner.m_noderLists->clean),
      m_sortedClean(owner.m_noderLists->sortedClean), m_untested(owner.m_noderLists->untested)
{
}

// The union lines that can come within the comparer's reach of the input: those filed near the
// input's box grown by twice the clear margin (what the segment walks reach). One walk for the whole
// input costs less than two tolerant walks per input line through the union. False when the comparer
// has no clear margin: the crossing pass then walks per line.
bool LineNoder::gatherNearInput(std::vector<LineInfo*>& near) const
{
    near.clear();
    const double margin = PMQT::dClearMargin(m_comparer);
    if (!(margin > 0.0) || m_input->pointCount() == 0)
        return false;
    const double pad = 4.0 * margin + 1e-3;
    const auto& box = m_input->region();
    // The merger may have gathered them already.
    if (!m_merger.takeUnionNear(box.minX - pad, box.minY - pad, box.maxX + pad, box.maxY + pad, near))
        gatherLinesNear(*m_tree, box.minX - pad, box.minY - pad, box.maxX + pad, box.maxY + pad, near);
    return true;
}

// The pass restarts from the first input line after every split, as a split moves vertices of
// both trees and the next crossing is looked for in the same order. An input line found clear of
// the union stays clear while the union changes only away from it (beyond the reach of the
// tolerant tests), so such lines are not tested again. The lines
// near the input are gathered once; the named edits keep them up to date after that, while the
// input stays within the box they were gathered for.
void LineNoder::intersectAllLines()
{
    int restarts = 0;
    bool again = true;
    std::vector<LineInfo*>& near = m_near;
    const double margin = PMQT::dClearMargin(m_comparer);
    const bool remember = margin > 0.0;
    // A union line whose box lies farther than the clear margin from an input line's (with room
    // for the rounding of the sums) neither meets it nor has a vertex on it: edits that far off
    // leave a clean line clean.
    const double pad = margin + 1e-6;
    m_clean.clear();
    m_sortedClean = 0;
    m_editsNamed = true;
    m_editBox = {};
    m_namedSerial = m_tree->editSerial();
    m_nearTracked = false;
    std::vector<const LineInfo*>& untested = m_untested;
    while (again)
    {
        again = false;
        if (remember)
            forgetCleanLinesNearEdits(pad);
        listUntested(remember);
        bool gathered = false;
        m_nearGathered = false;
        if (!untested.empty())
        {
            const auto& box = m_input->region();
            if (m_nearTracked && box.minX >= m_trackedBox.minX && box.minY >= m_trackedBox.minY &&
                box.maxX <= m_trackedBox.maxX && box.maxY <= m_trackedBox.maxY)
                gathered = true;
            else
            {
                // A crossing found changes both trees: the lines near the input are gathered
                // again unless the edits kept them.
                gathered = gatherNearInput(near);
                m_nearGathered = gathered;
                m_nearTreeSerial = m_tree->editSerial();
                m_nearInputSerial = m_input->editSerial();
                m_nearTracked = gathered;
                m_trackedBox = box;
            }
        }
        for (const LineInfo* a : untested)
        {
            if (!intersectALine(a, gathered ? &near : nullptr))
            {
                if (remember)
                    m_clean.emplace_back(a, a->m_line);
                continue;
            }
            if (++restarts >= 100)
            {
                fail(__FILE__, __LINE__, "Infinite Loop",
                     [&](Debug& d)
                     {
                         d.printg("Union Collector Id: %d\n", m_id);
                         d.print("Comparer: ", m_comparer);
                         d.printg("Error: Intersecting lines ran more than %d loops.\n", 100);
                     });
            }
            again = true;
            break;
        }
    }
    // The change decider picks its candidates from the lines near the input: those the last pass
    // kept up to date serve while every union edit since was named and the input stayed within
    // the box they were gathered for. They hold every union line meeting the input's padded box,
    // which is all the decider looks for, though maybe not every line passing close by it that a
    // fresh gathering would hold.
    const auto& box = m_input->region();
    const bool trackedStill = m_nearTracked && m_editsNamed && m_tree->editSerial() == m_namedSerial &&
                              box.minX >= m_trackedBox.minX && box.minY >= m_trackedBox.minY &&
                              box.maxX <= m_trackedBox.maxX && box.maxY <= m_trackedBox.maxY;
    m_nearTracked = false;
    if (remember && !m_nearGathered)
    {
        m_nearGathered = trackedStill || gatherNearInput(near);
        m_nearTreeSerial = m_tree->editSerial();
        m_nearInputSerial = m_input->editSerial();
    }
}

void LineNoder::listUntested(bool remember)
{
    m_untested.clear();
    if (remember && m_sortedClean != m_clean.size())
    {
        // Each line is added once, after it was listed as not known to be clean.
        std::sort(m_clean.begin(), m_clean.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        m_sortedClean = m_clean.size();
    }
    // In the line iterator's order, which the walk keeps for less.
    struct Lister : PMQT::LineInfoHandler
    {
        Lister(std::vector<std::pair<const LineInfo*, line>>& c, std::size_t& sorted, bool r,
               std::vector<const LineInfo*>& to)
            : clean(c), sortedClean(sorted), remember(r), out(to)
        {
        }
        bool process(const LineInfo* a) override
        {
            if (remember)
            {
                const auto known = std::lower_bound(clean.begin(), clean.end(), a, bLineLess);
                if (known != clean.end() && known->first == a)
                {
                    if (known->second == a->m_line)
                        return true;
                    // Moved since it was found clean: tested again, and added again if still clean.
                    clean.erase(known);
                    --sortedClean;
                }
            }
            out.push_back(a);
            return true;
        }
        std::vector<std::pair<const LineInfo*, line>>& clean;
        std::size_t& sortedClean;
        const bool remember;
        std::vector<const LineInfo*>& out;
    };
    Lister lister(m_clean, m_sortedClean, remember, m_untested);
    if (const std::vector<const LineInfo*>* read = m_owner.inputLinesAsRead())
        for (const LineInfo* a : *read)
            lister.process(a);
    else if (m_input->bListsOffShape())
    {
        std::vector<LineInfo*> listed;
        m_input->listLines(listed);
        for (const LineInfo* a : listed)
            lister.process(a);
    }
    else
        m_input->foreachLine(&lister);
}

void LineNoder::forgetCleanLinesNearEdits(double pad)
{
    if (!m_editsNamed || m_tree->editSerial() != m_namedSerial)
    {
        m_clean.clear();
        m_sortedClean = 0;
        m_nearTracked = false;
    }
    else if (m_editBox.minX <= m_editBox.maxX) // some named edit since the pass last looked
    {
        const auto near = [&](const std::pair<const LineInfo*, line>& e)
        {
            const line& a = e.second;
            const bool apart = std::max(a.stP1.x, a.stP2.x) + pad < m_editBox.minX ||
                               m_editBox.maxX + pad < std::min(a.stP1.x, a.stP2.x) ||
                               std::max(a.stP1.y, a.stP2.y) + pad < m_editBox.minY ||
                               m_editBox.maxY + pad < std::min(a.stP1.y, a.stP2.y);
            return !apart;
        };
        // The sorted and the added parts each keep their order.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_clean.size(); ++i)
        {
            if (i == m_sortedClean)
                m_sortedClean = kept;
            if (!near(m_clean[i]))
                m_clean[kept++] = m_clean[i];
        }
        if (m_sortedClean >= m_clean.size())
            m_sortedClean = kept;
        m_clean.resize(kept);
    }
    m_editsNamed = true;
    m_editBox = {};
    m_namedSerial = m_tree->editSerial();
}

void LineNoder::unionEditBegins()
{
    if (m_tree->editSerial() != m_namedSerial)
        m_editsNamed = false;
}

void LineNoder::unionLineGoes(const LineInfo* l)
{
    m_editBox.vExpand(l->m_line);
    if (!m_nearTracked)
        return;
    const auto it = std::find(m_near.begin(), m_near.end(), l);
    if (it != m_near.end())
    {
        *it = m_near.back();
        m_near.pop_back();
    }
}

void LineNoder::unionLineComes(LineInfo* l)
{
    m_editBox.vExpand(l->m_line);
    // Wherever it lies: the crossing pass filters by place.
    if (m_nearTracked)
        m_near.push_back(l);
}

void LineNoder::unionEditEnds()
{
    m_namedSerial = m_tree->editSerial();
}

namespace
{
// What the tree's walk along a segment tests at a vertex: on the segment, not at its ends, not lone.
bool bVertexOnLine(const doubleComparer& cmp, const BlackNode* v, const line& s)
{
    CGI::EIntersectionLocation loc = CGI::NoLocation;
    if (!CGI::bProjectOnSegment(cmp, s, v->point(), &loc, nullptr))
        return false;
    if (loc != CGI::InSegment && (cmp.equal(v->point(), s.stP1) || cmp.equal(v->point(), s.stP2)))
        return false;
    return !v->isOrphan();
}

// Whether b's box is apart from a's by more than pad, a's side worked out once for many b: the
// same sums and comparisons as for the pair, so the same answer.
struct BoxApart
{
    BoxApart(const line& a, double padding)
        : pad(padding), maxXp(std::max(a.stP1.x, a.stP2.x) + padding), minX(std::min(a.stP1.x, a.stP2.x)),
          maxYp(std::max(a.stP1.y, a.stP2.y) + padding), minY(std::min(a.stP1.y, a.stP2.y))
    {
    }
    bool operator()(const line& b) const
    {
        return maxXp < std::min(b.stP1.x, b.stP2.x) || std::max(b.stP1.x, b.stP2.x) + pad < minX ||
               maxYp < std::min(b.stP1.y, b.stP2.y) || std::max(b.stP1.y, b.stP2.y) + pad < minY;
    }
    double pad, maxXp, minX, maxYp, minY;
};
} // namespace

const std::vector<LineInfo*>* LineNoder::unionLinesNearInput() const
{
    const bool current = m_nearGathered && m_tree->editSerial() == m_nearTreeSerial &&
                         m_input->editSerial() == m_nearInputSerial;
    return current ? &m_near : nullptr;
}

// The gathered lines that meet the segment, as the walk along it answers them (every line the walk
// can reach was gathered, and it keeps those meeting the segment); and whether a vertex of the union
// may lie on the segment, which a walk then finds: false means the walk would find none.
bool LineNoder::meetNear(const line& a, const std::vector<LineInfo*>& near, LineInfoSet& meeting) const
{
    const double pad = 4.0 * PMQT::dClearMargin(m_comparer) + 1e-3;
    const double minX = std::min(a.stP1.x, a.stP2.x) - pad, maxX = std::max(a.stP1.x, a.stP2.x) + pad;
    const double minY = std::min(a.stP1.y, a.stP2.y) - pad, maxY = std::max(a.stP1.y, a.stP2.y) + pad;
    const auto outside = [&](const xy& p) { return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY; };
    bool vertexMaybe = false;
    // A line whose box lies farther than the clear margin from a's (with room for the rounding of
    // the sums) neither meets a nor has a vertex on it.
    const BoxApart apart(a, PMQT::dClearMargin(m_comparer) + 1e-6);
    const CGI::ClearSideOf offA(PMQT::dClearMargin(m_comparer), a);
    for (LineInfo* l : near)
    {
        if (apart(l->m_line))
            continue;
        // The union's copy of the input line or its reverse (ends merged onto the same points) is
        // no hit; side tests settle most other pairs before the full tolerant ones, a line meeting
        // the input line only at a shared end being no hit either.
        const line& b = l->m_line;
        // Its vertices are a's ends, which the vertex test passes over too.
        if ((b.stP1 == a.stP1 && b.stP2 == a.stP2) || (b.stP1 == a.stP2 && b.stP2 == a.stP1))
            continue;
        // The sides of b's ends off a's line serve both the crossing and the vertex tests.
        const int side1 = offA(b.stP1);
        const int side2 = offA(b.stP2);
        if (!bApartOrOnlyAtSharedEnd(m_comparer, a, b, side1, side2) && !bStraightOnFromSharedEnd(m_comparer, a, b) &&
            PMQT::DarkNode::isMeetingHit(m_comparer, a, l, true, true, true))
            meeting.insert(l);
        // A vertex at an end of a is at that end, not inside a.
        if (!vertexMaybe)
            for (const auto& [v, side] : {std::pair{l->m_node1, side1}, std::pair{l->m_node2, side2}})
                if (side == 0 && !outside(v->point()) && !(v->point() == a.stP1) && !(v->point() == a.stP2) &&
                    bVertexOnLine(m_comparer, v, a))
                    vertexMaybe = true;
    }
    return vertexMaybe;
}

// With near (the union lines gathered near the input) the lines meeting the input line are picked
// from it and the union is walked only when a vertex may lie on the line.
bool LineNoder::intersectALine(const LineInfo* inputLine, const std::vector<LineInfo*>* near)
{
    const line a = inputLine->m_line;
    LineInfoSet meeting;
    bool vertexMaybe = true;
    if (near != nullptr)
        vertexMaybe = meetNear(a, *near, meeting);
    else
        m_tree->collectLines(m_comparer, a, meeting, true, true, true);
    for (LineInfo* bInfo : meeting)
    {
        const line b = checkLineInfo(4, bInfo)->m_line;
        xy point;
        CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
        const CGI::ELineIntersection kind = CGI::eSegmentIntersection(m_comparer, a, b, &point, &locA, &locB);
        if (kind == CGI::Point)
        {
            m_merger.splitLineAt(a, point);
            m_merger.splitLineAt(b, point);
            return true;
        }
        if (kind != CGI::Coincident)
        {
            fail(__FILE__, __LINE__, "Invalid intersection",
                 [&](Debug& d)
                 {
                     d.write("findAllSegmentIntersections returned a line with an invalid type of intersection.\n");
                     d.print("Line A: ", a);
                     d.print("Line B: ", b);
                     d.print("Point:  ", point);
                     d.print("Type:   ", kind);
                     d.print("Loc A:  ", locA);
                     d.print("Loc B:  ", locB);
                 });
        }
        const auto b1 = locate(a, b.stP1), b2 = locate(a, b.stP2);
        const auto a1 = locate(b, a.stP1), a2 = locate(b, a.stP2);
        if (b1 == CGI::InSegment)
            m_merger.splitLineAt(a, b.stP1);
        else if (b2 == CGI::InSegment)
            m_merger.splitLineAt(a, b.stP2);
        else if (a1 == CGI::InSegment)
            m_merger.splitLineAt(b, a.stP1);
        else if (a2 == CGI::InSegment)
            m_merger.splitLineAt(b, a.stP2);
        else if (a1 == CGI::AtStart && a2 == CGI::AtStart)
            m_merger.mergePoints(b.stP1, &a.stP1, &a.stP2);
        else if (a1 == CGI::AtEnd && a2 == CGI::AtEnd)
            m_merger.mergePoints(b.stP2, &a.stP1, &a.stP2);
        else if (b1 == CGI::AtStart && b2 == CGI::AtStart)
            m_merger.mergePoints(a.stP1, &b.stP1, &b.stP2);
        else if (b1 == CGI::AtEnd && b2 == CGI::AtEnd)
            m_merger.mergePoints(a.stP2, &b.stP1, &b.stP2);
        else if (a1 == CGI::AtStart && a2 == CGI::AtEnd)
        {
            m_merger.mergePoints(b.stP1, &a.stP1, nullptr);
            m_merger.mergePoints(b.stP2, &a.stP2, nullptr);
        }
        else if (a1 == CGI::AtEnd && a2 == CGI::AtStart)
        {
            m_merger.mergePoints(b.stP1, &a.stP2, nullptr);
            m_merger.mergePoints(b.stP2, &a.stP1, nullptr);
        }
        else if (b1 == CGI::BeforeStart || b1 == CGI::PastEnd || b2 == CGI::BeforeStart || b2 == CGI::PastEnd)
        {
            if (b2 == CGI::AtStart && b1 == CGI::BeforeStart)
                m_merger.mergePoints(a.stP1, &b.stP2, nullptr);
            else if (b2 == CGI::AtEnd && b1 == CGI::PastEnd)
                m_merger.mergePoints(a.stP2, &b.stP2, nullptr);
            else if (b2 == CGI::BeforeStart && b1 == CGI::AtStart)
                m_merger.mergePoints(a.stP1, &b.stP1, nullptr);
            else if (b2 == CGI::PastEnd && b1 == CGI::AtEnd)
                m_merger.mergePoints(a.stP2, &b.stP1, nullptr);
            else
            {
                fail(__FILE__, __LINE__, "Invalid intersection",
                     [&](Debug& d)
                     {
                         d.printg("Union Collector Id: %d\n", m_id);
                         d.print("Comparer: ", m_comparer);
                         d.write("Error: Input point wasn't added properly causing invalid intersections.\n");
                         d.print("Line A: ", a);
                         d.print("Line B: ", b);
                         d.print("Loc A:  ", locA);
                         d.print("Loc A1: ", a1);
                         d.print("Loc A2: ", a2);
                         d.print("Loc B:  ", locB);
                         d.print("Loc B1: ", b1);
                         d.print("Loc B2: ", b2);
                         d.write("B1 and B2 should not be BeforeStart or PastEnd.\n");
                         if (CompGeom::Primitives::bIsDegenerate(m_comparer, a))
                             d.write("A Degenerate\n");
                         if (CompGeom::Primitives::bIsDegenerate(m_comparer, b))
                             d.write("B Degenerate\n");
                     });
            }
        }
        else
            continue;
        return true;
    }
    BlackNode* found = nullptr;
    if (vertexMaybe && m_tree->findPoint(m_comparer, a, found, true, true, false))
    {
        m_merger.splitLineAt(a, found->point());
        return true;
    }
    return false;
}

void LineNoder::intersectLinesAt(const xy& p, bool input, const BlackNode* placed)
{
    Tree* tree = treeFor(input);
    if (tree == nullptr)
        return;
    for (int pass = 0;; ++pass)
    {
        if (pass >= kMaxRepairPasses)
        {
            fail(__FILE__, __LINE__, "Infinite Loop",
                 [&](Debug& d)
                 {
                     d.printg("Union Collector Id: %d\n", m_id);
                     d.print("Comparer: ", m_comparer);
                     d.printg("Error: Repairing lines at a point ran more than %d loops.\n", kMaxRepairPasses);
                     d.print("Point: ", p);
                 });
        }
        LineInfoSet at;
        // The merge that placed the vertex took out every line within reach of p and joined what
        // was left to it, each line ending exactly there: the walk would find those and no other.
        if (pass == 0 && placed != nullptr && PMQT::dClearMargin(m_comparer) > 0.0)
        {
            at.insert(placed->startingLines());
            at.insert(placed->endingLines());
        }
        else
            tree->collectLines(m_comparer, p, at, false);
        // Mostly nothing meets any of them: one walk for all says so before a walk for each.
        if (at.size() >= 2 && at.size() <= kMaxSegmentsAlong)
        {
            std::array<line, kMaxSegmentsAlong> segments;
            std::size_t n = 0;
            for (const LineInfo* l : at)
                segments[n++] = l->m_line;
            if (!bMayMeetAlongAny(*tree, m_comparer, segments.data(), n, (*at.begin())->m_node1))
                return;
        }
        bool changedAny = false;
        for (LineInfo* l : at)
            if (intersectLineInTree(l, input))
            {
                changedAny = true;
                break;
            }
        if (!changedAny)
            return;
    }
}

void LineNoder::splitOnBySide(const line& l, const line& o, CGI::EIntersectionLocation locA,
                                   CGI::EIntersectionLocation locB, CGI::ELineIntersection kind)
{
    if (locA == CGI::AtStart)
        m_merger.splitLineAt(o, l.stP1);
    else if (locA == CGI::AtEnd)
        m_merger.splitLineAt(o, l.stP2);
    else if (locB == CGI::AtStart)
        m_merger.splitLineAt(l, o.stP1);
    else if (locB == CGI::AtEnd)
        m_merger.splitLineAt(l, o.stP2);
    else
    {
        fail(__FILE__, __LINE__, "Type of Intersection",
             [&](Debug& d)
             {
                 d.write("Unexpected Type Of Intersection\n");
                 d.printg("Union Collector Id: %d\n", m_id);
                 d.print("Comparer: ", m_comparer);
                 d.print("lint: ", kind);
                 d.print("ln1:  ", l);
                 d.print("ln2:  ", o);
                 d.print("locA: ", locA);
                 d.print("locB: ", locB);
             });
    }
}

bool LineNoder::intersectLineInTree(LineInfo* lic, bool input)
{
    Tree* tree = treeFor(input);
    const line l = lic->m_line;
    LineInfo* current = lic;
    bool changed = false;
    // Mostly nothing meets the line: one walk of side tests says so before the two searches.
    if (!bMayMeetAlong(*tree, m_comparer, l, lic->m_node1))
        return false;
    for (int step = 0; step < kMaxRepairPasses; ++step)
    {
        LineInfo* found = nullptr;
        if (!tree->findLine(m_comparer, l, found, true, false, true))
        {
            if (changed)
                return true;
            BlackNode* v = nullptr;
            if (tree->findPoint(m_comparer, l, v, true, true, false))
            {
                m_merger.splitLineAt(l, v->point());
                return true;
            }
            return false;
        }
        const line o = found->m_line;
        xy point;
        CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
        const CGI::ELineIntersection kind = CGI::eSegmentIntersection(m_comparer, l, o, &point, &locA, &locB);
        if (kind == CGI::Coincident && CompGeom::Primitives::bOpposedDirections(l, o))
        {
            adjustALineOpposite(current, found, input);
            return true;
        }
        if (kind == CGI::Coincident)
        {
            if (resolveSameDirectionOverlap(current, found, input))
                return true;
            changed = true;
        }
        else
        {
            splitOnBySide(l, o, locA, locB, kind);
            changed = true;
        }
        current = tree->findLine(m_comparer, l, false);
        if (current == nullptr)
            return true;
    }
    fail(__FILE__, __LINE__, "Infinite Loop",
         [&](Debug& d)
         {
             d.printg("Union Collector Id: %d\n", m_id);
             d.print("Comparer: ", m_comparer);
             d.printg("Error: Repairing a line ran more than %d loops.\n", kMaxRepairPasses);
             d.print("Line: ", l);
         });
}

bool LineNoder::resolveSameDirectionOverlap(LineInfo* lic, LineInfo* other, bool input)
{
    Tree* tree = treeFor(input);
    const line l = lic->m_line;
    const line o = other->m_line;
    LineInfoSet meeting;
    tree->collectLines(m_comparer, l, meeting, true, false, true);
    for (LineInfo* x : meeting)
    {
        if (x == other)
            continue;
        const line xl = x->m_line;
        xy point;
        CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
        const CGI::ELineIntersection kind = CGI::eSegmentIntersection(m_comparer, l, xl, &point, &locA, &locB);
        if (kind != CGI::Coincident)
        {
            splitOnBySide(l, xl, locA, locB, kind);
            return tree->findLine(m_comparer, l, false) == nullptr;
        }
        if (CompGeom::Primitives::bOpposedDirections(l, xl))
        {
            adjustALineOpposite(lic, x, input);
            return true;
        }
    }
    const auto eq = [&](const xy& a, const xy& b) { return m_comparer.equal(a, b); };
    if (eq(o.stP1, l.stP1) && eq(o.stP2, l.stP1))
        m_merger.mergePoints(l.stP1, &o.stP1, &o.stP2);
    else if (eq(o.stP1, l.stP2) && eq(o.stP2, l.stP2))
        m_merger.mergePoints(l.stP2, &o.stP1, &o.stP2);
    else if (eq(l.stP1, o.stP1) && eq(l.stP2, o.stP1))
        m_merger.mergePoints(o.stP1, &l.stP1, &l.stP2);
    else if (eq(l.stP1, o.stP2) && eq(l.stP2, o.stP2))
        m_merger.mergePoints(o.stP2, &l.stP1, &l.stP2);
    else if (splitConsecutiveAtEnd(l, o))
        return true;
    else
    {
        fail(__FILE__, __LINE__, "Flattened Tree",
             [&](Debug& d)
             {
                 d.write("Error: Flattened tree detected.\n");
                 d.printg("Union Collector Id: %d\n", m_id);
                 d.print("Comparer: ", m_comparer);
                 d.print("lic1:    ", l);
                 d.print("lic2:    ", o);
                 d.print("lic2Set: ", meeting);
             });
    }
    return true;
}

bool LineNoder::splitConsecutiveAtEnd(const line& l, const line& o)
{
    // Two consecutive lines of which one is not much longer than the tolerance count as collinear
    // even at a wide angle, because the short one's far end is on the other's line. Splitting the
    // other there turns the pair into a line and its reverse, which then cancel as a spike.
    if (!m_comparer.equal(o.stP2, l.stP1) && !m_comparer.equal(l.stP2, o.stP1))
        return false;
    for (const auto& [s, p] : {std::pair{l, o.stP1}, std::pair{l, o.stP2}, std::pair{o, l.stP1}, std::pair{o, l.stP2}})
    {
        if (locate(s, p) == CGI::InSegment)
        {
            m_merger.splitLineAt(s, p);
            return true;
        }
    }
    return false;
}

void LineNoder::adjustALineOpposite(const LineInfo* lic1, const LineInfo* lic2, bool input)
{
    checkLineInfo(5, const_cast<LineInfo*>(lic1));
    checkLineInfo(6, const_cast<LineInfo*>(lic2));
    Tree* tree = treeFor(input);
    const line a = lic1->m_line;
    const line b = lic2->m_line;
    LineInfoSet pairSet;
    pairSet.insert(const_cast<LineInfo*>(lic1));
    pairSet.insert(const_cast<LineInfo*>(lic2));

    struct Data
    {
        bool hasId = false;
        RingId id = 0;
        bool hasMark = false;
    };
    auto dataOf = [&](const LineInfo* lic, const LineInfo* otherLine)
    {
        Data d;
        if (m_rings != nullptr)
        {
            d.hasId = hasRingId(lic);
            d.id = ringIdOf(lic);
            if (d.hasId && !input && m_rings->first(d.id) == lic)
            {
                LineInfoSet excluded;
                excluded.insert(const_cast<LineInfo*>(otherLine));
                if (!findSuitableFirst(lic, excluded))
                    d.id = 0;
            }
        }
        else
            d.hasMark = hasMark(lic);
        return d;
    };
    const Data d1 = dataOf(lic1, lic2);
    const Data d2 = dataOf(lic2, lic1);
    // Lines that overlap the opposite way within the tolerance come of input that near-coincident
    // points have folded: the addition is refused and tried again cleaned, not a broken union.
    const auto refuse = [&](const char* what)
    {
        fail(__FILE__, __LINE__, "Opposite overlap",
             [&](Debug& dbg)
             {
                 dbg.printg("Union Collector Id: %d\n", m_id);
                 dbg.print("Comparer: ", m_comparer);
                 dbg.printg("Error: lines overlapping the opposite way: %s\n", what);
                 dbg.print("Line a: ", a);
                 dbg.print("Line b: ", b);
             });
    };
    if (d1.hasId != d2.hasId)
        refuse("one has a ring and the other not");

    const line piece1(a.stP1, b.stP2);
    const line piece2(b.stP1, a.stP2);
    const auto loc1 = locate(b, a.stP1);
    const auto loc2 = locate(a, b.stP1);
    if (loc1 == CGI::BeforeStart || loc2 == CGI::BeforeStart)
        refuse("one starts before the other");
    const Data data1 = loc1 == CGI::InSegment ? d2 : d1;
    const Data data2 = loc2 == CGI::InSegment ? d1 : d2;

    const bool degenerate1 = CompGeom::Primitives::bIsDegenerate(m_comparer, piece1);
    const bool degenerate2 = CompGeom::Primitives::bIsDegenerate(m_comparer, piece2);
    if (!degenerate1 && !degenerate2 && CompGeom::Primitives::bOpposedDirections(piece1, piece2))
    {
        xy dummy;
        CGI::EIntersectionLocation la = CGI::NoLocation, lb = CGI::NoLocation;
        if (CGI::eSegmentIntersection(m_comparer, piece1, piece2, &dummy, &la, &lb) == CGI::Coincident)
        {
            const double d11 = CompGeom::Primitives::SVector(a.stP1, b.stP1).dLength2();
            const double d22 = CompGeom::Primitives::SVector(b.stP2, a.stP2).dLength2();
            const xy p = d22 <= d11 ? b.stP2 : a.stP1;
            const xy q = d22 <= d11 ? a.stP2 : b.stP1;
            const xy mid((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
            if (m_comparer.equal(mid, p) && m_comparer.equal(mid, q))
            {
                m_merger.mergePoints(mid, nullptr, nullptr);
                return;
            }
        }
    }

    if (!input)
        unionEditBegins();
    for (const LineInfo* l : {lic1, lic2})
    {
        if (!input)
            unionLineGoes(l);
        if (!input && m_changed != nullptr)
            m_changed->erase(l);
        tree->removeLine(const_cast<LineInfo*>(l), true);
    }
    auto insertPiece = [&](const line& piece, const Data& d) -> LineInfo*
    {
        if (d.hasId)
        {
            const PMQT::LineInfoWithDataFactory<unsigned int> f(d.id);
            return tree->tryInsertLine(m_comparer, piece, &f).first;
        }
        if (d.hasMark)
        {
            const PMQT::LineInfoWithDataFactory<bool> f(false);
            return tree->tryInsertLine(m_comparer, piece, &f).first;
        }
        const PMQT::LineInfoFactory f;
        return tree->tryInsertLine(m_comparer, piece, &f).first;
    };
    LineInfo* lic3 = nullptr;
    if (!degenerate1)
    {
        lic3 = insertPiece(piece1, data1);
        if (lic3 == nullptr)
            refuse("the first piece did not go in");
        if (!input)
            unionLineComes(lic3);
        if (!input && m_changed != nullptr)
            m_changed->insert(lic3);
    }
    if (!degenerate2)
    {
        LineInfo* lic4 = insertPiece(piece2, data2);
        if (lic4 == nullptr)
            refuse("the second piece did not go in");
        if (!input)
            unionLineComes(lic4);
        if (!input && m_changed != nullptr)
            m_changed->insert(lic4);
    }
    if (!input)
        unionEditEnds();
    if (lic3 != nullptr)
    {
        intersectLineInTree(lic3, input);
        if (LineInfo* again = tree->findLine(m_comparer, piece2, false))
            intersectLineInTree(again, input);
    }
    else if (!degenerate2)
    {
        if (LineInfo* again = tree->findLine(m_comparer, piece2, false))
            intersectLineInTree(again, input);
    }
}

} // namespace CompGeom::PolygonSetOps
