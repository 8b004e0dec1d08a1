// The checks of an addition, its undoing, and the second try of a refused one with its input
// cleaned. The collector runs the addition; this decides whether what it did may stand.
#include "Geometry/PSO/CompGeom_PSO_AdditionGuard.h"

#include "Geometry/CompGeom/CompGeom_RobustPredicates.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

using PMQT::BlackNode;
using PMQT::LineInfo;
using PMQT::Tree;

namespace
{

// How many tolerances wide a band along the lines an addition touched may its area change differ
// from the input's less the overlap.
constexpr double kAreaCheckBand = 2.0;

// True when two of the n lines lineAt gives cross at a point inside both (not at a shared end).
template <class LineAt>
bool bLinesCross(std::size_t n, const LineAt& lineAt)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        const line a = lineAt(i);
        for (std::size_t j = i + 1; j < n; ++j)
        {
            const line b = lineAt(j);
            if (std::max(a.stP1.x, a.stP2.x) < std::min(b.stP1.x, b.stP2.x) ||
                std::max(b.stP1.x, b.stP2.x) < std::min(a.stP1.x, a.stP2.x) ||
                std::max(a.stP1.y, a.stP2.y) < std::min(b.stP1.y, b.stP2.y) ||
                std::max(b.stP1.y, b.stP2.y) < std::min(a.stP1.y, a.stP2.y))
                continue;
            // An end of b on an end of a leaves b not strictly on both sides of a.
            const auto same = [](const xy& p, const xy& q) { return p.x == q.x && p.y == q.y; };
            if (same(b.stP1, a.stP1) || same(b.stP1, a.stP2) || same(b.stP2, a.stP1) || same(b.stP2, a.stP2))
                continue;
            const double a1 = CompGeom::RobustPredicates::orient2d(a.stP1, a.stP2, b.stP1);
            const double a2 = CompGeom::RobustPredicates::orient2d(a.stP1, a.stP2, b.stP2);
            const double b1 = CompGeom::RobustPredicates::orient2d(b.stP1, b.stP2, a.stP1);
            const double b2 = CompGeom::RobustPredicates::orient2d(b.stP1, b.stP2, a.stP2);
            if (((a1 < 0.0 && a2 > 0.0) || (a1 > 0.0 && a2 < 0.0)) && ((b1 < 0.0 && b2 > 0.0) || (b1 > 0.0 && b2 < 0.0)))
                return true;
        }
    }
    return false;
}

double dist2(const xy& a, const xy& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Drops the corners whose triangle with their neighbours is thinner than tol (spikes, needle
// tips, corners on a straight run, corners on top of another): each costs at most tol times the
// triangle's longest side in area.
void dropThinCorners(std::vector<xy>& r, double tol)
{
    for (bool changed = true; changed && r.size() >= 3;)
    {
        changed = false;
        for (std::size_t i = 0; i < r.size() && r.size() >= 3; ++i)
        {
            const xy& a = r[(i + r.size() - 1) % r.size()];
            const xy& b = r[i];
            const xy& c = r[(i + 1) % r.size()];
            const double longest = std::sqrt(std::max({dist2(a, b), dist2(b, c), dist2(a, c)}));
            const double twice = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            if (longest <= tol || twice <= tol * longest)
            {
                r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

} // namespace

bool AdditionGuard::bCrossesItself(const std::vector<line>& lines)
{
    return bLinesCross(lines.size(), [&](std::size_t i) { return lines[i]; });
}

// The same for the sides of a ring, without making its lines first.
bool AdditionGuard::bCrossesItself(const std::vector<xy>& ring)
{
    const std::size_t n = ring.size();
    return bLinesCross(n, [&](std::size_t i) { return line(ring[i], ring[i + 1 < n ? i + 1 : 0]); });
}

bool AdditionGuard::retryCleaned(const std::vector<line>& lines, double inputArea)
{
    const auto* eps = dynamic_cast<const epsilonDoubleComparer*>(&m_owner.m_comparer);
    if (eps == nullptr || lines.empty())
        return false;
    const double tol = 2.0 * eps->epsilon;
    // The input's rings, chained by equal ends.
    std::vector<std::vector<xy>> rings;
    std::vector<bool> used(lines.size(), false);
    for (std::size_t first = 0; first < lines.size(); ++first)
    {
        if (used[first])
            continue;
        std::vector<xy> r;
        std::size_t at = first;
        for (;;)
        {
            used[at] = true;
            r.push_back(lines[at].stP1);
            const xy& end = lines[at].stP2;
            if (end.x == lines[first].stP1.x && end.y == lines[first].stP1.y)
                break;
            std::size_t next = lines.size();
            for (std::size_t k = 0; k < lines.size() && next == lines.size(); ++k)
                if (!used[k] && lines[k].stP1.x == end.x && lines[k].stP1.y == end.y)
                    next = k;
            if (next == lines.size())
                return false; // not closed rings: nothing to clean
            at = next;
        }
        rings.push_back(std::move(r));
    }
    // Thin corners out, corners onto union vertices or lines within twice the tolerance, and thin
    // corners out again where that made new ones.
    const epsilonDoubleComparer snap(tol);
    for (std::vector<xy>& r : rings)
    {
        dropThinCorners(r, tol);
        for (xy& p : r)
        {
            if (const BlackNode* v = m_owner.m_tree->findPoint(snap, p))
                p = v->point();
            else if (const LineInfo* ln = m_owner.m_tree->nearestLineTo(snap, p, tol * tol))
            {
                const line& l = ln->m_line;
                const double dx = l.stP2.x - l.stP1.x, dy = l.stP2.y - l.stP1.y;
                const double len2 = dx * dx + dy * dy;
                const double t = len2 > 0.0 ? ((p.x - l.stP1.x) * dx + (p.y - l.stP1.y) * dy) / len2 : 0.0;
                if (t > 0.0 && t < 1.0)
                    p = xy(l.stP1.x + dx * t, l.stP1.y + dy * t);
            }
        }
        dropThinCorners(r, tol);
    }
    Tree cleaned;
    std::vector<line> all;
    for (const std::vector<xy>& r : rings)
        if (r.size() >= 3)
            for (std::size_t i = 0; i < r.size(); ++i)
                all.emplace_back(r[i], r[(i + 1) % r.size()]);
    if (all.empty())
    {
        // Nothing but needles and slivers thinner than the tolerance: nothing to add.
        m_owner.m_lastRefused = false;
        return true;
    }
    if (bCrossesItself(all))
        return false;
    for (const line& l : all)
        cleaned.tryInsertLine(m_owner.m_comparer, l);
    PMQT::AreaCalculator calc(0.0);
    cleaned.foreachLine(&calc);
    m_owner.m_inputReadSerial = 0;
    m_owner.runAddition(&cleaned, inputArea > 0.0 ? std::fabs(calc.m_area) : inputArea, nullptr, nullptr);
    return !m_owner.m_lastRefused;
}

void AdditionGuard::check(double checkArea, double overlap, std::size_t areaEdits) const
{
    // Each line added counts one out at its start and one in at its end, a removed one the
    // reverse: the union's vertices stay balanced, so closed rings stay closed rings, only while
    // every vertex the edits touched nets to zero.
    std::vector<std::pair<xy, int>>& ends = m_owner.m_degreeScratch;
    ends.clear();
    double twice = 0.0;
    double length = 0.0;
    xy o;
    bool haveOrigin = false;
    for (std::size_t k = 0; k < m_owner.m_editLog.size(); ++k)
    {
        const Tree::Edit& e = m_owner.m_editLog[k];
        if (e.kind != Tree::Edit::AddLine && e.kind != Tree::Edit::RemoveLine)
            continue;
        const int sign = e.kind == Tree::Edit::AddLine ? 1 : -1;
        const line& l = e.l;
        ends.emplace_back(l.stP1, sign);
        ends.emplace_back(l.stP2, -sign);
        if (k >= areaEdits)
            continue;
        if (!haveOrigin)
        {
            o = l.stP1;
            haveOrigin = true;
        }
        twice += sign * ((l.stP1.x - o.x) * (l.stP2.y - o.y) - (l.stP2.x - o.x) * (l.stP1.y - o.y));
        length += std::sqrt((l.stP2.x - l.stP1.x) * (l.stP2.x - l.stP1.x) + (l.stP2.y - l.stP1.y) * (l.stP2.y - l.stP1.y));
    }
    std::sort(ends.begin(), ends.end(), [](const std::pair<xy, int>& a, const std::pair<xy, int>& b)
              { return a.first.x < b.first.x || (a.first.x == b.first.x && a.first.y < b.first.y); });
    for (std::size_t i = 0; i < ends.size();)
    {
        int net = 0;
        std::size_t j = i;
        for (; j < ends.size() && ends[j].first.x == ends[i].first.x && ends[j].first.y == ends[i].first.y; ++j)
            net += ends[j].second;
        if (net != 0)
        {
            const xy at = ends[i].first;
            refuse(__LINE__, "Open ring", "The addition left a union vertex with unmatched lines.", "Comparer: ",
                   [&](Debug& d)
                   {
                       d.print("Vertex:   ", at);
                       d.printg("Lines out less lines in: %d\n", net);
                   });
        }
        i = j;
    }
    // Where rings meet at a vertex, each line coming in must turn onto a line going out of its own:
    // two taking the same one leave rings that overlap, whose walks never close.
    if (m_owner.m_changed != nullptr)
    {
        std::vector<const BlackNode*> seen;
        std::vector<const LineInfo*> taken;
        for (const LineInfo* ln : *m_owner.m_changed)
            for (const BlackNode* v : {ln->m_node1, ln->m_node2})
            {
                if (v->startingLines().size() < 2 || std::find(seen.begin(), seen.end(), v) != seen.end())
                    continue;
                seen.push_back(v);
                taken.clear();
                for (const LineInfo* in : v->endingLines())
                {
                    const LineInfo* next = in->nextLine(true, true);
                    if (next == nullptr || std::find(taken.begin(), taken.end(), next) != taken.end())
                    {
                        const xy at = v->point();
                        refuse(__LINE__, "Tangled rings", "Two rings of the union overlap at a vertex.",
                               "Comparer: ", [&](Debug& d) { d.print("Vertex:   ", at); });
                    }
                    taken.push_back(next);
                }
            }
    }
    if (checkArea < 0.0)
        return;
    // Snapping and the clean-up passes move the border by up to the tolerance: the area may
    // differ by that band along the lines the addition touched, no more.
    const double change = twice / 2.0;
    const double expected = checkArea - overlap;
    const auto* eps = dynamic_cast<const epsilonDoubleComparer*>(&m_owner.m_comparer);
    const double tolerance = kAreaCheckBand * (eps != nullptr ? eps->epsilon : 1e-6) * (length + m_owner.m_checkInputLength) +
                             1e-9 * (std::fabs(checkArea) + std::fabs(overlap)) + 1e-12;
    if (!(std::fabs(change - expected) <= tolerance))
    {
        refuse(__LINE__, "Area mismatch", "The area the addition added is not the input's less the overlap.",
               "Comparer:      ",
               [&](Debug& d)
               {
                   d.print("Border Change: ", change);
                   d.print("Input Area:    ", checkArea);
                   d.print("Overlap Area:  ", overlap);
                   d.print("Tolerance:     ", tolerance);
               });
    }
}

void AdditionGuard::refuse(int line, const char* plotTitle, const char* error, const char* comparerLabel,
                           const std::function<void(Debug&)>& details) const
{
    m_owner.fail(__FILE__, line, plotTitle,
                 [&](Debug& d)
                 {
                     d.write("Error: ").write(error).write("\n");
                     d.printg("Union Collector Id: %d\n", m_owner.m_id);
                     d.print(comparerLabel, m_owner.m_comparer);
                     details(d);
                 });
}

void AdditionGuard::undo(const std::vector<Tree::Edit>& log, std::uint32_t journalStart)
{
    // The coordinates logged are those of the vertices as they were: a vertex is matched exactly,
    // and one put back is made where it was even where another lies within the tolerance.
    const auto vertexAt = [&](const xy& p) -> BlackNode*
    {
        BlackNode* v = m_owner.m_tree->findPoint(m_owner.m_comparer, p);
        if (v == nullptr || (v->point().x == p.x && v->point().y == p.y))
            return v;
        PMQT::BlackNodeSet near;
        m_owner.m_tree->collectPoints(m_owner.m_comparer, p, near);
        for (BlackNode* n : near)
            if (n->point().x == p.x && n->point().y == p.y)
                return n;
        return nullptr;
    };
    const auto restoreVertex = [&](const xy& p) -> BlackNode*
    {
        if (BlackNode* v = vertexAt(p))
            return v;
        return m_owner.m_tree->tryInsertAbsentPoint(m_owner.m_comparer, p);
    };
    const bool journalEnabled = m_owner.m_journal->isEnabled();
    m_owner.m_journal->setEnabled(false);
    m_owner.m_journal->setLimitCheck(false);
    m_owner.m_tree->setEditLog(nullptr);
    for (auto it = log.rbegin(); it != log.rend(); ++it)
    {
        const line& l = it->l;
        switch (it->kind)
        {
        case Tree::Edit::AddLine:
        {
            BlackNode* a = vertexAt(l.stP1);
            BlackNode* b = a != nullptr ? vertexAt(l.stP2) : nullptr;
            if (LineInfo* ln = b != nullptr ? a->lineTo(b) : nullptr)
                m_owner.m_tree->removeLine(ln, false);
            break;
        }
        case Tree::Edit::RemoveLine:
        {
            BlackNode* a = restoreVertex(l.stP1);
            BlackNode* b = restoreVertex(l.stP2);
            if (a != nullptr && b != nullptr)
                m_owner.m_tree->tryInsertLine(a, b, m_owner.lineFactory());
            break;
        }
        case Tree::Edit::AddPoint:
            if (BlackNode* v = vertexAt(l.stP1); v != nullptr && v->isOrphan())
                m_owner.m_tree->removePoint(v);
            break;
        case Tree::Edit::RemovePoint:
            restoreVertex(l.stP1);
            break;
        }
    }
    m_owner.m_journal->setEnabled(true);
    if (journalEnabled && m_owner.m_journal->size() > journalStart)
    {
        auto from = m_owner.m_journal->end();
        for (std::uint32_t n = m_owner.m_journal->size(); n > journalStart; --n)
            --from;
        m_owner.m_journal->erase(from, m_owner.m_journal->end());
    }
    m_owner.m_journal->setEnabled(journalEnabled);
    m_owner.m_overlap->clear();
    m_owner.m_areaCalc.m_area = 0.0;
    if (m_owner.m_rings != nullptr)
        m_owner.m_rings->rebuild();
}

} // namespace CompGeom::PolygonSetOps
