/*
 * Drives a curved guide through recording, offset lookup, guidance, line switching and file
 * storage. Recorded fixes run from A to B, and ending the curve turns them into a table of
 * sideways offsets from the straight chord AB, keyed by the distance from B and positive to the
 * left. Positions are measured against that table, while parallel lines lie one boom width apart
 * and are numbered upwards to the right. The guide must be closed by vEndCurve or a file read
 * before vUpdatePosition may be called.
 */
#include "AgData/CGuideCurvedAB.h"
#include "GuideTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace GuideCurvedABTestFile {

using namespace GuideTest;

namespace
{
constexpr double kPi = std::numbers::pi;

// Recorded as the engine records it, through the given local points.
std::unique_ptr<CGuideCurvedAB> curve(const std::vector<xy>& points, double dTolerance = 0.0, double dWidth = 10.0,
                                      CGuideCurvedAB::EContinuationStyle e = CGuideCurvedAB::ExtendAB)
{
    // The order matters: the tolerance has to be in place before the first fix, as it decides
    // which fixes are kept, and vEndCurve comes last because it stores the pending fix as B and
    // closes the guide for guidance.
    auto g = std::make_unique<CGuideCurvedAB>(0, 0);
    g->vSetID(1);
    g->vSetBoomWidth(dWidth);
    g->vReset();
    g->vSetRecordingTolerance(dTolerance);
    g->vSetContinuationStyle(e);
    for (const xy& p : points)
        g->vAddElement(pos(p.x, p.y));
    g->vEndCurve();
    return g;
}

std::vector<xy> localPoints(const CGuideCurvedAB& g)
{
    std::vector<xy> out;
    for (const CPosition& p : g)
        out.push_back(local(p.stGetXY()));
    return out;
}

std::vector<xy> northLine(int iTo, int iStep = 1)
{
    std::vector<xy> v;
    for (int y = 0; y <= iTo; y += iStep)
        v.emplace_back(0, y);
    return v;
}
} // namespace

TEST(GuideCurvedAB, NewGuideReportsNothingYet)
{
    CGuideCurvedAB g(0, 0);
    // The variables start with values other than the expected ones, so an output that is not
    // written shows up as a failure.
    double d = 0, b = 0;
    Guidance::CrossTrackDirection e = Guidance::MoveAhead;
    CompGeom::Primitives::ESide s = CompGeom::Primitives::Left;
    g.vGetDirectionsToLine(&d, &e, &s, &b);
    EXPECT_EQ(d, -100.0);
    EXPECT_EQ(e, Guidance::OnLine);
    EXPECT_EQ(s, CompGeom::Primitives::Same);
    EXPECT_EQ(b, -1.0);
    EXPECT_EQ(g.iGetSwathNumber(), 0);
    EXPECT_EQ(g.eClass(), CGeoData::I_CLASS_GUIDETURN);
    EXPECT_EQ(g.eGetContinuationStyle(), CGuideCurvedAB::ExtendAB);
}

TEST(GuideCurvedAB, RecordingThinsStraightRuns)
{
    // Tolerance 0 keeps every fix, standing still included.
    std::vector<xy> fixes = northLine(20);
    // Repeats (0, 4) directly after itself, so 22 fixes go in and 22 must be kept.
    fixes.insert(fixes.begin() + 5, xy(0, 4));
    EXPECT_EQ(curve(fixes, 0.0)->uiGetCount(), fixes.size());

    // A straight drive keeps A and, at the end, the last pending fix.
    const auto straight = curve(northLine(50), 1.0);
    const std::vector<xy> kept = localPoints(*straight);
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[1], xy(0, 50));

    // A bend keeps the fix before it.
    std::vector<xy> ell = northLine(50);
    for (int x = 1; x <= 50; ++x)
        ell.emplace_back(x, 50);
    const std::vector<xy> bend = localPoints(*curve(ell, 1.0));
    // Only a lower bound, since the corner may keep more than one fix; the checks pin A, the
    // corner and B.
    ASSERT_GE(bend.size(), 3U);
    EXPECT_EQ(bend[0], xy(0, 0));
    EXPECT_EQ(bend[1], xy(0, 50));
    EXPECT_EQ(bend.back(), xy(50, 50));
}

TEST(GuideCurvedAB, OffsetTableAndBoundaries)
{
    // Doubles back between 30 and 20: no rows for the way back, B still last.
    const auto g = curve({xy(0, 0), xy(0, 10), xy(2, 20), xy(3, 30), xy(3, 25), xy(2, 20), xy(1, 40), xy(0, 50)});
    // Rows run from A to B with falling distance. The fix (2, 20) is 30 short of B and 2 to the
    // right, giving 30 and -2. After (3, 30) the fixes at 25 and 20 go backwards and add nothing,
    // and (1, 40) continues the table, so eight fixes make six rows.
    const auto& rows = g->clGetOffsets();
    ASSERT_EQ(rows.size(), 6U);
    const double dExpected[] = {50, 40, 30, 20, 10, 0};
    const double oExpected[] = {0, 0, -2, -3, -1, 0}; // east of a northward chord is its right
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_NEAR(rows[i].dDistFromB, dExpected[i], 1e-6) << i;
        EXPECT_NEAR(rows[i].dOffset, oExpected[i], 1e-6) << i;
    }
    EXPECT_NEAR(g->dGetABLength(), 50, 1e-9);
    // Offsets between rows are interpolated: 25 lies halfway between the rows 30 and 20, so -2 and
    // -3 give -2.5.
    EXPECT_NEAR(g->dComputeCurveOffset(25), -2.5, 1e-6);
    EXPECT_NEAR(g->dComputeCurveOffset(35), -1, 1e-6);
    EXPECT_NEAR(g->dComputeCurveOffset(50), 0, 1e-6);
    EXPECT_NEAR(g->dComputeCurveOffset(0), 0, 1e-6);
    EXPECT_NEAR(g->dOffsetFromCurve(pos(-1, 25)), 3.5, 1e-6); // 1 m left of the chord, 2.5 m right of it
    EXPECT_NEAR(g->dDistFromBoundaryA(pos(0, 10)), -10, 1e-6);
    // Only the position along the chord counts here; being 7 to the side does not matter.
    EXPECT_TRUE(g->bIsBetweenBoundaries(pos(7, 49)));
    EXPECT_FALSE(g->bIsBetweenBoundaries(pos(0, 51)));
    EXPECT_FALSE(g->bIsBetweenBoundaries(pos(0, -1)));
    EXPECT_EQ(g->iCheckOffset(kE0 + 3, kN0 + 3), 1);
    EXPECT_EQ(local(g->clGetPointB().stGetXY()), xy(0, 50));

    int i1 = 0, i2 = 0;
    // A distance between two rows returns both neighbours, here rows 2 (30) and 3 (20). An exact
    // hit on a row returns that row twice, so interpolating code must cope with a zero gap.
    g->vFindOffsets(25, i1, i2);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(i2, 3);
    g->vFindOffsets(30, i1, i2);
    EXPECT_EQ(i1, 2);
    EXPECT_EQ(i2, 2);
}

TEST(GuideCurvedAB, ContinuationBeyondTheEnds)
{
    // Chord east; the last segment turns 45 degrees counter-clockwise onto B.
    const std::vector<xy> path = {xy(0, 0), xy(50, 0), xy(90, -10), xy(100, 0)};
    const auto ab = curve(path, 0.0, 10.0, CGuideCurvedAB::ExtendAB);
    // Negative distances lie beyond B and distances above the chord length of 100 lie before A;
    // with ExtendAB both continue on the chord itself.
    EXPECT_EQ(ab->dComputeCurveOffset(-5), 0.0);
    EXPECT_EQ(ab->dComputeCurveOffset(105), 0.0);

    const auto heading = curve(path, 0.0, 10.0, CGuideCurvedAB::ExtendHeading);
    EXPECT_FALSE(heading->bEndParallel());
    // From (90, -10) to B the offset rises from -10 to 0 while the distance falls from 10 to 0, so
    // the slope is 10 / -10 = -1. Five beyond B this gives -1 * -5 = 5, to the left.
    EXPECT_NEAR(heading->dGetEndSlope(), -1.0, 1e-9);
    EXPECT_NEAR(heading->dComputeCurveOffset(-5), 5.0, 1e-6);
    EXPECT_TRUE(heading->bStartParallel()); // the first segment runs along the chord
    EXPECT_EQ(heading->dComputeCurveOffset(105), 0.0);

    // The last segment at right angles to the chord: no infinite slope, no NaN anywhere.
    const auto vertical =
        curve({xy(0, 0), xy(50, 0), xy(100, -10), xy(100, 0)}, 0.0, 10.0, CGuideCurvedAB::ExtendHeading);
    // The last segment makes no progress along the chord, so its slope would divide by zero. The
    // distances probe beyond B, just past it, at B and just before it.
    for (double d : {-5.0, -0.001, 0.0, 0.5})
    {
        EXPECT_TRUE(std::isfinite(vertical->dComputeCurveOffset(d))) << d;
    }
    EXPECT_TRUE(std::isfinite(vertical->dGetEndSlope()));
    vertical->vUpdatePosition(pos(110, 3), kPi / 2, true);
    double dist = 0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    vertical->vGetDirectionsToLine(&dist, &e, nullptr, nullptr);
    EXPECT_TRUE(std::isfinite(dist));
    for (const xy& p : vertical->stGetNearestSegments(pos(95, -5).stGetXY(), pos(95, 5).stGetXY(),
                                                      pos(120, 5).stGetXY(), pos(120, -5).stGetXY()))
    {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(GuideCurvedAB, GuidanceOutputsAndSwitching)
{
    const auto g = curve(northLine(100, 10));
    struct Case
    {
        const char* what;
        xy p;
        double heading;
        double distance;
        CompGeom::Primitives::ESide side;
        double bearing;
        Guidance::CrossTrackDirection direction;
    };
    // Distance is unsigned and the side tells left from right. Bearings run clockwise from north,
    // so the way back from the right is 3 * kPi / 2, due west. Direction depends on the heading
    // too: only 0.02 radians off that bearing, the answer changes from MoveToLeft to MoveAhead. On
    // the line the side and bearing are still filled in.
    const Case cases[] = {
        {"right of the curve", xy(4, 50), 0.0, 4, CompGeom::Primitives::Right, 3 * kPi / 2, Guidance::MoveToLeft},
        {"left of the curve", xy(-4, 50), 0.0, 4, CompGeom::Primitives::Left, kPi / 2, Guidance::MoveToRight},
        {"heading at it", xy(4, 50), 3 * kPi / 2 - 0.02, 4, CompGeom::Primitives::Right, 3 * kPi / 2,
         Guidance::MoveAhead},
        {"on it", xy(0, 50), 1.0, 0, CompGeom::Primitives::Right, 3 * kPi / 2, Guidance::OnLine},
    };
    for (const Case& c : cases)
    {
        g->vTrackPosition(pos(c.p.x, c.p.y), c.heading);
        double d = 0, b = 0;
        Guidance::CrossTrackDirection e = Guidance::OnLine;
        CompGeom::Primitives::ESide s = CompGeom::Primitives::Same;
        g->vGetDirectionsToLine(&d, &e, &s, &b);
        EXPECT_NEAR(d, c.distance, 1e-6) << c.what;
        EXPECT_EQ(s, c.side) << c.what;
        EXPECT_NEAR(b, c.bearing, 1e-9) << c.what;
        EXPECT_EQ(e, c.direction) << c.what;
    }
    EXPECT_NEAR(g->dDistanceToPoint(pos(-3, 70)), 3, 1e-6);

    struct Switch
    {
        long from;
        double x; // east of curve 0
        bool changed;
        long to;
    };
    const Switch switches[] = {
        {0, -10.0, true, -1}, // one width to the left
        {0, 5.4, false, 0},
        {0, 5.6, true, 1},
        {0, 17.0, true, 2},
        {1, 10.0, false, 1},
        // On the far side of curve 0 from line 1: two widths from it, on line -1.
        {1, -10.0, true, -1},
    };
    for (const Switch& c : switches)
    {
        const auto s = curve(northLine(100, 10));
        s->vSetCurrentLine(c.from);
        EXPECT_EQ(s->bUpdateAndSwitch(pos(c.x, 50), 0.0), c.changed) << c.from << " " << c.x;
        EXPECT_EQ(s->lGetCurrentLine(), c.to) << c.from << " " << c.x;
    }
    // Tracking never switches.
    g->vSetCurrentLine(0);
    g->vTrackPosition(pos(-30, 50), 0.0);
    EXPECT_EQ(g->lGetCurrentLine(), 0);
}

TEST(GuideCurvedAB, LinePointsWindowsAndNudges)
{
    const auto g = curve({xy(0, 0), xy(0, 20), xy(3, 40), xy(0, 60), xy(0, 80), xy(0, 100)});
    double x = 0, y = 0;
    g->vGetLineRefPoint(2, &x, &y, 1);
    EXPECT_NEAR(x - kE0, 20, 1e-9);
    EXPECT_NEAR(y - kN0, 0, 1e-9);
    g->vSetCurrentLine(1);
    const xy shifted = g->stGetOffsetPoint(xy(0, 0), 1);
    EXPECT_NEAR(shifted.x, 20, 1e-9);

    // A window over the middle: the rows around it, no extension points.
    const std::vector<xy> mid = g->stGetNearestSegments(pos(-5, 45).stGetXY(), pos(-5, 55).stGetXY(),
                                                        pos(5, 55).stGetXY(), pos(5, 45).stGetXY());
    ASSERT_EQ(mid.size(), 4U);
    EXPECT_EQ(local(mid[0]), xy(0, 20));
    EXPECT_EQ(local(mid[3]), xy(0, 80));
    // Over A: led by a point beyond A along the chord.
    const std::vector<xy> start = g->stGetNearestSegments(pos(-5, -10).stGetXY(), pos(-5, 10).stGetXY(),
                                                          pos(5, 10).stGetXY(), pos(5, -10).stGetXY());
    ASSERT_GE(start.size(), 3U);
    EXPECT_NEAR(local(start[0]).x, 0, 1e-6);
    // The farthest corners lie 110 from B along the chord, so the leading point is 100 + 110 = 210
    // before A.
    EXPECT_NEAR(local(start[0]).y, -210, 1e-6); // chord length plus the farthest corner distance
    EXPECT_EQ(local(start[1]), xy(0, 0));

    // A nudge moves the curve with its chord.
    const double before = g->dOffsetFromCurve(pos(0, 50));
    EXPECT_TRUE(g->bMoveAlong(kPi / 2, 2.0)); // 2 m east
    // Moving the curve east leaves a fixed position 2 further to its left, and left is positive,
    // so the offset grows by 2.
    EXPECT_NEAR(g->dOffsetFromCurve(pos(0, 50)) - before, 2.0, 1e-6);
}

TEST(GuideCurvedAB, RecordsRoundTrip)
{
    const auto g = curve({xy(0, 0), xy(0, 20), xy(3, 40), xy(0, 60)}, 0.0, 18.288);
    g->vSetID(6);
    g->vSetName("Creek bend");
    g->vSetCurrentLine(-1);
    const std::string p = pathOf("curves.gln");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        EXPECT_EQ(g->iWriteToFile(&f), 0);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    const std::string text = TestEnv::readFile(p);
    // Setting line -1 also lowered the minimum line, hence -1 twice in the start record. The point
    // records must follow it directly.
    EXPECT_NE(text.find("$SGT__,6,18.28800,-1,0,-1,1,\"Creek bend\"\r\n$GT___,"), std::string::npos) << text;
    EXPECT_NE(text.find("$EGT__,6\r\n$EDATA"), std::string::npos) << text;

    CGMFile r(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(r));
    CGuideCurvedAB back(0, 0);
    ASSERT_EQ(back.iGetFromFile(&r), 0);
    EXPECT_EQ(back.uiGetID(), 6U);
    EXPECT_STREQ(back.pcGetName(), "Creek bend");
    EXPECT_EQ(back.dGetBoomWidth(), 18.288);
    EXPECT_EQ(back.lGetCurrentLine(), -1);
    EXPECT_EQ(back.lGetMinLine(), -1);
    EXPECT_TRUE(back.bIsActive());
    EXPECT_EQ(back.iInitialized(), 1);
    ASSERT_EQ(back.uiGetCount(), 4U);
    EXPECT_NEAR(local(back.clGetPointA().stGetXY()).y, 0, 0.02);
    EXPECT_NEAR(back.dComputeCurveOffset(20), -3, 0.02);
    char line[CDefine::I_MAXLENGTH + 1];
    // The reader has to consume the curve's own end record and nothing after it, so the next line
    // is the end of the data.
    ASSERT_EQ(r.iGetString(line, CDefine::I_MAXLENGTH), 0);
    EXPECT_STREQ(line, "$EDATA");
}

TEST(GuideCurvedAB, ReadingStartRecords)
{
    const std::string pts = "$GT___,24163123456.78,38.4000000,-98.6000000,0.00,1\r\n"
                            "$GT___,24163123457.78,38.4005000,-98.6000000,0.00,1\r\n";
    struct Case
    {
        const char* what;
        std::string records;
        int result;
        const char* name;
        bool active;
        unsigned count;
    };
    // The refused cases expect the state of a new guide: no name, active and no points, even
    // though valid points follow some of the start records. In the accepted ones an empty name is
    // replaced by the ID, and an active field of 2 reads as inactive.
    const Case cases[] = {
        {"current", "$SGT__,3,10.00000,0,0,0,1,\"Bend\"\r\n" + pts + "$EGT__,3\r\n", 0, "Bend", true, 2},
        {"old version", "$SGT_U,3,10.00000,0,0,0,2,\"\"\r\n" + pts + "$EGT__,3\r\n", 0, "3", false, 2},
        {"zero width", "$SGT__,3,0.00000,0,0,0,1,\"\"\r\n" + pts + "$EGT__,3\r\n", CGeoData::I_RES_BAD_START, "", true,
         0},
        {"negative width", "$SGT__,3,-4,0,0,0,1,\"\"\r\n" + pts + "$EGT__,3\r\n", CGeoData::I_RES_BAD_START, "", true,
         0},
        {"missing fields", "$SGT__,3,10.0,0\r\n" + pts + "$EGT__,3\r\n", CGeoData::I_RES_BAD_START, "", true, 0},
        {"not a curve", "$GL___,3,10.0,0,0,0,1\r\n", CGeoData::I_RES_NO_DATA, "", true, 0},
    };
    for (const Case& c : cases)
    {
        const std::string p = writeGuideFile("read.gln", c.records);
        CGMFile f(p.c_str(), CKeyword::I_FT_GLN);
        ASSERT_TRUE(bOpenAtData(f));
        CGuideCurvedAB g(0, 0);
        EXPECT_EQ(g.iGetFromFile(&f), c.result) << c.what;
        EXPECT_STREQ(g.pcGetName(), c.name) << c.what;
        EXPECT_EQ(g.bIsActive(), c.active) << c.what;
        EXPECT_EQ(g.uiGetCount(), c.count) << c.what;
    }

    // Without its end record the next object's start is left for the next reader.
    const std::string p = writeGuideFile("noend.gln", "$SGT__,3,10.0,0,0,0,1,\"\"\r\n" + pts + "$GL___,4\r\n");
    CGMFile f(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(f));
    CGuideCurvedAB g(0, 0);
    EXPECT_EQ(g.iGetFromFile(&f), 0);
    EXPECT_EQ(g.uiGetCount(), 2U);
    char line[CDefine::I_MAXLENGTH + 1];
    // The reader must see the $GL___ line to know that the curve is over, yet it still has to be
    // there for the next read.
    ASSERT_EQ(f.iGetString(line, CDefine::I_MAXLENGTH), 0);
    EXPECT_STREQ(line, "$GL___,4");
}

TEST(GuideCurvedAB, PathEndingWhereItBeganIsKeptWithoutTable)
{
    const auto g = curve({xy(0, 0), xy(20, 20), xy(0, 40), xy(0, 0)});
    // A and B coincide, so the chord has no length or direction to measure along. The curve still
    // counts as initialized, but the table stays empty, and position updates and window queries
    // must cope with that.
    EXPECT_EQ(g->iInitialized(), 1);
    EXPECT_TRUE(g->clGetOffsets().empty());
    g->vUpdatePosition(pos(3, 3), 0.0, true);
    EXPECT_TRUE(g->stGetNearestSegments(xy(0, 0), xy(0, 1), xy(1, 1), xy(1, 0)).empty());
}

TEST(GuideCurvedABDeath, Misuse)
{
    CGuideCurvedAB open(0, 0);
    open.vSetBoomWidth(10.0);
    // The width is set but vEndCurve was not called, so the guide is still open. The pattern is a
    // regular expression, which is why the parentheses are escaped.
    EXPECT_DEATH(open.vUpdatePosition(pos(0, 0), 0.0, true), "eGetState\\(\\) == I_DATA_CLOSED");
    CGuideCurvedAB noWidth(0, 0);
    EXPECT_DEATH(noWidth.vEndCurve(), "iInitialized");
}

}  // namespace GuideCurvedABTestFile
