#include "AgData/CGuideNextRow.h"
#include "GuideTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace GuideNextRowTestFile {

using namespace GuideTest;

namespace
{
constexpr double kPi = std::numbers::pi;

std::unique_ptr<CGuideNextRow> newRow()
{
    auto g = std::make_unique<CGuideNextRow>(0, 2);
    g->vSetBoomWidth(10.0);
    return g;
}

// A row driven through the given local points, then ended.
std::unique_ptr<CGuideNextRow> endedRow(const std::vector<xy>& points)
{
    auto g = newRow();
    for (const xy& p : points)
        g->vAddElement(pos(p.x, p.y));
    g->vEndRow();
    return g;
}

std::vector<xy> straight(xy from, double dBearing, int n, double dStep = 1.5)
{
    std::vector<xy> v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(from.x + i * dStep * std::sin(dBearing), from.y + i * dStep * std::cos(dBearing));
    return v;
}
} // namespace

TEST(GuideNextRow, RowCollection)
{
    auto g = newRow();
    EXPECT_EQ(g->eGetRowState(), CGuideNextRow::CollectingRow);
    int y = 0;
    while (g->clGetRow().size() < 10)
        g->vAddElement(pos(0, 1.5 * y++));
    EXPECT_FALSE(g->bMayEndRow());
    while (g->clGetRow().size() < 11)
        g->vAddElement(pos(0, 1.5 * y++));
    EXPECT_TRUE(g->bMayEndRow());

    // Every fix a bend: only the newest 50 stay.
    auto zig = newRow();
    for (int i = 0; i < 62; ++i)
        zig->vAddElement(pos(i, (i % 2) * 1.0));
    ASSERT_EQ(zig->clGetRow().size(), 50U);
    EXPECT_EQ(local(zig->clGetRow().back().stGetXY()), xy(61, 1));

    // Clearing starts over.
    zig->vClear();
    EXPECT_TRUE(zig->clGetRow().empty());
    EXPECT_EQ(zig->uiGetCount(), 0U);
}

TEST(GuideNextRow, FittedRows)
{
    struct Case
    {
        const char* what;
        std::vector<xy> points;
        xy a;
        xy b;
    };
    std::vector<xy> noisyNorth = straight(xy(0, 0), 0.0, 30);
    for (std::size_t i = 0; i < noisyNorth.size(); ++i)
        noisyNorth[i].x = (i % 3 == 0 ? 0.04 : -0.02);
    // An arc into a straight row along bearing 20 degrees: the arc is trimmed away.
    std::vector<xy> curving;
    for (int i = 0; i < 10; ++i)
    {
        const double a = kPi + i * 0.12;
        curving.emplace_back(20 + 20 * std::cos(a), 20 * std::sin(a) - 20);
    }
    const std::vector<xy> tail = straight(xy(0.5, 0), 20 * kPi / 180, 30);
    curving.insert(curving.end(), tail.begin(), tail.end());
    const double s20 = std::sin(20 * kPi / 180), c20 = std::cos(20 * kPi / 180);

    const Case cases[] = {
        {"along 20 degrees", straight(xy(0, 0), 20 * kPi / 180, 30), xy(0, 0), xy(43.5 * s20, 43.5 * c20)},
        {"exactly north", straight(xy(0, 0), 0.0, 30), xy(0, 0), xy(0, 43.5)},
        {"exactly south", straight(xy(0, 0), kPi, 30), xy(0, 0), xy(0, -43.5)},
        {"exactly east", straight(xy(0, 0), kPi / 2, 30), xy(0, 0), xy(43.5, 0)},
    };
    for (const Case& c : cases)
    {
        const auto g = endedRow(c.points);
        EXPECT_EQ(g->eGetRowState(), CGuideNextRow::Prelatch) << c.what;
        EXPECT_EQ(g->iInitialized(), 1) << c.what;
        const xy a = local(g->clGetPointA().stGetXY());
        const xy b = local(g->clGetPointB().stGetXY());
        EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) << c.what;
        EXPECT_NEAR(a.x, c.a.x, 0.05) << c.what;
        EXPECT_NEAR(a.y, c.a.y, 0.05) << c.what;
        EXPECT_NEAR(b.x, c.b.x, 0.05) << c.what;
        EXPECT_NEAR(b.y, c.b.y, 0.05) << c.what;
    }

    // Sideways noise on a north-south row: the row's own line still, not a slope through noise.
    // (Its correlation is low, so only the newest points are kept for the fit.)
    const auto north = endedRow(noisyNorth);
    EXPECT_NEAR(local(north->clGetPointA().stGetXY()).x, 0, 0.05);
    EXPECT_NEAR(local(north->clGetPointB().stGetXY()).x, 0, 0.05);
    EXPECT_NEAR(local(north->clGetPointB().stGetXY()).y, 43.5, 0.05);
    EXPECT_NEAR(std::sin(north->dGetHeading()), 0, 0.01);

    const auto g = endedRow(curving);
    const xy a = local(g->clGetPointA().stGetXY());
    const xy b = local(g->clGetPointB().stGetXY());
    // On the straight part's line: across it the offset is 0.
    EXPECT_NEAR((a.x - 0.5) * c20 - a.y * s20, 0.0, 0.05);
    EXPECT_NEAR((b.x - 0.5) * c20 - b.y * s20, 0.0, 0.05);
    EXPECT_NEAR(g->dGetHeading(), 20 * kPi / 180, 1e-3);
}

TEST(GuideNextRow, LatchesOntoTheNextRowWhenTurning)
{
    struct Case
    {
        double dOff; // heading off the row direction, degrees (positive: to the right)
        bool latched;
        long line;
    };
    const Case cases[] = {{44, false, 0},  {46, true, 1},  {-46, true, -1},
                          {-44, false, 0}, {120, true, 1}, {170, false, 0}};
    for (const Case& c : cases)
    {
        auto g = endedRow(straight(xy(0, 0), 0.0, 30));
        g->vUpdatePosition(pos(0, 45), c.dOff * kPi / 180, true);
        EXPECT_EQ(g->eGetRowState() == CGuideNextRow::Latched, c.latched) << c.dOff;
        EXPECT_EQ(g->lGetCurrentLine(), c.line) << c.dOff;
    }

    // Latched: the line holds, whatever asks to change it.
    auto g = endedRow(straight(xy(0, 0), 0.0, 30));
    g->vUpdatePosition(pos(0, 45), kPi / 2, true);
    ASSERT_EQ(g->lGetCurrentLine(), 1);
    g->vSetCurrentLine(3);
    g->bUpdateAndSwitch(pos(-30, 40), kPi);
    EXPECT_EQ(g->lGetCurrentLine(), 1);
    // Guidance against line 1 (x = 10).
    g->vUpdatePosition(pos(6, 40), kPi, true);
    double d = 0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    g->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    EXPECT_NEAR(d, 4, 0.05);

    // Collecting: updates do nothing.
    auto collecting = newRow();
    collecting->vUpdatePosition(pos(0, 0), kPi / 2, true);
    EXPECT_EQ(collecting->eGetRowState(), CGuideNextRow::CollectingRow);
}

TEST(GuideNextRow, RowEndIsJudgedPerGuide)
{
    // The first guide sees the vehicle near B, then leaves it behind.
    auto first = endedRow(straight(xy(0, 0), 0.0, 30));
    first->vUpdatePosition(pos(0, 45), kPi / 2, true);
    first->vUpdatePosition(pos(10, 40), kPi, true);
    EXPECT_FALSE(first->bRowEnded());
    first->vUpdatePosition(pos(10, 5), kPi, true);
    EXPECT_TRUE(first->bRowEnded());

    // A second guide latched far from its B has not seen its row end.
    auto second = endedRow(straight(xy(200, 0), 0.0, 30));
    second->vUpdatePosition(pos(205, -50), kPi / 2, true);
    second->vUpdatePosition(pos(210, -50), kPi, true);
    EXPECT_FALSE(second->bRowEnded());
}

TEST(GuideNextRow, GuideSegmentsInAWindow)
{
    auto g = endedRow(straight(xy(0, 0), 0.0, 30));
    const Guidance::CWindow w(pos(5, 10).stGetXY(), pos(5, 30).stGetXY(), pos(15, 30).stGetXY(), pos(15, 10).stGetXY());
    Guidance::CSegmentList list;
    EXPECT_EQ(g->iGetGuideSegments(w, 1, list), 0);
    ASSERT_EQ(list.size(), 1U);
    EXPECT_NEAR(local(list[0].stP1).x, 10, 1e-6);
    EXPECT_NEAR(local(list[0].stP1).y, 10, 1e-6);
    EXPECT_NEAR(local(list[0].stP2).y, 30, 1e-6);
}

TEST(GuideNextRowDeath, Misuse)
{
    CGuideNextRow g(0, 2);
    EXPECT_DEATH(g.vAddElement(pos(0, 0)), "m_dBoomWidth > 0");
    auto r = newRow();
    r->vAddElement(pos(0, 0));
    EXPECT_DEATH(r->vEndRow(), "bMayEndRow");
}

}  // namespace GuideNextRowTestFile
