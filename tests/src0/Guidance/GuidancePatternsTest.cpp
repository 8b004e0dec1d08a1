// The guidance engine's pattern objects on their own: the rules of each pattern, without an
// engine, a fix or a vehicle. Ownership faults here show as leaks or use after free under the
// sanitizers.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "Guidance/GuidancePattern_Adaptive.h"
#include "Guidance/GuidancePattern_Circle.h"
#include "Guidance/GuidancePattern_CurvedAB.h"
#include "Guidance/GuidancePattern_Headland.h"
#include "Guidance/GuidancePattern_NextRow.h"
#include "Guidance/GuidancePattern_StraightAB.h"
#include "Guidance/GuideSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace GuidancePatternsTestFile {

namespace
{

constexpr double kE0 = 500000.0;
constexpr double kN0 = 4250000.0;

CPosition utm(double e, double n, int iMs = 0)
{
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
    CPosition p(CDefine::UTM, xyz(kE0 + e, kN0 + n, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    p.vSetMsOfDay(iMs);
    return p;
}

std::unique_ptr<CGeoObjectSet> newSet()
{
    return std::make_unique<CGeoObjectSet>(14, CDefine::NORTH);
}

CGuideline* pclLine(CGeoObjectSet& set, unsigned uiID, bool bActive)
{
    auto pOwned = std::make_unique<CGuideline>(0, 0);
    auto* p = pOwned.get();
    p->vSetID(uiID);
    p->vSetBoomWidth(10.0);
    p->vAddElement(utm(0.0, 0.0));
    p->vAddElement(utm(0.0, 100.0));
    p->vSetActive(bActive);
    set.vAddElement(std::move(pOwned));
    return p;
}

CGuideCircle* pclCircle(CGeoObjectSet& set, unsigned uiID, bool bActive)
{
    auto pOwned = std::make_unique<CGuideCircle>(14, CDefine::NORTH);
    auto* p = pOwned.get();
    p->vSetID(uiID);
    p->vSetActive(bActive);
    set.vAddElement(std::move(pOwned));
    return p;
}

} // namespace

TEST(GuideSets, CountersStartFromTheHighestIdOfTheirOwnKind)
{
    auto guides = newSet();
    pclLine(*guides, 7, false);
    pclLine(*guides, 3, false);
    auto circles = newSet();
    pclCircle(*circles, 5, false);
    Guidance::GuideSets sets(std::move(guides), std::move(circles), 10.0);
    EXPECT_EQ(sets.uiLastGuideID(), 7U);
    EXPECT_EQ(sets.uiLastCircleID(), 5U);
    EXPECT_EQ(sets.uiNextGuideID(), 8U);

    // Swapped out, the old set comes back and the counter follows only when asked.
    std::unique_ptr<CGeoObjectSet> old = sets.pclSwapGuidelines(nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE), 2U);
    EXPECT_EQ(sets.uiLastGuideID(), 8U);
    sets.vRecomputeLastGuideID();
    EXPECT_EQ(sets.uiLastGuideID(), 0U);
}

// After the nudge one of the line's passes runs through the point, by the shortest move.
TEST(GuideSets, NudgePutsAPassThroughThePointByTheShortestMove)
{
    struct SCase
    {
        double dLeft; // how far west of a line running north the point lies
        bool bModulo;
        double dMove; // size of the move
    };
    for (const SCase c : {SCase{3.4, true, 0.4}, SCase{1.6, true, 1.4}, SCase{-1.6, true, 1.4}, SCase{0.5, true, 0.5},
                          SCase{7.0, true, 1.0}, SCase{3.4, false, 3.4}})
    {
        CGuideline line(0, 0);
        line.vSetBoomWidth(3.0);
        line.vAddElement(utm(0.0, 0.0));
        line.vAddElement(utm(0.0, 100.0));
        const CPosition p = utm(-c.dLeft, 50.0);
        const double d = Guidance::dNudgeDistance(&line, p, c.bModulo, 3.0);
        EXPECT_NEAR(std::fabs(d), c.dMove, 1e-9) << c.dLeft;
        Guidance::vMoveSideways(&line, d);
        const double dAfter = std::fabs(line.dDistanceToPoint(p));
        const double dOffPass = std::fmod(dAfter, 3.0);
        EXPECT_NEAR(std::min(dOffPass, 3.0 - dOffPass), 0.0, 1e-9) << c.dLeft;
        if (!c.bModulo)
        {
            EXPECT_NEAR(dAfter, 0.0, 1e-9);
        }
    }
}

// Without a guideline set the straight AB made from two points is still kept, and replaced
// cleanly by the next.
TEST(StraightABPattern, LinesMadeWithoutASetAreKept)
{
    Guidance::GuideSets sets(nullptr, nullptr, 10.0);
    Guidance::StraightABPattern straight(sets, nullptr);
    straight.vMove(utm(0.0, 0.0), utm(0.0, 100.0));
    ASSERT_NE(straight.pclGet(), nullptr);
    EXPECT_EQ(straight.pclGet()->uiGetID(), 1U);
    EXPECT_TRUE(straight.pclGet()->bIsActive());
    EXPECT_EQ(straight.pclGet()->dGetBoomWidth(), 10.0);
    straight.vMove(utm(5.0, 0.0), utm(5.0, 100.0));
    EXPECT_EQ(straight.uiGetID(), 2U);
    EXPECT_NEAR(straight.pclGet()->pclFirstPosition()->dGetEasting(), kE0 + 5.0, 1e-9);
    EXPECT_EQ(straight.uiCount(), 0U);
    EXPECT_FALSE(straight.bActivateNext());
    straight.vDeactivate();
    EXPECT_EQ(straight.pclGet(), nullptr);
}

TEST(StraightABPattern, SwitchTakesTheActiveLineElseTheFirst)
{
    auto guides = newSet();
    CGuideline* a = pclLine(*guides, 1, false);
    CGuideline* b = pclLine(*guides, 2, true);
    Guidance::GuideSets sets(std::move(guides), nullptr, 10.0);
    Guidance::StraightABPattern straight(sets, nullptr);
    straight.vActivateFromSet();
    EXPECT_EQ(straight.pclGet(), b);
    b->vSetActive(false);
    straight.vActivateFromSet();
    EXPECT_EQ(straight.pclGet(), a);
    // The one activated is the only active one.
    EXPECT_FALSE(b->bIsActive());
    straight.vClearAll();
    EXPECT_EQ(straight.pclGet(), nullptr);
    EXPECT_EQ(sets.uiLastGuideID(), 0U);
}

TEST(CurvedABPattern, MarkedCurveJoinsTheSetOrStaysWithThePattern)
{
    for (bool bWithSet : {true, false})
    {
        Guidance::GuideSets sets(bWithSet ? newSet() : nullptr, nullptr, 10.0);
        Guidance::CurvedABPattern curved(sets, nullptr);
        curved.vStartMark(1.0);
        for (int i = 0; i < 30; ++i)
            curved.vCollect(utm(4.0 * i, 0.02 * i * i));
        const int id = curved.iFinishMark(true);
        ASSERT_GT(id, 0) << bWithSet;
        ASSERT_TRUE(curved.bHave()) << bWithSet;
        EXPECT_EQ(curved.pclGet()->uiGetID(), static_cast<unsigned>(id));
        EXPECT_EQ(curved.uiCount(), bWithSet ? 1U : 0U);
        EXPECT_NEAR(curved.clStart().dGetEasting(), kE0, 1e-9);
        EXPECT_FALSE(curved.bCollecting());
    }
}

TEST(CurvedABPattern, AbortDropsTheCurveBeingMarked)
{
    Guidance::GuideSets sets(newSet(), nullptr, 10.0);
    Guidance::CurvedABPattern curved(sets, nullptr);
    curved.vStartMark(1.0);
    curved.vCollect(utm(0.0, 0.0));
    curved.vCollect(utm(10.0, 0.0));
    curved.vAbortMark();
    EXPECT_FALSE(curved.bHave());
    EXPECT_EQ(curved.uiCount(), 0U);
    // A new mark may start at once.
    curved.vStartMark(1.0);
    EXPECT_EQ(curved.iFinishMark(true), -1);
}

TEST(CirclePattern, SwitchingSetsKeepsOrDisposesTheOldOne)
{
    auto circles = newSet();
    CGuideCircle* pclFirst = pclCircle(*circles, 4, true);
    Guidance::GuideSets sets(newSet(), std::move(circles), 12.0);
    Guidance::CirclePattern circle(sets, nullptr);

    auto other = newSet();
    CGuideCircle* pclOther = pclCircle(*other, 9, false);
    std::unique_ptr<CGeoObjectSet> back = circle.pclSwitchSet(std::move(other), false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->begin(CGeoData::I_CLASS_GUIDECIRCLE).pclGet(), pclFirst);
    EXPECT_EQ(circle.pclGet(), pclOther);
    EXPECT_TRUE(circle.bHave());
    EXPECT_EQ(pclOther->dGetSpacing(), 12.0);
    EXPECT_EQ(sets.uiLastCircleID(), 9U);

    // Disposed of with no circle in the new set: nothing active, nothing comes back.
    EXPECT_EQ(circle.pclSwitchSet(newSet(), true), nullptr);
    EXPECT_EQ(circle.pclGet(), nullptr);
    EXPECT_FALSE(circle.bHave());
    EXPECT_EQ(sets.uiLastCircleID(), 0U);
}

TEST(CirclePattern, ACircleBeingMarkedOutlivesTheSetItWouldJoin)
{
    Guidance::GuideSets sets(newSet(), newSet(), 12.0);
    Guidance::CirclePattern circle(sets, nullptr);
    circle.vStart(utm(0.0, 0.0));
    CGuideCircle* pclMarked = circle.pclGet();
    ASSERT_NE(pclMarked, nullptr);
    // Clearing the circles while marking keeps the marked one.
    circle.vClearAll();
    EXPECT_EQ(circle.pclGet(), pclMarked);
    EXPECT_TRUE(circle.bCollecting());
    circle.vFinish(utm(0.0, 0.0));
    EXPECT_EQ(circle.uiCount(), 1U);
    EXPECT_EQ(pclMarked->uiGetID(), 1U);
    // Now the set's: clearing deletes it.
    circle.vClearAll();
    EXPECT_EQ(circle.pclGet(), nullptr);
    EXPECT_EQ(circle.uiCount(), 0U);
}

TEST(NextRowPattern, LatchNeedsARowThatMayEnd)
{
    Guidance::GuideSets sets(newSet(), nullptr, 8.0);
    Guidance::NextRowPattern row(sets);
    row.vLatch();
    EXPECT_FALSE(row.bHave());
    row.vRecord(utm(0.0, 0.0));
    ASSERT_NE(row.pclGetRecorder(), nullptr);
    EXPECT_EQ(row.pclGetRecorder()->uiGetID(), 1U);
    EXPECT_FALSE(row.bMayEndRow());
    row.vLatch();
    EXPECT_FALSE(row.bHave());
    // The recorder survives a failed latch and keeps recording.
    EXPECT_NE(row.pclGetRecorder(), nullptr);
    row.vDrop();
    EXPECT_EQ(row.pclGetRecorder(), nullptr);
    EXPECT_EQ(row.pclGetGuide(), nullptr);
    // The next-row guides are never put in the guideline set.
    EXPECT_EQ(sets.pclGuidelines()->uiGetObjCount(0), 0U);
}

TEST(AdaptivePattern, FinishWithoutPointsLeavesNoCurve)
{
    Guidance::GuideSets sets(newSet(), nullptr, 8.0);
    Guidance::AdaptivePattern adaptive(sets, nullptr);
    adaptive.vStartRecording();
    adaptive.vFinish();
    EXPECT_FALSE(adaptive.bHave());
    EXPECT_FALSE(adaptive.bRecording());
    EXPECT_EQ(adaptive.pclGet(), nullptr);

    // An active adaptive curve in a switched-in set becomes the pattern's; an inactive one not.
    auto pclCurveOwned = std::make_unique<CGuideAdaptiveCurve>(0, 2);
    auto* pclCurve = pclCurveOwned.get();
    pclCurve->vSetID(3);
    pclCurve->vSetActive(true);
    sets.pclGuidelines()->vAddElement(std::move(pclCurveOwned));
    adaptive.vActivateFromSet();
    EXPECT_EQ(adaptive.pclGet(), pclCurve);
    EXPECT_TRUE(adaptive.bHave());
    pclCurve->vSetActive(false);
    adaptive.vActivateFromSet();
    EXPECT_FALSE(adaptive.bHave());
}

TEST(HeadlandPattern, NewNecklaceKeepsTheFileTypeOfTheSetItReplaces)
{
    auto loaded = std::make_unique<CGuidePolygonSet>(0, 0);
    loaded->vSetFileType(7);
    Guidance::HeadlandPattern headland(std::move(loaded));
    headland.vStart(6.0);
    ASSERT_NE(headland.pclGet(), nullptr);
    EXPECT_EQ(headland.pclGet()->iGetFileType(), 7);
    EXPECT_TRUE(headland.bCollecting());
    EXPECT_FALSE(headland.bReadyToBuild());

    // Switching hands the replaced set back and stops marking.
    CGuidePolygonSet* pclMarking = headland.pclGet();
    std::unique_ptr<CGuidePolygonSet> back = headland.pclSwitch(std::make_unique<CGuidePolygonSet>(0, 0));
    EXPECT_EQ(back.get(), pclMarking);
    EXPECT_FALSE(headland.bCollecting());
    double d = 0.0;
    int iDirection = 0;
    EXPECT_FALSE(headland.bNearest(utm(0.0, 0.0), 0.0, d, iDirection));
}

// The map draws the passes beside the current one, one width apart: a guide's sideways moves go
// along its compass heading less a quarter turn, so for a line running north k > 0 lies west.
TEST(StraightABPattern, GeometryOfAPassIsOneWidthPerStep)
{
    Guidance::GuideSets sets(newSet(), nullptr, 10.0);
    Guidance::StraightABPattern straight(sets, nullptr);
    const Guidance::CWindow window(xy(kE0 - 50.0, kN0 + 80.0), xy(kE0 + 50.0, kN0 + 80.0), xy(kE0 + 50.0, kN0 + 20.0),
                                   xy(kE0 - 50.0, kN0 + 20.0));
    Guidance::CPointList none;
    straight.vAppendGeometry(window, 0, none);
    EXPECT_TRUE(none.empty());
    straight.vMove(utm(0.0, 0.0), utm(0.0, 100.0));
    for (int k : {0, 1, -2})
    {
        Guidance::CPointList points;
        straight.vAppendGeometry(window, k, points);
        ASSERT_EQ(points.size(), 2U) << k;
        for (const xy& p : points)
            EXPECT_NEAR(p.x, kE0 - 10.0 * k, 1e-6) << k;
        // Clipped to the window, the whole depth of it.
        EXPECT_NEAR(std::fabs(points[0].y - points[1].y), 60.0, 1e-6) << k;
    }
}

TEST(CirclePattern, GeometryOfARingIsOneSpacingPerStep)
{
    Guidance::GuideSets sets(newSet(), newSet(), 10.0);
    Guidance::CirclePattern circle(sets, nullptr);
    circle.vStart(utm(30.0, 0.0));
    // Points round a circle of 30 m about the origin; the simplifier keeps what it keeps.
    for (int i = 0; i <= 72; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / 72.0;
        circle.vCollect(utm(30.0 * std::cos(a), 30.0 * std::sin(a)));
    }
    ASSERT_TRUE(circle.bHaveEnough());
    circle.vFinish(utm(30.0, 0.0));
    ASSERT_TRUE(circle.bHave());
    double adCircle[3] = {};
    circle.pclGet()->vGetCenter(adCircle);
    const double r0 = adCircle[2] + 10.0 * static_cast<double>(circle.pclGet()->iGetRingNumber());
    const Guidance::CWindow all(xy(kE0 - 500.0, kN0 + 500.0), xy(kE0 + 500.0, kN0 + 500.0),
                                xy(kE0 + 500.0, kN0 - 500.0), xy(kE0 - 500.0, kN0 - 500.0));
    for (int k : {0, 2})
    {
        Guidance::CPointList points;
        circle.vAppendGeometry(all, k, points);
        ASSERT_GE(points.size(), 80U) << k;
        for (const xy& p : points)
            EXPECT_NEAR(std::hypot(p.x - adCircle[0], p.y - adCircle[1]), r0 + 10.0 * k, 1e-6) << k;
    }
    // A ring of negative radius is not drawn.
    Guidance::CPointList inner;
    circle.vAppendGeometry(all, -10, inner);
    EXPECT_TRUE(inner.empty());
}

// The map draws the next-row guide, never the row being recorded, k passes from its current one.
TEST(NextRowPattern, GeometryIsTheLatchedGuidesPassOneWidthPerStep)
{
    Guidance::GuideSets sets(newSet(), nullptr, 10.0);
    Guidance::NextRowPattern row(sets);
    const Guidance::CWindow window(xy(kE0 - 25.0, kN0 + 10.0), xy(kE0 - 25.0, kN0 + 30.0), xy(kE0 + 25.0, kN0 + 30.0),
                                   xy(kE0 + 25.0, kN0 + 10.0));
    for (int i = 0; i < 30; ++i)
        row.vRecord(utm(0.0, 1.5 * i));
    Guidance::CPointList none;
    row.vAppendGeometry(window, 0, none);
    EXPECT_TRUE(none.empty()); // only recorded so far
    row.vLatch();
    ASSERT_TRUE(row.bHave());
    // The next row starts recording elsewhere; the map keeps to the latched guide.
    for (int i = 0; i < 5; ++i)
        row.vRecord(utm(17.0, 1.5 * i));
    for (int k : {0, 1, -2})
    {
        Guidance::CPointList points;
        row.vAppendGeometry(window, k, points);
        ASSERT_EQ(points.size(), 2U) << k;
        for (const xy& p : points)
            EXPECT_NEAR(p.x, kE0 + 10.0 * k, 1e-6) << k;
        EXPECT_NEAR(std::fabs(points[0].y - points[1].y), 20.0, 1e-6) << k;
    }
    row.vDrop();
    Guidance::CPointList dropped;
    row.vAppendGeometry(window, 0, dropped);
    EXPECT_TRUE(dropped.empty());
}

// An ended curve is guided by the passes it built beside itself, one width off; before any fix the
// current one is the left pass. The map follows the curve just finished and forgets cleared ones.
TEST(AdaptivePattern, GeometryIsTheCurrentPassOfTheCurrentCurve)
{
    Guidance::GuideSets sets(newSet(), nullptr, 10.0);
    Guidance::AdaptivePattern adaptive(sets, nullptr);
    const Guidance::CWindow window(xy(kE0 - 60.0, kN0 + 10.0), xy(kE0 - 60.0, kN0 + 30.0), xy(kE0 + 60.0, kN0 + 30.0),
                                   xy(kE0 + 60.0, kN0 + 10.0));
    Guidance::CPointList none;
    adaptive.vAppendGeometry(window, none);
    EXPECT_TRUE(none.empty());
    for (double x : {0.0, 30.0})
    {
        adaptive.vStartRecording();
        for (int i = 0; i <= 40; ++i)
            adaptive.vRecord(utm(x, 5.0 * i));
        adaptive.vFinish();
        ASSERT_TRUE(adaptive.bHave());
        Guidance::CPointList points;
        adaptive.vAppendGeometry(window, points);
        ASSERT_EQ(points.size(), 2U) << x;
        for (const xy& p : points)
            EXPECT_NEAR(p.x, kE0 + x - 10.0, 1e-6) << x;
        EXPECT_NEAR(std::fabs(points[0].y - points[1].y), 20.0, 1e-6) << x;
    }
    adaptive.vClearAll();
    Guidance::CPointList cleared;
    adaptive.vAppendGeometry(window, cleared);
    EXPECT_TRUE(cleared.empty());
}

}  // namespace GuidancePatternsTestFile
