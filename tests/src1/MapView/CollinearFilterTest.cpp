// The point filter that keeps a recorded outline to one vertex per straight run.
#include "MapView/CCollinearFilter.h"

#include <gtest/gtest.h>

namespace
{
struct SStep
{
    double x, y;
    int result;
    const char* why;
};

void feed(CCollinearFilter& filter, const std::vector<SStep>& steps)
{
    for (const SStep& s : steps)
        EXPECT_EQ(filter.iAddPoint(s.x, s.y), s.result) << s.why << " (" << s.x << ", " << s.y << ")";
}
} // namespace

TEST(CollinearFilter, RunsStartOnlyWhereTheTrackTurns)
{
    CCollinearFilter filter(1.0);
    feed(filter, {
                     {0, 0, 0, "first point"},
                     {0, 0, 2, "repeat"},
                     {1, 0, 0, "second distinct point"},
                     {1, 0, 2, "repeat"},
                     {5, 0.9, 1, "within the tolerance"},
                     {9, -1.0, 1, "at the tolerance"},
                     {20, 0, 1, "back on the line"},
                     {21, 1.5, 0, "leaves the line"},
                     // The new run starts at (21, 1.5); its direction comes from the next point.
                     {21, 3, 1, "sets the new run's direction"},
                     {21.8, 10, 1, "within the tolerance of the new run"},
                     {23.5, 14, 0, "leaves the new run"},
                     {23.5, 20, 1, "sets the direction"},
                     {23.5, 18, 0, "turns back"},
                 });
    filter.vReset();
    feed(filter, {{5, 5, 0, "first point after a reset"}, {6, 5, 0, "second after a reset"}});
}

TEST(CollinearFilter, ToleranceIsADistanceNotItsSquare)
{
    // 0.5 m would be 0.25 if the tolerance were used unsquared.
    CCollinearFilter wide(2.0);
    feed(wide, {{0, 0, 0, "first"}, {10, 0, 0, "second"}, {20, 1.9, 1, "inside 2 m"}, {30, 2.1, 0, "outside 2 m"}});
    CCollinearFilter narrow(0.5);
    feed(narrow, {{0, 0, 0, "first"}, {10, 0, 0, "second"}, {20, 0.4, 1, "inside"}, {30, 0.6, 0, "outside"}});
}
