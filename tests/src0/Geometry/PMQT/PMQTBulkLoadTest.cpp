// A stored frame loaded in one pass must give the very tree that inserting its lines one by one
// gives: same squares, same leaves, same lists in the same order, so that later edits and walks
// cannot tell the two apart.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_EpochBuilder.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace PMQTBulkLoadTestFile {

using namespace CompGeom::PMQT;
namespace CD = CompGeom::Deltas;

namespace
{

std::string describe(const LineInfoSet& lines)
{
    std::ostringstream os;
    os.precision(17);
    for (const LineInfo* ln : lines)
        os << "(" << ln->m_line.stP1.x << " " << ln->m_line.stP1.y << " " << ln->m_line.stP2.x << " "
           << ln->m_line.stP2.y << ")";
    return os.str();
}

// Walks both trees side by side; the first difference as text, empty when none.
std::string difference(const Node* a, const Node* b, const std::string& path)
{
    if (a->nodeType() != b->nodeType())
        return path + ": node kinds differ";
    if (a->nodeType() == WhiteNodeType)
        return {};
    const auto* na = static_cast<const NonWhiteNode*>(a);
    const auto* nb = static_cast<const NonWhiteNode*>(b);
    if (!(na->southWest() == nb->southWest()) || na->width() != nb->width())
        return path + ": squares differ";
    if (a->nodeType() == GreyNodeType)
    {
        const auto* ga = static_cast<const GreyNode*>(a);
        const auto* gb = static_cast<const GreyNode*>(b);
        for (int i = 0; i < 4; ++i)
        {
            if (ga->child(i) != WhiteNode::instance() &&
                static_cast<const NonWhiteNode*>(ga->child(i))->parent() != ga)
                return path + ": a child's parent link is wrong";
            const std::string d = difference(ga->child(i), gb->child(i), path + "/" + std::to_string(i));
            if (!d.empty())
                return d;
        }
        return {};
    }
    const auto* da = static_cast<const DarkNode*>(a);
    const auto* db = static_cast<const DarkNode*>(b);
    if (describe(da->passingLines()) != describe(db->passingLines()))
        return path + ": passing lines differ";
    if (a->nodeType() == BlackNodeType)
    {
        const auto* ba = static_cast<const BlackNode*>(a);
        const auto* bb = static_cast<const BlackNode*>(b);
        if (!(ba->point() == bb->point()))
            return path + ": vertices differ";
        if (describe(ba->startingLines()) != describe(bb->startingLines()) ||
            describe(ba->endingLines()) != describe(bb->endingLines()))
            return path + ": vertex lines differ";
    }
    return {};
}

// Lines of a small field's coverage: closed strips of a few metres side by side with shared
// corners, plus loose segments, on a coarse grid so that many ends sit on square borders.
std::vector<line> fieldLines(unsigned seed, int strips)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> step(1, 40);
    std::vector<line> out;
    const xy origin(500000.0, 5500000.0);
    for (int s = 0; s < strips; ++s)
    {
        const double x0 = origin.x + 3.0 * s, x1 = x0 + 3.0;
        double y = origin.y;
        std::vector<xy> west{xy(x0, y)}, east{xy(x1, y)};
        for (int k = 0; k < 12; ++k)
        {
            y += 0.25 * step(rng);
            west.emplace_back(x0, y);
            east.emplace_back(x1, y);
        }
        for (std::size_t k = 0; k + 1 < east.size(); ++k)
            out.emplace_back(east[k], east[k + 1]);
        out.emplace_back(east.back(), west.back());
        for (std::size_t k = west.size() - 1; k > 0; --k)
            out.emplace_back(west[k], west[k - 1]);
        out.emplace_back(west.front(), east.front());
    }
    std::uniform_real_distribution<double> u(0.0, 3.0 * strips);
    for (int k = 0; k < 40; ++k)
    {
        const xy a(origin.x + u(rng), origin.y - 5.0 - u(rng));
        out.emplace_back(a, xy(a.x + 0.125 * step(rng), a.y - 0.5));
    }
    return out;
}

void fillFrame(CD::Deltas& j, const std::vector<line>& lines)
{
    j.setEnabled(true);
    for (const line& s : lines)
        j.recordAddLine(s);
    j.recordAreaChange(12.5);
    j.recordCheck();
}

// A 12 m boom driven up and down a field in wavering passes, each overlapping the last.
class BoomDrive
{
public:
    explicit BoomDrive(unsigned seed) : m_rng(seed) {}

    line boom() const
    {
        const xy across(std::sin(m_heading) * 6.0, -std::cos(m_heading) * 6.0);
        return line(m_centre - across, m_centre + across);
    }
    // False when the boom sprayed nothing on the way: off, or moving over to the next pass.
    bool step()
    {
        if (++m_steps % 40 == 0)
        {
            const xy left(-std::sin(m_heading), std::cos(m_heading));
            m_centre = m_centre + left * 10.5;
            m_heading += 3.14159265358979;
            return false;
        }
        std::uniform_real_distribution<double> wobble(-0.04, 0.04);
        m_heading += wobble(m_rng);
        m_centre = m_centre + xy(std::cos(m_heading) * 1.3, std::sin(m_heading) * 1.3);
        // Now and then the boom is off for a fix: gaps and holes give the border more rings.
        return std::uniform_int_distribution<int>(0, 6)(m_rng) != 0;
    }

private:
    std::mt19937 m_rng;
    xy m_centre{500000.0, 5500000.0};
    double m_heading = 0.0;
    int m_steps = 0;
};

void sweep(CompGeom::PolygonSetOps::UnionCollector& c, const line& from, const line& to)
{
    CompGeom::PolygonSetOps::EpochBuilder epoch(c.comparer(), nullptr);
    epoch.appendSweep(from, line(to.stP2, to.stP1));
    std::unique_ptr<Tree> input(epoch.takeTree(nullptr));
    if (input->lineCount() > 0)
        c.addPolygons(input.get());
}

std::vector<line> walked(const Tree& t)
{
    std::vector<line> out;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
        out.push_back(*it);
    return out;
}

} // namespace

TEST(PMQTBulkLoad, StoredFrameGivesTheTreeInsertionGives)
{
    const LineInfoFactory factory;
    for (const auto& [seed, strips] : {std::pair{1U, 1}, std::pair{2U, 7}, std::pair{3U, 60}})
    {
        SCOPED_TRACE(seed);
        const std::vector<line> lines = fieldLines(seed, strips);
        CD::Deltas frame;
        fillFrame(frame, lines);

        Tree bulk;
        bulk.keepLineEdits(16);
        const uint64_t before = bulk.editSerial();
        ASSERT_TRUE(bulk.replayLines(frame, &factory));
        // A reader of the line edits must not take the loaded lines for no change.
        CompGeom::Primitives::SBoundingBox edited;
        EXPECT_FALSE(bulk.linesEditedSince(before, edited));
        EXPECT_NE(bulk.editSerial(), before);
        Tree inserted;
        for (const line& s : lines)
            ASSERT_NE(inserted.tryInsertLine(sharedComparer(), s, &factory).first, nullptr);

        EXPECT_EQ(difference(bulk.root(), inserted.root(), "root"), "");
        EXPECT_EQ(bulk.pointCount(), inserted.pointCount());
        EXPECT_EQ(bulk.lineCount(), inserted.lineCount());
        EXPECT_EQ(bulk.region(), inserted.region());
        std::ostringstream report;
        EXPECT_TRUE(bulk.validate(report)) << report.str();
        // Every loaded line keeps its ends' lowest shared node, as an inserted one does (validate
        // checks the node itself).
        for (auto it = bulk.linesBegin(); it != bulk.linesEnd(); ++it)
            EXPECT_NE(it.lineInfo()->m_ancestor, nullptr);

        // Walks, nearest-line and inside queries answer alike.
        std::vector<line> walkedBulk, walkedInserted;
        for (auto it = bulk.linesBegin(); it != bulk.linesEnd(); ++it)
            walkedBulk.push_back(*it);
        for (auto it = inserted.linesBegin(); it != inserted.linesEnd(); ++it)
            walkedInserted.push_back(*it);
        EXPECT_EQ(walkedBulk, walkedInserted);
        EXPECT_EQ(walkedBulk.size(), lines.size());
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> ux(499995.0, 500000.0 + 3.0 * strips + 5.0);
        std::uniform_real_distribution<double> uy(5499990.0, 5500130.0);
        for (int k = 0; k < 200; ++k)
        {
            const xy p(ux(rng), uy(rng));
            const LineInfo* a = bulk.nearestLineTo(p);
            const LineInfo* b = inserted.nearestLineTo(p);
            ASSERT_TRUE(a != nullptr && b != nullptr);
            EXPECT_EQ(a->m_line, b->m_line);
            EXPECT_EQ(bulk.containsPoint(p, CompGeom::Primitives::Right),
                      inserted.containsPoint(p, CompGeom::Primitives::Right));
        }

        // Later edits leave them equal too.
        const line extra(xy(500001.1, 5500002.3), xy(500002.7, 5500004.1));
        bulk.tryInsertLine(sharedComparer(), extra, &factory);
        inserted.tryInsertLine(sharedComparer(), extra, &factory);
        bulk.removeLine(bulk.findLine(sharedComparer(), lines[3], false), true);
        inserted.removeLine(inserted.findLine(sharedComparer(), lines[3], false), true);
        EXPECT_EQ(difference(bulk.root(), inserted.root(), "root"), "");
    }
}

// Frames the one-pass build leaves to insertion (a repeated line, a line back along another, a
// loop, a record after which lines go) load as insertion loads them.
TEST(PMQTBulkLoad, FramesLeftToInsertionLoadAsBefore)
{
    const LineInfoFactory factory;
    const line a(xy(10.0, 10.0), xy(12.0, 11.0));
    const line b(xy(12.0, 11.0), xy(13.0, 15.0));
    const line back(b.stP2, b.stP1);
    struct Case
    {
        const char* name;
        std::vector<line> adds;
        bool removeB;
        bool ok;
        unsigned lines;
    };
    const Case cases[] = {
        {"repeat", {a, b, a}, false, true, 2},
        {"back along", {a, b, back}, false, true, 3},
        {"loop", {a, line(b.stP1, b.stP1)}, false, false, 1},
        {"removal after", {a, b}, true, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CD::Deltas j;
        j.setEnabled(true);
        for (const line& s : c.adds)
            j.recordAddLine(s);
        if (c.removeB)
            j.recordRemoveLine(b);
        j.recordCheck();
        Tree t;
        EXPECT_EQ(t.replayLines(j, &factory), c.ok);
        if (c.ok)
        {
            EXPECT_EQ(t.lineCount(), c.lines);
        }
        std::ostringstream report;
        EXPECT_TRUE(t.validate(report)) << report.str();
    }
}

// A union reloaded from its key frame in one pass goes on exactly as one whose frame was inserted
// line by line (a leading clear record sends the frame down that road).
TEST(PMQTBulkLoad, ReloadedUnionGoesOnAsAnInsertedOne)
{
    using CompGeom::PolygonSetOps::UnionCollector;
    const epsilonDoubleComparer cmp(0.1);
    UnionCollector live(cmp, 0, true);
    live.journal()->setEnabled(true);
    BoomDrive drive(7);
    line previous = drive.boom();
    for (int fix = 0; fix < 200; ++fix)
    {
        if (drive.step())
            sweep(live, previous, drive.boom());
        previous = drive.boom();
    }
    const std::unique_ptr<CD::Deltas> frame = live.createKeyFrame();
    ASSERT_GT(frame->size(), 100U) << live.area() << " " << live.tree()->lineCount();

    CD::Deltas oneGo, lineByLine;
    oneGo.setEnabled(true);
    lineByLine.setEnabled(true);
    oneGo.append(*frame);
    lineByLine.recordClearAll();
    lineByLine.append(*frame);
    UnionCollector bulk(cmp, 0, true);
    UnionCollector inserted(cmp, 0, true);
    ASSERT_TRUE(bulk.loadWithDeltas(&oneGo));
    ASSERT_TRUE(inserted.loadWithDeltas(&lineByLine));
    EXPECT_EQ(difference(bulk.tree()->root(), inserted.tree()->root(), "root"), "");
    EXPECT_EQ(walked(*bulk.tree()), walked(*inserted.tree()));
    EXPECT_EQ(walked(*bulk.tree()).size(), walked(*live.tree()).size());
    EXPECT_EQ(bulk.area(), live.area());

    for (int fix = 0; fix < 120; ++fix)
    {
        if (drive.step())
            for (UnionCollector* c : {&bulk, &inserted})
                sweep(*c, previous, drive.boom());
        previous = drive.boom();
    }
    EXPECT_EQ(walked(*bulk.tree()), walked(*inserted.tree()));
    EXPECT_EQ(bulk.area(), inserted.area());
    EXPECT_EQ(difference(bulk.tree()->root(), inserted.tree()->root(), "root"), "");
}

}  // namespace PMQTBulkLoadTestFile
