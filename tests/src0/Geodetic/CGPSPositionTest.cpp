/*
 * Checks how a GPS position is written to and read from text, and how it is constructed, cleared
 * and recognised as unreal. The text has a long form with coordinates and a short form with only
 * time and status, for a position without data. Reading passes through the UTM projection, so
 * coordinates return with a small error, and the first fix sets a static working zone that the
 * fixture clears before each test.
 */
#include "Geodetic/CGPSPosition.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Zeroing the zone and hemisphere lets the first position of each test choose its own; a zone left
// over from another test would change the eastings.
class GPSPosition : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }
};
} // namespace

TEST_F(GPSPosition, LongFormRoundTrips)
{
    // The fields are milliseconds of the day, status, latitude, longitude and altitude.
    const char* kText = "[43200987;2;47.21234567;6.512345678;512.5]";
    std::istringstream in(kText);
    CGPSPosition p;
    in >> p;
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(p.iDiffStatus, 2);
    EXPECT_EQ(p.iDifferential, 1);
    EXPECT_EQ(p.iGetMsOfDay(), 43200987);
    // Longitude 6.5 lies in the zone from 6 to 12 degrees east, which is number 32.
    EXPECT_EQ(CPosition::iGetUTMZone(), 32);
    // Through the projection and back: the inverse series holds to about 1e-9 degrees (0.1 mm).
    EXPECT_NEAR(p.dGetLat(), 47.21234567, 2e-9);
    EXPECT_NEAR(p.dGetLong(), 6.512345678, 2e-9);
    EXPECT_EQ(p.fGetAltitude(), 512.5F);
    std::ostringstream out;
    // A low precision set by the caller must neither shorten the coordinates nor be changed by the
    // output, as the checks below show.
    out.precision(3);
    out << p;
    // The 34 characters end at "6.51234567", one digit before the end of the longitude, because
    // the projection may alter that last digit.
    EXPECT_EQ(out.str().substr(0, 34), std::string(kText).substr(0, 34));
    EXPECT_EQ(out.str().substr(out.str().size() - 7), ";512.5]");
    EXPECT_EQ(out.precision(), 3);
    std::istringstream again(out.str());
    CGPSPosition r;
    again >> r;
    ASSERT_FALSE(again.fail());
    // Twice the tolerance used above, since the value has now been through the projection two
    // times.
    EXPECT_NEAR(r.dGetLat(), 47.21234567, 4e-9);
    EXPECT_NEAR(r.dGetLong(), 6.512345678, 4e-9);
    EXPECT_EQ(r.fGetAltitude(), 512.5F);
    EXPECT_EQ(r.iGetMsOfDay(), 43200987);

    // Status 1 is a fix too, but not differential.
    std::istringstream single("[5;1;-33.5;151.25;0]");
    CGPSPosition q;
    single >> q;
    ASSERT_FALSE(single.fail());
    EXPECT_EQ(q.iDifferential, 0);
    EXPECT_TRUE(q.bTestFlag(CPosition::BIT_HAVE_DATA));
}

TEST_F(GPSPosition, ShortFormAndFollowingTokens)
{
    CGPSPosition p(CPosition(), 0);
    p.vSetMsOfDay(1500);
    std::ostringstream out;
    out << p << ' ' << p;
    EXPECT_EQ(out.str(), "[1500;0] [1500;0]");
    // The last record follows without a blank: each read must stop right after its closing
    // bracket.
    std::istringstream in(out.str() + "[7;-1]");
    CGPSPosition a, b, c;
    in >> a >> b >> c;
    EXPECT_FALSE(in.fail());
    EXPECT_EQ(b.iGetMsOfDay(), 1500);
    EXPECT_EQ(c.iGetMsOfDay(), 7);
    EXPECT_EQ(c.iDiffStatus, -1);
    EXPECT_FALSE(c.bTestFlag(CPosition::BIT_HAVE_DATA));
}

TEST_F(GPSPosition, BadTextSetsFailbitAndKeepsWhatWasRead)
{
    CGPSPosition p(CDefine::LATLONG, xyz(6.5, 47.2, 1.0), 2, timeval{1388577600, 0}, CDefine::NOZONE,
                   CDefine::NOQUADRANT);
    const double dEasting = p.dGetEasting();
    std::istringstream in("[12;1;x]");
    in >> p;
    EXPECT_TRUE(in.fail());
    // Time and status were read before the bad latitude and are kept, while the coordinates change
    // only once the whole record has been read.
    EXPECT_EQ(p.iGetMsOfDay(), 12);
    EXPECT_EQ(p.iDiffStatus, 1);
    EXPECT_EQ(p.dGetEasting(), dEasting);

    // Besides wrong punctuation and missing fields, values out of range are refused: 86400000 is
    // the first millisecond past the end of a day, and latitude 95 and longitude 190 do not exist.
    const char* kBad[] = {"(1;2]",
                          "[1,2]",
                          "[1;2;47.0;6.5;0)",
                          "[x;2]",
                          "[1;2;47.0;6.5]",
                          "[86400000;0]",
                          "[1;2;95.0;6.5;0.0]",
                          "[1;2;47.0;190.0;0.0]",
                          "[-5;0]",
                          ""};
    for (const char* text : kBad)
    {
        CGPSPosition q(CDefine::LATLONG, xyz(6.5, 47.2, 1.0), 2, timeval{1388577600, 0}, CDefine::NOZONE,
                       CDefine::NOQUADRANT);
        std::istringstream bad(text);
        bad >> q;
        EXPECT_TRUE(bad.fail()) << text;
        EXPECT_EQ(q.dGetEasting(), dEasting) << text;
        // Holds even though the object was built with status 2.
        EXPECT_EQ(q.iDifferential, 0) << text;
    }
}

TEST_F(GPSPosition, ConstructionAndClear)
{
    CGPSPosition p(CDefine::LATLONG, xyz(6.5, 47.2, 1.0), 4, timeval{1388577600, 0}, CDefine::NOZONE,
                   CDefine::NOQUADRANT);
    EXPECT_EQ(p.iDiffStatus, 4);
    EXPECT_EQ(p.iReserved1, 1);
    EXPECT_EQ(p.iGetDate(), 14001);
    const CGPSPosition copy(p);
    EXPECT_TRUE(copy == p);
    EXPECT_EQ(copy.iDiffStatus, 4);
    p.vClear();
    // Clearing leaves status 1 and not 0, so the status alone does not tell whether there is a
    // fix.
    EXPECT_EQ(p.iDiffStatus, 1);
    EXPECT_FALSE(p.bTestFlag(0xFFFF));
    EXPECT_EQ(CGPSPosition().iReserved1, 0);
}

TEST_F(GPSPosition, UnrealRecords)
{
    // A record is unreal only if latitude, longitude and altitude are all close to zero. A
    // distance of 0.01 still counts as close and 0.02 does not, and an altitude of 0.5 alone makes
    // the record real.
    const struct
    {
        double dLat, dLong;
        float fAlt;
        bool bUnreal;
    } kCases[] = {
        {0.005, -0.005, 0.0F, true}, {0.02, 0.0, 0.0F, false}, {0.0, 0.0, 0.5F, false}, {0.01, -0.01, 0.01F, true}};
    for (const auto& c : kCases)
    {
        const CPosition::SLatLonPos ll(c.dLat, c.dLong, c.fAlt, timeval{});
        EXPECT_EQ(CGPSPosition::bIsUnreal(&ll), c.bUnreal) << c.dLat << ' ' << c.dLong;
    }
    CPosition::SLatLonPos ll(1.0, 2.0, 3.0F, timeval{5, 6});
    ll.vClear();
    EXPECT_TRUE(CGPSPosition::bIsUnreal(&ll));
    // Clearing resets the coordinates but keeps the time.
    EXPECT_EQ(ll.stTime.tv_sec, 5);
}
