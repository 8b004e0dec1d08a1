// The stored-journal replay that builds a key frame vertices first must give the very tree the
// entry-by-entry replay gives, and refuse the same damaged journals.
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "Geometry/PSO/CompGeom_PSO_JournalReplay.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace CompGeom::PolygonSetOps;
using namespace CompGeom::PMQT;
namespace CD = CompGeom::Deltas;

namespace
{

using Lines = std::vector<std::array<double, 4>>;

// Copies the end points out and sorts them, so two trees can be compared with == whatever order
// their iterators run in. The comparison is exact, with no tolerance, and direction counts: the
// same line stored the other way round is a difference.
Lines sortedLines(const Tree& t)
{
    Lines out;
    for (auto it = t.linesBegin(); it != t.linesEnd(); ++it)
    {
        const line l = *it;
        out.push_back({l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Points are padded with two zeros so they share the row type, and so the comparison, of the
// lines.
Lines sortedPoints(const Tree& t)
{
    Lines out;
    for (auto it = t.firstPoint(); it != t.pointsEnd(); ++it)
    {
        const xy p = *it;
        out.push_back({p.x, p.y, 0.0, 0.0});
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Back-and-forth passes of noisy overlapping sweeps off the grid axes, as a sprayer leaves them:
// hundreds of short lines, many vertices close to lines of the neighbouring pass.
std::unique_ptr<UnionCollector> sprayedUnion(const doubleComparer& cmp)
{
    auto u = std::make_unique<UnionCollector>(cmp, 0, false);
    u->journal()->setEnabled(true);
    u->setTrackOverlaps(true);
    // Every noisy vertex kept: a key frame of hundreds of lines.
    u->setSimplifyStraightLines(false);
    // The fixed seed gives the same strokes on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0.0, 0.03);
    const double c = std::cos(0.47), s = std::sin(0.47);
    // Turns (along, across) by 0.47 radians and moves it to large coordinates, where doubles have
    // fewer digits left for the fraction.
    const auto at = [&](double along, double across)
    { return xy(500000.0 + c * along - s * across, 5500000.0 + s * along + c * across); };
    for (int pass = 0; pass < 4; ++pass)
    {
        const double centre = pass * 11.0; // a 12 m boom: 1 m overlap
        for (int step = 0; step < 60; ++step)
        {
            // Even passes run from 0 up to 54, odd ones back again: step 0 of pass 1 goes from 54
            // to 53.1. Only the across values get noise, so neighbouring quads share their along
            // position but not their corners.
            const double a0 = (pass % 2 == 0 ? step : 60 - step) * 0.9;
            const double a1 = a0 + (pass % 2 == 0 ? 0.9 : -0.9);
            std::array<xy, 4> q{at(a0, centre - 6.0 + noise(rng)), at(a1, centre - 6.0 + noise(rng)),
                                at(a1, centre + 6.0 + noise(rng)), at(a0, centre + 6.0 + noise(rng))};
            // On an odd pass a1 is less than a0, which would list the corners clockwise. Swapping
            // corners 1 and 3 keeps the quads counter-clockwise on both kinds of pass.
            if (pass % 2 == 1)
                std::swap(q[1], q[3]);
            Tree quad;
            for (std::size_t i = 0; i < 4; ++i)
                quad.tryInsertLine(cmp, line(q[i], q[(i + 1) % 4]));
            u->addPolygons(&quad);
        }
    }
    return u;
}

// Plain copies of what one replay left behind, so they can be compared after its tree is gone.
struct Replayed
{
    bool ok = false;
    Lines lines;
    Lines points;
    unsigned lineCount = 0;
    unsigned pointCount = 0;
};

// Runs one of the two replays into a fresh tree. The tree is validated whatever the replay
// returned, so a refused journal must also leave a consistent tree.
Replayed replay(const CD::Deltas& j, bool fast)
{
    Tree t;
    const LineInfoFactory factory;
    Replayed r;
    r.ok = fast ? bReplayJournal(t, j, &factory) : t.replayLines(j, &factory);
    r.lines = sortedLines(t);
    r.points = sortedPoints(t);
    r.lineCount = t.lineCount();
    r.pointCount = static_cast<unsigned>(t.pointCount());
    std::ostringstream os;
    EXPECT_TRUE(t.validate(os)) << os.str();
    return r;
}

class PSOJournalReplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Debug::setOutputStream(&m_debug);
        Debug::setConsoleStream(&m_console);
    }
    // The streams are members of the fixture, so Debug has to let go of them before they are
    // destroyed.
    void TearDown() override
    {
        Debug::setOutputStream(nullptr);
        Debug::setConsoleStream(nullptr);
    }
    std::ostringstream m_debug;
    std::ostringstream m_console;
    const epsilonDoubleComparer m_cmp{0.1};
};

} // namespace

TEST_F(PSOJournalReplay, KeyFrameAndIncrementsGiveTheSameTreeAsTheEntryByEntryReplay)
{
    auto u = sprayedUnion(m_cmp);
    ASSERT_GT(u->tree()->lineCount(), 100u);
    std::unique_ptr<CD::Deltas> stored(u->createKeyFrame());
    // Emptied once the key frame is taken, so that what is appended to it below holds only the
    // later changes.
    u->journal()->clear();

    // Increments after the key frame, removals among them, as a restart finds the file.
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 0.03);
    const double c = std::cos(0.47), s = std::sin(0.47);
    Tree quad;
    const std::array<xy, 4> q{xy(500010.0, 5499990.0), xy(500030.0 + noise(rng), 5499995.0),
                              xy(500025.0, 5500020.0 + noise(rng)), xy(500005.0 + c, 5500015.0 + s)};
    for (std::size_t i = 0; i < 4; ++i)
        quad.tryInsertLine(m_cmp, line(q[i], q[(i + 1) % 4]));
    u->addPolygons(&quad);
    stored->append(*u->journal());
    // Guards the test's own premise: without a removal among the entries, the replays would be
    // compared on additions alone.
    ASSERT_TRUE(std::any_of(stored->begin(), stored->end(),
                            [](const CD::DeltaEntry* e) { return e->type() == CD::RemoveLine; }));

    // Taken after the last addition, so it describes the same union as the stored key frame with
    // its increments. That is why both journals can be checked against the collector's tree in the
    // loop.
    std::unique_ptr<CD::Deltas> frameOnly(u->createKeyFrame());
    for (const CD::Deltas* j : {frameOnly.get(), stored.get()})
    {
        SCOPED_TRACE(j == stored.get() ? "key frame and increments" : "key frame");
        const Replayed slow = replay(*j, false);
        const Replayed fast = replay(*j, true);
        ASSERT_TRUE(slow.ok);
        ASSERT_TRUE(fast.ok);
        EXPECT_EQ(fast.lines, slow.lines);
        EXPECT_EQ(fast.points, slow.points);
        EXPECT_EQ(fast.lineCount, slow.lineCount);
        EXPECT_EQ(fast.pointCount, slow.pointCount);
        EXPECT_EQ(fast.lines, sortedLines(*u->tree()));
    }

    // Loaded into a collector: the union and its area as they were.
    UnionCollector back(m_cmp, 0, false);
    back.reset(xy(500020.0, 5500010.0), 1000.0);
    ASSERT_TRUE(back.loadWithDeltas(stored.get()));
    EXPECT_EQ(sortedLines(*back.tree()), sortedLines(*u->tree()));
    EXPECT_DOUBLE_EQ(back.area(), u->area());
}

// The table states no expected verdict: the entry-by-entry replay supplies it, and the fast one
// has to agree.
TEST_F(PSOJournalReplay, DamagedJournalsAreRefusedLikeTheEntryByEntryReplay)
{
    const xy a(500000.0, 5500000.0), b(500010.0, 5500003.0), c(500004.0, 5500012.0);
    struct Case
    {
        const char* name;
        std::vector<line> lines;
        bool farPoint;
    };
    const Case cases[] = {
        {"a far point among the additions", {line(a, b), line(b, c)}, true},
        {"a line to a far end", {line(a, b), line(b, xy(1.26e83, -2.65e94))}, false},
        {"a line of no length", {line(a, b), line(c, c)}, false},
        {"a sound triangle", {line(a, b), line(b, c), line(c, a)}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CD::Deltas j;
        j.setEnabled(true);
        for (const line& l : k.lines)
            j.recordAddLine(l);
        // The far point goes in after the lines and before the closing check, so it sits among the
        // entries a replay has to read.
        if (k.farPoint)
            j.recordAddPoint(xy(1.26e83, -2.65e94));
        j.recordCheck();
        const Replayed slow = replay(j, false);
        const Replayed fast = replay(j, true);
        EXPECT_EQ(fast.ok, slow.ok);
        // After a refusal only the verdicts have to match; how much of the tree each replay had
        // built by then is not compared.
        if (slow.ok)
        {
            EXPECT_EQ(fast.lines, slow.lines);
        }
    }
}
