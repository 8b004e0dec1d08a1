/*
 * Checks the least squares line fit and the stepping between neighbouring doubles. The fit tests
 * go from exact lines through scattered points to input that determines no line or no error
 * estimate, where the result is all zeros or all NaN depending on the number of points. Exact
 * comparison is used where the arithmetic must come out exactly, and a tolerance where rounding is
 * expected.
 */
#include "Series/MathUtil.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace MathUtilTestFile {

using MathUtil::SLinearFit;
using MathUtil::stLinearFit;

namespace
{
// NaN compares unequal even to itself, so each field has to be tested with isnan.
void expectAllNaN(const SLinearFit& st)
{
    EXPECT_TRUE(std::isnan(st.dSlope));
    EXPECT_TRUE(std::isnan(st.dIntercept));
    EXPECT_TRUE(std::isnan(st.dStdError));
    EXPECT_TRUE(std::isnan(st.dSlopeStdError));
    EXPECT_TRUE(std::isnan(st.dCorrelation));
}
} // namespace

TEST(MathUtil, FitOfPointsOnALine)
{
    const SLinearFit st = stLinearFit({xy(0, 1), xy(1, 3), xy(2, 5)});
    EXPECT_DOUBLE_EQ(st.dSlope, 2.0);
    EXPECT_DOUBLE_EQ(st.dIntercept, 1.0);
    EXPECT_EQ(st.dStdError, 0.0);
    EXPECT_EQ(st.dSlopeStdError, 0.0);
    EXPECT_DOUBLE_EQ(st.dCorrelation, 1.0);
    // dYAt and dXAt are inverse to each other: 2 * 4 + 1 is 9, and (9 - 1) / 2 is 4.
    EXPECT_DOUBLE_EQ(st.dYAt(4.0), 9.0);
    EXPECT_DOUBLE_EQ(st.dXAt(9.0), 4.0);

    // A falling line whose residual rounds a hair below zero still has zero errors, not NaN.
    const SLinearFit stDown = stLinearFit({xy(0.1, 0.7), xy(0.2, 0.4), xy(0.3, 0.1), xy(0.7, -1.1)});
    EXPECT_NEAR(stDown.dSlope, -3.0, 1e-12);
    // The bound is loose because the error is a square root: a residual of about 1e-16 already
    // gives 1e-8.
    EXPECT_NEAR(stDown.dStdError, 0.0, 1e-7);
    EXPECT_FALSE(std::isnan(stDown.dStdError));
    EXPECT_NEAR(stDown.dCorrelation, -1.0, 1e-12);
}

TEST(MathUtil, FitOfScatteredPoints)
{
    // Values worked through by hand from the textbook formulas: x 1..5, y 2, 4, 5, 4, 5.
    const SLinearFit st = stLinearFit({xy(1, 2), xy(2, 4), xy(3, 5), xy(4, 4), xy(5, 5)});
    // The means are 3 and 4, so the slope is 6 / 10 and the intercept 4 - 0.6 * 3 = 2.2.
    EXPECT_DOUBLE_EQ(st.dSlope, 0.6);
    EXPECT_DOUBLE_EQ(st.dIntercept, 2.2);
    // Syy 6, Sxy 6, Sxx 10: residual 2.4 over 3 degrees of freedom.
    EXPECT_DOUBLE_EQ(st.dStdError, std::sqrt(0.8));
    EXPECT_DOUBLE_EQ(st.dSlopeStdError, std::sqrt(0.8) / std::sqrt(10.0));
    EXPECT_DOUBLE_EQ(st.dCorrelation, 6.0 / std::sqrt(10.0 * 6.0));
}

TEST(MathUtil, DegenerateFits)
{
    // No points at all give zeros, unlike the one or two points below, which give NaN.
    const SLinearFit stNone = stLinearFit({});
    EXPECT_EQ(stNone.dSlope, 0.0);
    EXPECT_EQ(stNone.dIntercept, 0.0);
    EXPECT_EQ(stNone.dStdError, 0.0);
    EXPECT_EQ(stNone.dSlopeStdError, 0.0);
    EXPECT_EQ(stNone.dCorrelation, 0.0);

    expectAllNaN(stLinearFit({xy(3, 4)}));
    // Two points do fix a line, but they leave 2 - 2 = 0 degrees of freedom for the error, and
    // then the whole result is NaN.
    expectAllNaN(stLinearFit({xy(0, 0), xy(1, 1)}));
    expectAllNaN(stLinearFit({xy(2, 0), xy(2, 1), xy(2, 5)}));
    // 0.1 has no exact binary form, so the spread of equal x values may round to something other
    // than 0. It must still count as a vertical line.
    expectAllNaN(stLinearFit({xy(0.1, 0), xy(0.1, 1), xy(0.1, 5)}));

    // A flat line: slope 0, no correlation to speak of, and x of a y is not a number.
    const SLinearFit stFlat = stLinearFit({xy(0, 2), xy(1, 2), xy(2, 2)});
    EXPECT_EQ(stFlat.dSlope, 0.0);
    EXPECT_EQ(stFlat.dIntercept, 2.0);
    EXPECT_TRUE(std::isnan(stFlat.dCorrelation));
    // Solving for x divides by the slope 0, so infinity is accepted here as well as NaN.
    EXPECT_FALSE(std::isfinite(stFlat.dXAt(3.0)));
}

TEST(MathUtil, StepUlps)
{
    EXPECT_EQ(MathUtil::dStepUlps(1.0, 1), 1.0 + DBL_EPSILON);
    // Below 1.0 the doubles lie twice as close as above it, hence half the epsilon.
    EXPECT_EQ(MathUtil::dStepUlps(1.0, -1), 1.0 - DBL_EPSILON / 2);
    EXPECT_EQ(MathUtil::dStepUlps(-1.0, -1), -1.0 - DBL_EPSILON);
    EXPECT_EQ(MathUtil::dStepUlps(1.0, 0), 1.0);
    EXPECT_EQ(MathUtil::dStepUlps(1.0, 3), 1.0 + 3 * DBL_EPSILON);
    EXPECT_EQ(MathUtil::dStepUlps(0.0, 1), DBL_TRUE_MIN);
    // The first step down reaches 0 and the second the smallest negative double, so zero counts as
    // one stop.
    EXPECT_EQ(MathUtil::dStepUlps(DBL_TRUE_MIN, -2), -DBL_TRUE_MIN);
    EXPECT_EQ(MathUtil::dStepUlps(DBL_MAX, 1), DBL_MAX) << "never past the largest double";
}

}  // namespace MathUtilTestFile
