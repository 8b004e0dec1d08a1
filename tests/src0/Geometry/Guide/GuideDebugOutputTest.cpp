/*
 * Pins the exact text that windows and cross-track directions write to a stream, including how the
 * stream's precision is applied.
 */
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

TEST(GuideDebugOutput, WindowCornersFollowTheStreamPrecision)
{
    const Guidance::CWindow w(xy(0, 0), xy(1, 0), xy(1, 1), xy(0, 1));
    std::ostringstream os;
    os << std::setprecision(0) << w;
    EXPECT_EQ(os.str(), "CWindow(A=(E=0,N=0),B=(E=1,N=0),C=(E=1,N=1),D=(E=0,N=1))");
}

TEST(GuideDebugOutput, CrossTrackDirectionsAndTheirOtherTexts)
{
    std::ostringstream os;
    // The value -3 prints the same text as MoveToLeft, and no separator is added between values.
    os << Guidance::MoveToLeft << Guidance::OnLine << "|" << static_cast<Guidance::CrossTrackDirection>(-3);
    EXPECT_EQ(os.str(), "MoveToLeftOnLine|MoveToLeft");
}
