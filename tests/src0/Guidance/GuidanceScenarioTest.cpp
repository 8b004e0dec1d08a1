// The whole per-fix road (vehicle model, swath manager, coverage store, guidance engine) over the
// recorded drives, with a straight, a curved and a circle guide.
#include "AgData/AppliedRegions.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "DriveReplay.h"
#include "GuidanceRoad.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace GuidanceScenarioTestFile {

namespace
{
constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kSpacing = 18.288;
const std::vector<float> kWidths{6.096F, 6.096F, 6.096F};
constexpr int kPasses = 11;
constexpr int kPassFirstFix[kPasses] = {17, 1125, 2184, 3320, 4356, 5439, 6604, 7662, 8771, 9807, 10943};
constexpr int kPassLastFix[kPasses] = {950, 2009, 3145, 4181, 5264, 6428, 7487, 8596, 9632, 10767, 11850};

CPosition utm(double e, double n)
{
    return CPosition(CDefine::UTM, xyz(e, n, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

// While the pass number holds, the cross-track distance moves by less than dJump per fix.
void vExpectContinuous(const std::vector<GuidanceRoad::SStep>& steps, std::size_t from, std::size_t to, double dJump)
{
    for (std::size_t i = from + 1; i < to && i < steps.size(); ++i)
    {
        if (!steps[i].bGuidance || !steps[i - 1].bGuidance || steps[i].iPass != steps[i - 1].iPass)
            continue;
        ASSERT_LT(std::fabs(steps[i].dSigned - steps[i - 1].dSigned), dJump) << "fix " << i;
    }
}
} // namespace

TEST(GuidanceScenario, StraightABAcrossTheSprayedField)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("field.nmea", kJune12);
    ASSERT_GT(fixes.size(), 11000U);
    SvClock::ScopedFakeClock clock;
    GuidanceRoad::Road road(kSpacing, kWidths, 2.0);
    CGuidance& g = road.engine();
    g.vMoveGuideline(utm(534948.487, 4250304.340), utm(535060.276, 4250611.476));
    g.vSetGuidancePattern(Guidance::I_PATTERN_AB);

    std::vector<GuidanceRoad::SStep> steps;
    for (const CGPSPosition& fix : fixes)
    {
        clock.advance(std::chrono::milliseconds(100));
        steps.push_back(road.step(fix));
    }
    for (int k = 0; k < kPasses; ++k)
    {
        for (int i = kPassFirstFix[k]; i <= kPassLastFix[k]; ++i)
        {
            ASSERT_TRUE(steps[i].bGuidance) << "fix " << i;
            ASSERT_EQ(steps[i].iPass, k) << "fix " << i;
            ASSERT_LT(std::fabs(steps[i].dSigned), 0.4) << "fix " << i;
        }
        // The distance is taken 1.5 s ahead along the travel bearing, so the bearing's noise moves
        // it by a few decimetres per fix; a switch of pass would move it by metres.
        vExpectContinuous(steps, kPassFirstFix[k], kPassLastFix[k] + 1, 0.5);
    }
    // Without a field boundary the boom sprayed the eleven passes and the headland turns, each
    // pass once.
    const double dArea = g.dUpdateAppliedArea();
    EXPECT_GT(dArea, 11 * kSpacing * 327.0);
    EXPECT_LT(dArea, 11 * kSpacing * 400.0);
    EXPECT_LT(g.dGetOverlapArea(), 0.1 * dArea);
}

TEST(GuidanceScenario, CurvedABMarkedThenFollowedOneWidthOver)
{
    std::vector<CGPSPosition> fixes = DriveReplay::readFixes("curve.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2000U);
    SvClock::ScopedFakeClock clock;
    GuidanceRoad::Road road(kSpacing, kWidths, 0.0);
    CGuidance& g = road.engine();
    g.vSetGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    // Marked along the line at 60 degrees, the 80 m arc and the northward line.
    for (std::size_t i = 0; i < 1500; ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        if (i == 921)
            g.vStartMarkCurvedAB(1.0);
        road.step(fixes[i]);
    }
    ASSERT_GT(g.iFinishCurvedAB(), 0);
    ASSERT_TRUE(g.bHaveCurvedAB());

    // The same stretch driven again one width to the left is followed on the neighbouring pass.
    const xy left(-g.pclGetCurvedAB()->stGetLineStep().x, -g.pclGetCurvedAB()->stGetLineStep().y);
    std::vector<GuidanceRoad::SStep> steps;
    for (std::size_t i = 921; i < 1500; ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        CGPSPosition fix = fixes[i];
        fix += left;
        steps.push_back(road.step(fix));
    }
    // After the jump back to the start and the vehicle model settling: pass -1, on it.
    for (std::size_t i = 100; i < steps.size(); ++i)
    {
        ASSERT_TRUE(steps[i].bGuidance) << "fix " << i;
        ASSERT_EQ(steps[i].iPass, -1) << "fix " << i;
        ASSERT_LT(std::fabs(steps[i].dSigned), 0.5) << "fix " << i;
    }
    vExpectContinuous(steps, 100, steps.size(), 0.15);
}

TEST(GuidanceScenario, CircleMarkedAndFollowedAroundThePivot)
{
    const std::vector<CGPSPosition> fixes = DriveReplay::readFixes("circle.nmea", kJune12);
    ASSERT_GT(fixes.size(), 2400U);
    SvClock::ScopedFakeClock clock;
    GuidanceRoad::Road road(kSpacing, kWidths, 0.0);
    CGuidance& g = road.engine();
    g.vSetGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    std::vector<GuidanceRoad::SStep> steps;
    for (std::size_t i = 0; i < fixes.size(); ++i)
    {
        clock.advance(std::chrono::milliseconds(100));
        if (i == 30)
            g.vStartCircle(g.clGetBoomPosition());
        steps.push_back(road.step(fixes[i]));
        if (i == 600)
        {
            ASSERT_TRUE(g.bHaveEnoughToDefineCircle());
            g.vFinishCircle(g.clGetBoomPosition());
        }
    }
    ASSERT_TRUE(g.bHaveCircle());
    double adCircle[3] = {};
    g.pclGetCircle()->vGetCenter(adCircle);
    EXPECT_NEAR(adCircle[2], 100.0, 0.5);
    for (std::size_t i = 601; i < steps.size(); ++i)
    {
        ASSERT_TRUE(steps[i].bGuidance) << "fix " << i;
        ASSERT_EQ(steps[i].iPass, 0) << "fix " << i;
        // The circle fitted to a noisy quarter lap is a few decimetres off the driven one.
        ASSERT_LT(std::fabs(steps[i].dSigned), 0.8) << "fix " << i;
    }
    vExpectContinuous(steps, 601, steps.size(), 0.15);
    ASSERT_EQ(road.tree().size(), 4U);
}

}  // namespace GuidanceScenarioTestFile
