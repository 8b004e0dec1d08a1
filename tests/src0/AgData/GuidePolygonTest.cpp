#include "AgData/CAgPoint.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CPolygonBoundary.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <vector>

namespace GuidePolygonTestFile {

using namespace AgDataTest;

namespace
{
constexpr double kE = 500000.0;
constexpr double kN = 100.0; // near the equator, so shoelace products stay small
constexpr double kPi = std::numbers::pi;

CPosition field(double x, double y)
{
    return at(kE + x, kN + y);
}

// The outline of a square of the side, anticlockwise from its south-west corner, a point every
// step metres.
std::vector<CPosition> squareWalk(double side, double step)
{
    std::vector<CPosition> out;
    const int n = static_cast<int>(std::lround(side / step));
    for (int i = 0; i < n; ++i)
        out.push_back(field(i * step, 0));
    for (int i = 0; i < n; ++i)
        out.push_back(field(side, i * step));
    for (int i = 0; i < n; ++i)
        out.push_back(field(side - i * step, side));
    for (int i = 0; i < n; ++i)
        out.push_back(field(0, side - i * step));
    return out;
}

std::unique_ptr<CPolygonBoundary> closedSquare(double side, double step)
{
    auto b = std::make_unique<CPolygonBoundary>(0, 0);
    for (const CPosition& p : squareWalk(side, step))
        b->vAddElement(&p);
    b->vClose();
    return b;
}

struct SCounter : CGeoObjectSet::IListener
{
    std::vector<int> flags;
    void vNotify(int iFlag) override { flags.push_back(iFlag); }
};

class GuidePolygon : public ZoneFixture
{
};
} // namespace

TEST_F(GuidePolygon, SourceMustBeClosedInAZoneAndLargeEnough)
{
    CPolygonBoundary open(0, 0);
    CGuidePolygon none(nullptr, 10.0);
    EXPECT_FALSE(none.bIsValidSource(nullptr));
    // No working zone yet.
    EXPECT_FALSE(none.bIsValidSource(&open));

    // Side 20 with width 10: area exactly 4 w squared passes; a hair less fails.
    auto exact = closedSquare(20.0, 5.0);
    EXPECT_TRUE(none.bIsValidSource(exact.get()));
    auto smaller = closedSquare(19.99, 19.99 / 4);
    EXPECT_FALSE(none.bIsValidSource(smaller.get()));

    open.vAddElement(field(0, 0));
    open.vAddElement(field(100, 0));
    open.vAddElement(field(100, 100));
    EXPECT_FALSE(none.bIsValidSource(&open));
    CGuidePolygon empty(0, 0);
    empty.vClose();
    EXPECT_FALSE(none.bIsValidSource(&empty));
}

TEST_F(GuidePolygon, CornerTest)
{
    const CGuidePolygon g(nullptr, 5.0);
    struct Case
    {
        double a, b;
        bool good;
    };
    // Straight on: the legs' lengths and their ratio decide.
    const Case cases[] = {
        {10, 25, false}, {10, 20, true}, {10, 4.1, true}, {10, 3.9, false}, {0.09, 0.1, false}, {4.1, 10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.bIsGoodCorner(field(0, 0), field(c.a, 0), field(c.a + c.b, 0)), c.good) << c.a << "/" << c.b;
    // A right angle is too sharp: |p0 p2| = 14.1 < 0.85 * 20.
    EXPECT_FALSE(g.bIsGoodCorner(field(0, 0), field(10, 0), field(10, 10)));
    EXPECT_TRUE(g.bIsGoodCorner(field(0, 0), field(10, 0), field(19.5, 3)));

    // The corner points lie one width off p1 along the bisector of the normals.
    const CPosition r = g.stOffsetVertex(field(0, 0), field(10, 0), field(20, 0), true);
    EXPECT_NEAR(r.dGetEasting() - kE, 10.0, 1e-9);
    EXPECT_NEAR(r.dGetNorthing() - kN, -5.0, 1e-9);
    const CPosition l = g.stOffsetVertex(field(0, 0), field(10, 0), field(20, 10), false);
    EXPECT_NEAR(CPolygon::dGetDistance(l, field(10, 0)), 5.0, 1e-9);
    EXPECT_NEAR(std::atan2(l.dGetNorthing() - kN, l.dGetEasting() - kE - 10.0), kPi / 2 + kPi / 8, 1e-9);
}

TEST_F(GuidePolygon, FilteredAppend)
{
    CGuidePolygon g(0, 0);
    g.vAddElement(field(0, 0));
    g.vAddElement(field(1.99, 0));
    EXPECT_EQ(g.uiGetPosCount(), 1U);
    g.vAddElement(field(10, 0));
    EXPECT_EQ(g.uiGetPosCount(), 2U);
    // A turn of 150 degrees replaces the last vertex.
    const double a = kPi - 150.0 * kPi / 180.0;
    const CPosition back = field(10 - 5 * std::cos(a), 5 * std::sin(a));
    g.vAddElement(back);
    EXPECT_EQ(g.uiGetPosCount(), 2U);
    EXPECT_EQ(*g.pclLastPosition(), back);
    // A turn of 90 degrees is kept.
    g.vAddElement(CPosition(back) += xy(0, 10));
    EXPECT_EQ(g.uiGetPosCount(), 3U);
}

TEST_F(GuidePolygon, BuiltOneWidthInsideItsSource)
{
    auto src = closedSquare(200.0, 10.0);
    CGuidePolygon g(src.get(), 10.0);
    ASSERT_TRUE(g.bBuild());
    EXPECT_EQ(g.eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(g.eClass(), CGeoData::I_CLASS_GUIDEPOLYGON);
    // The right-hand corner of an anticlockwise outline lies outside; the left one is taken.
    EXPECT_GT(g.uiGetPosCount(), 8U);
    for (const CPosition& p : g)
    {
        const double x = p.dGetEasting() - kE, y = p.dGetNorthing() - kN;
        EXPECT_NEAR(std::min(std::min(x, 200 - x), std::min(y, 200 - y)), 10.0, 1e-6) << x << "," << y;
    }
    // The corners of the source are too sharp for offset points; the sides' points meet there.
    EXPECT_NEAR(g.dGetArea(), 180.0 * 180.0, 1e-6);

    // The source too small for the width: nothing built.
    auto small = closedSquare(30.0, 5.0);
    CGuidePolygon tooWide(small.get(), 16.0);
    EXPECT_FALSE(tooWide.bBuild());
    EXPECT_TRUE(tooWide.empty());
}

TEST_F(GuidePolygon, CrossTrackToTheOutline)
{
    auto src = closedSquare(200.0, 10.0);
    CGuidePolygon g(src.get(), 10.0);
    double d = -1;
    int dir = -1;
    EXPECT_FALSE(g.bGetCrossTrack(&d, &dir));
    g.vSetVehicle(field(50, 30), kPi / 2);
    EXPECT_TRUE(g.bGetCrossTrack(&d, &dir)); // still open: nothing written
    EXPECT_EQ(d, -1);
    ASSERT_TRUE(g.bBuild());

    struct Case
    {
        double x, y, heading, dist;
        int dir;
    };
    const Case cases[] = {
        {50, 30, kPi / 2, 20, Guidance::MoveToRight}, // heading east, the line south of it
        {50, 30, 3 * kPi / 2, 20, Guidance::MoveToLeft},
        {50, 5, kPi / 2, 5, Guidance::MoveToLeft},
        {50, 10.005, kPi / 2, 0.005, Guidance::OnLine},
        {195, 100, 0.0, 5, Guidance::MoveToLeft}, // heading north outside the east side
    };
    for (const Case& c : cases)
    {
        g.vSetVehicle(field(c.x, c.y), c.heading);
        ASSERT_TRUE(g.bGetCrossTrack(&d, &dir));
        EXPECT_NEAR(d, c.dist, 1e-6) << c.x << "," << c.y;
        EXPECT_EQ(dir, c.dir) << c.x << "," << c.y;
    }
}

TEST_F(GuidePolygon, StartRecordRoundTrip)
{
    auto src = closedSquare(200.0, 10.0);
    CGuidePolygon g(src.get(), 10.0);
    ASSERT_TRUE(g.bBuild());
    g.vSetID(4);
    g.vSetSide(CPolygon::I_SIDE_INTERIOR);
    g.vSetAttribute("kept only in memory");
    const std::string p = pathOf("guides.gln");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        ASSERT_EQ(f.iPutString(CKeyword::START_DATA, 1), 0);
        EXPECT_EQ(g.iWriteToFile(&f), 0);
        f.iClose();
    }
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("$SPGG_,4,mrk,int,\"\"\r\n"), std::string::npos);
    EXPECT_NE(text.str().find("$EPGG_,4\r\n"), std::string::npos);

    CGMFile f(p.c_str(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    char line[400];
    do
        ASSERT_EQ(f.iGetString(line, 350), 0);
    while (std::string(line).rfind("$SDATA", 0) != 0);
    CGuidePolygon back(0, 0);
    EXPECT_EQ(back.iGetFromFile(&f), 0);
    EXPECT_EQ(back.uiGetID(), 4U);
    EXPECT_EQ(back.iGetSide(), CPolygon::I_SIDE_INTERIOR);
    EXPECT_EQ(back.eGetState(), CGeoData::I_DATA_CLOSED);
    EXPECT_EQ(back.uiGetPosCount(), g.uiGetPosCount());
    EXPECT_NEAR(back.dGetArea(), g.dGetArea(), 1.0); // positions are stored to about a millimetre

    char bad[] = "$SPGG_,0,mrk,int,\"\"";
    CGuidePolygon refused(0, 0);
    EXPECT_EQ(refused.iInitObject(bad), CGeoData::I_RES_BAD_START);
}

TEST_F(GuidePolygon, SetMarksBuildsAndFollows)
{
    CGuidePolygonSet set(0, 0);
    SCounter listener;
    set.vAddListener(&listener);
    set.vSetAutoClose(10.0, 10.0);
    double d = 0;
    int dir = 0;
    EXPECT_EQ(set.bGetNearest(&d, &dir), 0U);
    EXPECT_EQ(d, 1e6);
    EXPECT_EQ(dir, Guidance::OnLine);
    EXPECT_TRUE(set.bInsideHeadland(xy(kE - 50, kN)));

    // Driven round the square, every 5 m, until it closes itself near the start.
    std::vector<CPosition> walk = squareWalk(200.0, 5.0);
    size_t fed = 0;
    for (; fed < walk.size() && !set.bReadyToBuild(); ++fed)
        set.vAddSprayedPoint(walk[fed]);
    ASSERT_TRUE(set.bReadyToBuild());
    // Closed at (0, 5), the first point back within 10 m of the start.
    EXPECT_EQ(fed, walk.size());
    const unsigned countBefore = set.pclGetHeadland()->uiGetPosCount();
    CPosition late = field(100, 100);
    set.vAddSprayedPoint(late);
    EXPECT_EQ(set.pclGetHeadland()->uiGetPosCount(), countBefore);
    EXPECT_TRUE(set.bInsideHeadland(xy(kE + 100, kN + 100)));
    EXPECT_FALSE(set.bInsideHeadland(xy(kE - 50, kN)));

    set.vBuild();
    std::vector<int> classes;
    for (auto it = set.begin(); it != set.end(); ++it)
        classes.push_back(it->eClass());
    EXPECT_EQ(classes, (std::vector<int>{3, 18, 15}));
    const auto* mark = static_cast<const CAgPoint*>(&*set.begin());
    char attr[64];
    mark->vGetAttribute(attr, sizeof attr);
    EXPECT_STREQ(attr, "HEADLAND START");
    EXPECT_EQ(mark->uiGetID(), 1U);
    EXPECT_EQ(set.uiGetLastGuideID(), 1U);
    EXPECT_EQ(set.uiGetNextGuideID(), 2U);
    EXPECT_EQ(listener.flags, (std::vector<int>{0}));

    auto* guide = static_cast<CGuidePolygon*>(set.begin(CGeoData::I_CLASS_GUIDEPOLYGON).pclGet());
    const double w = 15.0;
    EXPECT_NEAR(set.dGetBufferedArea(), guide->dGetArea() + guide->dGetPerimeter() * w + kPi * w * w, 1e-6);

    set.vUpdateAll(field(50, 30), kPi / 2);
    EXPECT_EQ(set.bGetNearest(&d, &dir), 1U);
    EXPECT_NEAR(d, 20.0, 1e-6);
    EXPECT_EQ(dir, Guidance::MoveToRight);
    EXPECT_TRUE(guide->m_bActive);
    EXPECT_EQ(set.bGetNearest(&d, &dir), 1U);
    EXPECT_EQ(listener.flags, (std::vector<int>{0, 1}));
    EXPECT_NEAR(set.dGetDistanceToGuide(field(50, 30), 1), 20.0, 1e-6);
    EXPECT_EQ(set.dGetDistanceToGuide(field(50, 30), 9), 1e6);
}

TEST_F(GuidePolygon, NearestOfSeveralAndNewHeadlandOnlyOnTheLastGuide)
{
    auto src = closedSquare(200.0, 10.0);
    CGuidePolygonSet set(0, 0);
    set.vSetAutoClose(10.0, 10.0);
    // Two identical guides: equally near, the first in member order wins.
    for (unsigned id : {5U, 6U})
    {
        auto g = std::make_unique<CGuidePolygon>(src.get(), 10.0);
        ASSERT_TRUE(g->bBuild());
        g->vSetID(id);
        set.vAppendElement(std::move(g));
    }
    // One without a vehicle position does not count.
    auto open = std::make_unique<CGuidePolygon>(src.get(), 10.0);
    open->vSetID(9);
    set.vAppendElement(std::move(open));
    set.vUpdateAll(field(50, 30), kPi / 2);
    double d = 0;
    int dir = 0;
    EXPECT_EQ(set.bGetNearest(&d, &dir), 5U);
    EXPECT_NEAR(d, 20.0, 1e-6);
    EXPECT_EQ(set.uiGetNextGuideID(), 10U);

    // Guides read from a file and no guide built here: no new headland ever starts.
    CPosition onGuide = field(10, 50);
    set.vAddSprayedPoint(onGuide);
    EXPECT_EQ(set.pclGetHeadland(), nullptr);
    EXPECT_EQ(set.uiGetObjCount(CGeoData::I_CLASS_POINT), 0U);
}

TEST_F(GuidePolygon, UnclosedHeadlandIsFreedWithTheSet)
{
    auto set = std::make_unique<CGuidePolygonSet>(0, 0);
    set->vSetAutoClose(10.0, 10.0);
    for (CPosition p : {field(0, 0), field(50, 0), field(100, 0)})
        set->vAddSprayedPoint(p);
    ASSERT_NE(set->pclGetHeadland(), nullptr);
    EXPECT_FALSE(set->bReadyToBuild());
    EXPECT_EQ(set->uiGetObjCount(), 1U); // the mark only
    set.reset();                         // the sanitizer reports a leak otherwise
}

TEST_F(GuidePolygon, MisuseStops)
{
    EXPECT_DEATH(CGuidePolygon(nullptr, 0.01), "bReasonableGuideWidth");
    CGuidePolygonSet set(0, 0);
    CPosition p = field(0, 0);
    EXPECT_DEATH(set.vAddSprayedPoint(p), "m_dAutoCloseDist ?> ?0.000001");
}

}  // namespace GuidePolygonTestFile
