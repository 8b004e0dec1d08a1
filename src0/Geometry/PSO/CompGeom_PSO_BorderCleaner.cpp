// The clean-up after an addition: runs of collinear union lines merged into one line, and thin
// notches between neighbouring passes, thin holes within them and holes the recent inputs covered
// filled. Each visits only the lines the addition touched.
#include "Geometry/PSO/CompGeom_PSO_BorderCleaner.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace CompGeom::PolygonSetOps
{

namespace CGI = CompGeom::Intersections;
using PMQT::BlackNode;
using PMQT::LineInfo;
using PMQT::LineInfoSet;

namespace
{
// tan(5 degrees): the sharpest notch angle that is filled.
constexpr double kSliverTangent = 0.08748866347582697;
// (80 m)^2: the longest notch side that is filled.
constexpr double kSliverSide2 = 6400.0;
// The widest mouth of a notch that is filled, in tolerances: the least step a boom's run takes
// between two of its sweeps (the path maker's still range). A wider notch between two passes is
// ground neither covered.
constexpr double kNotchMouthFactor = 2.5;
// The most lines a hole that is filled has.
constexpr std::size_t kHoleLines = 8;

// Whether p lies inside the ring the lines make.
bool bInsideRing(const std::vector<LineInfo*>& ring, const xy& p)
{
    bool inside = false;
    for (const LineInfo* l : ring)
        if (CompGeom::Primitives::bCrossesRay(p, l->m_line.stP1, l->m_line.stP2))
            inside = !inside;
    return inside;
}
// (12 m)^2: the longest line a straight merge makes. Every fix splits the union's edge where the
// boom's new piece meets it and merges it back; an unbounded merge would grow a pass edge into
// one line as long as the pass, removed from and walked into the tree again at every fix.
constexpr double kMergedLength2 = 144.0;
} // namespace

void BorderCleaner::simplifyStraightLines(int maxMerges)
{
    LineInfoSet work;
    work.insert(*m_changed);
    while (!work.empty())
    {
        LineInfo* l = work.first();
        work.erase(l);
        if (maxMerges < 1)
            continue;
        for (int i = 0; i < maxMerges; ++i)
            if (!simplifyStraightLine(l, work, true))
                break;
        for (int i = 0; i < maxMerges; ++i)
            if (!simplifyStraightLine(l, work, false))
                break;
    }
}

bool BorderCleaner::simplifyStraightLine(LineInfo*& lic1, LineInfoSet& work, bool forward)
{
    if (lic1 == nullptr)
        return false;
    BlackNode* v = forward ? lic1->m_node2 : lic1->m_node1;
    if (v->startingLines().size() != 1 || v->endingLines().size() != 1)
        return false;
    LineInfo* lic2 = forward ? v->startingLines().first() : v->endingLines().first();
    if (lic2 == nullptr)
        return false;
    if (lic2 == lic1)
        SV_FAIL("lic2 != lic1");
    const xy p = forward ? lic1->m_line.stP1 : lic1->m_line.stP2;
    const xy q = forward ? lic2->m_line.stP2 : lic2->m_line.stP1;
    // Most pairs that get this far are turned away here, before the line after them is looked up.
    if ((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) > kMergedLength2)
        return false;
    LineInfo* lic3 = lic2->nextLine(forward, true);
    if (lic3 == nullptr || lic3 == lic1 || lic3 == lic2)
        return false;

    const xy& vp = v->point();
    const xy r = forward ? lic3->m_line.stP2 : lic3->m_line.stP1;
    using CompGeom::Primitives::bOpposedDirections;
    if (bOpposedDirections(line(p, vp), line(vp, q)) || bOpposedDirections(line(vp, q), line(q, r)))
        return false;
    const line merged = forward ? line(p, q) : line(q, p);
    // Four collinear points: the line after the pair must continue the same straight line.
    if (!CGI::bPointOnSegment(m_comparer, merged, vp, nullptr, nullptr) ||
        !CGI::bPointOnSegment(m_comparer, merged, r, nullptr, nullptr) ||
        !CGI::bPointOnSegment(m_comparer, line(q, r), p, nullptr, nullptr) ||
        !CGI::bPointOnSegment(m_comparer, line(q, r), vp, nullptr, nullptr))
        return false;
    // A walk near the merged line with side tests first costs less than the search along it.
    if (bOtherLineMeets(*m_tree, m_comparer, merged, lic1, lic2, forward ? lic1->m_node1 : lic2->m_node1))
        return false;

    // Lines carry ring numbers only in a collector that keeps rings.
    const RingId id1 = m_rings != nullptr ? ringIdOf(lic1) : 0;
    const RingId id2 = m_rings != nullptr ? ringIdOf(lic2) : 0;
    const bool first1 = m_rings != nullptr && hasRingId(lic1) && m_rings->first(id1) == lic1;
    const bool first2 = m_rings != nullptr && hasRingId(lic2) && m_rings->first(id2) == lic2;
    BlackNode* from = forward ? lic1->m_node1 : lic2->m_node1;
    BlackNode* to = forward ? lic2->m_node2 : lic1->m_node2;

    // lic1 is out of the work set already: the caller takes each line out before it asks, and a
    // merged line never goes in.
    work.erase(lic2);
    m_changed->erase(lic1);
    m_changed->erase(lic2);
    m_tree->removeLine(lic1, false);
    m_tree->removeLine(lic2, false);
    m_tree->removePoint(v);

    LineInfo* made = nullptr;
    if (m_rings != nullptr)
    {
        const PMQT::LineInfoWithDataFactory<unsigned int> f(id1);
        made = m_tree->tryInsertLine(from, to, &f).first;
    }
    else
    {
        const PMQT::LineInfoWithDataFactory<bool> f(false);
        made = m_tree->tryInsertLine(from, to, &f).first;
    }
    lic1 = made;
    auto firstToNull = [&](const char* label, RingId id)
    {
        fail(__FILE__, __LINE__, nullptr,
             [&](Debug& d)
             {
                 d.printg("Union Collector Id: %d\n", m_id);
                 d.print("Comparer: ", m_comparer);
                 d.write("Error: Attempting to set a ring first to null.\n");
                 d.printg("%s%u\n", label, id);
                 d.print("ln: ", merged);
             });
    };
    if (first1)
    {
        if (made == nullptr)
            firstToNull("Ring id1: ", id1);
        m_rings->setFirst(id1, made);
    }
    if (first2)
    {
        if (id2 != id1)
            m_rings->removeRing(id2);
        else
        {
            if (made == nullptr)
                firstToNull("Ring id2: ", id2);
            m_rings->setFirst(id2, made);
        }
    }
    if (made == nullptr)
        return false;
    m_changed->insert(made);
    return true;
}

void BorderCleaner::removeSlivers()
{
    LineInfoSet work;
    work.insert(*m_changed);
    while (!work.empty())
    {
        LineInfo* l = work.first();
        work.erase(l);
        removeSliver(l, work);
    }
}

void BorderCleaner::removeSliver(LineInfo* lic, LineInfoSet& work)
{
    if (lic == nullptr)
        SV_FAIL("lic1 != __null");
    LineInfo* next = lic->nextLine(true, true);
    if (next != nullptr && removeSliver(lic, next, work))
        return;
    LineInfo* otherNext = lic->nextLine(true, false);
    if (otherNext != nullptr && otherNext != next && removeSliver(lic, otherNext, work))
        return;
    LineInfo* previous = lic->nextLine(false, true);
    if (previous != nullptr && removeSliver(previous, lic, work))
        return;
    LineInfo* otherPrevious = lic->nextLine(false, false);
    if (otherPrevious != nullptr && otherPrevious != previous)
        removeSliver(otherPrevious, lic, work);
}

void BorderCleaner::fillThinHoles()
{
    // A hole no wider than the mouth of a notch that is filled, its sides no longer than a notch's
    // legs: ground closed in on every side that the store does not tell apart. It is left where an
    // addition snaps a sweep's edge to a union vertex beside a border a few centimetres off. Where
    // the collector keeps its recent inputs, a wider one they covered is filled as well: a few
    // sweeps along one line, each routed through a vertex within the tolerance of its edge, close
    // in ground they swept.
    if (m_rings != nullptr)
        return;
    std::vector<LineInfo*> candidates(m_changed->begin(), m_changed->end());
    std::vector<LineInfo*> ring;
    std::vector<LineInfo*> filled;
    for (LineInfo* start : candidates)
    {
        if (std::find(filled.begin(), filled.end(), start) != filled.end())
            continue;
        ring.clear();
        bool closed = false;
        for (LineInfo* l = start; l != nullptr && ring.size() < kHoleLines;)
        {
            ring.push_back(l);
            l = l->nextLine(true, true);
            if (l == start)
            {
                closed = true;
                break;
            }
        }
        if (!closed || ring.size() < 3)
            continue;
        const xy o = ring.front()->m_line.stP1;
        double twice = 0.0;
        const line* longest = nullptr;
        double longest2 = 0.0;
        for (const LineInfo* l : ring)
        {
            const xy a = l->m_line.stP1 - o;
            const xy b = l->m_line.stP2 - o;
            twice += a.x * b.y - b.x * a.y;
            const xy d = l->m_line.stP2 - l->m_line.stP1;
            const double length2 = d.x * d.x + d.y * d.y;
            if (length2 > longest2)
            {
                longest2 = length2;
                longest = &l->m_line;
            }
        }
        // The union's borders wind counter-clockwise about it, its holes clockwise.
        if (!(twice < 0.0) || longest == nullptr || longest2 > kSliverSide2)
            continue;
        const xy u = (longest->stP2 - longest->stP1) * (1.0 / std::sqrt(longest2));
        bool thin = true;
        for (const LineInfo* l : ring)
        {
            const xy d = l->m_line.stP1 - longest->stP1;
            if (!m_comparer.equal((d.x * u.y - d.y * u.x) / kNotchMouthFactor, 0.0))
                thin = false;
        }
        if (!thin && !(m_owner.fillsCoveredHoles() && holeCovered(ring)))
            continue;
        for (LineInfo* l : ring)
        {
            m_changed->erase(l);
            filled.push_back(l);
        }
        for (LineInfo* l : ring)
            m_tree->removeLine(l, true);
    }
}

bool BorderCleaner::holeCovered(const std::vector<LineInfo*>& ring) const
{
    // Points across the hole: along each side a little way in (the union lies left of its lines,
    // the hole right of them), and between every two corners.
    const auto* eps = dynamic_cast<const epsilonDoubleComparer*>(&m_comparer);
    const double inset = 0.2 * (eps != nullptr ? eps->epsilon : 1e-6);
    std::vector<xy> samples;
    for (const LineInfo* l : ring)
    {
        const xy d = l->m_line.stP2 - l->m_line.stP1;
        const double length = std::hypot(d.x, d.y);
        if (!(length > 0.0))
            continue;
        const xy in(d.y * (inset / length), -d.x * (inset / length));
        for (const double t : {0.25, 0.5, 0.75})
            samples.push_back(l->m_line.stP1 + d * t + in);
    }
    for (std::size_t i = 0; i < ring.size(); ++i)
        for (std::size_t j = i + 2; j < ring.size(); ++j)
            samples.push_back((ring[i]->m_line.stP1 + ring[j]->m_line.stP1) * 0.5);
    std::size_t tested = 0;
    for (const xy& p : samples)
    {
        if (!bInsideRing(ring, p))
            continue;
        if (!m_owner.coveredByRecentInput(p))
            return false;
        ++tested;
    }
    if (tested < 3)
        return false;
    // Union ground inside the hole would be left without the ground about it.
    CompGeom::Primitives::SBoundingBox box;
    for (const LineInfo* l : ring)
        box.vExpand(l->m_line);
    struct SIsland : PMQT::LineInfoHandler
    {
        explicit SIsland(const std::vector<LineInfo*>& r) : ring(r) {}
        const std::vector<LineInfo*>& ring;
        bool found = false;
        bool process(const LineInfo* l) override
        {
            if (std::find(ring.begin(), ring.end(), l) != ring.end())
                return true;
            found = bInsideRing(ring, l->m_line.stP1) || bInsideRing(ring, l->m_line.stP2);
            return !found;
        }
    } island(ring);
    m_tree->foreachLine(&island, PMQT::Region(box), false);
    return !island.found;
}

bool BorderCleaner::removeSliver(LineInfo* lic1, LineInfo* lic2, LineInfoSet& work)
{
    if (lic1 == nullptr)
        SV_FAIL("lic1 != __null");
    if (lic2 == nullptr)
        SV_FAIL("lic2 != __null");
    if (lic1->m_node2 != lic2->m_node1)
        SV_FAIL("lic1->endNode() == lic2->startNode()");
    const xy a = lic1->m_line.stP1;
    const xy b = lic1->m_line.stP2;
    const xy c = lic2->m_line.stP2;
    const double ux = a.x - b.x, uy = a.y - b.y;
    const double vx = c.x - b.x, vy = c.y - b.y;
    const double cross = ux * vy - uy * vx;
    const double dot = ux * vx + uy * vy;
    if (cross < 0.0 || dot <= 0.0)
        return false;
    if (ux * ux + uy * uy > kSliverSide2 || vx * vx + vy * vy > kSliverSide2)
        return false;
    if (std::fabs(cross / dot) > kSliverTangent)
        return false;
    // A notch wider at its mouth than a run's least step is ground no sweep covered: filled, it
    // would be recorded as sprayed and never be sprayed.
    if (!m_comparer.equal(cross / std::sqrt(std::max(ux * ux + uy * uy, vx * vx + vy * vy)) / kNotchMouthFactor, 0.0))
        return false;
    if (m_tree->pointInsideTriangle(a, b, c, true) != nullptr)
        return false;
    BlackNode* aNode = lic1->m_node1;
    BlackNode* cNode = lic2->m_node2;
    LineInfo* lic3 = cNode->lineTo(aNode);
    if (lic3 == nullptr)
    {
        LineInfoSet meeting;
        m_tree->collectLines(m_comparer, line(a, c), meeting, false, false, true);
        for (const LineInfo* m : meeting)
            if (m != lic1 && m != lic2)
                return false;
    }

    for (LineInfo* l : {lic1, lic2, lic3})
        if (l != nullptr)
        {
            work.erase(l);
            m_changed->erase(l);
        }
    if (m_rings == nullptr)
    {
        if (lic3 != nullptr)
            m_tree->removeLine(lic3, true);
        else if (aNode != cNode)
        {
            LineInfo* made = nullptr;
            if (hasMark(lic1))
            {
                const PMQT::LineInfoWithDataFactory<bool> f(false);
                made = m_tree->tryInsertLine(aNode, cNode, &f).first;
            }
            else
            {
                const PMQT::LineInfoFactory f;
                made = m_tree->tryInsertLine(aNode, cNode, &f).first;
            }
            if (made != nullptr)
            {
                work.insert(made);
                m_changed->insert(made);
            }
        }
    }
    else
    {
        LineInfoSet excluded;
        excluded.insert(lic1);
        excluded.insert(lic2);
        if (lic3 != nullptr)
            excluded.insert(lic3);
        RingId id = ringIdOf(lic1);
        if (hasRingId(lic1) && m_rings->first(id) == lic1 && !findSuitableFirst(lic1, excluded))
            id = 0;
        if (hasRingId(lic2) && m_rings->first(ringIdOf(lic2)) == lic2)
            findSuitableFirst(lic2, excluded);
        if (lic3 != nullptr)
        {
            if (hasRingId(lic3) && m_rings->first(ringIdOf(lic3)) == lic3)
                findSuitableFirst(lic3, excluded);
            m_tree->removeLine(lic3, true);
        }
        else if (aNode != cNode)
        {
            const PMQT::LineInfoWithDataFactory<unsigned int> f(id);
            if (LineInfo* made = m_tree->tryInsertLine(aNode, cNode, &f).first)
            {
                work.insert(made);
                m_changed->insert(made);
            }
        }
    }
    m_tree->removeLine(lic1, true);
    m_tree->removeLine(lic2, true);
    return true;
}

} // namespace CompGeom::PolygonSetOps
