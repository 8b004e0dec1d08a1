#include "Series/CSeries.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
struct SStats
{
    int iMin;
    int iMax;
    int iAverage;
    int iMode;
};

SStats stFeed(int iCapacity, std::initializer_list<int> lSamples)
{
    CSeries stSeries(iCapacity);
    for (int i : lSamples)
        stSeries.vAdd(i);
    SStats st{};
    EXPECT_EQ(stSeries.iGetMinMax(st.iMin, st.iMax), 0);
    EXPECT_EQ(stSeries.iGetAverage(st.iAverage), 0);
    EXPECT_EQ(stSeries.iGetMode(st.iMode), 0);
    return st;
}
} // namespace

TEST(CSeries, RingStatistics)
{
    struct SCase
    {
        int iCapacity;
        std::initializer_list<int> lSamples;
        SStats stExpected;
    };
    const SCase kCases[] = {
        // The ring holds 2, 3, 4; the overwritten 1 still counts for the minimum.
        {3, {1, 2, 3, 4}, {1, 4, 3, 4}},
        // Tie: 7 first appeared after 5.
        {4, {5, 7, 5, 7}, {5, 7, 6, 7}},
        // Truncation towards zero.
        {4, {-3, -4}, {-4, -3, -3, -4}},
        {2, {9}, {9, 9, 9, 9}},
        // After wrapping, the oldest held sample is at the next index: held 6, 8, 6 -> mode 6.
        {3, {8, 1, 6, 8, 6}, {1, 8, 6, 6}},
        // Held 2, 1, 2, 1 oldest first (1 is the later newcomer) after wrap: tie goes to 1.
        {4, {1, 9, 2, 1, 2, 1}, {1, 9, 1, 1}},
        // Sums past the int range must not overflow the mean.
        {2, {2000000000, 2000000000}, {2000000000, 2000000000, 2000000000, 2000000000}},
    };
    for (const SCase& st : kCases)
    {
        const SStats stGot = stFeed(st.iCapacity, st.lSamples);
        EXPECT_EQ(stGot.iMin, st.stExpected.iMin);
        EXPECT_EQ(stGot.iMax, st.stExpected.iMax);
        EXPECT_EQ(stGot.iAverage, st.stExpected.iAverage);
        EXPECT_EQ(stGot.iMode, st.stExpected.iMode);
    }
}

TEST(CSeries, EmptyRingAndClear)
{
    CSeries stSeries(3);
    int iA = 42;
    int iB = 42;
    EXPECT_EQ(stSeries.iGetMinMax(iA, iB), 1);
    EXPECT_EQ(stSeries.iGetAverage(iA), 1);
    EXPECT_EQ(stSeries.iGetMode(iA), 1);
    EXPECT_EQ(iA, 42);

    stSeries.vAdd(-50);
    stSeries.vAdd(100);
    stSeries.vClear();
    EXPECT_EQ(stSeries.iGetAverage(iA), 1);
    // The first sample after a clear resets the extremes.
    stSeries.vAdd(7);
    ASSERT_EQ(stSeries.iGetMinMax(iA, iB), 0);
    EXPECT_EQ(iA, 7);
    EXPECT_EQ(iB, 7);
    ASSERT_EQ(stSeries.iGetAverage(iA), 0);
    EXPECT_EQ(iA, 7);
}

TEST(CSeriesDeathTest, CapacityBelowTwoStops)
{
    EXPECT_DEATH(CSeries(1), "iDataSize > 1");
}
