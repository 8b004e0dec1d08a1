/*
 * Checks the speed cutoffs and the bearing, wrapping and offset helpers. The minimums outlive a
 * test: the second test sets new ones and does not restore them, so the first, which expects the
 * initial values, has to run before it in the same process.
 */
#include "Geodetic/SpeedAndAngles.h"

#include <gtest/gtest.h>
#include <numbers>

namespace SpeedAndAnglesTestFile {

using namespace CompGeom::Primitives;

namespace
{
constexpr double kPi = std::numbers::pi;
}

TEST(SpeedCutoff, InitialMinimumsAndSources)
{
    // A speed equal to its source's minimum passes, as 0.22352 does for source 1. Sources 5 and -1
    // have no minimum, so 0.2 comes back unchanged.
    const struct
    {
        double dSpeed;
        int iSource;
        double dOut;
    } kCases[] = {{0.2, 0, 0.0}, {0.3, 0, 0.3},  {0.2, 1, 0.0},  {0.22352, 1, 0.22352}, {0.2, 2, 0.0},
                  {0.2, 5, 0.2}, {0.2, -1, 0.2}, {-1.0, 0, 0.0}, {3.0, 2, 3.0}};
    for (const auto& c : kCases)
        EXPECT_EQ(dApplySpeedCutoff(c.dSpeed, c.iSource), c.dOut) << c.dSpeed << " source " << c.iSource;
    EXPECT_TRUE(bAboveAbscSpeedMin(0.66));
    EXPECT_FALSE(bAboveAbscSpeedMin(0.659));
}

TEST(SpeedCutoff, SettersActPerSource)
{
    vSetDisplaySpeedMin(1.0);
    vSetRadarSpeedMin(0.1);
    vSetCanBusSpeedMin(2.0);
    vSetAbscSpeedMin(0.5);
    EXPECT_EQ(dApplySpeedCutoff(0.9, 0), 0.0);
    EXPECT_EQ(dApplySpeedCutoff(0.9, 1), 0.9);
    EXPECT_EQ(dApplySpeedCutoff(1.9, 2), 0.0);
    EXPECT_TRUE(bAboveAbscSpeedMin(0.5));
}

TEST(AngleHelpers, BearingsWrapsAndOffsets)
{
    const struct
    {
        double x2, y2, dBearing;
    } kBearings[] = {{0, 1, 0.0}, {1, 0, kPi / 2},          {0, -1, kPi}, {-1, 0, 3 * kPi / 2}, {1, 1, kPi / 4},
                     {0, 0, 0.0}, {-1, 1e-300, 3 * kPi / 2}};
    for (const auto& c : kBearings)
    {
        const double b = dBearing(0, 0, c.x2, c.y2);
        EXPECT_NEAR(b, c.dBearing, 1e-12) << c.x2 << ' ' << c.y2;
        EXPECT_GE(b, 0.0);
        EXPECT_LT(b, 2 * kPi);
    }

    // Both -pi and pi are kept as they are, so the range is closed at both ends.
    EXPECT_NEAR(dWrapAngle(3 * kPi / 2), -kPi / 2, 1e-15);
    EXPECT_EQ(dWrapAngle(kPi), kPi);
    EXPECT_EQ(dWrapAngle(-kPi), -kPi);
    EXPECT_NEAR(dWrapAngle(-3 * kPi / 2), kPi / 2, 1e-15);
    EXPECT_EQ(dWrapAngle(0.5), 0.5);

    // Bearings run clockwise from north: behind heading 0 is south, and 2 behind an eastward
    // heading takes x from 5 to 3.
    const xy behind = stOffsetBehind(xy(0, 0), 0.0, 10.0);
    EXPECT_NEAR(behind.x, 0.0, 1e-12);
    EXPECT_NEAR(behind.y, -10.0, 1e-12);
    const xy behindEast = stOffsetBehind(xy(5, 5), kPi / 2, 2.0);
    EXPECT_NEAR(behindEast.x, 3.0, 1e-12);
    EXPECT_NEAR(behindEast.y, 5.0, 1e-12);

    EXPECT_EQ(dDistance4(1, 2, 4, 6), 5.0);
}

}  // namespace SpeedAndAnglesTestFile
