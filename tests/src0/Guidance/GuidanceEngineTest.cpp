// The guidance engine: construction, the per-fix update with its marking collectors, the guide
// operations, the solution of each pattern and the applied data.
#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Hardware/CVehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace GuidanceEngineTestFile {

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr double kE0 = 500000.0;
constexpr double kN0 = 4250000.0;

void vUseZone14()
{
    CPosition::iUTMZONE = 14;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
}

CPosition utm(double e, double n, int iMs = 0)
{
    CPosition p(CDefine::UTM, xyz(e, n, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    p.vSetMsOfDay(iMs);
    return p;
}

// A boom locator whose motion the test sets.
class FakeLocator : public Guidance::CBoomOffsetProvider
{
public:
    double dGetBoomBackset() const override { return m_dBackset; }
    double dGetBoomBearing() const override { return std::fmod(kPi / 2.0 - dGetBoomHeading() + 4.0 * kPi, 2.0 * kPi); }
    double dGetBoomHeading() const override { return std::fmod((m_bKnow ? m_dHeading : 0.0) + kPi, 2.0 * kPi); }
    double dGetBacksetAngle() const override { return m_dBackset > 0.0 ? 0.0 : kPi; }
    double dGetTravelHeading() const override { return m_dHeading; }
    bool bKnowVelocity() const override { return m_bKnow; }

    double m_dBackset = 0.0;
    double m_dHeading = kPi / 2.0; // north
    bool m_bKnow = true;
};

// The model's side of an engine: its providers and boom path; the engine owns the sets.
struct SModel
{
    SModel(double dWidth = 10.0, unsigned uiSections = 1) : maker(0.0, dWidth, uiSections, 0.0)
    {
        vUseZone14();
        init.vSetGuidanceWidth(dWidth);
        init.vSetSprayWidth(dWidth);
        init.vSetGuidelineData(std::make_unique<CGeoObjectSet>(14, CDefine::NORTH));
        init.vSetAppliedData(nullptr);
        init.vSetCircleData(std::make_unique<CGeoObjectSet>(14, CDefine::NORTH));
        init.vSetBoomLocator(&locator);
        init.vSetDelayPolicy(&delay);
        init.vSetPathMaker(&maker);
    }
    CGuidance& build()
    {
        engine = std::make_unique<CGuidance>(std::move(init));
        return *engine;
    }

    FakeLocator locator;
    AppliedPaths::NoDelay delay;
    AppliedPaths::StraightBoom maker;
    CGuidance::CInitializer init;
    std::unique_ptr<CGuidance> engine;
};

// A vehicle model fed a straight run north at 3 m/s ending at (e, n).
void vDriveNorth(CVehicle& v, double e, double n, double dSpeed = 3.0)
{
    for (int i = 0; i <= 20; ++i)
        v.iUpdate(100.0 + 0.1 * i, n - dSpeed * 0.1 * (20 - i), e, 0.0, false);
}

SwathManager::SectionsStatus allOn(unsigned n)
{
    SwathManager::SectionsStatus s;
    for (unsigned i = 0; i < n; ++i)
        s.setBit(i, true);
    return s;
}

std::vector<line> boomLines(const CPosition& p, double dWidth)
{
    return Guidance::stSectionLines(p, kPi / 2.0, 0.0, dWidth, std::vector<float>{1.0F}, std::vector<double>{0.0});
}

} // namespace

// ---- Construction and the per-fix update

TEST(GuidanceEngine, MinimalInitializerBuildsAnEmptyEngine)
{
    SModel m(3.3);
    // Whatever set the model handed over is replaced by a new empty one.
    auto pclGiven = std::make_unique<CRecordObjectSet>(14, CDefine::NORTH);
    auto pclOld = std::make_unique<CPolylineRecord>(14, CDefine::NORTH);
    pclOld->vSetID(57);
    pclGiven->vAddToEnd(std::move(pclOld));
    m.init.vSetAppliedData(std::move(pclGiven));
    m.init.vSetSprayWidth(99.0);

    CGuidance& g = m.build();
    EXPECT_EQ(g.eGetGuidancePattern(), Guidance::I_PATTERN_AB);
    EXPECT_FALSE(g.bHaveAB());
    EXPECT_FALSE(g.bHaveCurvedAB());
    EXPECT_FALSE(g.bHaveCircle());
    EXPECT_EQ(g.dGetSprayWidth(), static_cast<double>(3.3F));
    ASSERT_NE(g.pclGetAppliedData(), nullptr);
    EXPECT_EQ(g.pclGetAppliedData()->uiGetObjCount(0), 0U);
    EXPECT_EQ(g.pclGetAppliedData()->iGetFileType(), 3);
    EXPECT_EQ(g.uiGetLastRecordID(), 0U);
    EXPECT_EQ(g.iGetSwathNumber(), CGuidance::I_NO_SWATH_NUMBER);

    // Identity guide point and no backset: every point is the antenna. A fix while the engine has
    // no applied set makes one.
    g.vSwitchAppliedData(nullptr, CGuidance::DISPOSE_OLD);
    ASSERT_EQ(g.pclGetAppliedData(), nullptr);
    const CPosition fix = utm(kE0, kN0, 1000);
    g.vNewPosition(fix, boomLines(fix, 3.3), allOn(1));
    EXPECT_EQ(g.clGetGuidePointPosition().stGetXY(), fix.stGetXY());
    EXPECT_EQ(g.clGetBoomPosition().stGetXY(), fix.stGetXY());
    ASSERT_NE(g.pclGetAppliedData(), nullptr);
    EXPECT_EQ(g.pclGetAppliedData()->iGetFileType(), 3);
}

TEST(GuidanceEngineDeathTest, UnsetInitializerFieldNamesItself)
{
    CGuidance::CInitializer init;
    EXPECT_DEATH((void)init.dGetGuidanceWidth(), "m_dGuidanceWidth.bIsValid\\(\\)");
    EXPECT_DEATH((void)init.bIsInitialized(true), "m_dGuidanceWidth.bIsValid\\(\\)");
    EXPECT_FALSE(init.bIsInitialized(false));
}

TEST(GuidanceEngine, GuidePointAndBoomFollowTheProviders)
{
    SModel m;
    CVehicle v;
    vDriveNorth(v, kE0, kN0);
    Guidance::CVehicleGuidePointProvider provider(&v, 2.0);
    m.init.vSetGuidePointProvider(&provider);
    m.locator.m_dBackset = 3.0;
    CGuidance& g = m.build();
    const CPosition fix = utm(kE0, kN0);
    g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    // Two metres right of travel north is east; the boom three metres behind is south.
    EXPECT_NEAR(g.clGetGuidePointPosition().dGetEasting(), kE0 + 2.0, 1e-6);
    EXPECT_NEAR(g.clGetBoomPosition().dGetEasting(), kE0 + 2.0, 1e-6);
    EXPECT_NEAR(g.clGetBoomPosition().dGetNorthing(), kN0 - 3.0, 1e-6);
}

TEST(GuidanceEngine, HeadlandPointsTooSoonOrTooNearAreDropped)
{
    SModel m;
    CGuidance& g = m.build();
    CGuidePolygonSet* pclSet = nullptr;
    g.vStartNecklace();
    pclSet = g.pclGetGuidePolygons();
    ASSERT_NE(pclSet, nullptr);
    const auto count = [&]() { return pclSet->pclGetHeadland() ? pclSet->pclGetHeadland()->uiGetPosCount() : 0U; };

    g.vAddNecklacePoint(utm(kE0, kN0, 10000), 1000);
    const unsigned uiFirst = count();
    g.vAddNecklacePoint(utm(kE0 + 10.0, kN0, 10900), 1000); // 900 ms later
    EXPECT_EQ(count(), uiFirst);
    g.vAddNecklacePoint(utm(kE0 + 2.0, kN0, 11000), 1000); // 2 m away
    EXPECT_EQ(count(), uiFirst);
    g.vAddNecklacePoint(utm(kE0 + 10.0, kN0, 11000), 1000);
    EXPECT_EQ(count(), uiFirst + 1);
}

TEST(GuidanceEngine, BoomChangeKeepsTheCoveredGround)
{
    SModel m(10.0, 1);
    CGuidance& g = m.build();
    // Spray a 10 m wide strip 20 m long northwards.
    for (int i = 0; i <= 20; ++i)
    {
        const CPosition fix = utm(kE0, kN0 + i);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    }
    g.vEndAllSprayLines();
    const xy inside(kE0, kN0 + 10.0);
    ASSERT_TRUE(g.bIsApplied(0.0, inside));
    const double dArea = g.dUpdateAppliedArea();
    EXPECT_NEAR(dArea, 200.0, 1.0);

    // Three sections of another width: the ground stays covered, the boom is new.
    g.vReinitialize(12.0, std::vector<float>{4.0F, 4.0F, 4.0F});
    EXPECT_TRUE(g.bIsApplied(0.0, inside));
    EXPECT_NEAR(g.dUpdateAppliedArea(), dArea, 1e-9);
    EXPECT_EQ(g.dGetSprayWidth(), 12.0);
    ASSERT_EQ(g.afGetSectionWidths().size(), 3U);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g.bNoSprayLine(i));
    EXPECT_EQ(g.dGetGuidanceWidth(), 12.0);

    // Clearing on purpose still clears.
    g.vClearAppliedData();
    EXPECT_FALSE(g.bIsApplied(0.0, inside));
}

TEST(GuidanceEngine, NothingIsRecordedWithoutAVelocity)
{
    SModel m;
    m.locator.m_bKnow = false;
    CGuidance& g = m.build();
    for (int i = 0; i <= 10; ++i)
    {
        const CPosition fix = utm(kE0, kN0 + i);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    }
    g.vEndAllSprayLines();
    EXPECT_FALSE(g.bIsApplied(0.0, xy(kE0, kN0 + 5.0)));
}

// ---- Guide operations

TEST(GuidanceEngine, NudgeTakesTheShortestMoveToAPass)
{
    struct SCase
    {
        double dOffsetLeft;
        double dMove;
    };
    for (const SCase c : {SCase{3.4, 0.4}, SCase{1.6, -1.4}, SCase{-1.6, 1.4}, SCase{0.5, 0.5}})
    {
        SModel m(3.0);
        CGuidance& g = m.build();
        g.vMoveGuideline(utm(kE0, kN0), utm(kE0, kN0 + 100.0));
        // Left of a line running north is west.
        g.vNudgeStraightAB(utm(kE0 - c.dOffsetLeft, kN0 + 50.0), true);
        EXPECT_NEAR(g.pclGetAB()->pclFirstPosition()->dGetEasting(), kE0 - c.dMove, 1e-9) << c.dOffsetLeft;
        EXPECT_NEAR(g.pclGetAB()->pclLastPosition()->dGetEasting(), kE0 - c.dMove, 1e-9) << c.dOffsetLeft;
    }
    SModel m(3.0);
    CGuidance& g = m.build();
    g.vMoveGuideline(utm(kE0, kN0), utm(kE0, kN0 + 100.0));
    g.vNudgeStraightAB(utm(kE0 - 3.4, kN0), false);
    EXPECT_NEAR(g.pclGetAB()->pclFirstPosition()->dGetEasting(), kE0 - 3.4, 1e-9);
}

TEST(GuidanceEngine, NextABWrapsAndStartsAtTheFirst)
{
    SModel m;
    CGuidance& g = m.build();
    // None in the set: nothing happens.
    g.vActivateNextAB();
    EXPECT_FALSE(g.bHaveAB());
    for (int i = 0; i < 3; ++i)
        g.vMoveGuideline(utm(kE0 + i, kN0), utm(kE0 + i, kN0 + 100.0));
    ASSERT_EQ(g.uiCountAB(), 3U);
    const unsigned uiThird = g.uiGetABID();
    g.vActivateNextAB();
    const unsigned uiFirst = g.uiGetABID();
    EXPECT_NE(uiFirst, uiThird);
    EXPECT_EQ(uiFirst, g.pclGetGuidelineData()->begin(CGeoData::I_CLASS_GUIDELINE)->uiGetID());
    g.vActivateNextAB();
    EXPECT_NE(g.uiGetABID(), uiFirst);

    // With none active the first is taken, not a step from the end.
    g.vDeactivateAB();
    g.vActivateNextAB();
    EXPECT_EQ(g.uiGetABID(), uiFirst);
    EXPECT_TRUE(g.bActivateABById(uiThird));
    EXPECT_FALSE(g.bActivateABById(999));
}

TEST(GuidanceEngine, CurvedABMarkingSkipsNearPointsAndFinishes)
{
    SModel m;
    CGuidance& g = m.build();
    g.vStartMarkCurvedAB(1.0);
    EXPECT_EQ(g.iFinishMarkCurvedAB(true), -1); // no fix arrived
    EXPECT_FALSE(g.bHaveCurvedAB());

    g.vStartMarkCurvedAB(0.0);
    for (int i = 0; i < 40; ++i)
    {
        const CPosition fix = utm(kE0 + 2.0 * i, kN0 + 0.01 * i * i);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    }
    const int id = g.iFinishMarkCurvedAB(true);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(g.bHaveCurvedAB());
    // Steps of about 2 m: every other fix is under 3 m (Manhattan) from the last one kept.
    EXPECT_EQ(g.pclGetCurvedAB()->uiGetCount(), 20U);
    EXPECT_EQ(g.uiCountCurvedAB(), 1U);
}

TEST(GuidanceEngine, CircleNeedsThirteenPointsOverMoreThanFiftyMetres)
{
    SModel m;
    CGuidance& g = m.build();
    g.vStartCircle(utm(kE0, kN0));
    ASSERT_TRUE(g.bCollectingCircle());
    CPolygonBoundary* pts = g.pclGetCirclePoints();
    ASSERT_NE(pts, nullptr);
    // Exact chord lengths, turning left: 12 chords of 50 m in all.
    const int steps[][2] = {{2, 0},  {3, 0},  {4, 3},   {3, 4},   {0, 2},  {0, 3}, {-3, 4},
                            {-4, 3}, {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}};
    int x = 0;
    int y = 0;
    pts->vAddElement(utm(kE0, kN0));
    for (int i = 0; i < 11; ++i)
    {
        x += steps[i][0];
        y += steps[i][1];
        pts->vAddElement(utm(kE0 + x, kN0 + y));
    }
    EXPECT_EQ(pts->uiGetPosCount(), 12U);
    EXPECT_FALSE(g.bHaveEnoughToDefineCircle());
    x += steps[11][0];
    y += steps[11][1];
    pts->vAddElement(utm(kE0 + x, kN0 + y));
    ASSERT_EQ(pts->uiGetPosCount(), 13U);
    ASSERT_EQ(pts->dGetPerimeter(), 50.0);
    EXPECT_FALSE(g.bHaveEnoughToDefineCircle());
    x += steps[12][0];
    y += steps[12][1];
    pts->vAddElement(utm(kE0 + x, kN0 + y));
    EXPECT_TRUE(g.bHaveEnoughToDefineCircle());

    g.vFinishCircle(utm(kE0 + x, kN0 + y));
    EXPECT_TRUE(g.bHaveCircle());
    EXPECT_EQ(g.uiCountCircles(), 1U);
    EXPECT_EQ(g.pclGetCircle()->dGetSpacing(), 10.0);
}

TEST(GuidanceEngine, NecklaceAutoCloseFollowsTheWidth)
{
    for (double w : {6.0, 12.0})
    {
        SModel m(w);
        CGuidance& g = m.build();
        g.vStartNecklace();
        CGuidePolygonSet* pclSet = g.pclGetGuidePolygons();
        ASSERT_NE(pclSet, nullptr);
        EXPECT_EQ(pclSet->iGetFileType(), 4);
        EXPECT_FALSE(g.bHaveGuidePolygons());
        EXPECT_EQ(g.dGetHeadlandArea(), pclSet->dGetBufferedArea());
        g.vDropNecklace();
        EXPECT_EQ(g.pclGetGuidePolygons(), nullptr);
        EXPECT_EQ(g.dGetHeadlandArea(), 0.0);
    }
}

TEST(GuidanceEngine, SwitchingGuidelinesKeepsTheOldSetWhenAsked)
{
    SModel m;
    CGuidance& g = m.build();
    g.vMoveGuideline(utm(kE0, kN0), utm(kE0, kN0 + 100.0));
    CGeoObjectSet* pclOld = g.pclGetGuidelineData();
    CGuideline* pclOldLine = g.pclGetAB();

    auto pclNew = std::make_unique<CGeoObjectSet>(14, CDefine::NORTH);
    CGeoObjectSet* pclNewSet = pclNew.get();
    auto pclLineOwned = std::make_unique<CGuideline>(0, 0);
    auto* pclLine = pclLineOwned.get();
    pclLine->vSetID(7);
    pclLine->vSetBoomWidth(10.0);
    pclLine->vAddElement(utm(kE0 + 5.0, kN0));
    pclLine->vAddElement(utm(kE0 + 5.0, kN0 + 10.0));
    pclLine->vSetActive(false);
    pclNew->vAddElement(std::move(pclLineOwned));
    const std::unique_ptr<CGeoObjectSet> pclBack = g.vSwitchGuidelineData(std::move(pclNew), CGuidance::KEEP_OLD);
    EXPECT_EQ(g.pclGetGuidelineData(), pclNewSet);
    EXPECT_EQ(g.pclGetAB(), pclLine); // the first, none being active
    EXPECT_EQ(g.uiGetLastGuideID(), 7U);
    // The old set comes back whole, its line no longer active.
    ASSERT_EQ(pclBack.get(), pclOld);
    EXPECT_EQ(pclBack->uiGetObjCount(CGeoData::I_CLASS_GUIDELINE), 1U);
    EXPECT_FALSE(pclOldLine->bIsActive());

    // Disposed of, nothing comes back.
    EXPECT_EQ(g.vSwitchGuidelineData(std::make_unique<CGeoObjectSet>(14, CDefine::NORTH), CGuidance::DISPOSE_OLD),
              nullptr);
    EXPECT_FALSE(g.bHaveAB());
    EXPECT_EQ(g.uiGetLastGuideID(), 0U);

    g.vMoveGuideline(utm(kE0, kN0), utm(kE0, kN0 + 100.0));
    g.vClearAllAB();
    EXPECT_FALSE(g.bHaveAB());
    EXPECT_EQ(g.uiCountAB(), 0U);
    EXPECT_EQ(g.uiGetLastGuideID(), 0U);
}

// ---- Solution

TEST(GuidanceEngine, StraightABCrossTrackSideAndPass)
{
    struct SCase
    {
        double dRight;
        double dCross;
        Guidance::CrossTrackDirection eDir;
        int iPass;
    };
    for (const SCase c : {SCase{3.4, 3.4, Guidance::MoveToLeft, 0}, SCase{5.6, 4.4, Guidance::MoveToRight, 1},
                          SCase{-2.0, 2.0, Guidance::MoveToRight, 0}})
    {
        SModel m(10.0);
        CGuidance& g = m.build();
        g.vMoveGuideline(utm(0.0 + kE0, kN0), utm(kE0, kN0 + 100.0));
        CVehicle v;
        vDriveNorth(v, kE0 + c.dRight, kN0 + 40.0);
        ASSERT_TRUE(v.bKnowVelocity());
        const CPosition fix = utm(kE0 + c.dRight, kN0 + 40.0);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
        double dAngle = 0.0;
        double dCross = 0.0;
        Guidance::CrossTrackDirection e = Guidance::OnLine;
        std::vector<xy> tree(9);
        bool bOnApplied = true;
        ASSERT_TRUE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v));
        EXPECT_NEAR(g.dGetCrossTrack(), c.dCross, 0.02) << c.dRight;
        EXPECT_EQ(g.eGetDirection(), c.eDir) << c.dRight;
        EXPECT_EQ(g.iGetSwathNumber(), c.iPass) << c.dRight;
        EXPECT_TRUE(g.bHasSwathNumber());
        EXPECT_NEAR(g.dGetHeadingError(), 0.0, 0.02);
        // Four points ahead on the pass.
        ASSERT_EQ(tree.size(), 4U);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(tree[i].x, kE0 + 10.0 * c.iPass, 1e-6);
        EXPECT_GT(tree[3].y, tree[0].y);
        EXPECT_NEAR(g.dCalculateCrossTrack(fix, 0.0), c.eDir == Guidance::MoveToRight ? c.dCross : -c.dCross, 0.02);
    }
}

TEST(GuidanceEngine, NoSolutionWithoutAFixOrAGuide)
{
    SModel m;
    CGuidance& g = m.build();
    CVehicle v;
    vDriveNorth(v, kE0, kN0);
    double dAngle = 1.0;
    double dCross = 1.0;
    Guidance::CrossTrackDirection e = Guidance::MoveAhead;
    std::vector<xy> tree;
    bool bOnApplied = true;
    // No fix yet.
    EXPECT_FALSE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v));
    EXPECT_FALSE(g.stGetSolution().bSolved);
    EXPECT_EQ(dCross, 0.0);
    EXPECT_EQ(e, Guidance::OnLine);

    const CPosition fix = utm(kE0, kN0);
    g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    for (Guidance::EGuidePattern p :
         {Guidance::I_PATTERN_AB, Guidance::I_PATTERN_CURVE_AB, Guidance::I_PATTERN_CIRCLE, Guidance::I_PATTERN_NEXTROW,
          Guidance::I_PATTERN_ADAPTIVE, Guidance::I_PATTERN_HEADLAND, static_cast<Guidance::EGuidePattern>(2)})
    {
        g.vSetGuidancePattern(p);
        EXPECT_FALSE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v)) << p;
        EXPECT_TRUE(g.stGetSolution().bSolved);
        EXPECT_EQ(tree.size(), 4U);
    }
    for (Guidance::EGuidePattern p :
         {Guidance::I_PATTERN_NEXTROW, Guidance::I_PATTERN_FREEFORM, Guidance::I_PATTERN_ADAPTIVE})
    {
        g.vSetGuidancePattern(p);
        EXPECT_EQ(g.iGetSwathNumber(), 2147483647);
        EXPECT_FALSE(g.bHasSwathNumber());
    }
}

TEST(GuidanceEngine, FreeformFollowsTheEdgeOfTheAppliedArea)
{
    SModel m(10.0);
    CGuidance& g = m.build();
    // A first pass north, 10 m wide, centred on kE0.
    for (int i = 0; i <= 60; ++i)
    {
        const CPosition fix = utm(kE0, kN0 + i);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
    }
    g.vEndAllSprayLines();
    g.vSetGuidancePattern(Guidance::I_PATTERN_FREEFORM);

    // Back south one width to the east, boom off: the path runs half a width outside the edge.
    CVehicle v;
    for (int i = 0; i <= 20; ++i)
        v.iUpdate(200.0 + 0.1 * i, kN0 + 50.0 - 0.3 * i, kE0 + 11.0, 0.0, false);
    m.locator.m_dHeading = 3.0 * kPi / 2.0;
    const CPosition fix = utm(kE0 + 11.0, kN0 + 44.0);
    g.vNewPosition(
        fix,
        Guidance::stSectionLines(fix, 3.0 * kPi / 2.0, 0.0, 10.0, std::vector<float>{1.0F}, std::vector<double>{0.0}),
        SwathManager::SectionsStatus());
    double dAngle = 0.0;
    double dCross = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    std::vector<xy> tree;
    bool bOnApplied = true;
    ASSERT_TRUE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v));
    EXPECT_FALSE(bOnApplied);
    const std::vector<xy>& path = g.aGetFreeformPath();
    ASSERT_GE(path.size(), 2U);
    for (const xy& p : path)
        EXPECT_NEAR(p.x, kE0 + 10.0, 0.2);
    // It runs the way the vehicle travels (south).
    EXPECT_LT(path.back().y, path.front().y);
    EXPECT_NEAR(g.dGetCrossTrack(), 1.0, 0.2);
    EXPECT_EQ(g.iGetSwathNumber(), CGuidance::I_NO_SWATH_NUMBER);

    // Far from any applied edge there is no path and no guidance.
    const CPosition away = utm(kE0 + 40.0, kN0 + 44.0);
    g.vNewPosition(
        away,
        Guidance::stSectionLines(away, 3.0 * kPi / 2.0, 0.0, 10.0, std::vector<float>{1.0F}, std::vector<double>{0.0}),
        SwathManager::SectionsStatus());
    EXPECT_FALSE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v));
    EXPECT_TRUE(g.aGetFreeformPath().empty());
}

TEST(GuidanceEngine, FreeformWithNothingAppliedGivesNoPath)
{
    SModel m(10.0);
    CGuidance& g = m.build();
    g.vSetGuidancePattern(Guidance::I_PATTERN_FREEFORM);
    CVehicle v;
    vDriveNorth(v, kE0, kN0);
    const CPosition fix = utm(kE0, kN0);
    g.vNewPosition(fix, boomLines(fix, 10.0), SwathManager::SectionsStatus());
    std::vector<xy> path{xy(1, 1)};
    g.vBuildFreeformPath(path, v);
    EXPECT_TRUE(path.empty());
}

// ---- Applied data

TEST(GuidanceEngine, SprayRecordsTakeIdsAfterTheSwitchedSet)
{
    SModel m(10.0, 2);
    CGuidance& g = m.build();
    g.vReinitialize(10.0, std::vector<float>{5.0F, 5.0F});
    auto pclGiven = std::make_unique<CRecordObjectSet>(14, CDefine::NORTH);
    CRecordObjectSet* pclSet = pclGiven.get();
    auto pclRecord = std::make_unique<CPolylineRecord>(14, CDefine::NORTH);
    pclRecord->vSetID(57);
    pclSet->vAddToEnd(std::move(pclRecord));
    g.vSwitchAppliedData(std::move(pclGiven), CGuidance::DISPOSE_OLD);
    EXPECT_EQ(g.pclGetAppliedData(), pclSet);
    EXPECT_EQ(g.uiGetLastRecordID(), 57U);

    g.vAddToSpray(1, utm(kE0, kN0), 5.0, false);
    ASSERT_FALSE(g.bNoSprayLine(1));
    EXPECT_TRUE(g.bNoSprayLine(0));
    EXPECT_EQ(g.pclGetSprayLine(1)->uiGetID(), 58U);
    g.vAddToSpray(1, utm(kE0, kN0 + 5.0), 5.0, false);
    g.vStopSpray(1, utm(kE0, kN0 + 8.0), true);
    EXPECT_TRUE(g.bNoSprayLine(1));
    EXPECT_EQ(pclSet->uiGetObjCount(CGeoData::I_CLASS_RECORD), 2U);

    // The tolerance reaches every section's simplifier at once.
    g.vSetAppliedTolerance(0.6);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(g.clGetSpraySimplifier(i).dGetHalfWidth(), 0.3);

    g.vClearAppliedData();
    ASSERT_NE(g.pclGetAppliedData(), nullptr);
    EXPECT_EQ(g.pclGetAppliedData()->uiGetObjCount(0), 0U);
    EXPECT_EQ(g.uiGetLastRecordID(), 0U);
}

// ---- Headland and freeform solutions

namespace
{

// A vehicle model fed a straight run east at 3 m/s ending at (e, n).
void vDriveEast(CVehicle& v, double e, double n)
{
    for (int i = 0; i <= 20; ++i)
        v.iUpdate(300.0 + 0.1 * i, n, e - 0.3 * (20 - i), 0.0, false);
}

// Puts a ring of ground (counter-clockwise) straight into the applied area, as a boom would.
void vApplyRing(CGuidance& g, const std::vector<xy>& ring)
{
    AppliedRegions::AppliedRegions& store = g.clGetAppliedRegions();
    // One epoch of thousands of lines is no boom's sweep; the journal's guard against runaway
    // epochs would refuse it.
    store.setDeltaLimitCheck(false);
    auto tree = std::make_unique<CompGeom::PMQT::Tree>();
    for (std::size_t i = 0; i < ring.size(); ++i)
        tree->tryInsertLine(store.applied(0).comparer(), line(ring[i], ring[(i + 1) % ring.size()]));
    store.addEpoch(std::move(tree));
}

std::size_t uiAppliedLines(CGuidance& g)
{
    std::size_t n = 0;
    for (auto it = g.clGetAppliedRegions().appliedLinesBegin(0); it != g.clGetAppliedRegions().appliedLinesEnd(0); ++it)
        ++n;
    return n;
}

// The engine has a fix at (e, n) with its boom off, heading north.
void vFixNorth(SModel& m, double e, double n)
{
    const CPosition fix = utm(e, n);
    m.engine->vNewPosition(fix, boomLines(fix, m.engine->dGetGuidanceWidth()), SwathManager::SectionsStatus());
}

} // namespace

TEST(GuidanceEngine, HeadlandDirectionHasNoAhead)
{
    struct SCase
    {
        int iReported;
        Guidance::CrossTrackDirection eShown;
    };
    for (const SCase c :
         {SCase{Guidance::MoveToRight, Guidance::MoveToRight}, SCase{Guidance::MoveAhead, Guidance::OnLine},
          SCase{Guidance::OnLine, Guidance::OnLine}, SCase{Guidance::MoveToLeft, Guidance::MoveToLeft},
          SCase{-1, Guidance::MoveToLeft}, SCase{7, Guidance::MoveToLeft}})
        EXPECT_EQ(Guidance::eHeadlandDirection(c.iReported), c.eShown) << c.iReported;
}

TEST(GuidanceEngine, HeadlandGuidesAlongTheMarkedNecklace)
{
    SModel m(10.0);
    CGuidance& g = m.build();
    g.vStartNecklace();
    CGuidePolygonSet* pclSet = g.pclGetGuidePolygons();
    ASSERT_NE(pclSet, nullptr);
    // Round a 100 m square, a fix every 5 m and 2 s, until the headland closes near its start.
    const int aiCorner[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    int iMs = 10000;
    for (int side = 0; side < 4 && !g.bNecklaceReadyToBuild(); ++side)
        for (int k = 0; k < 20 && !g.bNecklaceReadyToBuild(); ++k)
        {
            const double e = aiCorner[side][0] + (aiCorner[side + 1][0] - aiCorner[side][0]) * k / 20.0;
            const double n = aiCorner[side][1] + (aiCorner[side + 1][1] - aiCorner[side][1]) * k / 20.0;
            const CPosition fix = utm(kE0 + e, kN0 + n, iMs += 2000);
            g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
        }
    ASSERT_TRUE(g.bNecklaceReadyToBuild());
    g.vFinishNecklace();
    ASSERT_TRUE(g.bHaveGuidePolygons());
    g.vSetGuidancePattern(Guidance::I_PATTERN_HEADLAND);

    // The guide runs one width inside the headland: along y = 10 on the south side.
    struct SCase
    {
        double dNorth;
        double dCross;
        Guidance::CrossTrackDirection eDir;
    };
    for (const SCase c : {SCase{10.0, 0.0, Guidance::OnLine}, SCase{14.0, 4.0, Guidance::MoveToRight},
                          SCase{6.0, 4.0, Guidance::MoveToLeft}})
    {
        CVehicle v;
        vDriveEast(v, kE0 + 50.0, kN0 + c.dNorth);
        const CPosition fix = utm(kE0 + 50.0, kN0 + c.dNorth, iMs += 2000);
        g.vNewPosition(fix, boomLines(fix, 10.0), allOn(1));
        double dAngle = 0.0;
        double dCross = 0.0;
        Guidance::CrossTrackDirection e = Guidance::OnLine;
        std::vector<xy> tree;
        bool bOnApplied = false;
        EXPECT_TRUE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v)) << c.dNorth;
        EXPECT_NEAR(g.dGetCrossTrack(), c.dCross, 1e-6) << c.dNorth;
        EXPECT_EQ(g.eGetDirection(), c.eDir) << c.dNorth;
        EXPECT_EQ(tree.size(), 4U);
        EXPECT_EQ(g.iGetSwathNumber(), 1);
    }
}

// A boundary too small to close a headland: the set started for it is not kept, and not lost
// either (the leak checker watches this one).
TEST(GuidanceEngine, HeadlandFromATooSmallBoundaryLeavesNoSet)
{
    SModel m(10.0);
    CGuidance& g = m.build();
    CGeoObjectSet source(14, CDefine::NORTH);
    auto pclBoundary = std::make_unique<CPolygonBoundary>(14, CDefine::NORTH);
    int iMs = 10000;
    for (const auto& c : {std::pair{0.0, 0.0}, std::pair{3.0, 0.0}, std::pair{3.0, 3.0}})
    {
        const CPosition p = utm(kE0 + c.first, kN0 + c.second, iMs += 2000);
        pclBoundary->vAddElement(&p);
    }
    source.vAppendElement(std::move(pclBoundary));
    g.vLoadHeadland(&source, false);
    EXPECT_EQ(g.pclGetGuidePolygons(), nullptr);
    EXPECT_FALSE(g.bCollectingNecklace());
    EXPECT_EQ(g.dGetHeadlandArea(), 0.0);
}

TEST(GuidanceEngine, FreeformPathThatEndsNearItsStartGivesNoGuidance)
{
    // A small applied square wholly ahead: the path goes round it and ends beside its start,
    // half a width out on each side of the corner, so 0.9 m apart (Manhattan) for a 0.9 m width.
    SModel m(0.9);
    m.locator.m_bKnow = false;
    CGuidance& g = m.build();
    vFixNorth(m, kE0, kN0);
    vApplyRing(
        g, {xy(kE0 + 0.3, kN0 + 0.3), xy(kE0 + 0.8, kN0 + 0.3), xy(kE0 + 0.8, kN0 + 0.8), xy(kE0 + 0.3, kN0 + 0.8)});
    CVehicle v;
    vDriveNorth(v, kE0, kN0);

    std::vector<xy> path;
    g.vBuildFreeformPath(path, v);
    ASSERT_GE(path.size(), 2U);
    EXPECT_NEAR(std::fabs(path.front().x - path.back().x) + std::fabs(path.front().y - path.back().y), 0.9, 1e-6);

    g.vSetGuidancePattern(Guidance::I_PATTERN_FREEFORM);
    double dAngle = 0.0;
    double dCross = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    std::vector<xy> tree(4);
    bool bOnApplied = true;
    EXPECT_FALSE(g.vChristmasTree(dAngle, dCross, e, tree, bOnApplied, v));
    EXPECT_TRUE(g.stGetSolution().bSolved);
    EXPECT_FALSE(g.bGetHaveGuidance());
    EXPECT_TRUE(tree.empty());
    EXPECT_TRUE(g.aGetFreeformPath().empty());
    EXPECT_EQ(g.dGetCrossTrack(), 0.0);
    EXPECT_EQ(g.eGetDirection(), Guidance::OnLine);
}

TEST(GuidanceEngine, FreeformSearchStopsAtItsStepBudget)
{
    // A disc of applied ground whose edge zig-zags finely, so no two of its segments line up; all
    // of it lies within twice the width of the antenna at its centre. The walk goes once round:
    // 4999 segments close the ring within the budget, 5000 use it up.
    struct SCase
    {
        int iSegments;
        int iMessages;
    };
    for (const SCase c : {SCase{4999, 0}, SCase{5000, 1}})
    {
        SModel m(100.0);
        m.locator.m_bKnow = false;
        CGuidance& g = m.build();
        vFixNorth(m, kE0, kN0);
        std::vector<xy> ring;
        for (int i = 0; i < c.iSegments; ++i)
        {
            const double a = 2.0 * kPi * i / c.iSegments;
            const double r = 150.0 + (i % 2 == 0 ? 0.0 : 0.3);
            ring.emplace_back(kE0 + r * std::cos(a), kN0 + r * std::sin(a));
        }
        vApplyRing(g, ring);
        ASSERT_EQ(uiAppliedLines(g), static_cast<std::size_t>(c.iSegments));
        CVehicle v;
        vDriveNorth(v, kE0, kN0);

        std::vector<xy> path;
        testing::internal::CaptureStdout();
        g.vBuildFreeformPath(path, v);
        const std::string out = testing::internal::GetCapturedStdout();
        int iMessages = 0;
        for (std::size_t at = out.find("Too many iterations in Christmas tree\n"); at != std::string::npos;
             at = out.find("Too many iterations in Christmas tree\n", at + 1))
            ++iMessages;
        EXPECT_EQ(iMessages, c.iMessages) << c.iSegments;
        // The path built so far is kept either way.
        EXPECT_GE(path.size(), 2U) << c.iSegments;
    }
}

// The engine owns its guide polygons: a headland load hands the replaced set back only when asked
// to keep it, and a loaded set switched in takes the current one's place.
TEST(GuidanceEngine, HeadlandLoadHandsBackTheReplacedSetWhenKept)
{
    SModel m(10.0);
    CGuidance& g = m.build();
    g.vStartNecklace();
    CGuidePolygonSet* pclMarked = g.pclGetGuidePolygons();
    ASSERT_NE(pclMarked, nullptr);
    const std::unique_ptr<CGuidePolygonSet> kept = g.vLoadHeadland(nullptr, true);
    EXPECT_EQ(kept.get(), pclMarked);
    EXPECT_EQ(g.pclGetGuidePolygons(), nullptr);
    EXPECT_FALSE(g.bCollectingNecklace());

    auto loaded = std::make_unique<CGuidePolygonSet>(0, 0);
    CGuidePolygonSet* pclLoaded = loaded.get();
    g.vSwitchGuidePolygonData(std::move(loaded));
    EXPECT_EQ(g.pclGetGuidePolygons(), pclLoaded);
    EXPECT_EQ(g.vLoadHeadland(nullptr, false), nullptr);
    EXPECT_EQ(g.pclGetGuidePolygons(), nullptr);
}

}  // namespace GuidanceEngineTestFile
