// Offset, trim and split of a built ring.
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_Polygon.h"

#include <cmath>
#include <deque>
#include <memory>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;

namespace
{

// Takes the lines of a walk one at a time and appends both ends of each, shifted sideways, to the
// target builder. Edges are shifted independently and corners are not mitred, so a vertex between
// two edges yields two points, one from each.
class PolygonOffsetLineHandler : public LineInfoHandler
{
public:
    PolygonOffsetLineHandler(PolygonBuilder* target, double distance) : m_target(target), m_distance(distance) {}
    bool process(const LineInfo* ln) override
    {
        append(ln->m_line.stP1, ln->m_line.stP2);
        return true;
    }
    // Positive distances shift to the right of the direction of travel.
    void append(const xy& a, const xy& b)
    {
        const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        // A zero length would divide by zero below. The negated test also drops an edge whose
        // length is NaN.
        if (!(len > 0.0))
            return;
        // The perpendicular has the edge's length, so k scales it to the distance. For a=(0,0),
        // b=(4,0) and distance 1, k is 0.25 and the points are (0,-1) and (4,-1).
        const double k = m_distance / len;
        m_target->appendPoint(xy(a.x + (b.y - a.y) * k, a.y - (b.x - a.x) * k));
        m_target->appendPoint(xy(b.x + (b.y - a.y) * k, b.y - (b.x - a.x) * k));
    }

private:
    PolygonBuilder* m_target;
    double m_distance;
};

// Walks the ring's vertex path and pops a loop off whenever the path comes back to a vertex on it.
class LoopFinder : public BlackNodeHandler
{
public:
    explicit LoopFinder(const PolygonBuilder* source) : m_source(source) {}

    // The mark on a vertex means it is on m_stack, so the marks must be cleared before a walk
    // starts. For the walk A B C D B, the second B pops D and C and reports the loop C, D, B,
    // leaving A, B on the stack.
    bool process(const BlackNode* node) override
    {
        auto* v = const_cast<BlackNode*>(node);
        if (!vertexMark(v))
        {
            vertexMark(v) = true;
            m_stack.push_back(v);
            return true;
        }
        AreaCalculator area;
        std::list<xy> loop;
        loop.push_back(v->point());
        xy after = v->point();
        bool found = false;
        while (!m_stack.empty())
        {
            BlackNode* p = m_stack.back();
            if (p == v)
            {
                found = true;
                break;
            }
            m_stack.pop_back();
            // The stack unwinds backwards, but each edge is added from the earlier vertex to the
            // later one, so the sign of the area follows the direction of the walk.
            area.add(p->point(), after);
            after = p->point();
            // Off the path again, the vertex may be visited later without being taken for the end
            // of a loop.
            vertexMark(p) = false;
            loop.push_front(p->point());
        }
        // The repeated vertex stays on the stack and marked, because the path goes on from it and
        // may come back to it again.
        if (found)
            area.add(v->point(), after); // the loop's edge out of its first visit
        else
            reportLoopSearch(loop);
        // Going out along an edge and straight back, as in A B A, gives two points and no area, so
        // it is dropped here.
        if (loop.size() >= 3)
            onLoop(area.m_area, loop);
        return true;
    }

protected:
    virtual void onLoop(double area, const std::list<xy>& loop) = 0;

private:
    void reportLoopSearch(const std::list<xy>& loop) const
    {
        const char* message = "Error: Failed to finding loop before stack was empty.\n";
        std::unique_ptr<Debug> out(Debug::createOnDebugStream(-1));
        out->write(message);
        std::unique_ptr<Debug> d(Debug::openDebugFile(__FILE__, __LINE__, -1));
        d->write(message);
        d->dumpTree("Polygon Tree", m_source->tree(), false, false, m_source->tree()->deltas(), true, false, true,
                    false);
        d->print("Loop ", std::vector<xy>(loop.begin(), loop.end()));
        d->printg("Closed: %s\n", m_source->closed() ? "True" : "False");
        d->printg("Signed Area: %d\n", static_cast<int>(m_source->area()));
    }

    const PolygonBuilder* m_source;
    // The path walked so far with the closed loops taken out.
    std::deque<BlackNode*> m_stack;
};

// Keeps the loop with the largest absolute area. The signed area is stored beside it because
// trim() needs the sign to decide the orientation.
class PolygonTrimHandler : public LoopFinder
{
public:
    using LoopFinder::LoopFinder;

    // Set apart from the area so that a first loop of zero area still counts as found.
    bool m_hasBest = false;
    double m_bestArea = 0.0;
    double m_bestAbsArea = 0.0;
    std::list<xy> m_best;

protected:
    void onLoop(double area, const std::list<xy>& loop) override
    {
        // The earlier loop wins a tie.
        if (!m_hasBest || std::fabs(area) > m_bestAbsArea)
        {
            m_hasBest = true;
            m_bestArea = area;
            m_bestAbsArea = std::fabs(area);
            m_best = loop;
        }
    }
};

struct Factories
{
    // A null factory selects the shared default. Only pointers are kept, so the factories passed
    // in must outlive this object.
    Factories(const LineInfoFactory* lines, const BlackNodeFactory* nodes, const TreeFactory* trees)
        : m_lines(lines != nullptr ? lines : &s_lines), m_nodes(nodes != nullptr ? nodes : &s_nodes),
          m_trees(trees != nullptr ? trees : &s_trees)
    {
    }

    // A tree holding the loop's points joined in list order (or against it) and closed.
    std::unique_ptr<TreePolygon> build(const doubleComparer& cmp, double area, const std::list<xy>& loop,
                                       bool reversed) const
    {
        std::unique_ptr<Tree> tree = m_trees->create(static_cast<unsigned int>(loop.size()));
        std::vector<BlackNode*> vertices;
        for (const xy& p : loop)
            if (BlackNode* v = tree->tryInsertPoint(cmp, p, m_nodes).first)
                vertices.push_back(v);
        BlackNode* first = vertices.empty() ? nullptr : vertices.front();
        for (std::size_t i = 0; i < vertices.size(); ++i)
        {
            BlackNode* a = vertices[i];
            // The modulo closes the ring: with three vertices, i = 2 joins the last to index 0. A
            // single vertex is paired with itself, which the a != b test below leaves out.
            BlackNode* b = vertices[(i + 1) % vertices.size()];
            if (reversed)
                std::swap(a, b);
            if (a != b)
                tree->tryInsertLine(a, b, m_lines);
        }
        // Swapping the ends of the lines turns the ring round, so the sign of the area is turned
        // with it.
        return std::make_unique<TreePolygon>(reversed ? -area : area, std::move(tree), first);
    }

    const LineInfoFactory* m_lines;
    const BlackNodeFactory* m_nodes;
    const TreeFactory* m_trees;

    static const LineInfoFactory s_lines;
    static const BlackNodeFactory s_nodes;
    static const TreeFactory s_trees;
};

const LineInfoFactory Factories::s_lines;
const BlackNodeFactory Factories::s_nodes;
const TreeFactory Factories::s_trees;

// Builds a separate tree for each loop that is large enough, in the order in which the walk closes
// them.
class PolygonSplitterHandler : public LoopFinder
{
public:
    PolygonSplitterHandler(const PolygonBuilder* source, double minimumArea, const Factories& factories,
                           std::list<std::unique_ptr<TreePolygon>>& out)
        : LoopFinder(source), m_comparer(source->comparer()), m_minimumArea(minimumArea), m_factories(factories),
          m_out(out)
    {
    }

protected:
    void onLoop(double area, const std::list<xy>& loop) override
    {
        if (std::fabs(area) >= m_minimumArea)
            m_out.push_back(m_factories.build(m_comparer, area, loop, false));
    }

private:
    // This and the other references are borrowed, so the handler must not outlive the source, the
    // factories or the output list.
    const doubleComparer& m_comparer;
    double m_minimumArea;
    const Factories& m_factories;
    std::list<std::unique_ptr<TreePolygon>>& m_out;
};

} // namespace

TreePolygon::~TreePolygon() = default;

bool TreePolygon::containsPoint(const xy& p) const
{
    using CompGeom::Primitives::ESide;
    // The interior lies on opposite sides of the lines for the two orientations, so the side asked
    // for follows the sign of the area.
    return tree != nullptr && tree->containsPoint(p, area >= 0.0 ? ESide::Right : ESide::Left);
}

BorderLine TreePolygon::firstBorderLine() const
{
    if (first == nullptr || first->startingLines().empty())
        return BorderLine();
    return BorderLine(first->startingLines().first());
}

std::unique_ptr<PolygonBuilder> PolygonBuilder::offset(double distance) const
{
    auto other = std::make_unique<PolygonBuilder>(m_comparer, m_tolerance);
    PolygonOffsetLineHandler handler(other.get(), distance);
    followLines(&handler);
    // The pending point has no line in the walk yet, so its segment is shifted here, after the
    // others, to keep the order of travel.
    if (m_hasPending && m_lastPnt != nullptr)
        handler.append(m_lastPnt->point(), m_pendingPnt);
    if (m_closed)
        other->close();
    return other;
}

// Returns the largest loop as a new polygon, or null when the ring is open, no loop was found or
// the largest is below minimumArea. An area equal to the minimum is kept.
std::unique_ptr<TreePolygon> PolygonBuilder::trim(double minimumArea, bool orient, bool positive, const LineInfoFactory* lineFactory,
                                  const BlackNodeFactory* nodeFactory, const TreeFactory* treeFactory) const
{
    if (!m_closed)
        return nullptr;
    // Marks live on the tree's nodes and outlast a walk. A stale one would make LoopFinder take a
    // first visit for a return. This also means that two walks over the same tree must not
    // overlap.
    BlackNodeDataSetterHandle<bool> unmark(false);
    m_tree->foreachPoint(&unmark);
    PolygonTrimHandler handler(this);
    followPoints(&handler, true);
    if (!handler.m_hasBest || minimumArea > handler.m_bestAbsArea)
        return nullptr;
    const double a = handler.m_bestArea;
    // With orient set and positive wanted, an area of -5 is reversed and build() stores 5. Without
    // orient the loop keeps the direction of the walk.
    const bool reversed = orient && ((positive && a < 0.0) || (!positive && a >= 0.0));
    return Factories(lineFactory, nodeFactory, treeFactory).build(m_comparer, a, handler.m_best, reversed);
}

std::list<std::unique_ptr<TreePolygon>> PolygonBuilder::split(double minimumArea, const LineInfoFactory* lineFactory,
                                                              const BlackNodeFactory* nodeFactory,
                                                              const TreeFactory* treeFactory) const
{
    std::list<std::unique_ptr<TreePolygon>> out;
    if (!m_closed)
        return out;
    BlackNodeDataSetterHandle<bool> unmark(false);
    m_tree->foreachPoint(&unmark);
    const Factories factories(lineFactory, nodeFactory, treeFactory);
    // The handler writes straight into out while followPoints runs, so the list is complete once
    // the walk returns.
    PolygonSplitterHandler handler(this, minimumArea, factories, out);
    followPoints(&handler, true);
    return out;
}

} // namespace CompGeom::PolygonSetOps
