// The straight, curved and circle guides followed over the recorded drives, fed fix by fix through
// the vehicle model as the guidance engine feeds them.
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideline.h"
#include "DriveReplay.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace GuideDriveTestFile {

namespace
{
constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kSpacing = 18.288;

// Pass k (from 1) of the field drive: its first and last fix.
constexpr int kPasses = 11;
constexpr int kPassFirstFix[kPasses] = {17, 1125, 2184, 3320, 4356, 5439, 6604, 7662, 8771, 9807, 10943};
constexpr int kPassLastFix[kPasses] = {950, 2009, 3145, 4181, 5264, 6428, 7487, 8596, 9632, 10767, 11850};

CPosition utm(double e, double n)
{
    CPosition::SUTMPos u;
    u.dEasting = e;
    u.dNorthing = n;
    CPosition p;
    p.vSetUTMPos(u);
    return p;
}

struct SStep
{
    double dDistance; // signed: positive on the left of the line
    Guidance::CrossTrackDirection eDirection;
    long lLine;
};

// Every fix through the vehicle model; the guide is updated with the model's bearing once the
// model knows a velocity.
template <class F> std::vector<SStep> replay(const std::vector<CGPSPosition>& fixes, F update)
{
    SvClock::ScopedFakeClock clock;
    CVehicle vehicle;
    std::vector<SStep> steps;
    for (const CGPSPosition& fix : fixes)
    {
        clock.advance(std::chrono::milliseconds(100));
        vehicle.iUpdate(fix, false);
        steps.push_back(update(fix, vehicle.bKnowVelocity() ? vehicle.dGetBearing() : 0.0));
    }
    return steps;
}

SStep stepOf(CGuidelineBase& g)
{
    SStep s{};
    CompGeom::Primitives::ESide eSide = CompGeom::Primitives::Same;
    g.vGetDirectionsToLine(&s.dDistance, &s.eDirection, &eSide, nullptr);
    if (eSide == CompGeom::Primitives::Right)
        s.dDistance = -s.dDistance;
    s.lLine = g.iGetSwathNumber();
    return s;
}
} // namespace

TEST(GuideDrive, StraightGuideOverTheFieldPasses)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_GT(fixes.size(), 11000U);
    // A and B of pass 1.
    CGuideline g(0, 0);
    g.vSetID(1);
    g.vSetBoomWidth(kSpacing);
    g.vAddElement(utm(534948.487, 4250304.340));
    g.vAddElement(utm(535060.276, 4250611.476));
    ASSERT_EQ(g.iInitialized(), 1);

    const std::vector<SStep> steps = replay(fixes,
                                            [&](const CPosition& p, double dBearing)
                                            {
                                                g.bUpdateAndSwitch(p, dBearing);
                                                return stepOf(g);
                                            });
    // Pass k is line k - 1 from its first fix to its last, always within the receiver's error of it,
    // the distance moving smoothly.
    for (int k = 0; k < kPasses; ++k)
    {
        for (int i = kPassFirstFix[k]; i <= kPassLastFix[k]; ++i)
        {
            ASSERT_EQ(steps[i].lLine, k) << "fix " << i;
            ASSERT_LT(std::fabs(steps[i].dDistance), 0.35) << "fix " << i;
            if (i > kPassFirstFix[k])
            {
                ASSERT_LT(std::fabs(steps[i].dDistance - steps[i - 1].dDistance), 0.1) << "fix " << i;
            }
        }
    }
    // Between passes the line moves one at a time, only to the right.
    for (std::size_t i = 1; i < steps.size(); ++i)
    {
        const long d = steps[i].lLine - steps[i - 1].lLine;
        ASSERT_TRUE(d == 0 || d == 1) << "fix " << i;
    }
    EXPECT_EQ(steps.back().lLine, kPasses - 1);
    EXPECT_EQ(g.lGetMinLine(), 0);
    EXPECT_EQ(g.lGetMaxLine(), kPasses - 1);
}

TEST(GuideDrive, CurvedGuideAlongTheCurvedDrive)
{
    std::vector<CGPSPosition> fixes = DriveReplay::readFixes("curve.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2000U);
    // The line at 60 degrees, the left arc of 80 m and the northward line: a stretch that never runs
    // back along its chord nor steeply across it.
    fixes = std::vector<CGPSPosition>(fixes.begin() + 921, fixes.begin() + 1500);

    CGuideCurvedAB g(0, 0);
    g.vSetID(2);
    g.vSetBoomWidth(kSpacing);
    g.vReset();
    g.vSetRecordingTolerance(0.2);
    g.vSetContinuationStyle(CGuideCurvedAB::ExtendHeading);
    for (const CGPSPosition& f : fixes)
        g.vAddElement(f);
    g.vEndCurve();
    ASSERT_EQ(g.iInitialized(), 1);
    EXPECT_LT(g.uiGetCount(), fixes.size() / 4); // thinned
    EXPECT_GT(g.uiGetCount(), 10U);

    const std::vector<SStep> steps = replay(fixes,
                                            [&](const CPosition& p, double dBearing)
                                            {
                                                g.bUpdateAndSwitch(p, dBearing);
                                                return stepOf(g);
                                            });
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        ASSERT_EQ(steps[i].lLine, 0) << "fix " << i;
        ASSERT_LT(std::fabs(steps[i].dDistance), 0.3) << "fix " << i;
        if (i > 0)
        {
            ASSERT_LT(std::fabs(steps[i].dDistance - steps[i - 1].dDistance), 0.1) << "fix " << i;
        }
    }

    // The same drive one width further left follows curve -1 as closely, switching once.
    CGuideCurvedAB h(0, 0);
    h.vSetBoomWidth(kSpacing);
    for (const CGPSPosition& f : fixes)
        h.vAddElement(f);
    h.vEndCurve();
    const xy left = xy(-h.stGetLineStep().x, -h.stGetLineStep().y);
    std::vector<CGPSPosition> shifted = fixes;
    for (CGPSPosition& f : shifted)
        f += left;
    const std::vector<SStep> moved = replay(shifted,
                                            [&](const CPosition& p, double dBearing)
                                            {
                                                h.bUpdateAndSwitch(p, dBearing);
                                                return stepOf(h);
                                            });
    for (std::size_t i = 0; i < moved.size(); ++i)
    {
        ASSERT_EQ(moved[i].lLine, -1) << "fix " << i;
        ASSERT_LT(std::fabs(moved[i].dDistance), 0.01) << "fix " << i;
    }
}

TEST(GuideDrive, CircleGuideAroundThePivot)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("circle.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2400U);
    // Marked at the start, ended after a quarter lap.
    CGuideCircle c(0, 0);
    c.vAddCollectedPoint(&fixes[0], false);
    const std::vector<CPosition> arc(fixes.begin(), fixes.begin() + 600);
    ASSERT_EQ(c.iFitCircle(arc, true), 0);
    c.vAddCollectedPoint(&fixes[599], true);
    ASSERT_EQ(c.iFitCircle(arc, false), 0);
    c.vSetSpacing(kSpacing);
    c.vSetID(3);
    EXPECT_NEAR(c.dGetRadius(), 100.0, 0.2);
    EXPECT_NEAR(c.stGetCenterXY().x, 534932.196, 0.2);
    EXPECT_NEAR(c.stGetCenterXY().y, 4249163.495, 0.2);

    // Around the whole lap and a sixth the vehicle stays on ring 0, within the receiver's error.
    const std::vector<SStep> steps =
        replay(fixes,
               [&](const CPosition& p, double)
               {
                   const bool bChanged = c.bUpdateRing(p);
                   EXPECT_FALSE(bChanged);
                   const double d =
                       std::hypot(p.dGetEasting() - c.stGetCenterXY().x, p.dGetNorthing() - c.stGetCenterXY().y);
                   return SStep{std::fabs(d - c.dGetRadius()), Guidance::OnLine, c.iGetRingNumber()};
               });
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        ASSERT_EQ(steps[i].lLine, 0) << "fix " << i;
        ASSERT_LT(steps[i].dDistance, 0.4) << "fix " << i;
        if (i > 0)
        {
            ASSERT_LT(std::fabs(steps[i].dDistance - steps[i - 1].dDistance), 0.1) << "fix " << i;
        }
    }

    // Driven one and a half spacings further out, the guide moves out to ring 2 and stays there.
    const double dOut = 1.5 * kSpacing;
    long lRing = 0;
    int iChanges = 0;
    for (const CGPSPosition& f : fixes)
    {
        const xy p = f.stGetXY();
        const xy r = p - c.stGetCenterXY();
        const double k = (std::hypot(r.x, r.y) + dOut + 0.5 * kSpacing) / std::hypot(r.x, r.y);
        if (c.bUpdateRing(utm(c.stGetCenterXY().x + r.x * k, c.stGetCenterXY().y + r.y * k)))
            ++iChanges;
        lRing = c.iGetRingNumber();
    }
    EXPECT_EQ(lRing, 2);
    EXPECT_EQ(iChanges, 1);
}

}  // namespace GuideDriveTestFile
