/*
 * Checks the turn of a compass course into an angle counted from east, and what the GPS calls
 * return without a device.
 */
#include "LibSVFamily/SvGps.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(GpsVelocity, CourseToMathematicalAngle)
{
    const double pi = M_PI;
    struct Case
    {
        double deg, rad, math;
    };
    // 90 degrees gives exactly 2 pi: only angles above 2 pi are reduced.
    const Case cases[] = {{0, 0, pi / 2}, {90, pi / 2, 2 * pi}, {180, pi, 3 * pi / 2}, {270, 3 * pi / 2, pi},
                          {360, 2 * pi, pi / 2}};
    for (const Case& c : cases)
    {
        const double rad = c.deg * 0.017453292519943295;
        EXPECT_NEAR(rad, c.rad, 1e-12) << c.deg;
        // The table fits 5 pi / 2 minus the course, less 2 pi if above it: 0 gives 5 pi / 2, so pi
        // / 2.
        EXPECT_NEAR(SVFamily::GPS::dCourseToMathAngle(rad), c.math, 1e-12) << c.deg;
    }
}

TEST(GpsDevice, MissingDeviceGivesInvalidRecordsAndRetries)
{
    // The device folder of the test has no svgps.
    EXPECT_EQ(SVFamily::GPS::iGetFd(), -1);
    EXPECT_EQ(SVFamily::GPS::stGetGga().ucValid, 0);
    EXPECT_EQ(SVFamily::GPS::stGetVelocity().ucValid, 0);
    EXPECT_EQ(SVFamily::GPS::stGetTime().ucValid, 0);
    EXPECT_EQ(SVFamily::GPS::eGetReceiverType(), 0);
    // The name must be an empty string; a null pointer would fail here.
    EXPECT_STREQ(SVFamily::GPS::pcGetLogFileName(), "");
    EXPECT_EQ(SVFamily::GPS::iGetPendingCount(), 0);
}
