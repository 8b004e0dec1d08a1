#include "Geometry/CompGeom/CPointThinner.h"

#include <gtest/gtest.h>

TEST(CPointThinner, DropsPointsOnTheStraightRunOnly)
{
    CPointThinner t(0.1);
    struct Step
    {
        double x, y;
        int result;
    };
    const Step steps[] = {
        {0, 0, 0},   {1, 0, 0}, {2, 0.05, 1}, {3, 0, 1}, {3, 1, 0}, // a corner at the end of the run
        {3, 1, 2},                                                  // repeat
        {2, 1, 0},                                                  // a right-angle turn counts as turning back
        {1, 1.2, 0},                                                // 0.2 off the run from (3, 1) through (2, 1)
    };
    for (const Step& s : steps)
        EXPECT_EQ(t.iAddPoint(s.x, s.y), s.result) << s.x << "," << s.y;

    t.vReset();
    EXPECT_EQ(t.iAddPoint(5, 5), 0);
    EXPECT_EQ(t.iAddPoint(5, 5), 2); // no run yet: a repeat of the anchor
    t.vSetTolerance(1.0);
    EXPECT_EQ(t.iAddPoint(6, 5), 0);
    EXPECT_EQ(t.iAddPoint(7, 5.9), 1);
}
