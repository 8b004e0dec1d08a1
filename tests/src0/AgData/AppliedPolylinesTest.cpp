#include "AgData/AppliedPolylines.h"

#include <gtest/gtest.h>

namespace AppliedPolylinesTestFile {

using AppliedPolylines::Applied;

namespace
{
constexpr int iMsPerDay = 86400000;
}

TEST(AppliedPolylines, EmptyTreeIsNeverApplied)
{
    Applied applied;
    EXPECT_FALSE(applied.iAppliedQuery(0.0, xy(0.0, 0.0)));
    EXPECT_TRUE(applied.nearestLine(xy(0.0, 0.0)) == applied.linesEnd());
}

// A query made at the time of the latest line: older lines count only once they are 3 s old.
TEST(AppliedPolylines, LinesYoungerThanThreeSecondsDoNotCount)
{
    struct Case
    {
        int laid;
        int now;
        bool applied;
    } cases[] = {
        {10000, 12999, false}, // 2.999 s
        {10000, 13000, true},  // 3.000 s
        {10000, 10000, false},
        // laid just before midnight, asked the next day: 3.5 s old
        {iMsPerDay - 1000, 2500, true},
        {iMsPerDay - 1000, 1999, false},
    };
    for (const Case& c : cases)
    {
        Applied applied;
        applied.addLine(line(0.0, 0.0, 10.0, 0.0), 4.0, c.laid);
        // A far-away line only moves the latest time forward.
        applied.addLine(line(500.0, 500.0, 510.0, 500.0), 1.0, c.now);
        EXPECT_EQ(applied.iAppliedQuery(0.0, xy(5.0, 1.0)), c.applied) << c.laid << " " << c.now;
    }
}

TEST(AppliedPolylines, ReachIsHalfTheWidthPlusTheExtraDistance)
{
    Applied applied;
    applied.addLine(line(0.0, 0.0, 10.0, 0.0), 4.0, 0);
    applied.addLine(line(500.0, 500.0, 510.0, 500.0), 1.0, 10000);
    EXPECT_TRUE(applied.iAppliedQuery(0.0, xy(5.0, 1.99)));
    EXPECT_TRUE(applied.iAppliedQuery(0.0, xy(5.0, -2.0)));
    EXPECT_FALSE(applied.iAppliedQuery(0.0, xy(5.0, 2.01)));
    EXPECT_TRUE(applied.iAppliedQuery(0.5, xy(5.0, 2.4)));
    EXPECT_FALSE(applied.iAppliedQuery(0.5, xy(5.0, 2.6)));
}

// Beyond a free end nothing is applied, even within half a width; at a joint the polyline goes on.
TEST(AppliedPolylines, FreeEndsCoverNothingJointsDo)
{
    Applied applied;
    applied.addLine(line(0.0, 0.0, 10.0, 0.0), 4.0, 0);
    applied.addLine(line(10.0, 0.0, 10.0, 10.0), 4.0, 0);
    applied.addLine(line(500.0, 500.0, 510.0, 500.0), 1.0, 10000);

    EXPECT_FALSE(applied.iAppliedQuery(0.0, xy(-1.0, 0.0))) << "past the free start";
    EXPECT_FALSE(applied.iAppliedQuery(0.0, xy(11.0, 11.0))) << "past the free end";
    EXPECT_TRUE(applied.iAppliedQuery(0.0, xy(11.0, -1.0))) << "outside the corner of the joint";
    EXPECT_TRUE(applied.iAppliedQuery(0.0, xy(9.0, 1.0))) << "inside the corner";
}

TEST(AppliedPolylines, AddingAnEqualLineReturnsTheSameRecord)
{
    Applied applied;
    CompGeom::PMQT::LineInfo* a = applied.addLine(line(0.0, 0.0, 10.0, 0.0), 2.0, 0);
    CompGeom::PMQT::LineInfo* b = applied.addLine(line(0.0, 0.0, 10.0, 0.0), 6.0, 5);
    EXPECT_EQ(a, b);
    EXPECT_EQ(applied.tree().lineCount(), 1U);
    EXPECT_DOUBLE_EQ(applied.widest(), 6.0);
    EXPECT_EQ(applied.latestTime(), 5);
    EXPECT_EQ(*applied.nearestLine(xy(3.0, 7.0)), line(0.0, 0.0, 10.0, 0.0));
}

TEST(AppliedPolylines, DumpPrintsTheTree)
{
    Applied applied;
    applied.addLine(line(0.0, 0.0, 10.0, 0.0), 2.0, 0);
    testing::internal::CaptureStdout();
    applied.dump();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("10"), std::string::npos) << out;
}

}  // namespace AppliedPolylinesTestFile
