/*
 * Steps a transition timer by hand on a fake clock and checks its values, signals and rate. A test
 * starts a transition with vStartDuration or vStartDelta; tick() then moves the clock and calls
 * the timer's slot, so the value follows the elapsed time without real waiting. Signal spies are
 * attached before the start, because a jump signals inside the start call.
 */
#include "Widgets/CTransitionTimer.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace TransitionTimerTestFile {

using namespace std::chrono_literals;

namespace
{
class TransitionTimer : public testing::Test
{
protected:
    // One tick after the fake clock moved; the timer's own interval never elapses in a test.
    void tick(CTransitionTimer& t, SvClock::Duration d)
    {
        clock.advance(d);
        // The slot is called by name and, on the same thread, runs before this returns. The clock
        // has to move first, since the new value depends on it.
        QMetaObject::invokeMethod(&t, "timeout");
    }
    // QCoreApplication keeps referring to argc and argv, so they are declared before app and
    // outlive it.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    SvClock::ScopedFakeClock clock;
};

TEST_F(TransitionTimer, DurationReachesTheGoalInEvenSteps)
{
    CTransitionTimer t(0.1f, 0.0f);
    EXPECT_EQ(t.iTickMs(), 100);
    QSignalSpy values(&t, &CTransitionTimer::ValueChanged);
    QSignalSpy starts(&t, &CTransitionTimer::StartingChange);
    QSignalSpy reached(&t, &CTransitionTimer::GoalReached);
    t.vStartDuration(10.0f, 2.0f);
    EXPECT_TRUE(t.bRunning());
    ASSERT_EQ(starts.count(), 1);
    EXPECT_EQ(starts.at(0).at(1).toFloat(), 0.0f);
    // The rate is 10 / 2 = 5 per second, so each 100 ms adds 0.5 and 19 ticks give 9.5.
    for (int i = 0; i < 19; ++i)
        tick(t, 100ms);
    EXPECT_NEAR(t.fValue(), 9.5f, 1e-4);
    EXPECT_EQ(values.count(), 19);
    EXPECT_NEAR(values.at(0).at(1).toFloat(), 0.5f, 1e-5);
    EXPECT_EQ(values.at(0).at(2).toFloat(), 0.0f);
    EXPECT_EQ(reached.count(), 0);
    tick(t, 100ms);
    tick(t, 100ms); // ticks after the end change nothing
    ASSERT_EQ(reached.count(), 1);
    EXPECT_EQ(reached.at(0).at(1).toFloat(), 10.0f);
    EXPECT_EQ(t.fValue(), 10.0f);
    EXPECT_FALSE(t.bRunning());
}

TEST_F(TransitionTimer, StepsDownAndFollowsLateTicks)
{
    CTransitionTimer t(0.05f, 5.0f);
    QSignalSpy reached(&t, &CTransitionTimer::GoalReached);
    t.vStartDelta(8.0f, 3.0f, 1.0f); // from 8 down to 3 at 1 unit per second
    tick(t, 2s);
    EXPECT_NEAR(t.fValue(), 6.0f, 1e-5);
    // Seven seconds in all would lead to 8 - 7 = 1, but the value stops at the goal 3.
    tick(t, 5s);
    EXPECT_EQ(t.fValue(), 3.0f);
    EXPECT_EQ(reached.count(), 1);
}

TEST_F(TransitionTimer, StartsThatJumpAtOnce)
{
    struct Case
    {
        const char* name;
        float goal, amount;
        bool duration;
        int valueChanges;
    };
    // A zero or negative time, or a zero step, jumps to the goal with one value change. A goal
    // equal to the value is reported as reached without one.
    const Case cases[] = {
        {"zeroSeconds", 4.0f, 0.0f, true, 1},
        {"negativeSeconds", 4.0f, -1.0f, true, 1},
        {"zeroStep", 4.0f, 0.0f, false, 1},
        {"goalIsValue", 1.0f, 2.0f, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTransitionTimer t(-0.5f, 1.0f);
        EXPECT_EQ(t.iTickMs(), 0);
        QSignalSpy values(&t, &CTransitionTimer::ValueChanged);
        QSignalSpy starts(&t, &CTransitionTimer::StartingChange);
        QSignalSpy reached(&t, &CTransitionTimer::GoalReached);
        if (c.duration)
            t.vStartDuration(c.goal, c.amount);
        else
            t.vStartDelta(c.goal, c.amount);
        EXPECT_EQ(values.count(), c.valueChanges);
        EXPECT_EQ(starts.count(), 0);
        ASSERT_EQ(reached.count(), 1);
        EXPECT_EQ(reached.at(0).at(1).toFloat(), c.goal);
        EXPECT_EQ(t.fValue(), c.goal);
        EXPECT_FALSE(t.bRunning());
    }
}

TEST_F(TransitionTimer, RateFromTheGivenStart)
{
    CTransitionTimer t(0.1f, 0.0f);
    t.vStartDuration(0.0f, 5.0f, 10.0f, 2.0f); // value 5 now, rate |10 - 0| / 2
    EXPECT_EQ(t.fValue(), 5.0f);
    EXPECT_EQ(t.fRate(), 5.0f);
    t.vStartDuration(20.0f, 10.0f, 4.0f); // from the current 5, rate |10 - 20| / 4
    EXPECT_EQ(t.fRate(), 2.5f);
    // One second at 2.5 per second takes 5 to 7.5; the given start of 10 affects the rate, not the
    // value.
    tick(t, 1s);
    EXPECT_EQ(t.fValue(), 7.5f);
}
} // namespace

}  // namespace TransitionTimerTestFile
