/*
 * Checks the platform's start, its centisecond tick and sleep, and the input poller without any
 * source added. The tick runs on a fake clock, so its values are exact; sleeping and polling are
 * measured on the real steady clock, so only lower bounds are tested.
 */
#include "LibSVFamily/InputPoller.h"
#include "LibSVFamily/SvFamily.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <gtest/gtest.h>

namespace TickAndPollerTestFile {

using SVFamily::CInputPoller;

TEST(PlatformStart, SecondInitReturnsFalse)
{
    // Holds only if nothing earlier in the same process has called bInit.
    EXPECT_TRUE(SVFamily::bInit());
    EXPECT_FALSE(SVFamily::bInit());
}

TEST(PlatformTick, CountsCentisecondsOnTheMonotonicClock)
{
    SvClock::ScopedFakeClock clock;
    EXPECT_EQ(SVFamily::uiGetTickCs(), 0U);
    clock.advance(std::chrono::milliseconds(1500));
    // 1500 ms are 150 ticks of 10 ms.
    EXPECT_EQ(SVFamily::uiGetTickCs(), 150U);
    // Setting the wall clock (from GPS) does not move the tick.
    clock.setWall(timeval{2000000000, 0});
    EXPECT_EQ(SVFamily::uiGetTickCs(), 150U);
}

TEST(PlatformTick, SleepLastsAtLeastItsTime)
{
    const auto t0 = std::chrono::steady_clock::now();
    SVFamily::vSleepCs(0);
    SVFamily::vSleepCs(5);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(50));
}

TEST(InputPoller, NewPollerHasNoInputAndEmptyPollTimesOut)
{
    CInputPoller p;
    for (auto s : {CInputPoller::I_SRC_SPARE0, CInputPoller::I_SRC_CAN, CInputPoller::I_SRC_GPS,
                   CInputPoller::I_SRC_SPARE3})
        EXPECT_FALSE(p.bHasInput(s));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(p.iPoll(0, 250), SVFamily::POLL_TIMED_OUT);
    // The bound is 10 ms below the 250 ms asked for, as slack for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(240));
    EXPECT_STREQ(SVFamily::pcPollResultName(0), "TimedOut");
    EXPECT_STREQ(SVFamily::pcPollResultName(3), "Error");
}

TEST(InputPollerDeathTest, UnknownSourceIsAProgrammingError)
{
    CInputPoller p;
    // The pattern is a regular expression, so the parentheses of the assertion text are escaped.
    EXPECT_DEATH(p.vAdd(static_cast<CInputPoller::ESource>(7)), "m_abPoll.find\\(eWhich\\) != m_abPoll.end\\(\\)");
    EXPECT_DEATH(p.bHasInput(static_cast<CInputPoller::ESource>(7)),
                 "m_abPoll.find\\(eSource\\) != m_abPoll.end\\(\\)");
}

}  // namespace TickAndPollerTestFile
