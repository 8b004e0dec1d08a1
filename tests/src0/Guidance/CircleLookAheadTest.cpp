#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "FakeMotion.h"
#include "Guidance/GuideLookAhead.h"

#include "UtmPositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace CircleLookAheadTestFile {

using namespace Guidance;

namespace
{
constexpr double kPi = std::numbers::pi;

using GuidanceTest::at;

// Centre (0,0), radius 50, rings every 10 m.
std::unique_ptr<CGuideCircle> pivot(double dRadius = 50.0)
{
    auto c = std::make_unique<CGuideCircle>(0, 0);
    c->vSetCircle(0.0, 0.0, dRadius);
    c->vSetSpacing(10.0);
    c->vSetActive(1);
    return c;
}

// A vehicle on a compass bearing at a speed.
FakeMotion::Velocity moving(double dBearing, double dSpeed)
{
    FakeMotion::Velocity v;
    v.heading = kPi / 2 - dBearing;
    v.speed = dSpeed;
    return v;
}

struct SCounter : CGeoObjectSet::IListener
{
    void vNotify(int) override { ++count; }
    int count = 0;
};

// The tree points' angles from east on a circle of radius R around the origin.
void expectTreeAt(const CPointList& tree, const double (&angles)[4], double R, const char* what)
{
    ASSERT_EQ(tree.size(), 4U) << what;
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(tree[k].x, R * std::cos(angles[k]), 1e-9) << what << " point " << k;
        EXPECT_NEAR(tree[k].y, R * std::sin(angles[k]), 1e-9) << what << " point " << k;
    }
}
} // namespace

TEST(CircleLookAhead, TreeStepsAreHeldToTheirRange)
{
    const double want[] = {2, 2, 2, 4, 8, 8};
    for (int k = -1; k <= 4; ++k)
        EXPECT_EQ(dChristmasTreeStep(k), want[k + 1]) << k;
}

TEST(CircleLookAhead, TreeOnTheRingAheadAtCappedSpeed)
{
    auto c = pivot();
    struct Case
    {
        const char* what;
        double dBearing;
        double dSpeed;
        double angles[4];
    };
    const Case cases[] = {
        {"clockwise at 3 m/s", kPi, 3, {-6.0 / 50, -12.0 / 50, -24.0 / 50, -48.0 / 50}},
        {"clockwise at 5 m/s, capped", kPi, 5, {-6.0 / 50, -12.0 / 50, -24.0 / 50, -48.0 / 50}},
        {"clockwise at 1 m/s", kPi, 1, {-2.0 / 50, -4.0 / 50, -8.0 / 50, -16.0 / 50}},
        {"anticlockwise at 3 m/s", 0.0, 3, {6.0 / 50, 12.0 / 50, 24.0 / 50, 48.0 / 50}},
        {"standing", kPi, 0, {0, 0, 0, 0}},
    };
    for (const Case& cs : cases)
    {
        const FakeMotion::Velocity v = moving(cs.dBearing, cs.dSpeed);
        CPointList tree;
        std::unique_ptr<CGuideline> pclTangent;
        vBuildCircleTangent(tree, pclTangent, c.get(), &v, at(50, 0), nullptr, 0, 0, 6.0);
        expectTreeAt(tree, cs.angles, 50, cs.what);

        // The tangent starts at the point ahead, so it points back against the travel; its passes
        // are a half-spacing plus half the width apart, and the vehicle stands on pass 0.
        ASSERT_NE(pclTangent, nullptr) << cs.what;
        EXPECT_NEAR(std::fabs(std::remainder(pclTangent->dGetHeading() - cs.dBearing - kPi, 2 * kPi)), 0, 1e-9)
            << cs.what;
        EXPECT_EQ(pclTangent->dGetBoomWidth(), 8.0) << cs.what;
        EXPECT_EQ(pclTangent->uiGetID(), 1U) << cs.what;
        EXPECT_STREQ(pclTangent->pcGetName(), "1") << cs.what;
        EXPECT_EQ(pclTangent->lGetCurrentLine(), 0) << cs.what;
        double dDist = -1;
        CrossTrackDirection eDir = OnLine;
        pclTangent->vGetDirectionsToLine(&dDist, &eDir, nullptr, nullptr);
        EXPECT_LT(dDist, 0.1) << cs.what;
    }
}

TEST(CircleLookAhead, RingChangeIsAnnouncedAndUsed)
{
    auto c = pivot();
    CGeoObjectSet set(0, 0);
    SCounter counter;
    set.vAddListener(&counter);
    const FakeMotion::Velocity v = moving(kPi, 3);
    CPointList tree;
    std::unique_ptr<CGuideline> pclTangent;
    vBuildCircleTangent(tree, pclTangent, c.get(), &v, at(61, 0), &set, 0, 0, 6.0);
    EXPECT_EQ(c->iGetRingNumber(), 1);
    EXPECT_EQ(counter.count, 1);
    const double angles[4] = {-6.0 / 60, -12.0 / 60, -24.0 / 60, -48.0 / 60};
    expectTreeAt(tree, angles, 60, "ring 1");

    // The next call replaces the tangent it was given and stays on the ring quietly.
    vBuildCircleTangent(tree, pclTangent, c.get(), &v, at(60, 1), &set, 0, 0, 6.0);
    EXPECT_EQ(counter.count, 1);
    ASSERT_NE(pclTangent, nullptr);
}

TEST(CircleLookAhead, NoTangentWithoutAUsableCircle)
{
    const FakeMotion::Velocity v = moving(kPi, 3);
    const CPointList kept = {xy(1, 1), xy(2, 2), xy(3, 3), xy(4, 4), xy(5, 5)};

    auto inactive = pivot();
    inactive->vSetActive(0);
    CGuideCircle undefined(0, 0);
    undefined.vSetSpacing(10);
    // A ring of no radius: nothing to divide the arc by.
    auto point = pivot(0.0);
    CGuideCircle* circles[] = {nullptr, inactive.get(), &undefined, point.get()};
    for (CGuideCircle* c : circles)
    {
        CPointList tree = kept;
        // The old tangent is dropped in every case.
        auto pclTangent = std::make_unique<CGuideline>(0, 0);
        vBuildCircleTangent(tree, pclTangent, c, &v, at(3, 0), nullptr, 0, 0, 6.0);
        EXPECT_EQ(pclTangent, nullptr);
        ASSERT_EQ(tree.size(), 4U);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(tree[k], kept[k]);
    }
    CPointList grown;
    std::unique_ptr<CGuideline> pclTangent;
    vBuildCircleTangent(grown, pclTangent, nullptr, &v, at(3, 0), nullptr, 0, 0, 6.0);
    EXPECT_EQ(grown, CPointList(4, xy(0, 0)));
}

}  // namespace CircleLookAheadTestFile
