/*
 * Turns rings into a graph of weighted directed lines, then takes that graph apart into simple
 * loops. append maps ring points to tree vertices and hands consecutive pairs to appendLine, which
 * cuts new pieces and stored lines against each other until a piece can be stored or merged by
 * weight. clip then walks the lines head to tail, emits a ring whenever the walk returns to a
 * vertex on its path, and takes one unit of weight off the lines used. Both phases share m_tree,
 * so the rings go in first; a successful clip leaves no lines behind.
 */
#include "Geometry/PSO/CompGeom_PSO_PolygonClipper.h"

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <utility>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;
namespace CGI = CompGeom::Intersections;

namespace
{

// Vertices are created with a bool that starts false; clip uses it to mark the vertices on its
// current path.
const BlackNodeWithDataFactory<bool>& clipperMarkedVertexFactory()
{
    static const BlackNodeWithDataFactory<bool> factory(false);
    return factory;
}

CGI::EIntersectionLocation locationOn(const doubleComparer& cmp, const line& s, const xy& p)
{
    return CGI::ePointLocationOnSegment(cmp, s, p, nullptr, nullptr);
}

bool isInside(const doubleComparer& cmp, const line& s, const xy& p)
{
    bool onLine = false;
    return CGI::ePointLocationOnSegment(cmp, s, p, nullptr, &onLine) == CGI::InSegment && onLine;
}

} // namespace

// The cast is unchecked, so it holds only for lines made with the int data factory, as
// insertLineInTree does. The result is a reference, dead once the line is removed.
int& pieceWeight(LineInfo* ln)
{
    return static_cast<LineInfoWithData<int>*>(ln)->data();
}

PolygonClipper::PolygonClipper(const doubleComparer& comparer) : m_comparer(&comparer), m_tree(std::make_unique<Tree>())
{
}

PolygonClipper::~PolygonClipper() = default;

// May return a vertex that already existed, whose position can differ slightly from p; isNew tells
// the two cases apart. Null means the tree refused the point.
BlackNode* PolygonClipper::insertPoint(const xy& p, bool* isNew)
{
    const auto r = m_tree->tryInsertPoint(*m_comparer, p, &clipperMarkedVertexFactory());
    if (isNew != nullptr)
        *isNew = r.second;
    return r.first;
}

void PolygonClipper::append(const polygon& ring)
{
    if (ring.empty())
        return;
    const std::size_t count = ring.size();
    SV_ASSERT(count >= 3);
    std::vector<BlackNode*> vertices;
    vertices.reserve(count);
    for (const xy& p : ring)
    {
        // A refused point (not a number, out of range) leaves its neighbours joined directly.
        if (BlackNode* v = insertPoint(p, nullptr))
            vertices.push_back(v);
    }
    if (vertices.empty())
        return;
    // Starting from the last vertex adds the closing edge first: A, B, C gives C-A, A-B, B-C.
    BlackNode* previous = vertices.back();
    for (BlackNode* v : vertices)
    {
        // Neighbouring points can land on the same vertex, and appendLine asserts that its two
        // ends differ.
        if (v != previous)
            appendLine(previous, v);
        previous = v;
    }
}

// Keeps at most one direction between two vertices, with a positive weight. If b-a has weight 3,
// adding a-b with 5 leaves a-b with 2, adding 3 leaves nothing, and adding 1 leaves b-a with 2.
void PolygonClipper::insertLineInTree(BlackNode* a, BlackNode* b, int weight)
{
    if (LineInfo* ab = a->lineTo(b))
    {
        pieceWeight(ab) += weight;
        return;
    }
    if (LineInfo* ba = b->lineTo(a))
    {
        const int d = pieceWeight(ba);
        if (weight >= d)
        {
            m_tree->removeLine(ba, false);
            if (weight == d)
                return;
            weight -= d;
        }
        else
        {
            pieceWeight(ba) = d - weight;
            return;
        }
    }
    const LineInfoWithDataFactory<int> factory(weight);
    const auto pair = m_tree->tryInsertLine(a, b, &factory);
    SV_ASSERT(pair.second);
}

void PolygonClipper::splitWeighted(LineInfo* ln, BlackNode* at)
{
    // Ends and weight are read before the line is removed. Both halves go through insertLineInTree
    // so they net against lines already joining the same vertices.
    BlackNode* s = ln->m_node1;
    BlackNode* e = ln->m_node2;
    const int w = pieceWeight(ln);
    m_tree->removeLine(ln, false);
    insertLineInTree(s, at, w);
    insertLineInTree(at, e, w);
}

void PolygonClipper::changeWeight(LineInfo* ln, int delta)
{
    int& w = pieceWeight(ln);
    // A line at weight 1 is removed rather than left at 0, so ln must not be used after a negative
    // delta.
    if (delta < 0 && w < 2)
        m_tree->removeLine(ln, false);
    else
        w += delta;
}

void PolygonClipper::appendLine(BlackNode* a, BlackNode* b)
{
    const doubleComparer& cmp = *m_comparer;
    using Pair = std::pair<BlackNode*, BlackNode*>;
    // Used as a stack of pieces still to be placed. Whatever is pushed gets tested against the
    // whole tree again, because a cut piece may still meet other lines.
    std::deque<Pair> work;
    work.push_back(Pair(a, b));

    // No line meets the piece: split it at a vertex lying on it, or insert it.
    auto insertOrSplit = [&](BlackNode* p, BlackNode* q, const line& s)
    {
        BlackNode* v = nullptr;
        if (m_tree->findPoint(cmp, s, v, true, false, false) && v != nullptr && v != p && v != q)
        {
            work.push_back(Pair(p, v));
            work.push_back(Pair(v, q));
        }
        else
            insertLineInTree(p, q, 1);
    };

    while (!work.empty())
    {
        const Pair tempA = work.back();
        work.pop_back();
        SV_ASSERT(tempA.first != tempA.second);
        BlackNode* p = tempA.first;
        BlackNode* q = tempA.second;
        const line s(p->point(), q->point());

        LineInfo* l = nullptr;
        if (!m_tree->findLine(cmp, s, l, false, false, true) || l == nullptr)
        {
            insertOrSplit(p, q, s);
            continue;
        }

        const line lc = l->m_line;
        xy meet;
        CGI::EIntersectionLocation locS = CGI::NoLocation, locL = CGI::NoLocation;
        const CGI::ELineIntersection type = CGI::eSegmentIntersection(cmp, s, lc, &meet, &locS, &locL);
        SV_ASSERT(type != CGI::None);
        SV_ASSERT(type != CGI::Parallel);

        if (type == CGI::Point)
        {
            bool isNew = false;
            BlackNode* v = insertPoint(meet, &isNew);
            if (v == nullptr)
                continue; // a crossing the tree cannot hold: the piece is dropped
            // The tree answered with an existing vertex, so the locations computed for the exact
            // crossing may no longer hold and are taken again for the vertex's own position.
            if (!isNew)
            {
                meet = v->point();
                locS = locationOn(cmp, s, meet);
                locL = locationOn(cmp, lc, meet);
            }
            const bool splitL = locL == CGI::InSegment && v != l->m_node1 && v != l->m_node2;
            if (splitL)
                splitWeighted(l, v);
            if (locS == CGI::InSegment && v != p && v != q)
            {
                work.push_back(Pair(p, v));
                // If l was split, the piece is tried again against the changed tree. If neither
                // was cut, the tree is unchanged and another try would find the same line forever,
                // so the piece is placed now.
                work.push_back(Pair(v, q));
            }
            else if (!splitL)
                insertOrSplit(p, q, s);
            else
                work.push_back(Pair(p, q));
            continue;
        }

        // Collinear overlap.
        if (CompGeom::Primitives::bEqualUndirected(cmp, s, lc))
        {
            changeWeight(l, CompGeom::Primitives::bOpposedDirections(s, lc) ? -1 : 1);
            continue;
        }
        // Both ends are read first, since the branches below may remove l.
        BlackNode* ls = l->m_node1;
        BlackNode* le = l->m_node2;
        // Partial overlaps are cut until the shared stretch matches exactly. With l from 0 to 10
        // and a piece from 4 to 14, l is split at 4, the piece is then split at 10, 10-14 is
        // stored and 4-10 rises to weight 2. Run from 14 to 4, the piece would cancel 4-10
        // instead.
        if (isInside(cmp, lc, p->point()))
        {
            splitWeighted(l, p);
            work.push_back(Pair(p, q));
        }
        else if (isInside(cmp, lc, q->point()))
        {
            splitWeighted(l, q);
            work.push_back(Pair(p, q));
        }
        else if (isInside(cmp, s, ls->point()))
        {
            work.push_back(Pair(p, ls));
            work.push_back(Pair(ls, q));
        }
        else if (isInside(cmp, s, le->point()))
        {
            work.push_back(Pair(p, le));
            work.push_back(Pair(le, q));
        }
        else if (cmp.equal(p->point(), le->point()))
        {
            if (ls != q)
                work.push_back(Pair(ls, q));
            changeWeight(l, -1);
        }
        else if (cmp.equal(q->point(), ls->point()))
        {
            if (p != le)
                work.push_back(Pair(p, le));
            changeWeight(l, -1);
        }
        else if (cmp.equal(p->point(), ls->point()))
        {
            changeWeight(l, 1);
            if (ls != q)
                work.push_back(Pair(ls, q));
        }
        else if (cmp.equal(q->point(), le->point()))
        {
            changeWeight(l, 1);
            if (p != le)
                work.push_back(Pair(p, le));
        }
        else
            changeWeight(l, CompGeom::Primitives::bOpposedDirections(s, lc) ? -1 : 1);
    }
}

// Closed rings give every vertex as much weight going in as out, and removing a cycle keeps that
// balance, so the walk can always go on. On false, list keeps the rings found so far and the tree
// its remaining lines.
bool PolygonClipper::clip(polygonList& list)
{
    list.clear();
    if (m_tree->lineCount() == 0)
        return true;

    BlackNodeDataSetterHandle<bool> unmark(false);
    m_tree->foreachPoint(&unmark);
    // lines[i] runs from points[i] to points[i + 1], so points is one longer than lines between
    // steps. A vertex is marked exactly while it is in points.
    std::vector<BlackNode*> points;
    std::vector<LineInfo*> lines;
    points.reserve(m_tree->pointCount());
    lines.reserve(m_tree->lineCount());

    LineInfo* lic = nullptr;
    auto start = [&]()
    {
        lic = m_tree->findAnyLine();
        SV_ASSERT(lic != __null);
        vertexMark(lic->m_node1) = true;
        vertexMark(lic->m_node2) = true;
        points.push_back(lic->m_node1);
        points.push_back(lic->m_node2);
        lines.push_back(lic);
    };
    start();

    for (;;)
    {
        if (m_tree->lineCount() == 0)
        {
            m_tree->clear();
            return true;
        }
        LineInfo* next = lic->nextLine(true, true);
        if (next == nullptr)
        {
            reportDangling(lic);
            return false;
        }
        BlackNode* pnt = next->m_node2;
        if (!vertexMark(pnt))
        {
            vertexMark(pnt) = true;
            points.push_back(pnt);
            lines.push_back(next);
            lic = next;
            continue;
        }

        std::size_t foundIndex = points.size();
        for (std::size_t i = points.size(); i > 0; --i)
            if (points[i - 1] == pnt)
            {
                foundIndex = i - 1;
                break;
            }
        if (foundIndex == points.size())
        {
            reportBadIndex(foundIndex, lic, next, pnt, points);
            return false;
        }

        polygon ring;
        ring.reserve(points.size() - foundIndex);
        for (std::size_t i = foundIndex; i < points.size(); ++i)
        {
            ring.push_back(points[i]->point());
            vertexMark(points[i]) = false;
        }
        list.push_back(std::move(ring));
        points.resize(foundIndex);

        // The closing line joins the path so that the cycle's lines are those from foundIndex on.
        // With path A, B, C, D and next D-B, foundIndex is 1: the ring is B, C, D, and B-C, C-D
        // and D-B each lose one.
        lines.push_back(next);
        for (std::size_t i = foundIndex; i < lines.size(); ++i)
            changeWeight(lines[i], -1);
        lines.resize(foundIndex);

        // The walk resumes from the part before the cycle. In that example A-B remains, so B is
        // marked and pushed again; with nothing left before the cycle, a fresh start is needed.
        if (foundIndex > 0)
        {
            lic = lines.back();
            vertexMark(lic->m_node2) = true;
            points.push_back(lic->m_node2);
        }
        else if (m_tree->lineCount() > 0)
            start();
    }
}

void PolygonClipper::reportDangling(const LineInfo* lic) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->write("Error: Found dangling line.\n");
    d->print("Comparer: ", *m_comparer);
    d->print("Lic: ", lic);
    d->dumpTree("Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

void PolygonClipper::reportBadIndex(std::size_t foundIndex, const LineInfo* lic, const LineInfo* next,
                                    const BlackNode* pnt, const std::vector<BlackNode*>& points) const
{
    std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
    d->write("Error: Found index not valid.\n");
    d->print("Comparer: ", *m_comparer);
    d->print("Found index: ", static_cast<int>(foundIndex));
    d->print("Lic: ", lic);
    d->print("Next: ", next);
    d->print("Pnt: ", pnt);
    std::vector<xy> path;
    for (const BlackNode* v : points)
        path.push_back(v->point());
    d->print("Points: ", path);
    d->dumpTree("Tree", m_tree.get(), false, false, m_tree->deltas(), true, false, true, false);
}

void PolygonClipper::print(const polygon& p, int precision)
{
    // A negative precision selects 15 decimals.
    const int prec = precision < 0 ? 15 : precision;
    std::printf("[");
    for (std::size_t i = 0; i < p.size(); ++i)
        std::printf(i == 0 ? "{%.*f, %.*f}" : ", {%.*f, %.*f}", prec, p[i].x, prec, p[i].y);
    std::printf("]");
}

void PolygonClipper::print(const polygonList& list, int precision)
{
    int index = 0;
    for (const polygon& p : list)
    {
        std::printf("   %d) ", index++);
        print(p, precision);
        std::printf("\n");
    }
}

} // namespace CompGeom::PolygonSetOps
