/*
 * Checks the arithmetic on moving positions: offsets, sums, rotation, direction between two points
 * and comparison of angles, together with the day arithmetic of CPosition. The positions are plain
 * UTM numbers, but the working zone is static state in CPosition, so the fixture resets it and
 * sets it again before each test. Operations on a position without data stop the program.
 */
#include "Geodetic/CDynamicPosition.h"

#include "Geodetic/PositionDays.h"
#include "Tools/TimeUtil.h"

#include <cmath>
#include <gtest/gtest.h>

namespace CDynamicPositionTestFile {

namespace
{
const timeval kNoon{1388577600, 987000}; // 2014-01-01 12:00:00.987 UTC

// Clears the shared zone and hemisphere and then lets one fix near -98.6, 38.4 choose them anew,
// so no test depends on a zone left by another.
class DynamicPosition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
        // Any fix sets the working zone; the positions below are plain UTM numbers in it.
        CPosition(CDefine::LATLONG, xyz(-98.6, 38.4, 0.0), kNoon, CDefine::NOZONE, CDefine::NOQUADRANT);
    }

    // Altitude 12.5 and the time are the same for every position, which lets the tests see whether
    // an operation disturbs them.
    static CDynamicPosition at(double e, double n)
    {
        return CDynamicPosition(CPosition(CDefine::UTM, xyz(e, n, 12.5), kNoon, CDefine::NOZONE, CDefine::NOQUADRANT));
    }
};
} // namespace

TEST_F(DynamicPosition, ConstructionKeepsTheFieldsAndSetsTheAngle)
{
    const CDynamicPosition empty;
    EXPECT_FALSE(empty.bTestFlag(CPosition::BIT_HAVE_DATA));
    EXPECT_FLOAT_EQ(empty.fGetAngle(), 6.28F);
    CDynamicPosition p = at(100.0, 200.0);
    p.vSetAngle(1.0F);
    const CDynamicPosition copy(p);
    // The angle is not copied: it was 1.0 in the source, and the copy starts at 6.28 like a new
    // object. Position, altitude and time do carry over.
    EXPECT_FLOAT_EQ(copy.fGetAngle(), 6.28F);
    EXPECT_EQ(copy.dGetEasting(), 100.0);
    EXPECT_EQ(copy.dGetNorthing(), 200.0);
    EXPECT_EQ(copy.fGetAltitude(), 12.5F);
    EXPECT_EQ(copy.iGetMsOfDay(), p.iGetMsOfDay());
}

TEST_F(DynamicPosition, OffsetsSumsAndDifferences)
{
    CDynamicPosition p = at(100.0, 200.0);
    p.vAdd(1.5, -2.5);
    EXPECT_DOUBLE_EQ(p.dGetEasting(), 101.5);
    EXPECT_DOUBLE_EQ(p.dGetNorthing(), 197.5);
    EXPECT_EQ(p.fGetAltitude(), 12.5F);
    EXPECT_EQ(p.iGetMsOfDay(), 12 * 3600000 + 987);
    // Adds easting and northing of the two: 101.5 + 10 and 197.5 + 20.
    p += at(10.0, 20.0);
    EXPECT_DOUBLE_EQ(p.dGetEasting(), 111.5);
    EXPECT_DOUBLE_EQ(p.dGetNorthing(), 217.5);
    p -= at(111.5, 17.5);
    EXPECT_DOUBLE_EQ(p.dGetEasting(), 0.0);
    EXPECT_DOUBLE_EQ(p.dGetNorthing(), 200.0);
}

TEST_F(DynamicPosition, RotatesAboutTheOrigin)
{
    struct Case
    {
        double e, n, angle, e2, n2;
    };
    // Positive angles turn counterclockwise: (10, 0) by a quarter turn becomes (0, 10). The last
    // point is about 0.007 m from the origin.
    const Case cases[] = {
        {10.0, 0.0, M_PI / 2, 0.0, 10.0}, {0.0, -5.0, M_PI / 2, 5.0, 0.0},        {0.0, 5.0, M_PI, 0.0, -5.0},
        {3.0, 4.0, -M_PI / 2, 4.0, -3.0}, {0.005, 0.005, M_PI / 2, 0.005, 0.005}, // within 0.01 m of the origin:
                                                                                  // unchanged
    };
    for (const Case& c : cases)
    {
        CDynamicPosition p = at(c.e, c.n);
        p.vRotate(c.angle);
        // A tolerance is needed because the cosine of M_PI / 2 is not exactly zero in floating
        // point.
        EXPECT_NEAR(p.dGetEasting(), c.e2, 1e-9) << c.e << "," << c.n;
        EXPECT_NEAR(p.dGetNorthing(), c.n2, 1e-9) << c.e << "," << c.n;
    }
}

TEST_F(DynamicPosition, AngleFromAnotherPosition)
{
    // The angle is atan2 of the northing and easting differences, seen from the argument. An
    // easting difference smaller than 0.01 is replaced by 0.01 with its sign kept: 0 counts as
    // 0.01 here, and -0.001 as -0.01 in the next line.
    EXPECT_DOUBLE_EQ(at(50.0, 50.0).dGetAngleFrom(at(50.0, 47.0)), std::atan2(3.0, 0.01));
    EXPECT_DOUBLE_EQ(at(50.0, 50.0).dGetAngleFrom(at(50.001, 53.0)), std::atan2(-3.0, -0.01));
    EXPECT_DOUBLE_EQ(at(50.0, 50.0).dGetAngleFrom(at(60.0, 40.0)), std::atan2(10.0, -10.0));
}

TEST_F(DynamicPosition, AnglesCompareWithTolerance)
{
    struct Case
    {
        float a, b;
        bool ge, le;
    };
    // Angles 0.0008 apart count as equal, so both comparisons hold; at 0.002 apart only one does.
    const Case cases[] = {
        {1.0F, 1.0008F, true, true},
        {1.0008F, 1.0F, true, true},
        {1.0F, 1.002F, false, true},
        {1.002F, 1.0F, true, false},
    };
    for (const Case& c : cases)
    {
        CDynamicPosition a, b;
        a.vSetAngle(c.a);
        b.vSetAngle(c.b);
        EXPECT_EQ(a >= b, c.ge) << c.a << " " << c.b;
        EXPECT_EQ(a <= b, c.le) << c.a << " " << c.b;
    }
}

TEST_F(DynamicPosition, DaysAcrossYearEnds)
{
    struct Case
    {
        int date, days, result;
    };
    // Dates are two digits of the year and three of the day in the year. 2024 is a leap year, so
    // 24366 exists and 23366 does not: going back 366 days from 24001 crosses all 365 days of 2023
    // and ends at 22365.
    const Case cases[] = {
        {24001, -1, 23365}, {24366, 1, 25001},    {23365, 1, 24001}, {25001, -1, 24366},
        {24060, 0, 24060},  {24001, -366, 22365}, {24100, 3, 24103},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PositionDays::iAddDays(c.date, c.days), c.result) << c.date << " " << c.days;

    CPosition p = at(1.0, 2.0);
    const int ms = p.iGetMsOfDay();
    p.vAddDays(-1);
    // One day before 14001 is the last day of 2013; the time of day stays untouched.
    EXPECT_EQ(p.iGetDate(), 13365);
    EXPECT_EQ(p.iGetMsOfDay(), ms);
    p.vAddDays(2);
    EXPECT_EQ(p.iGetDate(), 14002);
}

TEST_F(DynamicPosition, NeedsPositionsWithData)
{
    CDynamicPosition empty;
    EXPECT_DEATH(empty.vAdd(1.0, 1.0), "BIT_HAVE_DATA");
    EXPECT_DEATH(empty.vRotate(1.0), "BIT_HAVE_DATA");
    CDynamicPosition p = at(1.0, 2.0);
    // The message names the argument's flag, which shows that the right-hand position is checked
    // as well as the object itself.
    EXPECT_DEATH(p += CPosition(), "clPosition.bTestFlag\\(CPosition::BIT_HAVE_DATA\\)");
    EXPECT_DEATH(p -= CPosition(), "clPosition.bTestFlag\\(CPosition::BIT_HAVE_DATA\\)");
}

}  // namespace CDynamicPositionTestFile
