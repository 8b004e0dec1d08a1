// The change decision: which union lines fall inside the input and go, which input lines stay
// outside the union and come, and which are shared. Whatever goes or is shared is recorded as the
// addition's overlap.
#include "Geometry/PSO/CompGeom_PSO_ChangeDecider.h"

#include "Geometry/PSO/CompGeom_PSO_LineNoder.h"
#include "Geometry/PSO/CompGeom_PSO_NearLines.h"
#include "Geometry/PSO/CompGeom_PSO_PointMerger.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

using PMQT::BlackNode;
using PMQT::LineInfo;
using PMQT::LineInfoSet;

namespace
{
xy midpointOf(const line& l)
{
    return xy((l.stP1.x + l.stP2.x) / 2.0, (l.stP1.y + l.stP2.y) / 2.0);
}

// Inputs up to this many lines are scanned; per-fix pieces have a few dozen at most.
constexpr std::size_t kMaxScanned = 64;

double distance2ToSegment(const xy& p, const line& s)
{
    const double dx = s.stP2.x - s.stP1.x, dy = s.stP2.y - s.stP1.y;
    const double px = p.x - s.stP1.x, py = p.y - s.stP1.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? (px * dx + py * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}
} // namespace

ChangeDecider::ChangeDecider(UnionCollector& owner, const LineNoder& noder, const PointMerger& merger)
    : AdditionStep(owner), m_noder(noder), m_merger(merger), m_inputLines(owner.m_decisionLists->inputLines),
      m_inputInfos(owner.m_decisionLists->inputInfos), m_inputVertices(owner.m_decisionLists->inputVertices),
      m_unionVertexAt(owner.m_decisionLists->unionVertexAt),
      m_unionVerticesNear(owner.m_decisionLists->unionVerticesNear)
{
    m_inputLines.clear();
    m_inputInfos.clear();
    m_inputVertices.clear();
    m_unionVertexAt.clear();
}

// The input does not change while the changes are decided: a small one is read once.
void ChangeDecider::readInput()
{
    if (m_inputRead)
        return;
    m_inputRead = true;
    if (m_input->lineCount() > kMaxScanned)
        return;
    // Only closed rings enclosing a positive area have the winding the scan relies on; any
    // other input is left to the query as it always was.
    bool closed = true;
    double twiceArea = 0.0;
    m_inputLines.reserve(m_input->lineCount());
    m_inputInfos.reserve(m_input->lineCount());
    m_inputVertices.reserve(m_input->pointCount());
    // In the line iterator's order, which the walk keeps for less.
    struct Reader : PMQT::LineInfoHandler
    {
        explicit Reader(std::vector<const LineInfo*>& to) : out(to) {}
        bool process(const LineInfo* ln) override
        {
            out.push_back(ln);
            return true;
        }
        std::vector<const LineInfo*>& out;
    };
    if (const std::vector<const LineInfo*>* read = m_owner.inputLinesAsRead())
        m_inputInfos.assign(read->begin(), read->end());
    else if (m_input->bListsOffShape())
    {
        std::vector<LineInfo*> listed;
        m_input->listLines(listed);
        m_inputInfos.assign(listed.begin(), listed.end());
    }
    else
    {
        Reader reader(m_inputInfos);
        m_input->foreachLine(&reader);
    }
    for (const LineInfo* l : m_inputInfos)
    {
        for (const BlackNode* v : {l->m_node1, l->m_node2})
        {
            closed = closed && v->startingLines().size() == v->endingLines().size();
            if (std::find(m_inputVertices.begin(), m_inputVertices.end(), v) == m_inputVertices.end())
                m_inputVertices.push_back(v);
        }
        m_inputLines.push_back(l->m_line);
        m_inputBox.vExpand(l->m_line);
        const xy& o = m_inputLines.front().stP1;
        const line& s = l->m_line;
        twiceArea += (s.stP1.x - o.x) * (s.stP2.y - o.y) - (s.stP2.x - o.x) * (s.stP1.y - o.y);
    }
    m_inputScanned = closed && twiceArea > 0.0;
    m_inputVerticesListed = m_inputVertices.size() == m_input->pointCount();
}

bool ChangeDecider::bScanVertexAt(const doubleComparer& cmp, const std::vector<const BlackNode*>& vertices,
                                  const xy& p, const BlackNode*& found)
{
    // The tree's lookup tests the vertices of every leaf within the comparer's reach of p, which
    // hold every vertex the comparer calls equal to p: with one such vertex it is the answer.
    const double margin = PMQT::dClearMargin(cmp);
    if (!(margin > 0.0))
        return false;
    found = nullptr;
    for (const BlackNode* v : vertices)
    {
        if (!bEqualWithinMargin(cmp, margin, p, v->point()))
            continue;
        if (found != nullptr)
            return false;
        found = v;
    }
    return true;
}

bool ChangeDecider::scanInputVertex(const xy& p, const BlackNode*& found) const
{
    return m_inputVerticesListed && bScanVertexAt(m_comparer, m_inputVertices, p, found);
}

namespace
{
// The line the nearest-line query answers from the lines given, with its distance measure; null
// when two candidates tie. The query takes the lines p lies on before any other, then the least
// distance: to the foot on the line, or to the end nearest p, which then stands for all of its
// lines. The order it meets the lines in only decides ties, which are left to it.
template <class Lines> LineInfo* nearestByScan(const doubleComparer& cmp, const Lines& lines, const xy& p, double& best)
{
    namespace CGI = CompGeom::Intersections;
    bool bestOnLine = false;
    best = 0.0;
    const LineInfo* bestLine = nullptr;
    const BlackNode* bestVertex = nullptr;
    bool tie = false;
    const double margin = PMQT::dClearMargin(cmp);
    for (const LineInfo* l : lines)
    {
        const bool first = bestLine == nullptr && bestVertex == nullptr;
        // A line whose box lies beyond the margin from p is out of reach, and no nearer than its
        // box: once something at least as near is held, it cannot win or tie.
        if (!first && PMQT::bApartFromBox(p, l->m_line, margin))
        {
            if (bestOnLine)
                continue;
            const line& s = l->m_line;
            const double gx = std::max({0.0, std::min(s.stP1.x, s.stP2.x) - p.x, p.x - std::max(s.stP1.x, s.stP2.x)});
            const double gy = std::max({0.0, std::min(s.stP1.y, s.stP2.y) - p.y, p.y - std::max(s.stP1.y, s.stP2.y)});
            if (gx * gx + gy * gy > best * (1.0 + 1e-9))
                continue;
        }
        CGI::EIntersectionLocation loc = CGI::NoLocation;
        xy foot;
        const bool onLine = !CGI::bProjectClearlyOff(cmp, l->m_line, p, loc, foot) &&
                            CGI::bProjectOnSegment(cmp, l->m_line, p, &loc, &foot);
        if (loc == CGI::NoLocation)
            return nullptr;
        const BlackNode* vertex = nullptr;
        double d = 0.0;
        if (loc == CGI::InSegment)
            d = CompGeom::Primitives::dDistance2(p, foot);
        else
        {
            const bool atStart = loc == CGI::BeforeStart || loc == CGI::AtStart;
            vertex = atStart ? l->m_node1 : l->m_node2;
            d = CompGeom::Primitives::dDistance2(p, atStart ? l->m_line.stP1 : l->m_line.stP2);
        }
        if (!first && bestOnLine && !onLine)
            continue;
        if (first || (onLine && !bestOnLine) || d < best)
        {
            bestOnLine = onLine;
            best = d;
            bestLine = vertex == nullptr ? l : nullptr;
            bestVertex = vertex;
            tie = false;
        }
        else if (d == best && (vertex == nullptr || vertex != bestVertex))
            tie = true;
    }
    if (tie)
        return nullptr;
    // The lines are the tree's: the query hands them out for change.
    return bestVertex != nullptr ? bestVertex->lineTowards(p) : const_cast<LineInfo*>(bestLine);
}
} // namespace

const LineInfo* ChangeDecider::scanNearestLine(const doubleComparer& cmp, const std::vector<const LineInfo*>& lines,
                                               const xy& p)
{
    double d = 0.0;
    return nearestByScan(cmp, lines, p, d);
}

LineInfo* ChangeDecider::nearestUnionLine(const xy& p) const
{
    // The lines the noder gathered round the input hold every union line meeting the input's box
    // grown by four clear margins (and a little for rounding), and so every line within four
    // margins of p, the midpoint of an input line, and every line nearer to p than p is to that
    // grown box's edge: an answer that near, and the lines p lies on, are the tree's too. The
    // midpoint of a boom's new front edge is mostly a pass's width from the union inside a much
    // larger box.
    const double margin = PMQT::dClearMargin(m_comparer);
    const std::vector<LineInfo*>* near = gatherNearInput() ? m_noder.unionLinesNearInput() : nullptr;
    if (near != nullptr && margin > 0.0)
    {
        double d = 0.0;
        LineInfo* l = nearestByScan(m_comparer, *near, p, d);
        if (l != nullptr && d < 16.0 * margin * margin)
            return l;
        if (l != nullptr)
        {
            // Short of the gathering's 4 margins and its rounding room, and the radius rounded up.
            const auto& box = m_input->region();
            const double grown = 4.0 * margin;
            const double r = std::sqrt(d) * (1.0 + 1e-9) + 1e-9;
            if (p.x - r > box.minX - grown && p.x + r < box.maxX + grown && p.y - r > box.minY - grown &&
                p.y + r < box.maxY + grown)
                return l;
        }
    }
    return checkLineInfo(3, m_tree->nearestLineTo(m_comparer, p));
}

const LineInfo* ChangeDecider::scanNearestInputLine(const xy& p) const
{
    if (m_inputInfos.size() != m_input->lineCount())
        return nullptr;
    return scanNearestLine(m_comparer, m_inputInfos, p);
}

ChangeDecider::Clear ChangeDecider::clearOfInput(const xy& p)
{
    readInput();
    if (!m_inputScanned)
        return Clear::Unknown;
    // Well beyond the comparer's reach (within it the nearest-line query prefers lines the point lies
    // on) and far beyond any rounding of the distances. A comparer without a clear margin has no
    // such bound.
    const double margin = PMQT::dClearMargin(m_comparer);
    if (!(margin > 0.0))
        return Clear::Unknown;
    const double reach = 4.0 * margin + 1e-3;
    if (p.x < m_inputBox.minX - reach || p.x > m_inputBox.maxX + reach || p.y < m_inputBox.minY - reach ||
        p.y > m_inputBox.maxY + reach)
        return Clear::Outside;
    const double reach2 = reach * reach;
    int winding = 0;
    for (const line& s : m_inputLines)
    {
        const xy& a = s.stP1;
        const xy& b = s.stP2;
        const bool boxApart = std::min(a.x, b.x) - reach > p.x || std::max(a.x, b.x) + reach < p.x ||
                              std::min(a.y, b.y) - reach > p.y || std::max(a.y, b.y) + reach < p.y;
        if (!boxApart && distance2ToSegment(p, s) <= reach2)
            return Clear::Unknown;
        if (a.y <= p.y)
        {
            if (b.y > p.y && CompGeom::RobustPredicates::orient2d(a, b, p) > 0.0)
                ++winding;
        }
        else if (b.y <= p.y && CompGeom::RobustPredicates::orient2d(a, b, p) < 0.0)
            --winding;
    }
    // The input's covered side is on the left of its lines: one turn round the point inside, none
    // outside. Anything else (overlapping rings) is left to the query.
    if (winding == 1)
        return Clear::Inside;
    if (winding == 0)
        return Clear::Outside;
    return Clear::Unknown;
}

bool ChangeDecider::insideInput(const LineInfo* u)
{
    switch (clearOfInput(midpointOf(u->m_line)))
    {
    case Clear::Inside:
        return true;
    case Clear::Outside:
        return false;
    case Clear::Unknown:
        break;
    }
    // A boundary both sides share is never inside. It is looked up by its vertices: the midpoint of
    // a line shorter than twice the tolerance is on-line at its end vertex, where the nearest-line
    // query may answer with a neighbour of the shared line instead.
    const BlackNode* a = nullptr;
    if (!scanInputVertex(u->m_line.stP1, a))
        a = m_input->findPoint(m_comparer, u->m_line.stP1);
    const BlackNode* b = nullptr;
    if (a != nullptr && !scanInputVertex(u->m_line.stP2, b))
        b = m_input->findPoint(m_comparer, u->m_line.stP2);
    if (b != nullptr && a != b && (a->lineTo(b) != nullptr || b->lineTo(a) != nullptr))
        return false;
    const xy m = midpointOf(u->m_line);
    const LineInfo* in = scanNearestInputLine(m);
    if (in == nullptr)
        in = checkLineInfo(1, m_input->nearestLineTo(m_comparer, m));
    if (CompGeom::Primitives::bEqualUndirected(m_comparer, in->m_line, u->m_line))
        return false;
    return PMQT::eSideOfLine(m, in->m_line) == CompGeom::Primitives::Left;
}

void ChangeDecider::removeInsideChain(LineInfo* u, LineInfoSet& remove, bool forward)
{
    LineInfo* l = u;
    for (;;)
    {
        l = checkLineInfo(2, l->nextLine(forward, true));
        if (!insideInput(l) || !remove.insert(l).second)
            return;
        m_owner.insertOverlapLine(l->m_line);
    }
}

void ChangeDecider::followRing(LineInfo* u, LineInfoSet& remove, LineInfoSet* candidates)
{
    for (bool forward : {true, false})
    {
        LineInfo* l = u->nextLine(forward, true);
        while (l != nullptr && remove.insert(l).second)
        {
            if (candidates != nullptr)
                candidates->erase(l);
            m_owner.insertOverlapLine(l->m_line);
            l = l->nextLine(forward, true);
        }
    }
}

// The union lines starting in a leaf that meets the input's box and ending inside it, as the tree's
// region walk answers them. Such a leaf lies within the box the crossing pass gathered lines from,
// so while neither tree has changed since, those lines hold every candidate.
void ChangeDecider::collectCandidates(LineInfoSet& candidates) const
{
    const PMQT::Region region(m_input->region());
    const std::vector<LineInfo*>* near = m_noder.unionLinesNearInput();
    if (near == nullptr)
    {
        m_tree->collectLines(candidates, region, true);
        return;
    }
    for (LineInfo* l : *near)
        if (l->m_node1->intersects(region) && region.holds(l->m_line.stP2))
            candidates.insert(l);
}

bool ChangeDecider::scanUnionVertex(const xy& p, const std::vector<xy>& placed, BlackNode*& v)
{
    // The tree's lookup answers with a vertex the comparer calls equal to p; with only one such
    // vertex, that one. Each vertex with a line lies in a leaf the gathering visited, its lines
    // among those gathered; the only vertices without a line are the input points the merger placed
    // on their own, still exactly where it put them.
    const double margin = PMQT::dClearMargin(m_comparer);
    if (m_unionVerticesListed == 0)
    {
        m_unionVerticesListed = -1;
        m_unionVerticesNear.clear();
        const std::vector<LineInfo*>* near = m_noder.unionLinesNearInput();
        readInput();
        if (near == nullptr || !(margin > 0.0) || m_inputLines.empty() || m_inputLines.size() != m_input->lineCount())
            return false;
        // The input lines' ends are the points asked about: a vertex farther than twice the margin
        // from their box along an axis is equal to none of them.
        const double pad = 2.0 * margin;
        const double minX = m_inputBox.minX - pad, maxX = m_inputBox.maxX + pad;
        const double minY = m_inputBox.minY - pad, maxY = m_inputBox.maxY + pad;
        for (const LineInfo* l : *near)
            for (BlackNode* w : {l->m_node1, l->m_node2})
            {
                const xy& q = w->point();
                if (q.x < minX || q.x > maxX || q.y < minY || q.y > maxY)
                    continue;
                if (std::find(m_unionVerticesNear.begin(), m_unionVerticesNear.end(), w) == m_unionVerticesNear.end())
                    m_unionVerticesNear.push_back(w);
            }
        m_unionVerticesListed = 1;
    }
    if (m_unionVerticesListed != 1)
        return false;
    // A placed point may still stand alone there.
    for (const xy& q : placed)
        if (bEqualWithinMargin(m_comparer, margin, p, q))
            return false;
    return bLoneVertexAt(m_comparer, margin, m_unionVerticesNear, p, v);
}

bool ChangeDecider::unionVertexLookedUp(const xy& p, BlackNode*& v) const
{
    // A large input's list would cost more to search than the tree.
    return m_unionVertexAt.size() <= kMaxScanned && findLookedUp(p, v);
}

bool ChangeDecider::findLookedUp(const xy& p, BlackNode*& v) const
{
    for (const auto& [q, at] : m_unionVertexAt)
        if (q.x == p.x && q.y == p.y)
        {
            v = at;
            return true;
        }
    return false;
}

void ChangeDecider::decideChangeSets(std::vector<line>& add, LineInfoSet& remove, const std::vector<xy>* placed)
{
    add.clear();
    if (m_input->pointCount() == 0)
        return;
    for (LineInfo* u : *m_changed)
    {
        if (!insideInput(u) || !remove.insert(u).second)
            continue;
        m_owner.insertOverlapLine(u->m_line);
        removeInsideChain(u, remove, true);
        removeInsideChain(u, remove, false);
    }

    // The union's vertex at each input vertex, looked up once: every input vertex ends two lines,
    // and the union does not change while the input lines are decided.
    m_unionVertexAt.clear();
    const auto unionVertex = [&](const xy& p) -> const BlackNode*
    {
        BlackNode* v = nullptr;
        if (findLookedUp(p, v))
            return v;
        if (!m_merger.unionVertexAt(p, v) && (placed == nullptr || !gatherNearInput() || !scanUnionVertex(p, *placed, v)))
            v = m_tree->findPoint(m_comparer, p);
        m_unionVertexAt.emplace_back(p, v);
        return v;
    };
    // The lines of a small input as read, in the tree's order; a bigger one from its tree.
    readInput();
    std::vector<line> listed;
    const std::vector<line>* inputLines = &m_inputLines;
    if (m_inputLines.size() != m_input->lineCount())
    {
        listed.reserve(m_input->lineCount());
        if (m_input->bListsOffShape())
        {
            std::vector<LineInfo*> infos;
            m_input->listLines(infos);
            for (const LineInfo* l : infos)
                listed.push_back(l->m_line);
        }
        else
            for (auto it = m_input->linesBegin(); it != m_input->linesEnd(); ++it)
                listed.push_back(it.lineInfo()->m_line);
        inputLines = &listed;
    }
    for (const line& in : *inputLines)
    {
        if (m_tree->lineCount() == 0)
        {
            add.push_back(in);
            continue;
        }
        // A shared boundary is found by its vertices, not by the nearest-line query (see insideInput).
        const BlackNode* a = unionVertex(in.stP1);
        const BlackNode* b = a != nullptr ? unionVertex(in.stP2) : nullptr;
        if (b != nullptr && a != b && a->lineTo(b) != nullptr)
        {
            m_owner.insertOverlapLine(in);
            continue;
        }
        if (LineInfo* reverse = b != nullptr && a != b ? b->lineTo(a) : nullptr)
        {
            remove.insert(reverse);
            continue;
        }
        const xy m = midpointOf(in);
        LineInfo* u = nearestUnionLine(m);
        if (CompGeom::Primitives::bEqual(m_comparer, in, u->m_line))
            m_owner.insertOverlapLine(in); // the same boundary on the same side
        else if (CompGeom::Primitives::bEqual(m_comparer, in, line(u->m_line.stP2, u->m_line.stP1)))
            remove.insert(u); // touching from outside: the edge becomes interior
        else if (PMQT::eSideOfLine(m, u->m_line) == CompGeom::Primitives::Left)
            m_owner.insertOverlapLine(in);
        else
            add.push_back(in);
    }

    // Untouched union rings lie inside or outside the input as a whole.
    if (m_rings == nullptr)
    {
        LineInfoSet candidates;
        collectCandidates(candidates);
        candidates.erase(*m_changed);
        candidates.erase(remove);
        while (!candidates.empty())
        {
            LineInfo* u = candidates.first();
            candidates.erase(u);
            if (!insideInput(u) || !remove.insert(u).second)
                continue;
            m_owner.insertOverlapLine(u->m_line);
            followRing(u, remove, &candidates);
        }
    }
    else
    {
        std::vector<LineInfo*> firsts;
        for (const auto& r : *m_rings)
            firsts.push_back(r.second->first());
        for (LineInfo* u : firsts)
        {
            if (!insideInput(u) || !remove.insert(u).second)
                continue;
            m_owner.insertOverlapLine(u->m_line);
            followRing(u, remove, nullptr);
        }
    }
    CompGeom::PMQT::vSortAsSet(add, CompGeom::PMQT::SLineCoordinatesLess());
}

} // namespace CompGeom::PolygonSetOps
