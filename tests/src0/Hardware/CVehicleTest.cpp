#include "Hardware/CVehicle.h"
#include "TestEnv.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr time_t kMidnight = 1718150400; // 2024-06-12 00:00 UTC
const double kE0 = 500000.0;
const double kN0 = 5000000.0;

class Vehicle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }

    // A fix in zone 32 north, dSeconds after the day's midnight (may run into the next day).
    static CGPSPosition fix(double dSeconds, double dEasting, double dNorthing, int iStatus = 2)
    {
        const double whole = std::floor(dSeconds);
        const timeval t{kMidnight + static_cast<time_t>(whole),
                        static_cast<suseconds_t>(std::lround((dSeconds - whole) * 1e6))};
        return CGPSPosition(CDefine::UTM, xyz(dEasting, dNorthing, 400.0), iStatus, t, 32, CDefine::NORTH);
    }

    // Newest sample of the main track; kind -1 when the track is empty.
    static int iNewestKind(CVehicle& v)
    {
        CVehicle::SKinematic k;
        return v.iGetPrediction(&k, 0.0F) == 0 ? k.iKind : -1;
    }

    // A steady 2 m/s, 1 Hz track north from t = 1000 s: fixes 0..n-1.
    static void vDriveNorth(CVehicle& v, int n, double dSpeed = 2.0)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(v.iUpdate(fix(1000.0 + i, kE0, kN0 + dSpeed * i), false), 0);
    }
};
} // namespace

TEST_F(Vehicle, FirstFixesAndVelocity)
{
    CVehicle v;
    EXPECT_FALSE(v.bKnowVelocity());
    EXPECT_EQ(v.iUpdate(fix(1000.0, kE0, kN0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);
    EXPECT_FALSE(v.bKnowVelocity());
    EXPECT_EQ(v.iUpdate(fix(1001.0, kE0 + 1.0, kN0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0); // nothing to predict from with one sample
    ASSERT_TRUE(v.bKnowVelocity());
    EXPECT_DOUBLE_EQ(v.stGetVelocity().dSpeed, 1.0);
    EXPECT_DOUBLE_EQ(v.dGetHeading(), 0.0);
    EXPECT_DOUBLE_EQ(v.dGetBearing(), kPi / 2);
    EXPECT_EQ(v.iUpdate(fix(1002.0, kE0 + 2.0, kN0), false), 0);
    EXPECT_EQ(iNewestKind(v), 4);
}

// On a steady 2 m/s track at 1 Hz the acceptance radius one second on is 2.5 + 4 = 6.5 m.
TEST_F(Vehicle, AcceptanceRadiusAndOutliers)
{
    const struct
    {
        double dOff;
        int iKind;
    } kCases[] = {{6.4, 4}, {6.6, 3}, {10.0, 3}, {-6.4, 4}};
    for (const auto& c : kCases)
    {
        CVehicle v;
        vDriveNorth(v, 4);
        EXPECT_EQ(v.iUpdate(fix(1004.0, kE0 + c.dOff, kN0 + 8.0), false), 0);
        CVehicle::SKinematic k;
        ASSERT_EQ(v.iGetPrediction(&k, 0.0F), 0);
        EXPECT_EQ(k.iKind, c.iKind) << c.dOff;
        if (c.iKind == 3)
        {
            // The prediction stands in: on the line, where the vehicle should be.
            EXPECT_NEAR(k.dX, kE0, 1e-9);
            EXPECT_NEAR(k.dY, kN0 + 8.0, 1e-9);
            EXPECT_EQ(k.dT, 1004.0);
        }
    }
}

TEST_F(Vehicle, FourFarFixesAreBridgedTheFifthResets)
{
    CVehicle v;
    vDriveNorth(v, 4);
    // Each far fix lies off both the main prediction and the scattered guess track.
    const double kOffsets[] = {30.0, -40.0, 55.0, -70.0};
    // The radius grows with the time since the last real fix (18.5, 38.5, 66.5 m, then at most 100).
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v.iUpdate(fix(1004.0 + i, kE0 + kOffsets[i], kN0 + 2.0 * (4 + i)), false), 0);
        EXPECT_EQ(iNewestKind(v), 3) << i;
        EXPECT_TRUE(v.bKnowVelocity());
        EXPECT_NEAR(v.dGetSpeed(), 2.0, 1e-9) << "the predictions keep the track going";
    }
    EXPECT_EQ(v.iUpdate(fix(1008.0, kE0 + 150.0, kN0 + 16.0), false), 0);
    EXPECT_EQ(iNewestKind(v), -1);
    EXPECT_FALSE(v.bKnowVelocity());
    // The next fix starts a new track unchecked.
    EXPECT_EQ(v.iUpdate(fix(1009.0, kE0 + 150.0, kN0 + 18.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);
}

// At 10 Hz the acceptance radius stays near 2.5 m: the first two fixes on a parallel track are
// rejected (the guess track has fewer than two samples), the third agrees with the guess track.
TEST_F(Vehicle, ParallelTrackTakesOverAtTheThirdFix)
{
    CVehicle v;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(v.iUpdate(fix(1000.0 + 0.1 * i, kE0, kN0 + 0.2 * i), false), 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(v.iUpdate(fix(1000.8 + 0.1 * i, kE0 + 10.0, kN0 + 0.2 * (8 + i)), false), 0);
        EXPECT_EQ(iNewestKind(v), i < 2 ? 3 : 4) << i;
    }
    CVehicle::SKinematic k;
    ASSERT_EQ(v.iGetPrediction(&k, 0.0F), 0);
    EXPECT_EQ(k.dX, kE0 + 10.0);
    // The track is now the parallel one: predictions continue along it.
    ASSERT_EQ(v.iGetPrediction(&k, 1.0F), 0);
    EXPECT_NEAR(k.dX, kE0 + 10.0, 1e-9);
    EXPECT_NEAR(k.dY, kN0 + 0.2 * 10 + 2.0, 1e-6);
}

// At 1 Hz the radius two seconds after the last real fix is already 18.5 m: the second fix on the
// parallel track passes the main check itself.
TEST_F(Vehicle, ParallelTrackAtOneHertz)
{
    CVehicle v;
    vDriveNorth(v, 4);
    EXPECT_EQ(v.iUpdate(fix(1004.0, kE0 + 10.0, kN0 + 8.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 3);
    EXPECT_EQ(v.iUpdate(fix(1005.0, kE0 + 10.0, kN0 + 10.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 4);
}

TEST_F(Vehicle, GapOfMoreThanFiveSeconds)
{
    CVehicle v;
    vDriveNorth(v, 4);
    // After the gap every fix is an outlier whatever its position; the fifth clears the track.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(v.iUpdate(fix(1010.0 + i, kE0, kN0 + 2.0 * (10 + i)), false), 0);
        EXPECT_EQ(iNewestKind(v), i < 4 ? 3 : -1) << i;
    }
    EXPECT_EQ(v.iUpdate(fix(1015.0, kE0, kN0 + 30.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);
}

TEST_F(Vehicle, ReversingNorth)
{
    CVehicle v;
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(v.iUpdate(fix(1000.0 + i, kE0, kN0 + i), true), 0);
    EXPECT_DOUBLE_EQ(v.dGetSpeed(), -1.0);
    EXPECT_DOUBLE_EQ(v.dGetHeading(), -kPi / 2);
    EXPECT_DOUBLE_EQ(v.dGetBearing(), kPi);
}

TEST_F(Vehicle, BackingAwayFromAStopIsMeasuredFromTheTurningPoint)
{
    // 4 m north at 1 m/s, 2 s standing, then backed up at 1.5 m/s: the first fix back is 0.75 m
    // from the stop, and the 2 m base would reach over the stop into the way there.
    CVehicle v;
    double t = 1000.0;
    for (int i = 0; i <= 8; ++i, t += 0.5)
        ASSERT_EQ(v.iUpdate(fix(t, kE0, kN0 + 0.5 * i), false), 0);
    for (int i = 0; i < 4; ++i, t += 0.5)
        ASSERT_EQ(v.iUpdate(fix(t, kE0, kN0 + 4.0), false), 0);
    ASSERT_EQ(v.iUpdate(fix(t, kE0, kN0 + 3.25), true), 0);
    EXPECT_NEAR(v.dGetSpeed(), -1.5, 1e-6) << "a working speed, not the 0.5 m/s of the way there and back";
    EXPECT_NEAR(v.dGetHeading(), kPi / 2, 1e-6);
}

TEST_F(Vehicle, MidnightCountsAsOneSecond)
{
    CVehicle v;
    ASSERT_EQ(v.iUpdate(fix(86398.5, kE0, kN0), false), 0);
    ASSERT_EQ(v.iUpdate(fix(86399.5, kE0, kN0 + 3.0), false), 0);
    ASSERT_EQ(v.iUpdate(fix(86400.5, kE0, kN0 + 6.0), false), 0); // 00:00:00.5 the next day
    EXPECT_EQ(iNewestKind(v), 4);
    CVehicle::SKinematic k;
    ASSERT_EQ(v.iGetPrediction(&k, 0.0F), 0);
    EXPECT_DOUBLE_EQ(k.dT, 0.5);
    EXPECT_DOUBLE_EQ(k.dDt, 1.0);
    EXPECT_DOUBLE_EQ(v.dGetSpeed(), 3.0);
    ASSERT_EQ(v.iGetPrediction(&k, 1.0F), 0);
    EXPECT_NEAR(k.dY, kN0 + 9.0, 1e-9);
    EXPECT_NEAR(k.dT, 1.5, 1e-9);
}

TEST_F(Vehicle, StandingStillKeepsHeadingAndBearing)
{
    CVehicle v;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(v.iUpdate(fix(1000.0 + i, kE0 + 2.0 * i, kN0), false), 0);
    EXPECT_DOUBLE_EQ(v.dGetBearing(), kPi / 2);
    for (int i = 3; i < 10; ++i)
        ASSERT_EQ(v.iUpdate(fix(1000.0 + i, kE0 + 4.0, kN0 + 0.01 * (i % 2)), false), 0);
    EXPECT_LE(std::fabs(v.dGetSpeed()), 0.22);
    EXPECT_DOUBLE_EQ(v.dGetHeading(), 0.0);
    EXPECT_DOUBLE_EQ(v.dGetBearing(), kPi / 2);
}

TEST_F(Vehicle, AHeadingFromNoiseBeforeTheVehicleMovedIsNotHeldOnceTravelIsMeasured)
{
    // At 10 Hz the second fix is 3 cm off the first, which reads as 0.42 m/s north-east; the
    // vehicle stands, then creeps east under the working speed. Held while it crawls, the heading
    // from the noise placed a 31 m boom 1.8 rad round at the first fix the record took, and the
    // first sweep with the sections on fanned over 200 m2 never sprayed.
    CVehicle v;
    double t = 1000.0;
    ASSERT_EQ(v.iUpdate(fix(t, kE0, kN0), false), 0);
    ASSERT_EQ(v.iUpdate(fix(t += 0.1, kE0 + 0.03, kN0 + 0.03), false), 0);
    ASSERT_NEAR(v.dGetHeading(), kPi / 4, 1e-6) << "the drive shows the noise's heading being taken";
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(v.iUpdate(fix(t += 0.1, kE0 + 0.01 * (i % 2), kN0 + 0.01 * (i % 3)), false), 0);
    for (int i = 1; i <= 60; ++i)
        ASSERT_EQ(v.iUpdate(fix(t += 0.1, kE0 + 0.015 * i, kN0 + 0.01 * (i % 2)), false), 0);
    ASSERT_LT(std::fabs(v.dGetSpeed()), 0.22) << "still creeping";
    EXPECT_NEAR(v.dGetHeading(), 0.0, 0.05);
    // The measured heading is held as before while it creeps on.
    const double held = v.dGetHeading();
    ASSERT_EQ(v.iUpdate(fix(t += 0.1, kE0 + 0.915, kN0 + 0.02), false), 0);
    EXPECT_DOUBLE_EQ(v.dGetHeading(), held);
}

TEST_F(Vehicle, SinglePointFixes)
{
    CVehicle v;
    EXPECT_EQ(v.iUpdate(fix(1000.0, kE0, kN0, 1), false), 1);
    EXPECT_EQ(iNewestKind(v), -1);

    CVehicle::SQuality q = v.stGetQualityReqs();
    q.iAcceptSinglePt = CDefine::I_YES;
    v.vSetQualityReqs(&q);
    vDriveNorth(v, 3);
    // Single-point fixes are taken unchecked (filter off): even a far jump.
    EXPECT_EQ(v.iUpdate(fix(1003.0, kE0 + 50.0, kN0 + 6.0, 1), false), 0);
    EXPECT_EQ(iNewestKind(v), 4);
    EXPECT_EQ(v.iUpdate(fix(1004.0, kE0 + 90.0, kN0 + 8.0, 1), false), 0);
    EXPECT_EQ(iNewestKind(v), 4);
    // The next differential fix starts a fresh, checked track.
    EXPECT_EQ(v.iUpdate(fix(1005.0, kE0, kN0 + 10.0, 2), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);
    EXPECT_FALSE(v.bKnowVelocity());
    // Receiver kinds above 2 count as fixes and leave the filter as it is.
    EXPECT_EQ(v.iUpdate(fix(1006.0, kE0, kN0 + 12.0, 4), false), 0);
    EXPECT_EQ(v.iUpdate(fix(1007.0, kE0, kN0 + 14.0, 5), false), 0);
    EXPECT_EQ(iNewestKind(v), 4);
}

// Fixes and samples from a receiver or a file never stop the program.
TEST_F(Vehicle, BadFixesAndTimesAreRefusedOrRestart)
{
    CVehicle v;
    vDriveNorth(v, 4);
    EXPECT_EQ(v.iUpdate(fix(1004.0, kE0, kN0 + 8.0, 0), false), 1); // no fix
    CGPSPosition noData(CPosition(), 2);
    EXPECT_EQ(v.iUpdate(noData, false), 1);
    EXPECT_EQ(iNewestKind(v), 4);
    EXPECT_TRUE(v.bKnowVelocity());

    // A repeated or older time starts a new track.
    EXPECT_EQ(v.iUpdate(fix(1003.0, kE0, kN0 + 6.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);
    EXPECT_FALSE(v.bKnowVelocity());
    EXPECT_EQ(v.iUpdate(fix(1003.0, kE0, kN0 + 6.0), false), 0);
    EXPECT_EQ(iNewestKind(v), 0);

    // Raw samples not newer than the newest are refused; exactly 10 ms newer is fine.
    CVehicle r;
    EXPECT_EQ(r.iUpdate(0.0, kN0, kE0, 0.0, false), 0);
    EXPECT_EQ(r.iUpdate(0.01, kN0 + 0.02, kE0, 0.0, false), 0);
    EXPECT_EQ(r.iUpdate(0.02, kN0 + 0.04, kE0, 0.0, false), 0);
    EXPECT_EQ(r.iUpdate(0.025, kN0 + 0.05, kE0, 0.0, false), 1);
    EXPECT_EQ(r.iUpdate(0.02, kN0 + 0.05, kE0, 0.0, false), 1);
    EXPECT_EQ(r.iUpdate(NAN, kN0, kE0, 0.0, false), 1);
    EXPECT_EQ(r.iUpdate(0.03, kN0 + 0.06, kE0, 0.0, false), 0);
    EXPECT_NEAR(r.dGetSpeed(), 2.0, 1e-6);
}

TEST_F(Vehicle, PredictionsAndBoom)
{
    CVehicle::Initializer init;
    init.setBoomBackset(-3.0);
    CVehicle v(init);
    CVehicle::SKinematic k;
    EXPECT_EQ(v.iGetPrediction(&k, 1.0F), 1);
    vDriveNorth(v, 1);
    EXPECT_EQ(v.iGetPrediction(&k, 1.0F), 1); // one sample: nothing to extrapolate
    EXPECT_EQ(v.iGetPrediction(&k, 0.0F), 0);
    vDriveNorth(v, 3);
    EXPECT_TRUE(v.bGetPrediction(&k, 2.0F));
    EXPECT_NEAR(k.dY, kN0 + 8.0, 1e-9);
    EXPECT_EQ(k.iKind, CVehicle::kUnsetInt);
    EXPECT_EQ(k.dSpeed, CVehicle::kUnsetDouble);
    EXPECT_TRUE(v.bGetBoomPrediction(&k, 2.0F));
    EXPECT_NEAR(k.dY, kN0 + 5.0, 1e-9);
    EXPECT_NEAR(k.dX, kE0, 1e-9);
    EXPECT_DEATH(v.iGetPrediction(&k, -1.0F), "!\\(fTAhead < 0.0f\\)");
}

TEST_F(Vehicle, SettingsAndTheirChecks)
{
    CVehicle v;
    EXPECT_EQ(v.stGetPhysProperties().dMaxAcc, 8.0);
    EXPECT_EQ(v.stGetQualityReqs().iMaxPosGuesses, 4);
    CVehicle::SPhysical p = v.stGetPhysProperties();
    p.dMinOpSpeed = 1.0;
    EXPECT_DEATH(v.vSetPhysProperties(&p), "1.0 > pstPhysical->dMinOpSpeed");
    CVehicle::SQuality q;
    q.iMaxPosGuesses = 10;
    EXPECT_DEATH(v.vSetQualityReqs(&q), "10 > pstQualReq->iMaxPosGuesses");
    EXPECT_DEATH((void)v.stGetVelocity(), "m_bKnowVelocity==CDefine::I_YES|m_bKnowVelocity == CDefine::I_YES");

    CVehicle::Initializer init;
    EXPECT_TRUE(init.initialized(true));
    init.m_boomBackset.vInvalidate();
    EXPECT_FALSE(init.initialized(false));
    EXPECT_DEATH((void)init.boomBackset(), "m_boomBackset.bIsValid\\(\\)");
    EXPECT_DEATH(CVehicle{init}, "m_boomBackset.bIsValid\\(\\)");
    init.setBoomBackset(1.5);
    init.setMinimumOperatingSpeed(0.5);
    const CVehicle w(init);
    EXPECT_EQ(w.stGetPhysProperties().dMinOpSpeed, 0.5);
}

// The recorded demo drives: speed and course must follow what the receiver reported.
namespace
{
struct SDriveFix
{
    double dLat, dLon, dAlt;
    int iQuality;
    double dSeconds;   // of the day, from GGA
    int iDay;          // from ZDA
    double dCourseDeg; // true course, VTG
    double dSpeedMs;   // VTG, from knots
};

double dNmeaAngle(const std::string& v, const std::string& hemi, int iDegDigits)
{
    const double deg = std::stod(v.substr(0, iDegDigits));
    const double min = std::stod(v.substr(iDegDigits));
    const double d = deg + min / 60.0;
    return (hemi == "S" || hemi == "W") ? -d : d;
}

std::vector<std::string> vFields(const std::string& line)
{
    std::vector<std::string> out;
    const std::string body = line.substr(0, line.find('*'));
    size_t start = 0;
    while (true)
    {
        const size_t comma = body.find(',', start);
        out.push_back(body.substr(start, comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

std::vector<SDriveFix> vReadDrive(const std::string& name)
{
    const std::filesystem::path path =
        std::filesystem::path(TestEnv::strBesideSource(__FILE__, "../../../data/drives")) / name;
    std::ifstream in(path);
    std::vector<SDriveFix> out;
    std::string line;
    SDriveFix f{};
    while (std::getline(in, line))
    {
        const std::vector<std::string> v = vFields(line);
        if (v[0] == "$GPGGA")
        {
            f = SDriveFix{};
            const std::string& t = v[1];
            f.dSeconds = std::stoi(t.substr(0, 2)) * 3600.0 + std::stoi(t.substr(2, 2)) * 60.0 + std::stod(t.substr(4));
            f.dLat = dNmeaAngle(v[2], v[3], 2);
            f.dLon = dNmeaAngle(v[4], v[5], 3);
            f.iQuality = std::stoi(v[6]);
            f.dAlt = std::stod(v[9]);
        }
        else if (v[0] == "$GPVTG")
        {
            f.dCourseDeg = std::stod(v[1]);
            f.dSpeedMs = std::stod(v[5]) * 1852.0 / 3600.0;
        }
        else if (v[0] == "$GPZDA")
        {
            f.iDay = std::stoi(v[2]);
            out.push_back(f);
        }
    }
    return out;
}

double dAngleDiffDeg(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// Feeds a drive and compares speed and course with the receiver's VTG after every fix. On the
// passes (fix ranges given) they must follow closely; in the tight headland turns the velocity,
// measured over the last two metres or so, lags by a few degrees.
void vCheckDrive(const std::string& name, size_t uExpected, const std::vector<std::pair<int, int>>& passes)
{
    const std::vector<SDriveFix> fixes = vReadDrive(name);
    ASSERT_EQ(fixes.size(), uExpected) << name;
    CVehicle v;
    int iOutliers = 0, iChecked = 0;
    double dWorstSpeed = 0.0, dWorstCourse = 0.0, dWorstPassSpeed = 0.0, dWorstPassCourse = 0.0;
    double dSumPassSpeed = 0.0, dSumPassCourse = 0.0;
    int iOnPasses = 0;
    for (size_t i = 0; i < fixes.size(); ++i)
    {
        const SDriveFix& f = fixes[i];
        const timeval t{kMidnight + (f.iDay - 12) * 86400 + static_cast<time_t>(f.dSeconds),
                        static_cast<suseconds_t>(std::lround((f.dSeconds - std::floor(f.dSeconds)) * 1e6))};
        const CGPSPosition p(CDefine::LATLONG, xyz(f.dLon, f.dLat, f.dAlt), f.iQuality, t, CDefine::NOZONE,
                             CDefine::NOQUADRANT);
        ASSERT_EQ(v.iUpdate(p, false), 0) << i;
        CVehicle::SKinematic k;
        ASSERT_EQ(v.iGetPrediction(&k, 0.0F), 0);
        if (i >= 2 && k.iKind != 4)
            ++iOutliers;
        if (i < 10)
            continue;
        ASSERT_TRUE(v.bKnowVelocity()) << i;
        ++iChecked;
        // Grid north lies 0.25 degrees east of true north here.
        const double dSpeedErr = std::fabs(v.dGetSpeed() - f.dSpeedMs);
        const double dCourseErr = std::fabs(dAngleDiffDeg(v.dGetBearing() * 180.0 / kPi + 0.25, f.dCourseDeg));
        dWorstSpeed = std::max(dWorstSpeed, dSpeedErr);
        dWorstCourse = std::max(dWorstCourse, dCourseErr);
        for (const auto& pass : passes)
            if (static_cast<int>(i) >= pass.first + 30 && static_cast<int>(i) <= pass.second)
            {
                dSumPassSpeed += dSpeedErr;
                dSumPassCourse += dCourseErr;
                ++iOnPasses;
                dWorstPassSpeed = std::max(dWorstPassSpeed, dSpeedErr);
                dWorstPassCourse = std::max(dWorstPassCourse, dCourseErr);
            }
        // The heading is the bearing's math angle.
        ASSERT_NEAR(std::remainder(v.dGetHeading() - (kPi / 2 - v.dGetBearing()), 2 * kPi), 0.0, 1e-9) << i;
    }
    EXPECT_EQ(iOutliers, 0) << name;
    EXPECT_LT(dWorstSpeed, 0.3) << name;
    EXPECT_LT(dWorstCourse, 10.0) << name;
    if (!passes.empty())
    {
        // The recorded positions wander by centimetres over the two-metre base of the velocity.
        EXPECT_LT(dWorstPassSpeed, 0.25) << name;
        EXPECT_LT(dWorstPassCourse, 2.5) << name;
        EXPECT_LT(dSumPassSpeed / iOnPasses, 0.05) << name;
        EXPECT_LT(dSumPassCourse / iOnPasses, 0.6) << name;
    }
    std::printf("%s: %d fixes, worst speed error %.3f m/s, course %.2f deg; on the passes worst %.3f m/s, %.2f deg, "
                "mean %.3f m/s, %.2f deg\n",
                name.c_str(), iChecked, dWorstSpeed, dWorstCourse, dWorstPassSpeed, dWorstPassCourse,
                dSumPassSpeed / std::max(iOnPasses, 1), dSumPassCourse / std::max(iOnPasses, 1));
}
} // namespace

TEST_F(Vehicle, FollowsTheRecordedFieldDrive)
{
    // Fix ranges of the eleven passes (data/drives/README.md).
    vCheckDrive("field.nmea", 11867,
                {{17, 950},
                 {1125, 2009},
                 {2184, 3145},
                 {3320, 4181},
                 {4356, 5264},
                 {5439, 6428},
                 {6604, 7487},
                 {7662, 8596},
                 {8771, 9632},
                 {9807, 10767},
                 {10943, 11850}});
    EXPECT_EQ(CPosition::iGetUTMZone(), 14);
}

TEST_F(Vehicle, FollowsTheRecordedCircleDriveOverMidnight)
{
    vCheckDrive("circle.nmea", 2405, {});
}
