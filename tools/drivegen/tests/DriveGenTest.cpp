#include "DrivePath.h"
#include "DriveRecorder.h"
#include "DriveScenarios.h"
#include "NmeaSentences.h"
#include "UtmProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

using namespace DriveGen;

namespace
{
std::string strRecord(const SDrivePlan& plan, std::vector<SEpochTruth>* pTruth = nullptr)
{
    std::ostringstream out;
    EXPECT_TRUE(CDriveRecorder(plan).bRecord(out, pTruth));
    return out.str();
}

// The sentence without its checksum and line end.
std::string strBody(const std::string& strSentence)
{
    return strSentence.substr(0, strSentence.find('*'));
}

double dGridDistance(const SGrid& a, const SGrid& b)
{
    return std::hypot(a.dEast - b.dEast, a.dNorth - b.dNorth);
}
} // namespace

// Reference grid coordinates computed with PROJ (pyproj 3.4, EPSG:326xx/327xx).
TEST(DriveGenProjection, MatchesProjAndRoundTrips)
{
    struct SCase
    {
        int iZone;
        bool bNorth;
        SLatLon stPos;
        double dEast;
        double dNorth;
    };
    const SCase cases[] = {
        {14, true, {38.4, -98.6}, 534927.384979, 4250273.096972},
        {33, true, {60.5, 17.9}, 659273.220583, 6710606.487190}, // near the zone edge, far north
        {56, false, {-33.9, 151.2}, 333568.941012, 6247473.336844},
    };
    for (const SCase& c : cases)
    {
        const CUtmProjection proj(c.iZone, c.bNorth);
        const SGrid g = proj.stToGrid(c.stPos);
        EXPECT_NEAR(g.dEast, c.dEast, 1e-4) << c.iZone;
        EXPECT_NEAR(g.dNorth, c.dNorth, 1e-4) << c.iZone;
        const SLatLon back = proj.stToLatLon(g);
        // 1e-10 degree is about 10 micrometres.
        EXPECT_NEAR(back.dLatDeg, c.stPos.dLatDeg, 1e-10) << c.iZone;
        EXPECT_NEAR(back.dLonDeg, c.stPos.dLonDeg, 1e-10) << c.iZone;
    }
    // On the central meridian the scale is k0; it grows away from it.
    const CUtmProjection proj(14, true);
    EXPECT_NEAR(proj.dScaleAt(SLatLon{38.4, -99.0}), 0.9996, 1e-7);
    EXPECT_GT(proj.dScaleAt(SLatLon{38.4, -98.6}), 0.9996);
}

TEST(DriveGenNmea, ChecksumAndFieldFormats)
{
    // The textbook GGA example and its published checksum.
    EXPECT_EQ(strSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"),
              "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");

    // Rounding carries into the minutes and degrees instead of printing 60 minutes.
    EXPECT_EQ(strDegMin(38.999999999999, 2), "3900.0000000");
    EXPECT_EQ(strDegMin(-98.6, 3), "09836.0000000");
    EXPECT_EQ(strDegMin(5.5, 3), "00530.0000000");

    SVtgFields vtg;
    vtg.dCourseDeg = 359.996;
    vtg.dSpeedMps = 1852.0 / 3600.0; // one knot
    EXPECT_EQ(strBody(strVtg(vtg)), "$GPVTG,0.00,T,,M,1.000,N,1.852,K,D");

    EXPECT_EQ(iUnixMsFromDate(2024, 6, 12, 15, 0, 0), 1718204400000);
    EXPECT_EQ(iUnixMsFromDate(2024, 2, 29, 23, 59, 59), 1709251199000);
    EXPECT_EQ(strBody(strZda(1709251199000 + 1000)), "$GPZDA,000000.00,01,03,2024,00,00");
}

TEST(DriveGenPath, ArcsJoinAndTurnTheHeading)
{
    CDrivePath path(SGrid{1000.0, 2000.0}, 0.0, 0.5);
    path.vAddLine(10.0, 3.0, 0.0, 1, "up");
    path.vAddArc(5.0, std::numbers::pi, 2.0, 0.0, "right u-turn");
    path.vAddLine(10.0, 3.0, 0.0, 2, "down");

    // A right half-turn of radius 5 heading north ends 10 m east, heading south.
    const SPose end = path.stPoseAt(path.dLength());
    EXPECT_NEAR(end.stPos.dEast, 1010.0, 1e-9);
    EXPECT_NEAR(end.stPos.dNorth, 2000.0, 1e-9);
    EXPECT_NEAR(end.dBearing, std::numbers::pi, 1e-12);
    const SPose mid = path.stPoseAt(10.0 + 2.5 * std::numbers::pi);
    EXPECT_NEAR(mid.stPos.dEast, 1005.0, 1e-9);
    EXPECT_NEAR(mid.stPos.dNorth, 2015.0, 1e-9);
    EXPECT_NEAR(mid.dBearing, std::numbers::pi / 2.0, 1e-12);

    EXPECT_THROW(path.vAddLine(0.0, 3.0, 0.0, 0, "empty"), std::invalid_argument);
    EXPECT_THROW(path.vAddArc(0.0, 1.0, 3.0, 0.0, "point"), std::invalid_argument);
}

// Every drive: positions move continuously, speeds stay in 2..4 m/s and change no faster than the
// acceleration allows, and the fixes come every 100 ms.
TEST(DriveGenDrives, MotionIsContinuousAndInRange)
{
    for (const char* name : {"field", "curve", "circle"})
    {
        SDrivePlan plan;
        ASSERT_TRUE(bDriveByName(name, plan));
        std::vector<SEpochTruth> truth;
        strRecord(plan, &truth);
        ASSERT_GT(truth.size(), 1000u) << name;
        for (size_t i = 1; i < truth.size(); ++i)
        {
            const SEpochTruth& a = truth[i - 1];
            const SEpochTruth& b = truth[i];
            ASSERT_EQ(b.iUnixMs - a.iUnixMs, 100) << name << " fix " << i;
            const double step = dGridDistance(a.stPose.stPos, b.stPose.stPos);
            ASSERT_GE(step, 0.2 - 1e-6) << name << " fix " << i;
            ASSERT_LE(step, 0.4 + 1e-6) << name << " fix " << i;
            ASSERT_LE(std::fabs(b.dGroundSpeed - a.dGroundSpeed), 0.5 * 0.1 + 1e-3) << name << " fix " << i;
            ASSERT_GE(b.dGroundSpeed, 2.0) << name;
            ASSERT_LE(b.dGroundSpeed, 4.0) << name;
        }
    }
}

TEST(DriveGenDrives, FieldPassesLieOnTheirLines)
{
    const SDrivePlan plan = stFieldDrive(7);
    const SFieldLayout f;
    std::vector<SEpochTruth> truth;
    strRecord(plan, &truth);

    const double b = f.dPassBearingDeg * kDegToRad;
    const SGrid o = f.stOriginGrid(plan.proj);
    int lastPass = 0;
    int fixesOnPasses = 0;
    for (const SEpochTruth& t : truth)
    {
        const double dE = t.stPose.stPos.dEast - o.dEast;
        const double dN = t.stPose.stPos.dNorth - o.dNorth;
        const double along = dE * std::sin(b) + dN * std::cos(b);
        const double across = dE * std::cos(b) - dN * std::sin(b);
        ASSERT_GT(along, 0.0);
        ASSERT_LT(along, f.dLength);
        ASSERT_GT(across, 0.0);
        ASSERT_LT(across, f.dWidth);
        if (t.iPass == 0)
        {
            continue;
        }
        ++fixesOnPasses;
        ASSERT_GE(t.iPass, lastPass);
        lastPass = t.iPass;
        EXPECT_NEAR(across, f.dPassOffset(t.iPass), 1e-6);
        EXPECT_GE(along, f.dHeadland - 1e-6);
        EXPECT_LE(along, f.dLength - f.dHeadland + 1e-6);
        // Odd passes run away from the origin, even ones back.
        const double expected = (t.iPass % 2 == 1) ? b : b + std::numbers::pi;
        EXPECT_NEAR(t.stPose.dBearing, expected, 1e-9);
    }
    EXPECT_EQ(lastPass, f.iPasses);
    EXPECT_GT(fixesOnPasses, static_cast<int>(truth.size() * 8 / 10));
    // About twenty minutes, within the size budget of 12,000 fixes.
    EXPECT_GT(truth.size(), 11000u);
    EXPECT_LE(truth.size(), 12000u);
}

TEST(DriveGenDrives, SameSeedSameBytesOtherSeedOtherNoise)
{
    const std::string a = strRecord(stCurveDrive(5));
    EXPECT_EQ(a, strRecord(stCurveDrive(5)));
    const std::string b = strRecord(stCurveDrive(6));
    EXPECT_EQ(a.size() / 100, b.size() / 100); // same drive, same length to within rounding
    EXPECT_NE(a, b);
}
