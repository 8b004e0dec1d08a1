/*
 * Checks that streamed points and segments keep one decimal, even after the stream was set to nine
 * digits.
 */
#include "QtConfig/QtDebugOutput.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

TEST(QtDebugOutput, PointsAndSegmentsWithOneDecimal)
{
    std::ostringstream os;
    os << std::setprecision(9) << QPointF(512.36, -77.04) << " " << QLineF(QPointF(0, 0.25), QPointF(10, 5));
    EXPECT_EQ(os.str(), "(E=512.4,N=-77.0) [(E=0.0,N=0.2),(E=10.0,N=5.0)]");
}
