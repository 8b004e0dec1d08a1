// A known set of vertices and lines put into an empty tree at once must leave the very tree that
// inserting them one by one leaves: same squares and kinds, same lists in the same order, same
// creation order of the objects, and the same answers for what insertion refuses or merges.
#include "Geometry/PMQT/CompGeom_PMQT_BulkLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace CompGeom::PMQT;
using Ends = BulkLoad::Ends;

namespace
{

// One test set, given unchanged to both ways of building, so that a place in these vectors means
// the same point or line in both results.
struct Input
{
    std::vector<xy> points;
    // Each pair holds indexes into points: start first, then end. The direction counts, since a
    // vertex keeps its starting and ending lines in separate lists.
    std::vector<Ends> lines;
};

// A tree with the answers it gave, one per input entry and in input order. A null entry stands for
// something refused, and the same pointer twice for inputs that were merged.
struct Built
{
    Tree tree;
    std::vector<BlackNode*> vertices;
    std::vector<LineInfo*> lines;
};

// The reference: one insertion after the other through the tree's own calls.
void insertEach(Built& b, const doubleComparer& cmp, const Input& in, bool lookUp, const LineInfoFactory* factory)
{
    // All points go in before the first line, because a line is given by the places of its ends in
    // b.vertices.
    for (const xy& p : in.points)
        b.vertices.push_back(lookUp ? b.tree.tryInsertPoint(cmp, p, nullptr).first
                                    : b.tree.tryInsertAbsentPoint(cmp, p));
    // A line with a refused end is not tried but still gets a null entry, which keeps b.lines in
    // step with in.lines.
    for (const auto& [a, c] : in.lines)
        b.lines.push_back(b.vertices[a] != nullptr && b.vertices[c] != nullptr
                              ? b.tree.tryInsertLine(b.vertices[a], b.vertices[c], factory).first
                              : nullptr);
}

// Names every vertex and line by its place in the input, so that the two trees' objects compare.
class Names
{
public:
    // The first place wins when several inputs share an object: if points 1 and 2 were both
    // answered with one vertex, its name is 1. Null answers get no name.
    explicit Names(const Built& b)
    {
        for (std::size_t i = 0; i < b.vertices.size(); ++i)
            if (b.vertices[i] != nullptr && !m_points.count(b.vertices[i]))
                m_points[b.vertices[i]] = i;
        for (std::size_t i = 0; i < b.lines.size(); ++i)
            if (b.lines[i] != nullptr && !m_lines.count(b.lines[i]))
                m_lines[b.lines[i]] = i;
    }
    // Keeps the set's own order, so two sets with the same lines in another order give different
    // texts. A line that is not among the answers shows as "?".
    std::string list(const LineInfoSet& set) const
    {
        std::string s;
        for (const LineInfo* ln : set)
        {
            const auto it = m_lines.find(ln);
            s += it == m_lines.end() ? std::string("?") : std::to_string(it->second);
            s += ' ';
        }
        return s;
    }
    // Gives the largest std::size_t for a node that is not among the answers. Null gives it too,
    // so a point refused by both trees compares as equal.
    std::size_t point(const BlackNode* b) const
    {
        const auto it = m_points.find(b);
        return it == m_points.end() ? ~std::size_t{0} : it->second;
    }

private:
    std::map<const BlackNode*, std::size_t> m_points;
    std::map<const LineInfo*, std::size_t> m_lines;
};

// Goes down both trees in step and returns the first difference with its path, such as "root/2/0:
// vertices differ", or an empty string when there is none. Kinds are compared before anything else
// because the casts of b rely on its kind being that of a.
std::string difference(const Node* a, const Names& na, const Node* b, const Names& nb, const std::string& path)
{
    if (a->nodeType() != b->nodeType())
        return path + ": kinds differ";
    // Has to come before the casts below: a white node is no NonWhiteNode and has no square or
    // lists to compare.
    if (a->nodeType() == WhiteNodeType)
        return {};
    const auto* wa = static_cast<const NonWhiteNode*>(a);
    const auto* wb = static_cast<const NonWhiteNode*>(b);
    // Squares must match to the last bit, with no tolerance, since a rounded corner would already
    // send later splits elsewhere.
    if (!(wa->southWest() == wb->southWest()) || wa->width() != wb->width())
    {
        std::ostringstream os;
        // Seventeen digits tell any two different doubles apart, so squares that differ in the
        // last bit do not print alike.
        os.precision(17);
        os << path << ": squares differ: " << wa->southWest().x << " " << wa->southWest().y << " " << wa->width()
           << " / " << wb->southWest().x << " " << wb->southWest().y << " " << wb->width();
        return os.str();
    }
    if (a->nodeType() == GreyNodeType)
    {
        const auto* ga = static_cast<const GreyNode*>(a);
        const auto* gb = static_cast<const GreyNode*>(b);
        for (int q = 0; q < 4; ++q)
        {
            // A grey node stores its children's kinds beside the children. Only the first tree is
            // checked for agreement between the two, and that is the bulk-built one in the tests
            // below.
            if (ga->childType(q) != ga->child(q)->nodeType())
                return path + ": a quadrant's kind is stale";
            const std::string d = difference(ga->child(q), na, gb->child(q), nb, path + "/" + std::to_string(q));
            if (!d.empty())
                return d;
        }
        return {};
    }
    // White and grey are dealt with, so this is a dark or a black leaf. Both have passing lines;
    // the vertex and its own lines are compared for black ones only.
    const auto* da = static_cast<const DarkNode*>(a);
    const auto* db = static_cast<const DarkNode*>(b);
    if (na.list(da->passingLines()) != nb.list(db->passingLines()))
        return path + ": passing lines differ: " + na.list(da->passingLines()) + "/ " + nb.list(db->passingLines());
    if (a->nodeType() == BlackNodeType)
    {
        const auto* ba = static_cast<const BlackNode*>(a);
        const auto* bb = static_cast<const BlackNode*>(b);
        if (na.point(ba) != nb.point(bb))
            return path + ": vertices differ";
        if (na.list(ba->startingLines()) != nb.list(bb->startingLines()) ||
            na.list(ba->endingLines()) != nb.list(bb->endingLines()))
            return path + ": a vertex's lines differ";
    }
    return {};
}

// Gathers the differences in totals and answers, then adds the first one found in the nodes. The
// names are made afresh on each call, so it can be called again after the vectors have changed.
std::string difference(const Built& bulk, const Built& each)
{
    const Names na(bulk), nb(each);
    std::ostringstream os;
    if (bulk.tree.pointCount() != each.tree.pointCount() || bulk.tree.lineCount() != each.tree.lineCount())
        os << "counts differ; ";
    if (!(bulk.tree.region() == each.tree.region()))
        os << "regions differ; ";
    if (bulk.vertices.size() != each.vertices.size() || bulk.lines.size() != each.lines.size())
        os << "answers differ in number; ";
    // Comparing names rather than null alone also shows whether both trees merged a point into the
    // same earlier one. The smaller size keeps the index valid when the counts differ.
    for (std::size_t i = 0; i < std::min(bulk.vertices.size(), each.vertices.size()); ++i)
        if (na.point(bulk.vertices[i]) != nb.point(each.vertices[i]))
            os << "point " << i << " answered differently; ";
    // Only refusal is compared here; which line lies where comes out in the node lists.
    for (std::size_t i = 0; i < std::min(bulk.lines.size(), each.lines.size()); ++i)
        if ((bulk.lines[i] == nullptr) != (each.lines[i] == nullptr))
            os << "line " << i << " answered differently; ";
    os << difference(bulk.tree.root(), na, each.tree.root(), nb, "root");
    return os.str();
}

// Objects made in input order: their serials order every set.
bool bMadeInOrder(const Built& b)
{
    // Compares neighbours only. A pair with a null is passed over, and so is a pair with the same
    // vertex twice, as a point merged into the one just before it has no later serial.
    for (std::size_t i = 1; i < b.vertices.size(); ++i)
        if (b.vertices[i - 1] != nullptr && b.vertices[i] != nullptr && b.vertices[i - 1] != b.vertices[i] &&
            !(b.vertices[i - 1]->serial() < b.vertices[i]->serial()))
            return false;
    for (std::size_t i = 1; i < b.lines.size(); ++i)
        if (b.lines[i - 1] != nullptr && b.lines[i] != nullptr && b.lines[i - 1] != b.lines[i] &&
            !(b.lines[i - 1]->serial() < b.lines[i]->serial()))
            return false;
    return true;
}

// Closed rings, each point joined to the next.
Input rings(const std::vector<std::vector<xy>>& rs)
{
    Input in;
    for (const auto& r : rs)
    {
        // Taken before the ring's points are added, so it is the index of its first point. The
        // remainder below closes the ring: with four points, i = 3 joins base + 3 to base + 0.
        const auto base = static_cast<unsigned>(in.points.size());
        in.points.insert(in.points.end(), r.begin(), r.end());
        for (unsigned i = 0; i < r.size(); ++i)
            in.lines.emplace_back(base + i, base + (i + 1) % static_cast<unsigned>(r.size()));
    }
    return in;
}

// A boom's sweep over one fix: 36 m across, a few decimetres along, turned any way, far from 0.
Input sweep(std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double a = 6.283185307179586 * u(rng);
    const xy c(500000.0 + 400.0 * u(rng), 5500000.0 + 400.0 * u(rng));
    // Half the boom, as the corners lie on both sides of c: 2 * 18 = 36 m.
    const xy across(std::cos(a) * 18.0, std::sin(a) * 18.0);
    // Each component has its own draw, so the strip is usually a little skewed rather than a true
    // rectangle. Both factors lie between 0.1 and 0.5, and so does the length of the step.
    const xy along(-std::sin(a) * (0.1 + 0.4 * u(rng)), std::cos(a) * (0.1 + 0.4 * u(rng)));
    return rings({{c - across, c + across, c + across + along, c - across + along}});
}

// Each ring goes once round its centre at 0.5 to 6.5 from it. The centres lie in a square of 50,
// so rings may overlap and their lines cross away from any vertex.
Input randomPolygons(std::mt19937& rng, int count, int corners)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<std::vector<xy>> rs;
    for (int k = 0; k < count; ++k)
    {
        const xy c(1000.0 + 50.0 * u(rng), 2000.0 + 50.0 * u(rng));
        std::vector<xy> r;
        for (int i = 0; i < corners; ++i)
        {
            // The shift stays below 0.8 of a step, so the angles grow with i and neighbours keep
            // at least 0.2 of a step between them.
            const double a = 6.283185307179586 * (i + 0.8 * u(rng)) / corners;
            const double rad = 0.5 + 6.0 * u(rng);
            r.push_back(c + xy(std::cos(a) * rad, std::sin(a) * rad));
        }
        rs.push_back(r);
    }
    return rings(rs);
}

struct Case
{
    std::string name;
    Input input;
    // Chooses tryInsertPoint when true and tryInsertAbsentPoint when false for the reference, and
    // is handed to the bulk build as well.
    bool lookUp;
    double tolerance;
    bool onePass; // whether the set can be built in one pass
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    // The seed is fixed so that runs repeat. One generator serves all the random cases in turn, so
    // adding, removing or moving a draw changes the input of those after it.
    std::mt19937 rng(41);
    for (int k = 0; k < 12; ++k)
        out.push_back({"sweep " + std::to_string(k), sweep(rng), true, 0.1, true});
    for (int k = 0; k < 6; ++k)
        out.push_back({"random polygons " + std::to_string(k), randomPolygons(rng, 1 + k, 3 + 2 * k), true, 1e-6, true});
    // A fan: every spoke shares the hub, each rim point two rim lines.
    {
        Input fan;
        fan.points.emplace_back(10.0, 10.0);
        for (unsigned i = 0; i < 9; ++i)
        {
            const double a = 6.283185307179586 * i / 9.0;
            fan.points.emplace_back(10.0 + 3.0 * std::cos(a), 10.0 + 3.0 * std::sin(a));
            fan.lines.emplace_back(0, i + 1);
            // Point 0 is the hub and the rim is 1 to 9, hence the shift by one around the
            // remainder: i = 8 joins 9 back to 1.
            fan.lines.emplace_back(i + 1, (i + 1) % 9 + 1);
        }
        out.push_back({"shared vertices", fan, true, 1e-6, true});
    }
    // The first point's square runs 8..12: its split lines are x, y = 10, 9, 11, 9.5 ...
    out.push_back({"lines on square edges",
                   rings({{xy(10.0, 8.5), xy(10.0, 11.5), xy(9.0, 11.5), xy(9.0, 8.5)},
                          {xy(9.5, 10.0), xy(11.0, 10.0), xy(11.0, 10.5), xy(9.5, 10.5)}}),
                   true, 1e-6, true});
    out.push_back({"points on grid lines",
                   rings({{xy(10.0, 10.0), xy(12.0, 10.0), xy(12.0, 12.0), xy(11.0, 11.0), xy(10.0, 12.0)}}), true,
                   1e-6, true});
    {
        Input run;
        for (unsigned i = 0; i < 30; ++i)
        {
            run.points.emplace_back(100.0 + 0.37 * i, 200.0 + 0.21 * i);
            if (i > 0)
                run.lines.emplace_back(i - 1, i);
        }
        out.push_back({"collinear run", run, true, 1e-6, true});
    }
    {
        std::uniform_real_distribution<double> u(0.0, 1.0);
        // Draws from the shared generator, so its two calls give different clusters and not one
        // cluster moved. Forty points lie within 0.01 of each other, paired into twenty separate
        // lines.
        const auto clusterAt = [&](const xy& o)
        {
            Input cluster;
            for (unsigned i = 0; i < 40; ++i)
                cluster.points.push_back(o + xy(0.01 * u(rng), 0.01 * u(rng)));
            for (unsigned i = 0; i < 40; i += 2)
                cluster.lines.emplace_back(i, i + 1);
            // This is point 40, after the forty of the cluster. Its distance makes the root square
            // grow far beyond the tiny squares that part the cluster.
            cluster.points.push_back(o + xy(900.0, -50.0));
            cluster.lines.emplace_back(0, 40);
            return cluster;
        };
        out.push_back({"dense cluster and a far point", clusterAt(xy(500007.0, 5500003.0)), true, 1e-6, true});
        // Doubling the first square about (7, 3) rounds its corner off: insertion keeps the
        // squares from before, which halving the root does not give back.
        out.push_back({"squares that doubling rounds", clusterAt(xy(7.0, 3.0)), true, 1e-6, false});
        Input scattered;
        for (unsigned i = 0; i < 300; ++i)
            scattered.points.emplace_back(500000.0 + 5000.0 * u(rng), 5500000.0 + 5000.0 * u(rng));
        // Steps of three leave points 2, 5, 8 and so on without a line, so vertices with empty
        // lists are covered too.
        for (unsigned i = 0; i + 1 < 300; i += 3)
            scattered.lines.emplace_back(i, i + 1);
        out.push_back({"many points", scattered, true, 0.1, true});
        out.push_back({"without lookup", randomPolygons(rng, 2, 6), false, 0.1, true});
        // Ends on the squares' grid, some nudged by a few split margins: lines along split lines,
        // through squares' corners and grazing them, where crossing decisions are closest.
        Input grid;
        std::uniform_int_distribution<int> cell(0, 31), nudge(-3, 3);
        for (unsigned i = 0; i < 60; ++i)
        {
            // Cells are 0.125 apart and the nudge is at most 6e-6, so a point stays close to its
            // grid position but often just beside it.
            const xy p(500008.0 + cell(rng) / 8.0 + 2e-6 * nudge(rng), 5500008.0 + cell(rng) / 8.0 + 2e-6 * nudge(rng));
            bool apart = true;
            // Nudges are far smaller than 1e-3 and cells far larger, so this drops a point exactly
            // when its cell is already taken. Fewer than 60 points may remain, which is why the
            // loops below go by the size.
            for (const xy& q : grid.points)
                apart = apart && (std::fabs(p.x - q.x) > 1e-3 || std::fabs(p.y - q.y) > 1e-3);
            if (apart)
                grid.points.push_back(p);
        }
        for (unsigned i = 0; i + 1 < grid.points.size(); ++i)
        {
            grid.lines.emplace_back(i, i + 1);
            // These lines run from the later point to the earlier, such as 7 to 0, and cut across
            // the chain.
            if (i % 3 == 0 && i + 7 < grid.points.size())
                grid.lines.emplace_back(i + 7, i);
        }
        out.push_back({"ends on the grid", grid, true, 1e-6, true});
    }
    // Sets insertion treats its own way: they must come out as insertion makes them.
    out.push_back({"points the comparer calls equal",
                   rings({{xy(0.0, 0.0), xy(5.0, 0.0), xy(5.05, 0.04), xy(0.0, 5.0)}}), true, 0.1, false});
    // The two points are 1e-6 apart, which the comparer with its 1e-9 still calls different, so it
    // is not the comparer that makes them one.
    out.push_back({"points within the split tolerance",
                   rings({{xy(0.0, 0.0), xy(5.0, 0.0), xy(5.000001, 0.0), xy(0.0, 5.0)}}), false, 1e-9, false});
    {
        Input repeated = rings({{xy(0.0, 0.0), xy(5.0, 0.0), xy(0.0, 5.0)}});
        repeated.lines.emplace_back(1, 0);
        out.push_back({"a line back along another", repeated, true, 1e-6, false});
        Input loop = rings({{xy(0.0, 0.0), xy(5.0, 0.0), xy(0.0, 5.0)}});
        loop.lines.emplace_back(2, 2);
        out.push_back({"a loop", loop, true, 1e-6, false});
        Input bad = rings({{xy(0.0, 0.0), xy(std::numeric_limits<double>::quiet_NaN(), 1.0), xy(0.0, 5.0)}});
        out.push_back({"a point the tree refuses", bad, true, 1e-6, false});
    }
    return out;
}

} // namespace

// Builds each case both ways, compares trees and answers, then makes the same edits in both and
// compares again. The return value is checked too, so a set that quietly changes between the one
// pass and plain insertion fails even if the trees agree.
TEST(PMQTBulkInsert, GivesTheTreeInsertionGives)
{
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.name);
        const epsilonDoubleComparer cmp(c.tolerance);
        Built bulk, each;
        const uint64_t before = bulk.tree.editSerial();
        const bool onePass = BulkLoad::insert(bulk.tree, cmp, c.input.points, c.input.lines, c.lookUp, nullptr,
                                              nullptr, bulk.vertices, &bulk.lines);
        EXPECT_EQ(onePass, c.onePass);
        EXPECT_NE(bulk.tree.editSerial(), before);
        const LineInfoFactory plain;
        insertEach(each, cmp, c.input, c.lookUp, &plain);
        EXPECT_EQ(difference(bulk, each), "");
        EXPECT_TRUE(bMadeInOrder(bulk));
        std::ostringstream report;
        EXPECT_TRUE(bulk.tree.validate(report)) << report.str();

        // Later edits find the two alike too.
        if (!c.input.lines.empty() && bulk.lines[0] != nullptr)
        {
            // Set off from the first and last points, so that the line brings ends of its own into
            // both trees.
            const line extra(c.input.points[0] + xy(0.3, 0.7), c.input.points.back() + xy(-0.2, 0.4));
            for (Built* b : {&bulk, &each})
            {
                b->tree.removeLine(b->lines[0], false);
                // The removed line must not be named any more. The entry is cleared rather than
                // erased, so the other lines keep their numbers and the new one gets the same
                // number in both trees.
                b->lines[0] = nullptr;
                b->lines.push_back(b->tree.tryInsertLine(cmp, extra, &plain).first);
            }
            EXPECT_EQ(difference(bulk, each), "");
            std::ostringstream again;
            EXPECT_TRUE(bulk.tree.validate(again)) << again.str();
        }
    }
}

// The objects come from the factories given, and a tree that is not empty, or keeps edit boxes for
// a reader, takes the insertions.
TEST(PMQTBulkInsert, FactoriesAndTreesItLeavesToInsertion)
{
    const epsilonDoubleComparer cmp(0.1);
    std::mt19937 rng(5);
    const Input in = sweep(rng);
    const LineInfoWithDataFactory<int> counted(7);
    Built bulk;
    ASSERT_TRUE(BulkLoad::insert(bulk.tree, cmp, in.points, in.lines, true, nullptr, &counted, bulk.vertices,
                                 &bulk.lines));
    for (LineInfo* ln : bulk.lines)
    {
        // Has to hold before the cast below, which is only valid for a line that carries data.
        ASSERT_TRUE(ln->hasData());
        EXPECT_EQ(static_cast<LineInfoWithData<int>*>(ln)->data(), 7);
    }

    Built notEmpty;
    notEmpty.tree.tryInsertPoint(cmp, xy(3.0, 4.0));
    EXPECT_FALSE(BulkLoad::insert(notEmpty.tree, cmp, in.points, in.lines, true, nullptr, nullptr,
                                  notEmpty.vertices, &notEmpty.lines));
    // The point at (3, 4) is far from the sweep near 500000, so nothing merges: 1 + 4 = 5
    // vertices. The false above means only that the one pass was not used; the set is in the tree
    // all the same.
    EXPECT_EQ(notEmpty.tree.pointCount(), 5U);
    EXPECT_EQ(notEmpty.tree.lineCount(), 4U);

    Built watched;
    watched.tree.keepLineEdits(8);
    // Read after the keeping of edits is turned on and before the insertion, so the box asked for
    // below spans just the inserted lines.
    const uint64_t since = watched.tree.editSerial();
    EXPECT_FALSE(BulkLoad::insert(watched.tree, cmp, in.points, in.lines, true, nullptr, nullptr, watched.vertices,
                                  &watched.lines));
    CompGeom::Primitives::SBoundingBox box;
    EXPECT_TRUE(watched.tree.linesEditedSince(since, box));
    // The sweep is turned at random, so any of its four corners may be the westernmost.
    EXPECT_EQ(box.minX, std::min({in.points[0].x, in.points[1].x, in.points[2].x, in.points[3].x}));
}
