/*
 * Checks the guide that records a driven pass, builds a parallel pass one boom width to either
 * side, latches onto one of them and builds the next when the vehicle turns back. Many tests start
 * from the same recorded pass, 100 m due north at a width of 10 m. They then feed in positions and
 * headings to take the guide through its modes, or write it to a file and read it back, whole or
 * damaged. Coordinates are written as small field metres and shifted to UTM size.
 */
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuidePolygon.h"
#include "AgDataTestSupport.h"
#include "AgFile/CGMFile.h"
#include "Define/CKeyword.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <vector>

namespace GuideAdaptiveCurveTestFile {

using namespace AgDataTest;
using namespace CompGeom::Primitives;
using CompGeom::StripTree::LeafIterator;

namespace
{
constexpr double kE = 500000.0;
constexpr double kN = 5000000.0;
constexpr double kPi = std::numbers::pi;
// Headings are in radians, clockwise from north: moving the guide along pi / 2 shifts it east.
constexpr double kNorth = 0.0;
constexpr double kSouth = kPi;

CPosition field(double x, double y)
{
    return at(kE + x, kN + y);
}

xy local(const xy& p)
{
    return xy(p.x - kE, p.y - kN);
}

// Lists the corner points of a pass in field metres. It takes the start of the first leaf and then
// the end of each leaf, so n leaves give n + 1 points; this relies on each leaf starting where the
// one before ended. A tree without leaves gives an empty list.
std::vector<xy> passPoints(const CStripTreeGuidance& g)
{
    std::vector<xy> out;
    // An iterator made without a start distance serves as the end mark.
    const LeafIterator end(&g);
    for (LeafIterator it(&g, 0.0); !(it == end); ++it)
    {
        if (out.empty())
            out.push_back(local((*it)->m_stAxis.stP1));
        out.push_back(local((*it)->m_stAxis.stP2));
    }
    return out;
}

class AdaptiveCurve : public ZoneFixture
{
protected:
    // A first pass driven north along x = 0 from y = 0 to 100, a fix every 3 m, then ended.
    void recordStraight(double width = 10.0) { recordInto(g, width); }
    // Static and given the curve, so that it can also fill a guide owned by an object set and not
    // only the fixture's own.
    static void recordInto(CGuideAdaptiveCurve& c, double width = 10.0)
    {
        c.vSetID(3);
        // The width has to be set before the first element, because adding one without a width
        // stops the program.
        c.vSetBoomWidth(width);
        c.vStartRecording();
        for (double y = 0; y <= 100.0; y += 3.0)
            c.vAddElement(field(0, y));
        // The loop ends at y = 99, the last multiple of 3, so the end at 100 is added by hand.
        c.vAddElement(field(0, 100));
        // Ending a curve that has not left its start stops the program, as no passes exist yet. On
        // failure this returns before vEndCurve is reached.
        ASSERT_TRUE(c.bHasLeftStart());
        c.vEndCurve();
    }

    std::string writeFile(const char* name)
    {
        const std::string p = pathOf(name);
        CGMFile f(p.c_str(), 0);
        EXPECT_EQ(f.iCreate(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Write), 0);
        // The start record comes first because readInto looks for it before it hands the file to
        // the guide.
        EXPECT_EQ(f.iPutString(CKeyword::START_DATA, 1), 0);
        EXPECT_EQ(g.iWriteToFile(&f), 0);
        f.iClose();
        return p;
    }

    static std::string slurp(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Reads the guide behind the $SDATA record of the file.
    static int readInto(CGuideAdaptiveCurve& into, const std::string& p)
    {
        CGMFile f(p.c_str(), 0);
        EXPECT_EQ(f.iOpen(CFileBase::Read), 0);
        char line[400];
        // Skips lines until one begins with $SDATA and returns -1 if reading fails first. rfind
        // with position 0 compares only the start of the line.
        do
            if (f.iGetString(line, 350) != 0)
                return -1;
        while (std::string(line).rfind("$SDATA", 0) != 0);
        // What the reader prints is captured and dropped, so that damaged files do not clutter the
        // test output.
        testing::internal::CaptureStdout();
        const int r = into.iGetFromFile(&f);
        testing::internal::GetCapturedStdout();
        return r;
    }

    CGuideAdaptiveCurve g{0, 0};
};
} // namespace

TEST_F(AdaptiveCurve, NewGuide)
{
    double d = 0;
    Guidance::CrossTrackDirection dir = Guidance::MoveAhead;
    ESide side = Left;
    double bearing = 0;
    g.vGetDirectionsToLine(&d, &dir, &side, &bearing);
    // With no pass to follow, the outputs are still overwritten with fixed values, here -100 for
    // the distance and -1 for the bearing. The variables start with other values to show it.
    EXPECT_EQ(d, -100.0);
    EXPECT_EQ(dir, Guidance::OnLine);
    EXPECT_EQ(side, Same);
    EXPECT_EQ(bearing, -1.0);
    EXPECT_EQ(g.eClass(), CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE);
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Idle);
    EXPECT_EQ(g.pclCurrentStrip(), nullptr);
    EXPECT_EQ(g.stVectorToPass(xy(1, 1)).dLength2(), 0.0);
    g.vSetBoomWidth(10.0);
    // The trim distance is three boom widths but at least 1.5 m: 10 m gives 30 m, while 0.4 m
    // would give 1.2 m and is raised to 1.5 m.
    EXPECT_EQ(g.dGetTrimDistance(), 30.0);
    g.vSetBoomWidth(0.4);
    EXPECT_EQ(g.dGetTrimDistance(), 1.5);
}

TEST_F(AdaptiveCurve, StraightPassGivesParallelPassesAndLatchesRightOnATie)
{
    recordStraight();
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Ended);
    EXPECT_EQ(g.lGetLeftPasses(), 1);
    EXPECT_EQ(g.lGetRightPasses(), 1);
    EXPECT_EQ(g.eGetState(), CGeoData::I_DATA_CLOSED);
    // The recorded segments are dropped once the passes have been built, so they have to be copied
    // before the curve is ended if they are needed later.
    EXPECT_TRUE(g.clGetRawData().empty());
    for (const auto& [pass, x] : {std::pair{g.pclGetLeft(), -10.0}, std::pair{g.pclGetRight(), 10.0}})
    {
        ASSERT_NE(pass, nullptr);
        const std::vector<xy> pts = passPoints(*pass);
        ASSERT_GE(pts.size(), 2U);
        for (const xy& p : pts)
            EXPECT_NEAR(p.x, x, 1e-6);
        EXPECT_NEAR(pts.front().y, 0.0, 1e-6);
        EXPECT_NEAR(pts.back().y, 100.0, 1e-6);
    }
    // The guide counts the leaves of both passes, not the fixes that were recorded.
    EXPECT_EQ(g.uiGetPosCount(), static_cast<unsigned>(g.pclGetLeft()->iLeafCount() + g.pclGetRight()->iLeafCount()));

    // Equally far from both: the right pass.
    EXPECT_FALSE(g.bUpdateAndSwitch(field(0, 50), kNorth));
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(g.iGetCurrentSide(), 1);
    double d = 0;
    Guidance::CrossTrackDirection dir = Guidance::OnLine;
    ESide side = Same;
    // The bearing is optional; a null pointer skips it.
    g.vGetDirectionsToLine(&d, &dir, &side, nullptr);
    EXPECT_NEAR(d, 10.0, 1e-9);
    EXPECT_EQ(dir, Guidance::MoveToRight);
    EXPECT_EQ(side, Right); // the pass's side value 1: left of the pass
    EXPECT_NEAR(g.dDistanceToPoint(field(0, 50)), 10.0, 1e-9);
    // The vector points from the position to the pass, so a pass to the east gives a positive dx.
    const SVector v = g.stVectorToPass(field(0, 50).stGetXY());
    EXPECT_NEAR(v.dx, 10.0, 1e-9);
    EXPECT_NEAR(v.dy, 0.0, 1e-9);
    EXPECT_TRUE(g.bInProperArea(field(0, 50).stGetXY()));
    // This point is 20 m beyond the end of the passes, while (0, 50) lies beside them.
    EXPECT_FALSE(g.bInProperArea(field(3, 120).stGetXY()));

    // Nearer the left pass, the left one is followed.
    g.vUpdatePosition(field(-8, 50), kNorth, false);
    // At x = -8 the left pass is 2 m away and the right one 18 m. Being latched on the right pass
    // does not prevent the change.
    EXPECT_EQ(g.iGetCurrentSide(), 0);
    g.vGetDirectionsToLine(&d, &dir, &side, nullptr);
    EXPECT_NEAR(d, 2.0, 1e-9);
    EXPECT_EQ(dir, Guidance::MoveToLeft);
    EXPECT_EQ(side, Left); // right of the pass
}

TEST_F(AdaptiveCurve, AfterASwitchLatchesOnlyNearANewPass)
{
    recordStraight();
    // Nothing driven since: no new passes can be built, so the guide waits to latch.
    g.vSwitchGuideline(field(14, 50));
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Switched);
    g.vUpdatePosition(field(14, 50), kNorth, true);
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Switched); // 4 m > 3.3 m
    // The pass lies at x = 10, so this position is 3 m from it and within the 3.3 m limit.
    g.vUpdatePosition(field(13, 50), kNorth, true);
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(g.iGetCurrentSide(), 1);
}

TEST_F(AdaptiveCurve, TurningBackOverThePassBuildsTheNextOne)
{
    recordStraight();
    g.bUpdateAndSwitch(field(0, 50), kNorth); // latched on the right pass from its left side
    // Driven along the right pass, then round a U-turn of radius 4 m to head south 8 m east of it.
    for (double y = 0; y <= 104.0; y += 1.0)
        g.bUpdateAndSwitch(field(10, y), kNorth);
    // Driving north along the pass, the way it was recorded, sets the direction to 1; turning back
    // is judged against it.
    EXPECT_EQ(g.pclGetRight()->m_iTravelDirection, 1);
    // Clockwise round the turn; the switch comes once heading back more than 120 degrees off the
    // pass, more than 6.6 m from it and on its other side.
    xy at;
    // Twelve steps of 15 degrees on a circle of radius 4 round (14, 104), from (10, 104) towards
    // (18, 104). The loop ends as soon as a second right pass has been counted.
    for (int k = 1; k <= 12 && g.lGetRightPasses() == 1; ++k)
    {
        // The angle a is measured at the centre, anticlockwise from east, and falls from pi as k
        // grows. The heading kPi - a therefore rises from north through east to south.
        const double a = kPi - k * kPi / 12;
        at = xy(14 + 4 * std::cos(a), 104 + 4 * std::sin(a));
        EXPECT_FALSE(g.bUpdateAndSwitch(field(at.x, at.y), kPi - a));
    }
    // The pass is at x = 10, so x must exceed 16.6. At k = 8 the heading is exactly 120 degrees
    // and x is 16, which is not enough. At k = 9 the heading is 135 degrees and the position about
    // (16.83, 106.83), so both limits are passed there.
    EXPECT_GT(at.x, 16.6);
    EXPECT_LT(at.y, 104.0 + 4 * std::sin(kPi / 3));
    EXPECT_EQ(g.lGetRightPasses(), 2);
    EXPECT_EQ(g.lGetLeftPasses(), 1);
    EXPECT_EQ(g.iGetMode(), CGuideAdaptiveCurve::Latched);
    EXPECT_EQ(g.iGetCurrentSide(), 1);
    // The new right pass lies one width beyond the pass just driven.
    line s;
    xy q;
    // The driven line at x = 10 gives a new pass at x = 20. The left pass must not have moved from
    // x = -10.
    EXPECT_NEAR(g.pclGetRight()->dNearestSegment(field(20, 50).stGetXY(), s, q, true), 0.0, 0.1);
    EXPECT_NEAR(g.pclGetLeft()->dNearestSegment(field(-10, 50).stGetXY(), s, q, true), 0.0, 1e-6);
}

TEST_F(AdaptiveCurve, HookAtTheEndIsStraightened)
{
    g.vSetBoomWidth(1.0); // trims within 3 m of the last point
    g.vStartRecording();
    for (double y = 0; y <= 60.0; y += 3.0)
        g.vAddElement(field(0, y));
    // Four fixes that curl to the right and come back down, all close to the final point (2.6,
    // 60).
    for (const xy& p : {xy(0.8, 61.0), xy(1.6, 61.3), xy(2.3, 60.8), xy(2.6, 60.0)})
        g.vAddElement(field(p.x, p.y));
    // A copy, because vEndCurve empties the guide's own list.
    const std::vector<line> raw = g.clGetRawData();
    ASSERT_GE(raw.size(), 5U);
    const xy E = raw.back().stP2;
    // The last segment end farther than 3 m from E, walking back, stays; the rest becomes one segment.
    size_t i = raw.size() - 2;
    // Repeats the guide's trimming by hand. The walk never goes below index 2, and the check for
    // five segments above makes sure that there is something to walk over.
    while (i >= 3 && dDistance(raw[i].stP2, E) <= 3.0)
        --i;
    const xy S = raw[i].stP2;
    g.vEndCurve();
    // On the outside of the hook the pass ends one width off the straightened end.
    const xy left = local(g.pclGetLeft()->stBackPoint());
    // The unit normal to the left of the direction from S to E. The boom is 1 m wide, so the
    // normal is also the offset of the left pass, whose end must lie at E + n.
    const xy n = xy(-(E.y - S.y), E.x - S.x) * (1.0 / dDistance(S, E));
    EXPECT_NEAR(left.x, E.x - kE + n.x, 1e-6);
    EXPECT_NEAR(left.y, E.y - kN + n.y, 1e-6);
    // The continuation beyond the pass must follow the straightened end and not the direction of
    // the hook's last fixes.
    const line last = g.pclGetLeft()->stEndExtension(true, 0.0);
    EXPECT_NEAR(dAngleOf(last.stP1, last.stP2), dAngleOf(S, E), 1e-9);
}

TEST_F(AdaptiveCurve, MovingTheGuideMovesItsPasses)
{
    recordStraight();
    ASSERT_TRUE(g.bMoveAlong(kPi / 2, 5.0));
    // Moving 5 m east takes the right pass from x = 10 to 15 and the left one from -10 to -5.
    const std::vector<xy> pts = passPoints(*g.pclGetRight());
    EXPECT_NEAR(pts.front().x, 15.0, 1e-6);
    EXPECT_NEAR(passPoints(*g.pclGetLeft()).back().x, -5.0, 1e-6);
}

TEST_F(AdaptiveCurve, WindowSegments)
{
    recordStraight();
    g.bUpdateAndSwitch(field(5, 50), kNorth); // the right pass
    // The list starts with a stray segment far from the field. The search has to clear it, or the
    // check for x = 10 below would fail.
    Guidance::CSegmentList segs{line(0, 0, 1, 1)};
    // Across the middle of the pass.
    const Guidance::CWindow mid(field(0, 40).stGetXY(), field(0, 60).stGetXY(), field(20, 60).stGetXY(),
                                field(20, 40).stGetXY());
    EXPECT_EQ(g.iFindGuideSegments(mid, segs), static_cast<int>(segs.size()));
    ASSERT_FALSE(segs.empty());
    for (const line& l : segs)
    {
        EXPECT_NEAR(local(l.stP1).x, 10.0, 1e-6);
        EXPECT_NEAR(local(l.stP2).x, 10.0, 1e-6);
    }
    // Over the end of the pass: the continuation beyond it is drawn too.
    const Guidance::CWindow end(field(0, 90).stGetXY(), field(0, 130).stGetXY(), field(20, 130).stGetXY(),
                                field(20, 90).stGetXY());
    g.iFindGuideSegments(end, segs);
    double top = 0;
    for (const line& l : segs)
        top = std::max({top, local(l.stP1).y, local(l.stP2).y});
    // The pass ends at y = 100 and the window at 130. The continuation is cut off at the window's
    // edge, as its full length, the window diagonal of about 44.7 m, would reach past it.
    EXPECT_NEAR(top, 130.0, 1e-6);
    // Ahead of the pass, off its ends: the continuation at the nearer end.
    const Guidance::CWindow ahead(field(0, 200).stGetXY(), field(0, 210).stGetXY(), field(20, 210).stGetXY(),
                                  field(20, 200).stGetXY());
    g.iFindGuideSegments(ahead, segs);
    // The diagonal of this 20 by 10 window is about 22.4 m, so a continuation from y = 100 ends
    // near 122 and never reaches 200.
    EXPECT_TRUE(segs.empty()); // the continuation is only a window's diagonal long
    const Guidance::CWindow justAhead(field(0, 105).stGetXY(), field(0, 115).stGetXY(), field(20, 115).stGetXY(),
                                      field(20, 105).stGetXY());
    g.iFindGuideSegments(justAhead, segs);
    // Only the continuation is in view, as one piece clipped to start at the window's lower edge.
    ASSERT_EQ(segs.size(), 1U);
    EXPECT_NEAR(local(segs[0].stP1).y, 105.0, 1e-6);
}

TEST_F(AdaptiveCurve, FileRoundTrip)
{
    recordStraight();
    const std::string p = writeFile("curve.gln");
    const std::string text = slurp(p);
    // The start record carries the ID 3 and the boom width with five decimals. The damaged-file
    // cases replace parts of this same text.
    EXPECT_NE(text.find("$SAC__,3,10.00000,1,1,0,1,\"\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("$AM___,"), std::string::npos);
    EXPECT_NE(text.find("$EAC__,3\r\n"), std::string::npos);
    // The points of the right pass are written before those of the left pass.
    EXPECT_LT(text.find("$AR___,"), text.find("$AL___,"));

    CGuideAdaptiveCurve back(0, 0);
    EXPECT_EQ(readInto(back, p), 0);
    EXPECT_EQ(back.uiGetID(), 3U);
    EXPECT_EQ(back.dGetBoomWidth(), 10.0);
    EXPECT_EQ(back.iGetMode(), CGuideAdaptiveCurve::Ended);
    EXPECT_EQ(back.eGetState(), CGeoData::I_DATA_CLOSED);
    for (const auto& [a, b] :
         {std::pair{g.pclGetLeft(), back.pclGetLeft()}, std::pair{g.pclGetRight(), back.pclGetRight()}})
    {
        const std::vector<xy> pa = passPoints(*a), pb = passPoints(*b);
        ASSERT_EQ(pa.size(), pb.size());
        for (size_t i = 0; i < pa.size(); ++i)
        {
            // Coordinates pass through text in the file, so they are compared to within a
            // centimetre.
            EXPECT_NEAR(pa[i].x, pb[i].x, 0.01);
            EXPECT_NEAR(pa[i].y, pb[i].y, 0.01);
        }
    }
    // The guide that was read must also work: halfway between the passes it latches on the right
    // one, as the original does.
    back.bUpdateAndSwitch(field(0, 50), kNorth);
    EXPECT_EQ(back.iGetCurrentSide(), 1);

    // Not closed: nothing written.
    CGuideAdaptiveCurve open(0, 0);
    const std::string p2 = pathOf("open.gln");
    CGMFile f(p2.c_str(), 0);
    ASSERT_EQ(f.iCreate(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
    EXPECT_EQ(open.iWriteToFile(&f), CGeoData::I_RES_NO_DATA);
}

TEST_F(AdaptiveCurve, DamagedFiles)
{
    recordStraight();
    const std::string good = slurp(writeFile("good.gln"));
    // Drops each line that begins with the key. getline removes only the line feed, so a carriage
    // return before it is kept and the other lines stay as written.
    auto without = [&](const std::string& key)
    {
        std::string out;
        std::istringstream in(good);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key, 0) != 0)
                out += line + "\n";
        return out;
    };
    // Changes the first occurrence only. The text must be present, since replace throws when find
    // returns npos.
    auto replaced = [&](const std::string& from, const std::string& to)
    {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Only the first record of the right pass.
    std::string oneRight;
    {
        std::istringstream in(good);
        bool seen = false;
        for (std::string line; std::getline(in, line);)
        {
            // Keeps the first $AR___ record and skips the later ones, which leaves a right pass of
            // a single point.
            if (line.rfind("$AR___", 0) == 0 && seen)
                continue;
            seen = seen || line.rfind("$AR___", 0) == 0;
            oneRight += line + "\n";
        }
    }
    struct Case
    {
        const char* name;
        std::string text;
        int result;
        // Whether the guide must be back to its empty, idle state after the failure. Where this is
        // false, that state is not checked.
        bool cleared;
    };
    // Taking out a whole pass or the middle gives 111 and clears the guide. A bad start record or
    // too few usable points for a pass gives 109.
    const Case cases[] = {
        {"no left pass", without("$AL___"), 111, true},
        {"no middle", without("$AM___"), 111, true},
        {"one right point", oneRight, 109, false},
        {"zero width", replaced("$SAC__,3,10.00000", "$SAC__,3,0.00000"), 109, false},
        {"negative width", replaced("$SAC__,3,10.00000", "$SAC__,3,-10.00000"), 109, false},
        {"short start", replaced("$SAC__,3,10.00000,1,1,0,1", "$SAC__,3,10.00000,1"), 109, false},
        // A damaged record after both passes: they are built, the parser's code is returned.
        {"bad last record", replaced("$EAC__,3", "$AL___,x"), CAgFile::I_RES_BAD_RECORD, false},
        {"bad first left point", replaced("$AL___,", "$AL___,x"), 109, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string p = writeRaw("damaged.gln", c.text);
        CGuideAdaptiveCurve back(0, 0);
        EXPECT_EQ(readInto(back, p), c.result);
        if (c.cleared)
        {
            EXPECT_EQ(back.iGetMode(), CGuideAdaptiveCurve::Idle);
            EXPECT_EQ(back.pclCurrentStrip(), nullptr);
            EXPECT_TRUE(back.empty());
        }
        // Whatever the damage, the guide must not end up closed, as only a closed one is written
        // to a file again.
        EXPECT_NE(back.eGetState(), CGeoData::I_DATA_CLOSED);
    }
}

TEST_F(AdaptiveCurve, MisuseStops)
{
    // A death test runs its statement in a child process, so g is unchanged here and the test can
    // go on with it. A new guide has no width yet.
    EXPECT_DEATH(g.vAddElement(field(0, 0)), "m_dBoomWidth > 0");
    g.vSetBoomWidth(10.0);
    g.vStartRecording();
    g.vAddElement(field(0, 0));
    // A single point has not left the start, so there is no left pass to finish.
    EXPECT_DEATH(g.vEndCurve(), "m_pclLeft");
    // Asking for the distance without a pass stops the program, whereas stVectorToPass returns a
    // zero vector in that state.
    EXPECT_DEATH(g.dDistanceToPoint(field(0, 0)), "pclCurrentStrip");
}

TEST_F(AdaptiveCurve, GuidelineFileHoldsCurveAndGuidePolygon)
{
    CGeoObjectSet set(0, 0);
    // The type is set on the writing set and again on the set that reads the file back.
    set.vSetFileType(CKeyword::I_FT_GLN);
    auto curveOwned = std::make_unique<CGuideAdaptiveCurve>(0, 0);
    // The set takes ownership in the next step. The object itself stays where it is, so this
    // pointer remains usable for recording into it.
    auto* curve = curveOwned.get();
    set.vAppendElement(std::move(curveOwned));
    recordInto(*curve);
    auto src = std::make_unique<CGuidePolygon>(0, 0);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}})
        src->vAddElement(field(x, y));
    src->vClose();
    src->vSetID(2);
    set.vAppendElement(std::move(src));

    const std::string p = pathOf("both.gln");
    {
        // The inner scope finishes the writer before the same path is opened for reading below.
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        ASSERT_EQ(set.iWriteToFile(&f, true), 0);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    CGeoObjectSet back(0, 0);
    back.vSetFileType(CKeyword::I_FT_GLN);
    CGMFile f(p.c_str(), 0);
    ASSERT_EQ(f.iOpen(CFileBase::Read), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(back.iReadFromFile(&f, 0, nullptr), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(back.uiGetObjCount(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE), 1U);
    EXPECT_EQ(back.uiGetObjCount(CGeoData::I_CLASS_GUIDEPOLYGON), 1U);
    // The class filter makes the cast valid, because begin() with this class stops only at
    // adaptive curves.
    auto* read = static_cast<CGuideAdaptiveCurve*>(back.begin(CGeoData::I_CLASS_GUIDE_ADAPTIVECURVE).pclGet());
    ASSERT_NE(read, nullptr);
    // The curve was recorded with ID 3 and the polygon has ID 2, so this also shows that the two
    // were not mixed up.
    EXPECT_EQ(read->uiGetID(), 3U);
    EXPECT_EQ(read->iGetMode(), CGuideAdaptiveCurve::Ended);
}

}  // namespace GuideAdaptiveCurveTestFile
