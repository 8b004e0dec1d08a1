/*
 * Checks how CPosition turns longitude and latitude or UTM input into grid coordinates of one
 * working zone. That zone is static state: the first accepted position fixes it, and later ones
 * are projected into it even when they lie elsewhere. The fixture clears it before each test, so
 * within a test the order of construction decides the expected numbers. Coordinates out of range
 * are refused with a cleared flag or a false return, while contradictory arguments stop on an
 * assertion. Time, flags, equality and arithmetic have tests of their own.
 */
#include "Geodetic/CPosition.h"

#include "Geodetic/Geodetic.h"
#include "Tools/TimeUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace CPositionTestFile {

namespace
{
const timeval kNoon{1388577600, 987000}; // 2014-01-01 12:00:00.987 UTC

// Longitude comes first here, but SLatLonPos takes latitude first. LATLONG input must come with
// NOZONE, or the constructor asserts.
CPosition posLL(double dLon, double dLat)
{
    return CPosition(CDefine::LATLONG, xyz(dLon, dLat, 500.0), kNoon, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// CTest runs each case in its own process; clearing the zone here lets the program run whole too.
class Position : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }
};
} // namespace

// Grid values from PROJ's cs2cs with the zone forced.
TEST_F(Position, FirstFixFixesTheWorkingZone)
{
    EXPECT_FALSE(CPosition::bUTMValid());
    const CPosition first = posLL(6.5, 47.2);
    EXPECT_EQ(CPosition::iGetUTMZone(), 32);
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::NORTH);
    EXPECT_NEAR(first.dGetEasting(), 310651.0049, 0.001);
    EXPECT_NEAR(first.dGetNorthing(), 5230421.7092, 0.001);
    EXPECT_EQ(first.fGetAltitude(), 500.0F);
    EXPECT_TRUE(first.bTestFlag(CPosition::BIT_HAVE_DATA | CPosition::BIT_HAVE_TIME));

    const CPosition inZone = posLL(11.9, 47.2);
    EXPECT_NEAR(inZone.dGetEasting(), 719643.0040, 0.001);
    // 12.1 degrees lies in zone 33 but stays in the working zone, beyond its usual eastings.
    const CPosition beyond = posLL(12.1, 47.2);
    EXPECT_EQ(CPosition::iGetUTMZone(), 32);
    EXPECT_NEAR(beyond.dGetEasting(), 734789.7081, 0.001);
    EXPECT_NEAR(beyond.dGetNorthing(), 5232052.3858, 0.001);
    EXPECT_NEAR(beyond.dGetLong(), 12.1, 1e-8);
    EXPECT_NEAR(beyond.dGetLat(), 47.2, 1e-8);

    // The same place given in zone 33 is moved into zone 32.
    int iZone = 33, iHemi = CDefine::NORTH;
    const xy in33 = CGeodetic::vLatLonToUTM(xy(12.1, 47.2), &iZone, &iHemi, true);
    const CPosition moved(CDefine::UTM, xyz(in33.x, in33.y, 0.0), kNoon, 33, CDefine::NORTH);
    EXPECT_NEAR(moved.dGetEasting(), beyond.dGetEasting(), 0.001);
    EXPECT_NEAR(moved.dGetNorthing(), beyond.dGetNorthing(), 0.001);

    // Given in the working zone, or with no zone at all: bit for bit.
    const xyz p(734789.123456789, 5232052.987654321, 1.0);
    // The exact comparisons show that no projection takes place: a trip through latitude and
    // longitude would change the last digits. Leaving out the zone works only because a working
    // zone exists by now.
    const CPosition same(CDefine::UTM, p, kNoon, 32, CDefine::NORTH);
    const CPosition none(CDefine::UTM, p, kNoon, CDefine::NOZONE, CDefine::NOQUADRANT);
    EXPECT_EQ(same.dGetEasting(), p.x);
    EXPECT_EQ(same.dGetNorthing(), p.y);
    EXPECT_EQ(none.dGetEasting(), p.x);
    EXPECT_EQ(none.dGetNorthing(), p.y);
}

TEST_F(Position, SouthernWorkingZoneKeepsTheFalseNorthing)
{
    const CPosition first = posLL(9.0, -1.0);
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::SOUTH);
    // A southern zone adds 10000000 m to the northing; 1 degree is some 110 km, which leaves about
    // 9889 km. The northern place below keeps the same addition and so passes 10000000.
    EXPECT_GT(first.dGetNorthing(), 9800000.0);
    const CPosition north = posLL(9.0, 0.5);
    EXPECT_NEAR(north.dGetNorthing(), 10055265.0371, 0.001);
    EXPECT_NEAR(north.dGetLat(), 0.5, 1e-9);
}

TEST_F(Position, UTMConstructionFixesTheZoneGiven)
{
    const CPosition first(CDefine::UTM, xyz(500000.0, 8893091.15, 3.0), kNoon, 32, CDefine::SOUTH);
    EXPECT_EQ(CPosition::iGetUTMZone(), 32);
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::SOUTH);
    EXPECT_EQ(first.dGetNorthing(), 8893091.15);
}

TEST_F(Position, InitializeFromAnotherZone)
{
    CPosition::SUTMPos utm;
    utm.dEasting = 736446.03;
    utm.dNorthing = 4987329.50;
    utm.fAltitude = 7.5F;
    utm.stTime = kNoon;
    CPosition first;
    // Hemisphere 2 means north here, and 1 means south in the test after this one. As the first
    // position it is stored as given and fixes zone 33.
    EXPECT_TRUE(first.vInitialize(utm, 33, 2));
    EXPECT_EQ(CPosition::iGetUTMZone(), 33);
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::NORTH);
    EXPECT_EQ(first.dGetEasting(), utm.dEasting);

    utm.dEasting = 736446.03; // 45 N, 12 E in zone 32
    CPosition moved;
    EXPECT_TRUE(moved.vInitialize(utm, 32, 2));
    // 12 E is 3 degrees east of zone 32's meridian and 3 degrees west of zone 33's, so the easting
    // mirrors about 500000: 236446.03 above it becomes 236446.03 below it, which is 263553.97.
    EXPECT_NEAR(moved.dGetEasting(), 263553.97, 0.01);
    EXPECT_NEAR(moved.dGetNorthing(), 4987329.50, 0.01);
    EXPECT_EQ(moved.fGetAltitude(), 7.5F);
    EXPECT_EQ(moved.iGetMsOfDay(), 43200987);
    const CPosition::SUTMPos back(moved);
    EXPECT_EQ(back.dEasting, moved.dGetEasting());
    EXPECT_EQ(back.stTime, kNoon);
}

TEST_F(Position, InitializeFixesSouthForHemisphereOne)
{
    CPosition::SUTMPos utm;
    utm.dEasting = 500000.0;
    utm.dNorthing = 8000000.0;
    CPosition p;
    EXPECT_TRUE(p.vInitialize(utm, 5, 1));
    EXPECT_EQ(CPosition::iGetUTMHemisphere(), CDefine::SOUTH);
}

// Values from a receiver or a file that cannot be a place are refused, never asserted on.
TEST_F(Position, OutOfRangeCoordinatesAreRefused)
{
    // The pole itself is refused as well, and so is NaN in either place. No zone exists during the
    // loop, so a single accepted entry would show up in the zone check.
    const struct
    {
        double dLon;
        double dLat;
    } kBad[] = {{0.0, 95.0}, {0.0, 90.0}, {0.0, -90.05}, {181.0, 10.0}, {-180.2, 10.0}, {NAN, 10.0}, {10.0, NAN}};
    for (const auto& b : kBad)
    {
        const CPosition p = posLL(b.dLon, b.dLat);
        EXPECT_FALSE(p.bTestFlag(CPosition::BIT_HAVE_DATA)) << b.dLon << ' ' << b.dLat;
        EXPECT_TRUE(p.bTestFlag(CPosition::BIT_HAVE_TIME));
        EXPECT_EQ(p.dGetLat(), 0.0);
        EXPECT_EQ(CPosition::iGetUTMZone(), 0) << "a refused fix must not fix the zone";
    }
    const CPosition zone61(CDefine::UTM, xyz(500000.0, 5000000.0, 0.0), kNoon, 61, CDefine::NORTH);
    EXPECT_FALSE(zone61.bTestFlag(CPosition::BIT_HAVE_DATA));
    const CPosition badHemi(CDefine::UTM, xyz(500000.0, 5000000.0, 0.0), kNoon, 32,
                            static_cast<CDefine::EEarthQuadrants>(7));
    EXPECT_FALSE(badHemi.bTestFlag(CPosition::BIT_HAVE_DATA));
    CPosition::SUTMPos utm;
    CPosition p;
    EXPECT_FALSE(p.vInitialize(utm, 61, 2));
    EXPECT_FALSE(p.vInitialize(utm, 0, 2));
    EXPECT_EQ(CPosition::iGetUTMZone(), 0);

    CPosition kept = posLL(6.5, 47.2);
    const double dEasting = kept.dGetEasting();
    // Latitude comes first in SLatLonPos: 91 is the bad latitude here and 200 the bad longitude
    // below. A refused set leaves the earlier coordinates in place.
    EXPECT_FALSE(kept.vSetLatLonPos(CPosition::SLatLonPos(91.0, 6.5, 0.0F, kNoon)));
    EXPECT_EQ(kept.dGetEasting(), dEasting);
    EXPECT_FALSE(kept.vSetLatLonPos(CPosition::SLatLonPos(47.0, 200.0, 0.0F, kNoon)));
    EXPECT_EQ(kept.dGetEasting(), dEasting);
}

// Longitudes up to 180.1 are taken: a first fix there folds to zone 1, and near the antimeridian
// the longitude is taken on the working meridian's side.
TEST_F(Position, AntimeridianFolding)
{
    // 180.05 minus 360 is -179.95, which lies in zone 1, the zone from -180 to -174.
    const CPosition first = posLL(180.05, -17.0);
    EXPECT_EQ(CPosition::iGetUTMZone(), 1);
    EXPECT_NEAR(first.dGetLong(), -179.95, 1e-8);
}

TEST_F(Position, AntimeridianFromZoneSixty)
{
    const CPosition first = posLL(178.0, -17.0);
    EXPECT_EQ(CPosition::iGetUTMZone(), 60);
    // -179.9 is read as 180.1, which is 3.1 degrees east of zone 60's meridian at 177. Taken
    // literally it would lie almost 357 degrees west of it.
    const CPosition east = posLL(-179.9, -17.0);
    EXPECT_NEAR(east.dGetEasting(), 830108.4761, 0.001);
    EXPECT_NEAR(east.dGetNorthing(), 8117832.1703, 0.001);
}

TEST_F(Position, TimeOfDay)
{
    CPosition p;
    p.vSetTime(kNoon);
    // The date is the two-digit year times 1000 plus the day of the year counted from 1: 14 * 1000
    // + 1.
    EXPECT_EQ(p.iGetDate(), 14001);
    // Precisions 1 to 3 cut the fraction without rounding, so .987 gives .9 and .98; the other
    // values tried give whole seconds.
    const struct
    {
        int iPrecision;
        double dSeconds;
    } kCases[] = {{1, 43200.9}, {2, 43200.98}, {3, 43200.987}, {0, 43200.0}, {4, 43200.0}, {-1, 43200.0}};
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(p.dGetSecondsOfDay(c.iPrecision), c.dSeconds) << c.iPrecision;

    CPosition d;
    d.vSetTime(timeval{1388534400, 0});
    EXPECT_EQ(d.iGetDate(), 14001);
    EXPECT_EQ(d.iGetMsOfDay(), 0);
    EXPECT_EQ(d.stGetTime(), (timeval{1388534400, 0}));

    CPosition s;
    s.vSetTime(timeval{1397824496, 789000}); // 2014-04-18 12:34:56.789, day 108
    EXPECT_EQ(s.iGetDate(), 14108);
    // The stamp puts the date before the clock digits: 14108 * 1000000 + 123456.789, where
    // 123456.789 reads as 12:34:56.789.
    EXPECT_DOUBLE_EQ(s.dGetTimeStamp(), 14108123456.789);

    CPosition::SLatLonPos ll(1.0, 2.0, 3.0F, timeval{});
    // Without a time the call returns 1 and leaves the struct alone; with one it returns 0, clears
    // latitude and altitude and fills in the time.
    EXPECT_EQ(CPosition().iGetTime(&ll), 1);
    EXPECT_EQ(ll.dLat, 1.0);
    EXPECT_EQ(s.iGetTime(&ll), 0);
    EXPECT_EQ(ll.dLat, 0.0);
    EXPECT_EQ(ll.fAltitude, 0.0F);
    EXPECT_EQ(ll.stTime, (timeval{1397824496, 789000}));
}

TEST_F(Position, NoDataGivesReturnCodes)
{
    const CPosition p;
    CPosition::SLatLonPos ll(1.0, 2.0, 3.0F, timeval{});
    EXPECT_EQ(p.iGetLatLonPos(&ll), 1);
    EXPECT_EQ(ll.dLat, 1.0);
    EXPECT_EQ(p.dGetLat(), 0.0);
    EXPECT_EQ(p.dGetLong(), 0.0);
}

TEST_F(Position, EqualityTolerance)
{
    // Offsets of 1e-5 on both axes still count as equal and 2e-5 on one axis does not, so the
    // limit lies between them.
    const struct
    {
        double dx;
        double dy;
        bool bEqual;
    } kCases[] = {{0.0, 0.0, true},   {1e-5, -1e-5, true}, {9e-6, 9e-6, true},
                  {2e-5, 0.0, false}, {0.0, -2e-5, false}, {1.0, 0.0, false}};
    CPosition a;
    a += xy(1000.0, 2000.0);
    for (const auto& c : kCases)
    {
        CPosition b;
        b += xy(1000.0 + c.dx, 2000.0 + c.dy);
        EXPECT_EQ(a == b, c.bEqual) << c.dx << ' ' << c.dy;
        EXPECT_EQ(a != b, !c.bEqual);
    }
}

TEST_F(Position, FlagActions)
{
    CPosition p;
    EXPECT_EQ(p.iFlagState(128, CDefine::I_BIT_SET_ON), 1);
    EXPECT_EQ(p.iFlagState(128), 1);
    // The return value tells whether at least one bit of the mask is set after the action, so 128
    // | 1 gives 1 while bit 1 is off.
    EXPECT_EQ(p.iFlagState(128 | 1), 1);
    EXPECT_EQ(p.iFlagState(1), 0);
    EXPECT_EQ(p.iFlagState(128 | 1, CDefine::I_BIT_TOGGLE), 1);
    EXPECT_TRUE(p.bTestFlag(1));
    EXPECT_FALSE(p.bTestFlag(128));
    EXPECT_EQ(p.iFlagState(1, CDefine::I_BIT_SET_OFF), 0);
    EXPECT_EQ(p.iFlagState(0xFFFF), 0);
    EXPECT_DEATH(p.iFlagState(1, 4), "iAction == CDefine::I_BIT_NO_CHANGE");
}

TEST_F(Position, ArithmeticAndPolarMoves)
{
    CPosition a = posLL(6.5, 47.2);
    a.vSetAltitude(12.0F);
    CPosition b = a;
    b += xy(3.0, 4.0);
    const CPosition d = b - a;
    // 3 and 4 on the axes give the length 5. The difference is a bare vector: it has data, but
    // takes no time or altitude from a or b.
    EXPECT_NEAR(d.dGetLength(), 5.0, 1e-9);
    EXPECT_EQ(d.iGetDate(), 0);
    EXPECT_EQ(d.iGetMsOfDay(), 0);
    EXPECT_EQ(d.fGetAltitude(), 0.0F);
    EXPECT_TRUE(d.bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_FALSE(d.bTestFlag(0xFFFF & ~CPosition::BIT_HAVE_DATA));
    EXPECT_NEAR((d * 2.0).dGetEasting(), 6.0, 1e-9);
    EXPECT_NEAR((d / 2.0).dGetNorthing(), 2.0, 1e-9);
    EXPECT_NEAR(((a + d) - b).dGetLength(), 0.0, 1e-6);
    b -= a;
    EXPECT_TRUE(b == d);
    EXPECT_EQ(b.fGetAltitude(), 12.0F); // the compound forms keep the rest

    // Bearings are radians clockwise from north, so pi / 2 moves due east.
    const struct
    {
        double dBearing;
        double dx;
        double dy;
    } kMoves[] = {{0.0, 0.0, 10.0},
                  {std::numbers::pi / 2, 10.0, 0.0},
                  {std::numbers::pi, 0.0, -10.0},
                  {3 * std::numbers::pi / 2, -10.0, 0.0}};
    for (const auto& m : kMoves)
    {
        CPosition p = a;
        p.vMovePolar(m.dBearing, 10.0);
        EXPECT_NEAR(p.dGetEasting() - a.dGetEasting(), m.dx, 1e-9) << m.dBearing;
        EXPECT_NEAR(p.dGetNorthing() - a.dGetNorthing(), m.dy, 1e-9) << m.dBearing;
    }
}

TEST_F(Position, ProgrammingErrorsStop)
{
    // Each EXPECT_DEATH statement runs in a child process, so nothing done there fixes a zone for
    // the next one. The patterns quote the assertion text and must change with it.
    EXPECT_DEATH(CPosition(CDefine::LATLONG, xyz(6.5, 47.2, 0.0), kNoon, 32, CDefine::NOQUADRANT),
                 "utmZone==CDefine::NOZONE");
    EXPECT_DEATH(CPosition(CDefine::UTM, xyz(1.0, 1.0, 0.0), kNoon, 32, CDefine::NOQUADRANT), "1==0");
    EXPECT_DEATH(CPosition(CDefine::UTM, xyz(1.0, 1.0, 0.0), kNoon, CDefine::NOZONE, CDefine::NOQUADRANT),
                 "utmZone!=CDefine::NOZONE");
    CPosition p;
    EXPECT_DEATH(p.vSetUTMPos(CPosition::SUTMPos()), "bUTMValid()");
    // An empty position answers latitude 0, but the sum of two goes on to the conversion and needs
    // a working zone.
    EXPECT_DEATH((void)(CPosition() + CPosition()).dGetLat(), "bUTMValid\\(\\) == true");
}

}  // namespace CPositionTestFile
