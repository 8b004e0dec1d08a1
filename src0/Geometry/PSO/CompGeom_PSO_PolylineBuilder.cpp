/*
 * Keeps the polyline as a chain of directed lines in a tree, running from m_firstPnt to m_lastPnt
 * with one line leaving each vertex but the last. Each appended point becomes a vertex, and the
 * segment to it is checked against the chain before it is joined on. Where it returns to or meets
 * the chain, cutChain takes away the lines from there on and the end is joined anew. Vertices that
 * lost their lines are removed only as the last step, since the steps before still use their
 * pointers. build then reads the points off by following the chain from the first vertex.
 */
#include "Geometry/PSO/CompGeom_PSO_PolylineBuilder.h"

#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include <memory>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;

namespace
{

const LineInfoFactory& polylinePlainLineFactory()
{
    static const LineInfoFactory factory;
    return factory;
}

// Vertices left without lines, the first vertex excepted: it stays as the polyline's start.
class OrphanMatcher : public BlackNodeMatcher
{
public:
    explicit OrphanMatcher(const BlackNode* keep) : m_keep(keep) {}
    bool isMatch(const BlackNode* node) const override { return node != m_keep && node->isOrphan(); }

private:
    const BlackNode* m_keep;
};

} // namespace

void PolylineBuilder::removeOrphans()
{
    // The orphans are collected first and removed afterwards, so the tree does not change while it
    // is being searched.
    BlackNodeSet orphans;
    const OrphanMatcher matcher(m_firstPnt);
    m_tree->collectPoints(orphans, &matcher);
    for (BlackNode* v : orphans)
        m_tree->removePoint(v);
}

PolylineBuilder::PolylineBuilder(const doubleComparer& comparer) : m_comparer(&comparer), m_tree(std::make_unique<Tree>())
{
}

PolylineBuilder::~PolylineBuilder() = default;

void PolylineBuilder::cutChain(LineInfo* ln, std::vector<std::pair<BlackNode*, BlackNode*>>* removed, LineInfoSet* set)
{
    while (ln != nullptr)
    {
        // The successor has to be read while ln is still in the tree.
        LineInfo* next = ln->nextLine(true, true);
        if (removed != nullptr)
            removed->emplace_back(ln->m_node1, ln->m_node2);
        // The caller's set must not keep a pointer to a line that is about to be removed.
        if (set != nullptr)
            set->erase(ln);
        m_tree->removeLine(ln, false);
        ln = next;
    }
}

void PolylineBuilder::append(const xy& p)
{
    const doubleComparer& cmp = *m_comparer;
    // Skipped points are recorded too, so that the reports can show the whole input.
    m_input.push_back(p);
    if (m_tree->pointCount() == 0)
    {
        // If the tree refuses the point, both pointers become null, and the next point starts over
        // as long as the tree is empty.
        BlackNode* v = m_tree->tryInsertPoint(cmp, p, nullptr).first;
        m_firstPnt = v;
        m_lastPnt = v;
        return;
    }
    SV_ASSERT(m_lastPnt->root() == m_tree->root());
    const auto inserted = m_tree->tryInsertPoint(cmp, p, nullptr);
    BlackNode* n = inserted.first;
    if (n == nullptr)
        return; // refused by the tree: the point is skipped
    BlackNode* s = m_lastPnt;

    // What this call removed, so that a failure can put the polyline back as it was.
    std::vector<std::pair<BlackNode*, BlackNode*>> removed;
    // The node pairs are still valid here because cutChain leaves the vertices in place.
    // removeOrphans must come after the lines are back; it then drops just the vertices without
    // lines, such as the new point.
    auto restore = [&]()
    {
        for (const auto& r : removed)
            m_tree->tryInsertLine(r.first, r.second, &polylinePlainLineFactory());
        removeOrphans();
    };

    if (!inserted.second)
    {
        if (n == m_lastPnt)
            return;
        // A vertex before the end of the chain has exactly one line leaving it. With another count
        // there is no single place to cut, so the point is reported and skipped.
        if (n->startingLines().size() != 1)
        {
            reportLicSet("Point:    ", n);
            return;
        }
        BlackNode* oldLast = m_lastPnt;
        // Appending B to the chain A B C D cuts B-C and C-D. D is then an orphan, so s becomes B,
        // no new line is drawn, and the chain ends at B.
        cutChain(n->startingLines().first(), &removed, nullptr);
        if (oldLast->isOrphan())
            s = n;
    }

    LineInfoSet setB;
    if (s != n)
        m_tree->collectLines(cmp, line(s->point(), n->point()), setB, false, false, true);
    if (setB.empty())
    {
        if (s != n)
            m_tree->tryInsertLine(s, n, &polylinePlainLineFactory());
        m_lastPnt = n;
        removeOrphans();
        return;
    }

    line cLine;
    BlackNode* cs = nullptr;
    while (!setB.empty())
    {
        LineInfo* licB = setB.first();
        SV_ASSERT(licB != __null);
        // Copied before the cut, because licB does not survive it and the intersection below needs
        // the line.
        cLine = licB->m_line;
        cs = licB->m_node1;
        cutChain(licB, &removed, &setB);
    }

    const line segment(s->point(), n->point());
    xy meet;
    CGI::EIntersectionLocation locA = CGI::NoLocation, locB = CGI::NoLocation;
    const CGI::ELineIntersection type = CGI::eSegmentIntersection(cmp, segment, cLine, &meet, &locA, &locB);
    // For the chain (0,0) (4,0) (4,4) (2,4) and the new point (2,-2), the first line is met at
    // (2,0). The result is (0,0) (2,0) (2,-2).
    if (type == CGI::Point)
    {
        const auto x = m_tree->tryInsertPoint(cmp, meet, nullptr);
        if (x.first == nullptr)
        {
            restore();
            return;
        }
        BlackNode* xv = x.first;
        if (x.second)
        {
            m_tree->tryInsertLine(cs, xv, &polylinePlainLineFactory());
            m_tree->tryInsertLine(xv, n, &polylinePlainLineFactory());
            m_lastPnt = n;
        }
        else
        {
            // The meeting point is a vertex already there, possibly cs or n itself. Each join is
            // skipped when both its ends are the same vertex, and m_lastPnt follows the last one
            // made.
            m_lastPnt = cs;
            if (xv != cs)
            {
                m_tree->tryInsertLine(cs, xv, &polylinePlainLineFactory());
                m_lastPnt = xv;
            }
            if (n != xv)
            {
                m_tree->tryInsertLine(xv, n, &polylinePlainLineFactory());
                m_lastPnt = n;
            }
        }
    }
    else if (type == CGI::Coincident)
    {
        // The two segments overlap, so there is no single meeting point and the chain goes
        // directly from the start of the cut line to the new point.
        if (cs != n)
            m_tree->tryInsertLine(cs, n, &polylinePlainLineFactory());
        m_lastPnt = n;
    }
    else
    {
        reportType(p, segment, cLine, locA, locB, type, meet);
        restore();
        return;
    }
    removeOrphans();
}

// A chain of n lines gives n + 1 points. Without lines the result is empty, even when a first
// point has been appended.
void PolylineBuilder::build(polyline& out) const
{
    out.clear();
    if (m_tree->lineCount() == 0)
        return;
    if (m_firstPnt == nullptr || m_firstPnt->startingLines().size() != 1)
    {
        reportLicSet("First:    ", m_firstPnt);
        return;
    }
    out.push_back(m_firstPnt->point());
    const LineInfo* ln = m_firstPnt->startingLines().first();
    while (ln != nullptr)
    {
        out.push_back(ln->m_line.stP2);
        ln = ln->nextLine(true, true);
        // A chain is simple; a cycle here would be a broken invariant, not a reason to spin.
        if (ln != nullptr && ln->m_node1 == m_firstPnt)
            break;
    }
}

void PolylineBuilder::reportLicSet(const char* label, const BlackNode* pnt) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->write("Error getting licSet:\n");
    d->print("Comparer: ", *m_comparer);
    d->print(label, pnt);
    d->printg("Size:     %d\n", pnt != nullptr ? static_cast<int>(pnt->startingLines().size()) : 0);
    if (pnt != nullptr)
        d->print("LicSet:   ", pnt->startingLines());
    d->print("Input:    ", m_input);
    d->write("\n");
    d->dumpTree("Polyline Builder Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

void PolylineBuilder::reportType(const xy& p, const line& a, const line& b, CGI::EIntersectionLocation locA,
                                 CGI::EIntersectionLocation locB, CGI::ELineIntersection type, const xy& meet) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->write("Error: Unexpected line intersection type.\n");
    d->print("Comparer: ", *m_comparer);
    d->print("Point:    ", p);
    d->print("Line A:   ", a);
    d->print("Line B:   ", b);
    d->print("Loc A:    ", locA);
    d->print("Loc B:    ", locB);
    d->print("Type:     ", type);
    d->print("IntPnt:   ", meet);
    d->print("Input:    ", m_input);
    d->write("\n");
    d->dumpTree("Polyline Builder Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

} // namespace CompGeom::PolygonSetOps
