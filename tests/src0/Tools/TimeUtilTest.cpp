/*
 * Checks conversions between timeval, packed HHMMSS and YYDDD numbers, and milliseconds of the
 * day, then timeval arithmetic and the stopwatches. Most expected values are fixed numbers around
 * midnight, year ends and leap days. Tests that depend on the present time install a fake clock
 * first and move it by hand, so they need no waiting; the processor-time test uses real work
 * instead.
 */
#include "Tools/TimeUtil.h"
#include "Tools/CCpuStopwatch.h"
#include "Tools/CStopwatch.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <gtest/gtest.h>

namespace
{
timeval tv(long s, long us)
{
    timeval t{};
    t.tv_sec = s;
    t.tv_usec = us;
    return t;
}

// 2014-02-15 00:00:00 UTC
constexpr time_t kFeb15 = 1392422400;
} // namespace

TEST(TimeUtil, HhMmSsReadsAndWritesTimeOfDay)
{
    // 13:05:07.25 is 13 * 3600 + 5 * 60 + 7 = 47107 seconds and 250000 microseconds.
    const timeval t = TimeUtil::tvFromHhMmSs(130507.25);
    EXPECT_EQ(t.tv_sec, 47107);
    EXPECT_EQ(t.tv_usec, 250000);
    // The date is dropped on the way back: only the time of day goes into the packed number.
    EXPECT_DOUBLE_EQ(TimeUtil::dToHhMmSs(tv(kFeb15 + 47107, 250000)), 130507.25);

    const timeval late = TimeUtil::tvFromHhMmSs(235959.999);
    EXPECT_EQ(late.tv_sec, 86399);
    EXPECT_EQ(late.tv_usec, 999000);
    EXPECT_EQ(TimeUtil::iHhMmSsToMsOfDay(235959.999), 86399999);

    // 3723004 ms is 1 h 2 min 3 s 4 ms, so 10203.004. The key below puts the date in front: 14046
    // * 1000000 + 10203.004. A double of that size has steps of about 2e-6, hence the wider
    // tolerance.
    EXPECT_NEAR(TimeUtil::dMsOfDayToHhMmSs(3723004), 10203.004, 1e-9);
    EXPECT_NEAR(TimeUtil::dDateTimeKey(14046, 3723004), 14046010203.004, 1e-5);
    // 999999 microseconds are cut to 999 ms. Rounding up would give 86400000, which is already the
    // next day.
    EXPECT_EQ(TimeUtil::iMsOfDay(tv(kFeb15 + 86399, 999999)), 86399999);
}

TEST(TimeUtil, YyDddDatesAcrossYearsAndLeapDays)
{
    struct Case
    {
        int yyddd;
        double hhmmss;
        time_t expected;
    } cases[] = {
        {14046, 120000.0, kFeb15 + 12 * 3600},
        {12366, 0.0, 1356912000}, // 2012-12-31, a leap year's last day
        {13001, 0.5, 1356998400}, // the day after
        {0, 0.0, 946598400},      // day 0 is the last day of the year before
    };
    for (const Case& c : cases)
    {
        const timeval t = TimeUtil::tvFromYyDddHhMmSs(c.yyddd, c.hhmmss, true);
        EXPECT_EQ(t.tv_sec, c.expected) << c.yyddd;
        // Day 0 of year 00 is 1999-12-31, so it comes back in its normal form 99365; the other
        // dates return unchanged.
        EXPECT_EQ(TimeUtil::iYyDdd(&t.tv_sec), c.yyddd == 0 ? 99365 : c.yyddd);
    }
    EXPECT_EQ(TimeUtil::tvFromYyDddHhMmSs(13001, 0.5, true).tv_usec, 500000);
    // TZ is UTC in the tests, so local time reads the same.
    EXPECT_EQ(TimeUtil::tvFromYyDddHhMmSs(14046, 120000.0, false).tv_sec, kFeb15 + 12 * 3600);

    struct tm b
    {
    };
    ASSERT_NE(TimeUtil::stGmTime(1356912000, &b), nullptr);
    // struct tm counts years from 1900 and months from 0, so 112 and 11 mean December 2012.
    EXPECT_EQ(b.tm_year, 112);
    EXPECT_EQ(b.tm_mon, 11);
    EXPECT_EQ(b.tm_mday, 31);
    EXPECT_EQ(TimeUtil::tvFromTm(&b, 17).tv_sec, 1356912000);
}

TEST(TimeUtil, ArithmeticAndOrder)
{
    // 100.1 - 0.25 = 99.85: a second is borrowed so that the microseconds stay between 0 and
    // 999999. The next case carries the other way, 100.6 + 1.5 = 102.1.
    timeval r = TimeUtil::tvAddSeconds(tv(100, 100000), -0.25);
    EXPECT_EQ(r, tv(99, 850000));
    r = TimeUtil::tvAddSeconds(tv(100, 600000), 1.5);
    EXPECT_EQ(r, tv(102, 100000));
    EXPECT_EQ(tv(5, 900000) + tv(1, 200000), tv(7, 100000));
    EXPECT_DOUBLE_EQ(tv(7, 100000) - tv(5, 900000), 1.2);

    // Across midnight and a year end: 2012-12-31 23:59:59.900 plus 0.2 s.
    const timeval beforeNewYear = tv(1356998399, 900000);
    const timeval after = TimeUtil::tvAddSeconds(beforeNewYear, 0.2);
    EXPECT_EQ(after, tv(1356998400, 100000));
    EXPECT_EQ(TimeUtil::iYyDdd(&after.tv_sec), 13001);
    EXPECT_EQ(TimeUtil::iMsOfDay(after), 100);
    EXPECT_NEAR(after - beforeNewYear, 0.2, 1e-6);
    // 0.2 has no exact binary form, yet going forward and back must return to the very same
    // microsecond.
    EXPECT_EQ(TimeUtil::tvAddSeconds(after, -0.2), beforeNewYear);

    EXPECT_TRUE(tv(5, 0) < tv(5, 1));
    EXPECT_TRUE(tv(5, 1) > tv(5, 0));
    EXPECT_FALSE(tv(5, 1) < tv(5, 1));
    EXPECT_FALSE(tv(5, 1) > tv(5, 1));
    EXPECT_TRUE(tv(-1, 0) < tv(0, 0));
    EXPECT_NE(tv(5, 1), tv(5, 0));
}

TEST(TimeUtil, NowFollowsTheInstalledClock)
{
    SvClock::ScopedFakeClock clock;
    clock.setWall(tv(kFeb15, 42));
    EXPECT_EQ(TimeUtil::tvNow(), tv(kFeb15, 42));
}

TEST(Stopwatch, StoppedWatchKeepsItsInterval)
{
    // Installed before the watch is made, so that the watch takes its start time from the fake
    // clock.
    SvClock::ScopedFakeClock clock;
    CStopwatch watch;
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(watch.dElapsed(), 1.5);
    watch.vStop();
    clock.advance(std::chrono::seconds(30));
    EXPECT_DOUBLE_EQ(watch.dElapsed(), 1.5);
    EXPECT_EQ(watch.iElapsedMs(), 1500);

    // Starting again begins a new interval: 250 ms, not 1500 + 250. Reading a running watch does
    // not stop it, as the following 500 shows.
    watch.vStart();
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(watch.iElapsedMs(), 250);
    clock.advance(std::chrono::milliseconds(250));
    EXPECT_EQ(watch.iElapsedMs(), 500);
}

TEST(Stopwatch, WallClockJumpDoesNotMoveIt)
{
    SvClock::ScopedFakeClock clock;
    CStopwatch watch;
    // Moves the wall time alone; the time that advance() moves, which the watch measures, stands
    // still.
    clock.setWall(tv(2000000000, 0));
    EXPECT_EQ(watch.iElapsedMs(), 0);
}

TEST(CpuStopwatch, KindsOfProcessorTime)
{
    CCpuStopwatch watch;
    // volatile keeps the compiler from removing the loop, which is there to use up processor time.
    volatile double sink = 0;
    for (int i = 0; i < 3000000; ++i)
        sink = sink + i * 0.5;
    watch.vStop();
    const double user = watch.dElapsed(CCpuStopwatch::USER);
    const double sys = watch.dElapsed(CCpuStopwatch::SYSTEM);
    EXPECT_GE(user, 0.0);
    EXPECT_GE(sys, 0.0);
    // The watch is stopped, so separate readings belong to the same interval and can be added.
    // Kinds outside the known ones give -1.0 below.
    EXPECT_DOUBLE_EQ(watch.dElapsed(CCpuStopwatch::TOTAL), user + sys);
    EXPECT_EQ(watch.dElapsed(3), -1.0);
    EXPECT_EQ(watch.dElapsed(-1), -1.0);
    EXPECT_EQ(watch.iElapsedMs(CCpuStopwatch::TOTAL), static_cast<int>((user + sys) * 1000));
}
