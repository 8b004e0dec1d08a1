/*
 * Checks tolerant comparison of numbers and points with hand-picked values. The ordering tests
 * follow from equality: two values within the tolerance compare as 0, so neither is less or
 * greater. Points are ordered by x first and by y when the x values count as equal, and what
 * counts as equal there depends on the comparer.
 */
#include "Geometry/CompGeom/DoubleComparer.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DoubleComparer, EpsilonRulesAtAndInsideTheTolerance)
{
    // The values 0.5, 1.0 and 1.5 are exact in binary, so the difference lands on the tolerance
    // itself and no rounding blurs the boundary.
    const epsilonDoubleComparer cmp(0.5);
    EXPECT_TRUE(cmp.equal(1.0, 1.5)); // a difference exactly at the tolerance counts as equal
    EXPECT_TRUE(cmp.equal(1.5, 1.0));
    EXPECT_FALSE(cmp.equal(1.0, 1.5000001));
    EXPECT_EQ(cmp.compare(1.0, 1.25), 0);
    EXPECT_FALSE(cmp.less(1.0, 1.25));
    EXPECT_FALSE(cmp.greater(1.25, 1.0));
    EXPECT_TRUE(cmp.lessOrEqual(1.25, 1.0));
    EXPECT_TRUE(cmp.less(1.0, 1.75));
    EXPECT_TRUE(cmp.greater(1.75, 1.0));
    EXPECT_EQ(cmp.compare(2.0, 1.0), 1);
}

TEST(DoubleComparer, NaNIsNeverEqual)
{
    const epsilonDoubleComparer cmp(1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(cmp.equal(nan, nan));
    EXPECT_FALSE(cmp.equal(1.0, nan));
    EXPECT_FALSE(cmp.equal(xy(nan, 0), xy(nan, 0)));
}

// Compares like the epsilon form but with exact point equality, to reach the base point rule.
class ExactPointComparer : public doubleComparer
{
public:
    bool equal(double a, double b) const override { return a == b; }
    bool equal(const xy& a, const xy& b) const override { return a == b; }
};

TEST(DoubleComparer, PointCompareIsTolerantInXOnlyInTheEpsilonForm)
{
    const epsilonDoubleComparer eps(1e-6);
    EXPECT_EQ(eps.compare(xy(0, 5), xy(0.0000005, 1)), 1); // x within tolerance: y decides
    EXPECT_EQ(ExactPointComparer().compare(xy(0, 5), xy(0.0000005, 1)), -1); // x decides
    EXPECT_EQ(ExactPointComparer().compare(xy(1, 5), xy(1, 6)), -1);

    const epsilonDoubleComparer guidance(0.1);
    EXPECT_TRUE(guidance.equal(1.0, 1.05));
    EXPECT_FALSE(guidance.equal(1.0, 1.2));
    EXPECT_EQ(guidance.compare(1.0, 1.2), -1);
    // The x values differ by 0.05, inside the tolerance of 0.1, so y decides: 5 against 1 gives 1.
    EXPECT_EQ(guidance.compare(xy(0, 5), xy(0.05, 1)), 1);
    EXPECT_TRUE(guidance.equal(xy(0, 5), xy(0.05, 5.1)));
    EXPECT_TRUE(guidance.lessOrEqual(xy(0, 5), xy(0.05, 5.1)));
}

TEST(DoubleComparer, DefaultComparerIsOneSharedMicrometreInstance)
{
    const doubleComparer& a = defaultDoubleComparer();
    EXPECT_EQ(&a, &defaultDoubleComparer());
    // Adding 1e-6 to 1.0 rounds slightly down, so the stored difference stays just under 1e-6.
    EXPECT_TRUE(a.equal(1.0, 1.0 + 1e-6));
    EXPECT_FALSE(a.equal(1.0, 1.0 + 2e-6));
}
