#include "AgData/CGuideline.h"
#include "GuideTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace GuidelineTestFile {

using namespace GuideTest;
using CompGeom::Primitives::ESide;

namespace
{
constexpr double kPi = std::numbers::pi;

// The base alone, to see its defaults and bookkeeping.
class CBareGuide : public CGuidelineBase
{
public:
    // The data base class is a virtual base, so this most derived class has to construct it
    // itself.
    CBareGuide() : GeoData::GeoData(), CGuidelineBase(0, 0) {}
    void vTrackPosition(const CPosition&, double) override {}
    void vUpdatePosition(const CPosition&, double, bool) override {}
    bool bUpdateAndSwitch(const CPosition&, double) override { return false; }
    double dDistanceToPoint(const CPosition&) const override { return 0.0; }
    void vWriteStart(CAgFile*) override {}
    void vWriteElement(CAgFile*, CPosition*) override {}
    int iWriteToFile(CAgFile*) override { return 0; }
    int iGetFromFile(CAgFile*) override { return 0; }
    // Sets the closed state directly, so that iInitialized() can be tested without any points.
    void vClose() { m_iDataState = I_DATA_CLOSED; }
};

// The direction starts as MoveAhead, which neither test of a new guide expects, so an output left
// unwritten would show up there.
struct SOutputs
{
    double dDistance = 0;
    Guidance::CrossTrackDirection eDirection = Guidance::MoveAhead;
    ESide eSide = CompGeom::Primitives::Same;
    double dBearing = 0;
};

SOutputs outputsOf(const CGuidelineBase& g)
{
    SOutputs o;
    g.vGetDirectionsToLine(&o.dDistance, &o.eDirection, &o.eSide, &o.dBearing);
    return o;
}

// A(0,0), B(0,100), width 10, as the engine creates it.
std::unique_ptr<CGuideline> northGuide(double dWidth = 10.0)
{
    // The first point leaves the guide partial and the second closes it. The ID also becomes the
    // name, here "1", because no name was set before.
    auto g = std::make_unique<CGuideline>(0, 0);
    g->vSetID(1);
    g->vSetBoomWidth(dWidth);
    g->vAddElement(pos(0, 0));
    g->vSetActive(true);
    g->vAddElement(pos(0, 100));
    return g;
}
} // namespace

TEST(GuidelineBase, DefaultsNamesAndLineRange)
{
    CBareGuide g;
    const SOutputs o = outputsOf(g);
    EXPECT_EQ(o.dDistance, -100.0);
    EXPECT_EQ(o.eDirection, Guidance::OnLine);
    EXPECT_EQ(o.eSide, CompGeom::Primitives::Same);
    EXPECT_EQ(o.dBearing, -1.0);
    EXPECT_EQ(g.iGetSwathNumber(), 0);
    EXPECT_TRUE(g.bIsActive());
    EXPECT_STREQ(g.pcGetName(), "");
    EXPECT_EQ(g.iGetGuidelineNameLength(), 0);

    // Only the two required outputs may be asked for.
    double d = 0;
    Guidance::CrossTrackDirection e = Guidance::MoveAhead;
    g.vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    EXPECT_EQ(e, Guidance::OnLine);

    g.vSetID(7);
    EXPECT_STREQ(g.pcGetName(), "7");
    g.vSetID(8); // named already: only the ID changes
    EXPECT_STREQ(g.pcGetName(), "7");
    EXPECT_EQ(g.uiGetID(), 8U);
    char acName[16];
    g.vGetGuidelineName(acName);
    EXPECT_STREQ(acName, "7");
    g.vSetName("North field");
    EXPECT_STREQ(g.pcGetName(), "North field");
    // A quote or line end would end the record's field early: refused, the name stays.
    g.vSetName("a\"b");
    g.vSetName("a\r\n$GL___,9");
    EXPECT_STREQ(g.pcGetName(), "North field");

    g.vSetCurrentLine(-3);
    g.vSetCurrentLine(2);
    EXPECT_EQ(g.lGetMinLine(), -3);
    EXPECT_EQ(g.lGetMaxLine(), 2);
    EXPECT_EQ(g.lGetCurrentLine(), 2);

    g.vSetBoomWidth(6.0);
    // The switch distance is 0.55 of the width: 6 * 0.55 = 3.3. It is a little over half, so a
    // vehicle midway between two lines does not flip back and forth.
    EXPECT_DOUBLE_EQ(g.dGetSwitchDistance(), 3.3);
    EXPECT_DOUBLE_EQ(g.dGetTwoThirdsWidth(), 4.0);
    EXPECT_EQ(g.iInitialized(), 0); // not closed
    g.vClose();
    EXPECT_EQ(g.iInitialized(), 1);
    // Being closed is not enough; without a positive width the guide counts as uninitialised
    // again.
    g.vSetBoomWidth(0.0);
    EXPECT_EQ(g.iInitialized(), 0);
}

TEST(GuidelineBaseDeath, Misuse)
{
    CBareGuide g;
    // A width that was never set fails this check, whereas an explicit 0.0 is accepted by the
    // setter. The statement runs in a child process, so g is still usable below.
    EXPECT_DEATH(g.dGetBoomWidth(), "m_dBoomWidth >= 0.0");
    char acName[16];
    EXPECT_DEATH(g.vGetGuidelineName(acName), "iGetGuidelineNameLength\\(\\) != 0");
    double d = 0;
    // Side and bearing may be null, but the direction may not.
    EXPECT_DEATH(g.vGetDirectionsToLine(&d, nullptr, nullptr, nullptr), "peDirection");
}

TEST(Guideline, NewGuideAndLineSet)
{
    CGuideline fresh(0, 0);
    const SOutputs o = outputsOf(fresh);
    // The straight guide replaces the base's -100 and -1 markers with zeros and a definite side
    // and direction, so these values do not tell that no position has come in yet.
    EXPECT_EQ(o.dDistance, 0.0);
    EXPECT_EQ(o.eDirection, Guidance::MoveToRight);
    EXPECT_EQ(o.eSide, CompGeom::Primitives::Right);
    EXPECT_EQ(o.dBearing, 0.0);
    EXPECT_EQ(fresh.eClass(), CGeoData::I_CLASS_GUIDELINE);

    // Width, but only A: not yet usable.
    CGuideline half(0, 0);
    half.vSetBoomWidth(10.0);
    half.vAddElement(pos(0, 0));
    EXPECT_EQ(half.eGetState(), GeoData::GeoData::I_DATA_PARTIAL);
    EXPECT_EQ(half.iInitialized(), 0);

    auto g = northGuide();
    EXPECT_EQ(g->iInitialized(), 1);
    EXPECT_DOUBLE_EQ(g->dGetHeading(), 0.0);
    EXPECT_TRUE(g->bIsVertical());
    struct Case
    {
        // Positive numbers count to the right of A->B, negative ones to the left, each one width
        // further out.
        long n;
        xy a;
        xy b;
    };
    for (const Case& c : {Case{1, xy(10, 0), xy(10, 100)}, Case{-1, xy(-10, 0), xy(-10, 100)}})
    {
        const xy a = local(g->stGetLineRefPoint(c.n, CompGeom::Primitives::StartPoint));
        const xy b = local(g->stGetLineRefPoint(c.n, CompGeom::Primitives::EndPoint));
        EXPECT_NEAR(a.x, c.a.x, 1e-9);
        EXPECT_NEAR(a.y, c.a.y, 1e-9);
        EXPECT_NEAR(b.x, c.b.x, 1e-9);
        EXPECT_NEAR(b.y, c.b.y, 1e-9);
    }
    double x = 0, y = 0, h = 1;
    // The last argument picks the end of the line: 2 gives B, hence y = 100. The height starts at
    // 1 to prove that it is overwritten with 0.
    EXPECT_EQ(g->iGetLinePoint(1, &x, &y, &h, 2), 0);
    EXPECT_NEAR(x - kE0, 10, 1e-9);
    EXPECT_NEAR(y - kN0, 100, 1e-9);
    EXPECT_EQ(h, 0.0);

    // The cursors hand out A, then B, then nothing.
    CPosition* p = nullptr;
    // The result is the number of the point handed out, counted from 1, and 0 once both are used
    // up. The pointers lead to the guide's own points, not to copies.
    EXPECT_EQ(g->uiGetNextPosition(&p), 1U);
    EXPECT_EQ(p, g->pclGetPointA());
    EXPECT_EQ(g->uiGetNextPosition(&p), 2U);
    EXPECT_EQ(p, g->pclGetPointB());
    EXPECT_EQ(g->uiGetNextPosition(&p), 0U);
    g->vRewindPosPtr();
    EXPECT_EQ(g->uiGetNextPosition(&p), 1U);
    double e = 0, n = 0;
    // Drawing has its own cursor: it starts at A although the other one has already moved past it.
    EXPECT_EQ(g->uiGetNextPosToDraw(e, n), 1U);
    EXPECT_EQ(g->uiGetNextPosToDraw(e, n), 2U);
    EXPECT_EQ(n - kN0, 100.0);
    EXPECT_EQ(g->uiGetNextPosToDraw(e, n), 0U);
    EXPECT_EQ(CGuideline(0, 0).uiGetNextPosToDraw(e, n), 0U);
}

TEST(Guideline, GuidanceOutputs)
{
    auto g = northGuide();
    struct Case
    {
        const char* what;
        xy p;
        double heading;
        double distance;
        ESide side;
        double bearing;
        Guidance::CrossTrackDirection direction;
    };
    // The bearing points from the vehicle square to the line. At x = 4 that is due west, 3 * pi /
    // 2, so a vehicle heading north must turn left; at x = -4 it is due east and the turn is to
    // the right. A heading within 0.02 of that bearing needs no turn, which gives MoveAhead. On
    // the line the bearing is 0 and the side counts as Right.
    const Case cases[] = {
        {"right of the line, heading along it", xy(4, 50), 0.0, 4, CompGeom::Primitives::Right, 3 * kPi / 2,
         Guidance::MoveToLeft},
        {"left of the line, heading along it", xy(-4, 50), 0.0, 4, CompGeom::Primitives::Left, kPi / 2,
         Guidance::MoveToRight},
        {"heading straight at the line", xy(4, 50), 3 * kPi / 2 + 0.02, 4, CompGeom::Primitives::Right, 3 * kPi / 2,
         Guidance::MoveAhead},
        {"on the line", xy(0, 50), 0.3, 0, CompGeom::Primitives::Right, 0, Guidance::OnLine},
    };
    for (const Case& c : cases)
    {
        g->vTrackPosition(pos(c.p.x, c.p.y), c.heading);
        const SOutputs o = outputsOf(*g);
        EXPECT_NEAR(o.dDistance, c.distance, 1e-9) << c.what;
        EXPECT_EQ(o.eSide, c.side) << c.what;
        EXPECT_NEAR(o.dBearing, c.bearing, 1e-9) << c.what;
        EXPECT_EQ(o.eDirection, c.direction) << c.what;
    }
    EXPECT_NEAR(g->dDistanceToPoint(pos(-3, 20)), 3, 1e-9);
    EXPECT_NEAR(g->dDistanceToPoint(pos(12, 20)), -12, 1e-9);
}

TEST(Guideline, SwitchesToTheNearestLine)
{
    struct Case
    {
        double x; // east of the current line 0 (right of A->B)
        bool switched;
        long line;
    };
    const Case cases[] = {{5.4, false, 0}, {5.6, true, 1},   {17.0, true, 2},
                          {15.0, true, 1}, {-5.6, true, -1}, {-17.0, true, -2}};
    for (const Case& c : cases)
    {
        auto g = northGuide();
        EXPECT_EQ(g->bUpdateAndSwitch(pos(c.x, 50), 0.0), c.switched) << c.x;
        EXPECT_EQ(g->lGetCurrentLine(), c.line) << c.x;
        EXPECT_EQ(g->lGetMinLine(), std::min(0L, c.line));
        EXPECT_EQ(g->lGetMaxLine(), std::max(0L, c.line));
        // The outputs are against the new line.
        EXPECT_NEAR(outputsOf(*g).dDistance, std::fabs(c.x - 10.0 * c.line), 1e-9) << c.x;
    }
    // Not initialised: nothing happens.
    CGuideline open(0, 0);
    EXPECT_FALSE(open.bUpdateAndSwitch(pos(20, 0), 0.0));
    // Tracking never switches.
    auto g = northGuide();
    // 30 m is three widths off, far beyond the switch distance.
    g->vUpdatePosition(pos(30, 50), 0.0, true);
    EXPECT_EQ(g->lGetCurrentLine(), 0);
}

TEST(Guideline, CopiesAreNewGuides)
{
    auto g = northGuide();
    g->vSetName("Pivot road");
    g->bUpdateAndSwitch(pos(17, 50), 0.0);
    // A plain copy keeps the current line but not the name. The copy with an ID takes its name
    // from that ID, since it too starts out nameless.
    const CGuideline plain(*g);
    EXPECT_STREQ(plain.pcGetName(), "");
    EXPECT_EQ(plain.lGetCurrentLine(), 2);
    const CGuideline copy(*g, 12);
    EXPECT_EQ(copy.uiGetID(), 12U);
    EXPECT_STREQ(copy.pcGetName(), "12");
    EXPECT_EQ(copy.iInitialized(), 1);
    EXPECT_EQ(copy.lGetCurrentLine(), 2);
    EXPECT_EQ(copy.lGetMaxLine(), 2);
    EXPECT_EQ(copy.dGetBoomWidth(), 10.0);
    EXPECT_TRUE(copy.clGetPointB() == g->clGetPointB());
}

TEST(Guideline, RecordRoundTrip)
{
    auto g = northGuide(18.288);
    g->vSetID(4);
    g->vSetName("Pass 1");
    g->vSetCurrentLine(-2);
    g->vSetCurrentLine(3);
    g->vSetActive(false);
    const std::string p = pathOf("guides.gln");
    {
        // The block makes sure the writer is closed and gone before the same path is opened for
        // reading.
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        EXPECT_EQ(g->iWriteToFile(&f), 0);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    CPosition::SLatLonPos a, b;
    g->clGetPointA().iGetLatLonPos(&a);
    g->clGetPointB().iGetLatLonPos(&b);
    char acExpected[256];
    // The coordinates come from the guide itself, so the test pins down the format and the field
    // order rather than the projection's digits.
    std::snprintf(acExpected, sizeof acExpected, "$GL___,4,%9.7f,%9.7f,%9.7f,%9.7f,18.28800,-2,3,3,0,\"Pass 1\"\r\n",
                  a.dLat, a.dLong, b.dLat, b.dLong);
    const std::string text = TestEnv::readFile(p);
    EXPECT_NE(text.find(acExpected), std::string::npos) << text;

    CGMFile r(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(r));
    CGuideline back(0, 0);
    ASSERT_EQ(back.iGetFromFile(&r), 0);
    EXPECT_EQ(back.uiGetID(), 4U);
    EXPECT_STREQ(back.pcGetName(), "Pass 1");
    EXPECT_EQ(back.eGetState(), GeoData::GeoData::I_DATA_CLOSED);
    EXPECT_EQ(back.iInitialized(), 1);
    EXPECT_EQ(back.dGetBoomWidth(), 18.288);
    EXPECT_EQ(back.lGetMinLine(), -2);
    EXPECT_EQ(back.lGetMaxLine(), 3);
    EXPECT_EQ(back.lGetCurrentLine(), 3);
    EXPECT_FALSE(back.bIsActive());
    // Seven decimals of a degree are about 1 cm on the ground, so the points come back within 0.02
    // m but not exactly. Over 100 m that turns the heading by roughly 1e-4 at most.
    EXPECT_NEAR(local(back.clGetPointA().stGetXY()).x, 0, 0.02);
    EXPECT_NEAR(local(back.clGetPointB().stGetXY()).y, 100, 0.02);
    EXPECT_NEAR(back.dGetHeading(), 0.0, 1e-3);
}

TEST(Guideline, RecordReadingErrors)
{
    struct Case
    {
        const char* what;
        std::string record;
        int result;
        const char* name;
    };
    const std::string coords = "38.4000000,-98.6000000,38.4009000,-98.6000000,";
    // A damaged $GL___ record gives I_RES_BAD_START, while a record of another kind gives
    // I_RES_NO_DATA. A missing or empty name falls back to the ID, here "3". The nan width has its
    // own case because every ordered comparison with NaN is false, so a plain "too small" test
    // would let it through. 9999999999 is above the 32-bit limit of 2147483647 but would fit a
    // 64-bit long.
    const Case cases[] = {
        {"good", "$GL___,3," + coords + "10.0,0,0,0,2,\"East\"", 0, "East"},
        {"empty name", "$GL___,3," + coords + "10.0,0,0,0,1,\"\"", 0, "3"},
        {"no name field", "$GL___,3," + coords + "10.0,0,0,0,1", 0, "3"},
        {"narrow width", "$GL___,3," + coords + "0.005,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, nullptr},
        {"zero width", "$GL___,3," + coords + "0,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, nullptr},
        {"negative width", "$GL___,3," + coords + "-10,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, nullptr},
        {"width not a number", "$GL___,3," + coords + "nan,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, nullptr},
        {"ID 0", "$GL___,0," + coords + "10.0,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START, nullptr},
        {"missing fields", "$GL___,3," + coords + "10.0,0,0", CGeoData::I_RES_BAD_START, nullptr},
        {"latitude off the earth", "$GL___,3,95.0,-98.6,38.4009,-98.6,10.0,0,0,0,1,\"\"", CGeoData::I_RES_BAD_START,
         nullptr},
        {"line beyond 32 bits", "$GL___,3," + coords + "10.0,0,9999999999,0,1,\"\"", CGeoData::I_RES_BAD_START,
         nullptr},
        {"long keyword", "$GL___XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX,3," + coords + "10.0,0,0,0,1,\"\"",
         CGeoData::I_RES_BAD_START, nullptr},
        {"a circle record", "$GC___,3," + coords + "10.0,0,0,0,1,\"\"", CGeoData::I_RES_NO_DATA, nullptr},
    };
    for (const Case& c : cases)
    {
        const std::string p = writeGuideFile("read.gln", c.record + "\r\n");
        CGMFile f(p.c_str(), CKeyword::I_FT_GLN);
        ASSERT_TRUE(bOpenAtData(f));
        CGuideline g(0, 0);
        EXPECT_EQ(g.iGetFromFile(&f), c.result) << c.what;
        if (c.result != 0)
        {
            // A refused record must not leave a guide that looks ready for use; the null name is
            // never compared.
            EXPECT_EQ(g.iInitialized(), 0) << c.what;
            continue;
        }
        EXPECT_STREQ(g.pcGetName(), c.name) << c.what;
        EXPECT_TRUE(g.bIsActive()) << c.what; // any non-zero value
        // Along a meridian: grid north is a few milliradians off true north here.
        EXPECT_NEAR(std::sin(g.dGetHeading()), 0.0, 0.01) << c.what;
        // The sine is near 0 for south as well; the cosine shows that A and B were not swapped.
        EXPECT_GT(std::cos(g.dGetHeading()), 0.99) << c.what;
    }
    // Nothing left to read.
    const std::string p = writeGuideFile("empty.gln", "");
    CGMFile f(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(f));
    CGuideline g(0, 0);
    char line[CDefine::I_MAXLENGTH + 1];
    // The start mark was consumed on opening, so this takes the end mark and leaves the file at
    // its end.
    ASSERT_EQ(f.iGetString(line, CDefine::I_MAXLENGTH), 0); // $EDATA
    EXPECT_EQ(g.iGetFromFile(&f), CGeoData::I_RES_NO_DATA);
}

TEST(Guideline, LongNameIsCutToFitTheRecord)
{
    auto g = northGuide();
    g->vSetName(std::string(300, 'n').c_str());
    const std::string p = pathOf("long.gln");
    {
        CGMFile f(p.c_str(), 0);
        ASSERT_EQ(f.iCreate(), 0);
        ASSERT_EQ(f.iOpen(CFileBase::Write), 0);
        f.vWriteStartData();
        EXPECT_EQ(g->iWriteToFile(&f), 0);
        f.vWriteEndData();
        ASSERT_EQ(f.iClose(), 0);
    }
    CGMFile r(p.c_str(), CKeyword::I_FT_GLN);
    ASSERT_TRUE(bOpenAtData(r));
    char line[CDefine::I_MAXLENGTH + 1];
    ASSERT_EQ(r.iGetString(line, CDefine::I_MAXLENGTH), 0);
    // The cut is made inside the name, not at the end of the line: the closing quote is still
    // there as the 255th character, and the record stays readable.
    EXPECT_EQ(std::strlen(line), 255U);
    EXPECT_EQ(line[254], '"');
    // Puts the line just read back, so that the guide can read the same record.
    r.vRewindLine();
    CGuideline back(0, 0);
    ASSERT_EQ(back.iGetFromFile(&r), 0);
    // The name must consist of nothing but n, with no quote or other field mixed in. Its exact
    // length depends on how much room the fields before it take.
    EXPECT_EQ(std::string(back.pcGetName()), std::string(back.iGetGuidelineNameLength(), 'n'));
    EXPECT_GT(back.iGetGuidelineNameLength(), 150);
}

TEST(GuidelineDeath, Misuse)
{
    auto g = northGuide();
    // A guide holds exactly two points, so a third stops the program instead of replacing B.
    EXPECT_DEATH(g->vAddElement(pos(5, 5)), "2 > uiGetCount\\(\\)");
    CGuideline empty(0, 0);
    // A position that was never given coordinates is refused as a point.
    EXPECT_DEATH(empty.vAddElement(CPosition()), "BIT_HAVE_DATA");
    CGuideline open(0, 0);
    EXPECT_DEATH(open.iWriteToFile(nullptr), "pclFile");
}

}  // namespace GuidelineTestFile
