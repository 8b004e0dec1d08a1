// A vertex that lands in another's leaf splits the square until the two part. However that split is
// made, the tree must come out as a split of one level at a time makes it: the same squares, the
// same line lists, the same nodes made in the same order (their serials order every set).
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PMQTSplitTestFile {

using namespace CompGeom::PMQT;

namespace
{

// The reference: one level per call, every side square tested against every line of the leaf.
class LevelSplitBlackNode : public BlackNode
{
public:
    using BlackNode::BlackNode;

    Node* insertPoint(BlackNode* node) override
    {
        auto* grey = new GreyNode(southWest(), width());
        setParent(nullptr);
        const int q = grey->childIndexFor(point());
        const double half = width() / 2.0;
        setLocation(grey->childSouthWest(q), half);
        grey->setChild(q, this);
        for (int i = 0; i < 4; ++i)
        {
            if (i == q)
                continue;
            const xy sw = grey->childSouthWest(i);
            DarkNode* dark = nullptr;
            for (const LineInfoSet* list : {&startingLines(), &endingLines(), &passingLines()})
                for (LineInfo* ln : *list)
                    if (bSquareCrossesLine(sw, half, ln->m_line))
                    {
                        if (dark == nullptr)
                            dark = new DarkNode(sw, half);
                        dark->passingLines().insert(ln);
                    }
            if (dark != nullptr)
                grey->setChild(i, dark);
        }
        LineInfoSet& passing = passingLines();
        for (auto it = passing.begin(); it != passing.end();)
            if (crossesLine((*it)->m_line))
                ++it;
            else
                it = passing.erase(it);
        return grey->insertPoint(node);
    }
};

class LevelSplitFactory : public BlackNodeFactory
{
public:
    BlackNode* create(const xy& southWest, double width, const xy& point) const override
    {
        return new LevelSplitBlackNode(southWest, width, point);
    }
};

// The whole tree as text: kinds, exact squares, serials relative to the build's first, parents.
class Describer
{
public:
    explicit Describer(uint64_t base) : m_base(base) {}

    std::string operator()(const Tree& t)
    {
        m_os.str("");
        m_os << std::hexfloat;
        node(t.root(), nullptr);
        return m_os.str();
    }

private:
    void lines(const char* tag, const LineInfoSet& set)
    {
        m_os << tag << "[";
        for (const LineInfo* ln : set)
            m_os << ln->serial() - m_base << ",";
        m_os << "]";
    }
    void node(const Node* n, const GreyNode* parent)
    {
        if (n->nodeType() == WhiteNodeType)
        {
            m_os << "W ";
            return;
        }
        const auto* nw = static_cast<const NonWhiteNode*>(n);
        m_os << (nw->parent() == parent ? "" : "!parent ") << nw->serial() - m_base << "(" << nw->southWest().x << ","
             << nw->southWest().y << "," << nw->width() << ")";
        switch (n->nodeType())
        {
        case GreyNodeType:
        {
            const auto* g = static_cast<const GreyNode*>(n);
            m_os << "G{";
            for (int i = 0; i < 4; ++i)
            {
                if (g->childType(i) != g->child(i)->nodeType())
                    m_os << "!kind ";
                node(g->child(i), g);
            }
            m_os << "} ";
            break;
        }
        case BlackNodeType:
        {
            const auto* b = static_cast<const BlackNode*>(n);
            m_os << "B<" << b->point().x << "," << b->point().y << ">";
            lines("s", b->startingLines());
            lines("e", b->endingLines());
            lines("p", b->passingLines());
            m_os << " ";
            break;
        }
        default:
            m_os << "D";
            lines("p", static_cast<const DarkNode*>(n)->passingLines());
            m_os << " ";
            break;
        }
    }

    uint64_t m_base;
    std::ostringstream m_os;
};

// One edit of a script: a vertex, or a line between two vertices by their index in insertion order.
struct Step
{
    bool point;
    xy p;
    int from = 0;
    int to = 0;
};

// Runs the script on a new tree made with the factory; the description after every step.
std::vector<std::string> run(const std::vector<Step>& script, const BlackNodeFactory* factory, bool grid)
{
    const doubleComparer& cmp = sharedComparer();
    Describer describe(nextSerial());
    Tree tree;
    if (grid)
        tree.setPointDirectoryMinimum(4);
    std::vector<BlackNode*> vertices;
    std::vector<std::string> out;
    for (const Step& s : script)
    {
        if (s.point)
        {
            const auto r = tree.tryInsertPoint(cmp, s.p, factory);
            if (r.second)
                vertices.push_back(r.first);
        }
        else if (s.from < static_cast<int>(vertices.size()) && s.to < static_cast<int>(vertices.size()))
            tree.tryInsertLine(vertices[s.from], vertices[s.to]);
        std::ostringstream why;
        EXPECT_TRUE(tree.validate(why)) << why.str();
        out.push_back(describe(tree) + " n=" + std::to_string(tree.pointCount()));
    }
    return out;
}

void expectSameAsLevelSplit(const std::vector<Step>& script, bool grid = false)
{
    const LevelSplitFactory reference;
    const std::vector<std::string> expected = run(script, &reference, grid);
    const std::vector<std::string> got = run(script, nullptr, grid);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "after step " << i;
}

Step vertex(const xy& p)
{
    return Step{true, p};
}
Step edge(int from, int to)
{
    return Step{false, xy(), from, to};
}

const xy kOrigin(500123.4567, 5500321.789);

xy polar(const xy& o, double d, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return xy(o.x + d * std::cos(a), o.y + d * std::sin(a));
}

// A vertex with lines out to a boom's width and back, a line passing close by, and a second vertex
// at each distance and bearing: every split depth, with starting, ending and passing lines to hand
// out to the side squares on the way down.
TEST(PMQTSplit, PairsAtEverySeparationAndBearing)
{
    const double distances[] = {40.0, 3.0, 0.7, 0.3, 0.05, 1e-3, 1e-4, 1e-5, 4e-6};
    const double bearings[] = {0.0, 15.0, 45.0, 90.0, 137.0, 180.0, 200.0, 270.0, 333.0, 356.0};
    for (const double d : distances)
        for (const double b : bearings)
        {
            const std::vector<Step> script = {
                vertex(kOrigin),
                vertex(polar(kOrigin, 36.0, 20.0)),
                vertex(polar(kOrigin, 0.6, 290.0)),
                vertex(polar(kOrigin, 5.0, 100.0)),
                vertex(polar(kOrigin, 5.0, 175.0)),
                edge(0, 1),
                edge(2, 0),
                // Passes the first vertex 2 cm to the side.
                edge(3, 4),
                vertex(polar(kOrigin, d, b)),
                edge(0, 5),
                vertex(polar(kOrigin, d / 3.0, b + 90.0)),
            };
            SCOPED_TRACE(testing::Message() << "distance " << d << ", bearing " << b);
            expectSameAsLevelSplit(script);
            if (HasFatalFailure())
                return;
        }
}

// A root of 4 centred on the origin puts split lines on the multiples of powers of two: vertices
// and lines within the split tolerance of them, on either side, follow the same rules either way.
TEST(PMQTSplit, VerticesAndLinesAtTheSplitLinesWithinTheTolerance)
{
    const double offsets[] = {-3e-6, -1.5e-6, -1e-6, -5e-7, 0.0, 5e-7, 1e-6, 1.5e-6, 3e-6};
    for (const double o : offsets)
    {
        const std::vector<Step> script = {
            vertex(xy(0.0, 0.0)),
            vertex(xy(1.0 + o, 0.0)),
            vertex(xy(0.5 + o, 0.75)),
            // Along the split line x = 0.5 and along y = 0.25.
            vertex(xy(0.5 + o, -0.9)),
            edge(2, 3),
            vertex(xy(-0.8, 0.25 + o)),
            vertex(xy(1.7, 0.25 - o)),
            edge(4, 5),
            edge(0, 1),
            // Into the squares those lines run along, and onto a split corner.
            vertex(xy(0.5 + o, 0.25 + o)),
            vertex(xy(0.5 - 2.0 * o, 0.125 + o)),
            vertex(xy(0.5 + 1e-4, 0.25 - 1e-4)),
            edge(6, 7),
            vertex(xy(0.25 + o, 0.25)),
            vertex(xy(0.0 + o, 0.0 - o)),
        };
        SCOPED_TRACE(testing::Message() << "offset " << o);
        expectSameAsLevelSplit(script);
        if (HasFatalFailure())
            return;
    }
}

// Lines out of a vertex and past it through the corners and along the edges of the squares its
// splits make, within the split tolerance and a little beyond: each side square is tested against
// them at every level on the way down, where the answers are the closest.
TEST(PMQTSplit, LinesThroughSquareCornersWithinTheTolerance)
{
    const double offsets[] = {0.0, 5e-7, -1e-6, 2e-6, -3e-6, 4e-6, -5e-6, 8e-6, -1.2e-5};
    // A root of 4 centred on the first vertex: the squares round v have corners on multiples of
    // powers of two.
    const xy v(0.3, 0.2);
    const xy corners[] = {xy(0.25, 0.25), xy(0.5, 0.0), xy(0.375, 0.125), xy(0.3125, 0.1875), xy(0.28125, 0.21875),
                          xy(0.25, 0.0), xy(0.5, 0.5), xy(0.296875, 0.203125)};
    for (const double o : offsets)
    {
        std::vector<Step> script = {vertex(xy(0.0, 0.0)), vertex(v)};
        int count = 2;
        for (const xy& c : corners)
        {
            // From v through the corner and on, and from afar through it towards v.
            const xy through(c.x + o, c.y - o);
            script.push_back(vertex(xy(v.x + 7.0 * (through.x - v.x), v.y + 7.0 * (through.y - v.y))));
            script.push_back(edge(1, count++));
            script.push_back(vertex(xy(through.x - 3.0 + o, through.y + 0.5)));
            script.push_back(vertex(xy(through.x + 3.0, through.y - 0.5 - o)));
            script.push_back(edge(count, count + 1));
            count += 2;
        }
        // Along the split lines x = 0.3125 and y = 0.1875 beside v.
        script.push_back(vertex(xy(0.3125 + o, -1.5)));
        script.push_back(vertex(xy(0.3125 - o, 1.5)));
        script.push_back(edge(count, count + 1));
        count += 2;
        script.push_back(vertex(xy(-1.5, 0.1875 - o)));
        script.push_back(vertex(xy(1.5, 0.1875 + o)));
        script.push_back(edge(count, count + 1));
        // Vertices ever closer to v, each splitting its square further down.
        for (double d = 0.1; d > 2e-5; d /= 3.0)
            script.push_back(vertex(polar(v, d, 1e4 * d + 10.0)));
        SCOPED_TRACE(testing::Message() << "offset " << o);
        expectSameAsLevelSplit(script);
        if (HasFatalFailure())
            return;
    }
}

// Sweeps as the collector meets them: long narrow quads side by side and overlapping, corners then
// edges, then vertices on the edges and close to the corners, with and without the point grid.
TEST(PMQTSplit, OverlappingSweepsAndVerticesOnTheirEdges)
{
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const bool grid : {false, true})
    {
        std::vector<Step> script;
        std::vector<xy> placed;
        std::vector<std::pair<int, int>> edges;
        const auto add = [&](const xy& p)
        {
            script.push_back(vertex(p));
            placed.push_back(p);
        };
        for (int k = 0; k < 24; ++k)
        {
            // A 36 m boom's sweep over 0.3 to 1 m, heading wandering, passes 30 m apart.
            const double heading = 0.3 + 0.2 * unit(rng) + (k % 2 == 0 ? 0.0 : M_PI);
            const xy c(kOrigin.x + 30.0 * (k % 3) + 2.0 * unit(rng), kOrigin.y + 0.6 * k + 0.2 * unit(rng));
            const xy along(std::cos(heading), std::sin(heading));
            const xy across(-along.y, along.x);
            const double len = 0.3 + 0.7 * unit(rng);
            const int first = static_cast<int>(placed.size());
            add(xy(c.x - 18.0 * across.x, c.y - 18.0 * across.y));
            add(xy(c.x + 18.0 * across.x, c.y + 18.0 * across.y));
            add(xy(c.x + 18.0 * across.x + len * along.x, c.y + 18.0 * across.y + len * along.y));
            add(xy(c.x - 18.0 * across.x + len * along.x, c.y - 18.0 * across.y + len * along.y));
            for (int i = 0; i < 4; ++i)
            {
                script.push_back(edge(first + i, first + (i + 1) % 4));
                edges.emplace_back(first + i, first + (i + 1) % 4);
            }
            // Onto an edge already placed (as an intersection would be), and beside a corner.
            for (int m = 0; m < 3; ++m)
            {
                const auto& e = edges[rng() % edges.size()];
                const double t = unit(rng);
                const xy& a = placed[static_cast<std::size_t>(e.first)];
                const xy& b = placed[static_cast<std::size_t>(e.second)];
                add(xy(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
                const int v = static_cast<int>(placed.size()) - 1;
                script.push_back(edge(e.first, v));
                const xy& near = placed[rng() % placed.size()];
                add(polar(near, 0.01 + 0.5 * unit(rng), 360.0 * unit(rng)));
            }
        }
        SCOPED_TRACE(testing::Message() << (grid ? "with" : "without") << " the grid");
        expectSameAsLevelSplit(script, grid);
        if (HasFatalFailure())
            return;
    }
}

// Vertices a few micrometres apart split down to squares of that size; the tree refuses a vertex
// only where no split can part it from its neighbour, never one farther than 1e-5 along an axis,
// at any magnitude the tree takes.
TEST(PMQTSplit, VerticesAFewMicrometresApart)
{
    const epsilonDoubleComparer fine(1e-9);
    const double distances[] = {1.5e-6, 2.5e-6, 4e-6, 6e-6, 9e-6, 1.01e-5, 1.5e-5, 3e-5, 1e-3};
    const double bearings[] = {0.0, 30.0, 90.0, 135.0, 225.0, 300.0};
    for (const xy& base : {xy(0.3, -0.7), kOrigin, xy(-9.9e8 + 0.123, 9.9e8 - 0.456)})
        for (const double d : distances)
            for (const double b : bearings)
            {
                Tree tree;
                const xy q = polar(base, d, b);
                ASSERT_NE(tree.tryInsertPoint(fine, base), nullptr);
                // A neighbour first, so that the pair meets in a leaf of an ordinary square.
                ASSERT_NE(tree.tryInsertPoint(fine, polar(base, 3.0, b + 100.0)), nullptr);
                const BlackNode* v = tree.tryInsertPoint(fine, q);
                if (std::fabs(q.x - base.x) > 1e-5 || std::fabs(q.y - base.y) > 1e-5)
                {
                    EXPECT_NE(v, nullptr) << base.x << ", " << base.y << ": " << d << " at " << b;
                }
                std::ostringstream why;
                EXPECT_TRUE(tree.validate(why)) << why.str();
                EXPECT_EQ(tree.pointCount(), v == nullptr ? 2u : 3u);
            }
}

} // namespace

}  // namespace PMQTSplitTestFile
