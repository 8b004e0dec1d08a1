/*
 * Exercises a circular guide made of numbered rings around a centre: ring 0 lies on the radius,
 * positive rings further out and negative ones further in, one spacing apart. A guide becomes
 * defined by a fit, by vSetCircle or by reading a record, and bUpdateRing needs a spacing as well.
 * Ring changes widen an inner and an outer limit, which the record stores with the current ring,
 * active flag and name. Positions are written in local coordinates, so results go back through
 * local or have kN0 and kE0 subtracted.
 */
#include "AgData/CGuideCircle.h"
#include "GuideTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace GuideCircleTestFile {

using namespace GuideTest;

namespace
{
constexpr double kPi = std::numbers::pi;

// The angle runs from the local x axis towards y, so onCircle(30, -20, 50, 90) is (30, 30).
CPosition onCircle(double cx, double cy, double r, double dDegrees)
{
    const double a = dDegrees * kPi / 180;
    return pos(cx + r * std::cos(a), cy + r * std::sin(a));
}

// Radius 100 around the local origin, rings 10 apart, as the engine leaves it at the end mark.
CGuideCircle* definedCircle(CGuideCircle& c)
{
    c.vSetCircle(pos(0, 0).stGetXY(), 100.0);
    c.vSetSpacing(10.0);
    return &c;
}
} // namespace

TEST(GuideCircle, FitsTheCircleThroughCollectedPositions)
{
    CGuideCircle c(0, 0);
    EXPECT_EQ(c.eClass(), CGeoData::I_CLASS_GUIDECIRCLE);
    EXPECT_FALSE(c.bIsDefined());
    EXPECT_EQ(c.dGetSpacing(), -1.0);

    // On a line: no circle, nothing changes.
    EXPECT_EQ(c.iFitCircle({pos(0, 0), pos(10, 10), pos(20, 20)}, false), 1);
    EXPECT_FALSE(c.bIsDefined());
    EXPECT_EQ(c.iFitCircle({pos(0, 0), pos(10, 10)}, false), 1);

    // The test run finds one but sets nothing.
    const std::vector<CPosition> three = {onCircle(30, -20, 50, 10), onCircle(30, -20, 50, 100),
                                          onCircle(30, -20, 50, 250)};
    EXPECT_EQ(c.iFitCircle(three, true), 0);
    EXPECT_FALSE(c.bIsDefined());

    EXPECT_EQ(c.iFitCircle(three, false), 0);
    EXPECT_TRUE(c.bIsDefined());
    EXPECT_EQ(c.eGetState(), GeoData::GeoData::I_DATA_CLOSED);
    EXPECT_NEAR(local(c.stGetCenterXY()).x, 30, 1e-6);
    EXPECT_NEAR(local(c.stGetCenterXY()).y, -20, 1e-6);
    EXPECT_NEAR(c.dGetRadius(), 50, 1e-6);

    // Seven positions: the triples (0,2,4) and (1,3,5); the seventh is never used.
    std::vector<CPosition> seven;
    // The angles 0 to 100 degrees put both triples on the radius 80 circle, while (500, 500) lies
    // far off it and would spoil the result if it were used.
    for (int i = 0; i < 6; ++i)
        seven.push_back(onCircle(0, 0, 80, i * 20));
    seven.push_back(pos(500, 500));
    CGuideCircle d(0, 0);
    EXPECT_EQ(d.iFitCircle(seven, false), 0);
    EXPECT_NEAR(d.dGetRadius(), 80, 1e-6);

    // The first whole triples on a line: fewer positions are tried.
    std::vector<CPosition> lined = {
        pos(0, 0), pos(0, 10), pos(0, 20), onCircle(0, 0, 60, 0), pos(0, 30), onCircle(0, 0, 60, 90)};
    // (0,2,4) on the line, (1,3,5) not: one circle.
    CGuideCircle e(0, 0);
    EXPECT_EQ(e.iFitCircle(lined, false), 0);
}

TEST(GuideCircle, MovesToTheNearestRing)
{
    struct Case
    {
        long from;
        double distance;
        bool changed;
        long ring;
    };
    // Ring n has radius 100 + 10n, and a move needs more than half a spacing: 105.0 stays on ring
    // 0, 105.1 goes to ring 1. The nearest ring is taken, not the next one, so 124.9 is 2.49
    // spacings out and gives 2.
    const Case cases[] = {
        {0, 104.9, false, 0}, {0, 105.0, false, 0}, {0, 105.1, true, 1},   {0, 124.9, true, 2},
        {0, 94.9, true, -1},  {2, 100.0, true, 0},  {-9, 10.0, false, -9}, // inside the innermost ring
    };
    for (const Case& c : cases)
    {
        CGuideCircle circle(0, 0);
        definedCircle(circle)->vSetRingNumber(c.from);
        EXPECT_EQ(circle.bUpdateRing(pos(0, c.distance)), c.changed) << c.from << " " << c.distance;
        EXPECT_EQ(circle.iGetRingNumber(), c.ring) << c.from << " " << c.distance;
    }
    CGuideCircle circle(0, 0);
    definedCircle(circle)->bUpdateRing(pos(0, 124.9));
    // 84.0 is 1.6 spacings inside the radius, which gives ring -2. The outer limit of 2 from the
    // first move has to survive the repeated vSetCircle and vSetSpacing.
    definedCircle(circle)->bUpdateRing(pos(0, 84.0));
    EXPECT_EQ(circle.lGetInnerLimit(), -2);
    EXPECT_EQ(circle.lGetOuterLimit(), 2);

    CGuideCircle undefined(0, 0);
    undefined.vSetSpacing(10.0);
    EXPECT_FALSE(undefined.bUpdateRing(pos(0, 300)));
    CGuideCircle noSpacing(0, 0);
    noSpacing.vSetCircle(0, 0, 100);
    EXPECT_FALSE(noSpacing.bUpdateRing(pos(0, 300)));
}

TEST(GuideCircle, ExtentsAndNames)
{
    CGuideCircle c(0, 0);
    definedCircle(c)->vSetRingNumber(1);
    c.vAddCollectedPoint(&static_cast<const CPosition&>(pos(0, -150)), false);
    CGeoData::SExtents e;
    c.vGetExtents(&e, 0);
    // Ring 1 has radius 110 and sets three sides; the collected point, 150 to the south, reaches
    // further and sets the fourth.
    EXPECT_NEAR(e.dNorth - kN0, 110, 1e-6);
    EXPECT_NEAR(e.dSouth - kN0, -150, 1e-6);
    EXPECT_NEAR(e.dEast - kE0, 110, 1e-6);
    EXPECT_NEAR(e.dWest - kE0, -110, 1e-6);
    c.vGetExtents(&e, 1);
    EXPECT_NEAR(e.dNorth, 38.4, 0.05);
    EXPECT_LT(e.dWest, e.dEast);

    c.vAddCollectedPoint(nullptr, false);
    EXPECT_EQ(c.pclGetStartPoint(), nullptr);

    // The ID serves as the name until one is set, and later ID changes leave a set name alone. A
    // double quote is refused because quotes delimit the name in the record.
    c.vSetID(5);
    EXPECT_STREQ(c.pcGetName(), "5");
    c.vSetName("Pivot 2");
    c.vSetID(6);
    EXPECT_STREQ(c.pcGetName(), "Pivot 2");
    c.vSetName("bad\"name");
    EXPECT_STREQ(c.pcGetName(), "Pivot 2");
    c.vSetPosLimits(-1, 3);
    EXPECT_EQ(c.lGetInnerLimit(), -1);
}

TEST(GuideCircle, RecordRoundTrip)
{
    CGuideCircle c(0, 0);
    CGeoData::SExtents unused;
    c.vGetExtents(&unused, 0);
    // Passing through -2 and 3 before settling on 1 stretches the limits, which gives the -2,3,1
    // expected in the record.
    definedCircle(c)->vSetRingNumber(-2);
    c.vSetRingNumber(3);
    c.vSetRingNumber(1);
    c.vAddCollectedPoint(&static_cast<const CPosition&>(pos(0, -100)), false);
    c.vAddCollectedPoint(&static_cast<const CPosition&>(pos(100, 0)), true);
    c.vSetID(9);
    c.vSetActive(0);
    const std::string p = pathOf("circles.gln");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        EXPECT_EQ(c.iWriteToFile(&f), 0);
        CGuideCircle undefined(0, 0);
        EXPECT_EQ(undefined.iWriteToFile(&f), CGeoData::I_RES_NO_DATA);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find(",100.0000000,10.0000000,-2,3,1,0,\"9\"\r\n"), std::string::npos) << text;

    CGMFile r(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(r));
    CGuideCircle back(0, 0);
    ASSERT_EQ(back.iGetFromFile(&r), 0);
    EXPECT_TRUE(back.bIsDefined());
    EXPECT_EQ(back.eGetState(), GeoData::GeoData::I_DATA_CLOSED);
    EXPECT_EQ(back.uiGetID(), 9U);
    EXPECT_STREQ(back.pcGetName(), "9");
    // The centre returns through text coordinates, hence the tolerance of 0.02; 100.0000000 and
    // 10.0000000 parse back without loss and can be compared exactly.
    EXPECT_NEAR(local(back.stGetCenterXY()).x, 0, 0.02);
    EXPECT_NEAR(local(back.stGetCenterXY()).y, 0, 0.02);
    EXPECT_EQ(back.dGetRadius(), 100.0);
    EXPECT_EQ(back.dGetSpacing(), 10.0);
    EXPECT_EQ(back.iGetRingNumber(), 1);
    EXPECT_EQ(back.lGetInnerLimit(), -2);
    EXPECT_EQ(back.lGetOuterLimit(), 3);
    EXPECT_FALSE(back.bIsActive());
    ASSERT_NE(back.pclGetEndPoint(), nullptr);
    EXPECT_NEAR(local(back.pclGetEndPoint()->stGetXY()).x, 100, 0.02);
}

TEST(GuideCircle, RecordReadingErrors)
{
    const std::string fields = "38.3991000,-98.6000000,38.4000000,-98.5989000,38.4000000,-98.6000000,100.0,";
    struct Case
    {
        const char* what;
        std::string record;
        int result;
        bool active;
        const char* name;
    };
    // A refused record must leave the guide undefined, active and nameless, as constructed. The
    // wrong record type gives I_RES_NO_DATA, bad contents I_RES_BAD_START. The nan text needs its
    // own case because C number parsing accepts it and ordered comparisons with the result are
    // false.
    const Case cases[] = {
        {"good", "$GC___,4," + fields + "10.0,0,0,0,1,\"North pivot\"", 0, true, "North pivot"},
        {"active 2 reads inactive", "$GC___,4," + fields + "10.0,0,0,0,2,\"\"", 0, false, "4"},
        {"narrow spacing", "$GC___,4," + fields + "0.005,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, true, ""},
        {"zero spacing", "$GC___,4," + fields + "0,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, true, ""},
        {"negative spacing", "$GC___,4," + fields + "-10,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, true, ""},
        {"ID 0", "$GC___,0," + fields + "10.0,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, true, ""},
        {"missing fields", "$GC___,4," + fields + "10.0,0,0", CGeoData::I_RES_BAD_START, true, ""},
        {"radius not a number", "$GC___,4,38.3991,-98.6,38.4,-98.5989,38.4,-98.6,nan,10.0,0,0,0,1,\"\"",
         CGeoData::I_RES_BAD_START, true, ""},
        {"centre off the earth", "$GC___,4,38.3991,-98.6,38.4,-98.5989,91.0,-98.6,100,10.0,0,0,0,1,\"\"",
         CGeoData::I_RES_BAD_START, true, ""},
        {"a guideline record", "$GL___,4," + fields + "10.0,0,0,0,1,\"\"", CGeoData::I_RES_NO_DATA, true, ""},
    };
    for (const Case& c : cases)
    {
        const std::string p = writeGuideFile("read.gln", c.record + "\r\n");
        CGMFile f(p.c_str(), CKeyword::I_FT_GLN);
        ASSERT_TRUE(bOpenAtData(f));
        CGuideCircle g(0, 0);
        EXPECT_EQ(g.iGetFromFile(&f), c.result) << c.what;
        EXPECT_EQ(g.bIsDefined(), c.result == 0) << c.what;
        EXPECT_EQ(g.bIsActive(), c.active) << c.what;
        EXPECT_STREQ(g.pcGetName(), c.name) << c.what;
    }
}

TEST(GuideCircleDeath, Misuse)
{
    CGuideCircle c(0, 0);
    // Equal limits are refused as well. A death test runs its statement in a child process, so c
    // can be used again below.
    EXPECT_DEATH(c.vSetPosLimits(0, 0), "lOut > lIn");
    char acName[16];
    EXPECT_DEATH(c.vGetGuidelineName(acName), "iGetGuidelineNameLength\\(\\) != 0");
    EXPECT_DEATH(c.iWriteToFile(nullptr), "pclFile");
}

}  // namespace GuideCircleTestFile
