#include "LibSVFamily/SvCan.h"

#include <gtest/gtest.h>

namespace CAN = SVFamily::CAN;

TEST(CanBitTiming, SearchPrefersSmallestPrescalerThenMostQuanta)
{
    struct Case
    {
        double clock, rate;
        int prescaler, quanta;
    };
    // At 24 MHz prescalers 3, 4 and 6 are exact too; the search still takes 2 with 24 quanta.
    const Case cases[] = {{16e6, 250e3, 2, 16}, {24e6, 250e3, 2, 24}, {16e6, 500e3, 1, 16}, {16e6, 1e6, 1, 8}};
    for (const Case& c : cases)
    {
        int p = -1, n = -1;
        EXPECT_TRUE(CAN::bFindBitTiming(c.clock, c.rate, p, n)) << c.clock << " " << c.rate;
        EXPECT_EQ(p, c.prescaler) << c.clock << " " << c.rate;
        EXPECT_EQ(n, c.quanta) << c.clock << " " << c.rate;
    }
}

TEST(CanBitTiming, UnreachableRateGivesZeros)
{
    int p = -1, n = -1;
    // 10 bit/s would need far more than 64 x 25 quanta.
    EXPECT_FALSE(CAN::bFindBitTiming(16e6, 10, p, n));
    EXPECT_EQ(p, 0);
    EXPECT_EQ(n, 0);
}

TEST(CanBitTiming, SegmentSplitAndJumpWidth)
{
    int prop = 0, ph1 = 0, ph2 = 0, sjw = 0;
    EXPECT_TRUE(CAN::bSplitBitSegments(16, 0.875f, prop, ph1, ph2, sjw));
    EXPECT_EQ(ph2, 2);
    EXPECT_EQ(prop, 6);
    EXPECT_EQ(ph1, 7);
    EXPECT_EQ(sjw, 2);

    // Too few quanta: phase 1 would be empty; the outputs are still set.
    EXPECT_FALSE(CAN::bSplitBitSegments(5, 0.5f, prop, ph1, ph2, sjw));
    EXPECT_EQ(ph2, 3);
    EXPECT_EQ(ph1, -1);

    EXPECT_EQ(CAN::iSyncJumpWidth(4, 0.15f), 1);  // trunc(0.6) raised to 1
    EXPECT_EQ(CAN::iSyncJumpWidth(25, 0.5f), 4);  // capped at 4
    EXPECT_DOUBLE_EQ(CAN::dTimeQuantum(2, 16e6), 0.25e-6);
}
