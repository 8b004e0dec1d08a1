/*
 * Checks when a timed overlay leaves the screen or the queue, on a clock that the tests move
 * forward themselves. Its three times are in seconds: the display time, the shorter display time
 * when others wait, and the limit for waiting unshown. A display time of 0 means no limit, while a
 * wait limit of 0 gives up on the next pass and -1 waits on. One timer serves both phases, so the
 * tests read it to see which time is running.
 */
#include "OverlayFixture.h"

#include "Widgets/COverlayTimer.h"
#include "Widgets/CTimedOverlay.h"

#include "Tools/SvClock.h"

#include <QPointer>

namespace TimedOverlayTestFile {

using OverlayTest::CProbe;
using namespace std::chrono_literals;

namespace
{
class CTimedProbe : public CTimedOverlay
{
public:
    CTimedProbe(float t0, float t1, float t2) : CTimedOverlay(t0, t1, t2) { resize(80, 40); }
    void vRemoved() override {}
    bool bMayClose() override { return true; }
    // The probes live on the stack, so the manager must not delete them; they can also still be
    // asked after their removal.
    bool bDeleteWhenRemoved() override { return false; }
};

class TimedOverlay : public OverlayTest::ClockedFixture
{
protected:
    // A removed overlay has no manager any more, which tells it apart from one that is still
    // waiting.
    bool bGone(const COverlayInterface& o) { return o.pclGetManager() == nullptr; }
};

TEST_F(TimedOverlay, ShownForItsDisplayTimeWhenNothingWaits)
{
    CTimedProbe message(9, 3, 21);
    manager->bAddOverlay(&message, 0);
    EXPECT_EQ(message.pclGetTimer()->iInterval(), 9000);
    vAdvance(8999ms);
    EXPECT_TRUE(message.bIsShown());
    vAdvance(1ms);
    EXPECT_TRUE(bGone(message));
}

TEST_F(TimedOverlay, ShortTimeWhenAnotherWasQueuedBehindItWhileItWaited)
{
    std::vector<std::string> log;
    CProbe blocker(log, "blocker");
    CTimedProbe message(9, 3, 21), behind(9, 3, 21);
    manager->bAddOverlay(&blocker, 0);
    manager->bAddOverlay(&message, 0);
    manager->bAddOverlay(&behind, 0);
    // Settled while the message waits: behind was queued after it, so its later showing gets 3
    // seconds instead of 9.
    EXPECT_TRUE(message.bHadOthersWaiting());
    vAdvance(5s);
    blocker.vClose();
    // The next overlay is shown by the passes after the close, not by vClose itself.
    OverlayTest::vPasses();
    ASSERT_TRUE(message.bIsShown());
    vAdvance(2999ms);
    EXPECT_TRUE(message.bIsShown());
    vAdvance(1ms);
    EXPECT_TRUE(bGone(message));
    EXPECT_TRUE(behind.bIsShown());
}

TEST_F(TimedOverlay, OneQueuedBehindAfterItIsShownLeavesItsFullTime)
{
    CTimedProbe message(9, 3, 21), behind(9, 3, 21);
    manager->bAddOverlay(&message, 0);
    vAdvance(1s);
    manager->bAddOverlay(&behind, 0);
    // Together with the first second this makes 8999 ms of the full 9 seconds, so the late arrival
    // has not shortened the time.
    vAdvance(7999ms);
    EXPECT_TRUE(message.bIsShown());
    vAdvance(1ms);
    EXPECT_TRUE(bGone(message));
}

TEST_F(TimedOverlay, GivesUpUnshownAfterItsWaitLimit)
{
    CProbe blocker(log, "blocker");
    manager->bAddOverlay(&blocker, 0);
    CTimedProbe information(0, 0, 21), now(0, 0, 0), patient(0, 0, -1);
    manager->bAddOverlay(&information, 0);
    manager->bAddOverlay(&now, 0);
    manager->bAddOverlay(&patient, 0);
    // A wait limit of -1 starts no timer at all.
    EXPECT_FALSE(patient.pclGetTimer()->bIsActive());

    vAdvance(0ms); // a wait limit of 0 goes on the next pass
    EXPECT_TRUE(bGone(now));
    // The advance of 0 took no time, so the next two steps end exactly at the limit of 21 seconds.
    vAdvance(20999ms);
    EXPECT_FALSE(bGone(information));
    vAdvance(1ms);
    EXPECT_TRUE(bGone(information));
    EXPECT_FALSE(bGone(patient));
    EXPECT_EQ(shownOrder(), std::vector<std::string>{"blocker"});
}

TEST_F(TimedOverlay, ShownAtOnceKeepsItsDisplayTimeAndATimeOfZeroStaysUntilClosed)
{
    // The wait limit of 0 has no effect here, because the overlay is shown at once and its display
    // time of 5 seconds applies.
    CTimedProbe quick(5, 0, 0);
    manager->bAddOverlay(&quick, 0);
    vAdvance(4s);
    EXPECT_TRUE(quick.bIsShown());
    vAdvance(1s);
    EXPECT_TRUE(bGone(quick));

    CTimedProbe untilTouched(0, 0, 21);
    manager->bAddOverlay(&untilTouched, 0);
    vAdvance(1h);
    EXPECT_TRUE(untilTouched.bIsShown());
}

TEST_F(TimedOverlay, PushedBackByPriorityThreeWaitsWithoutLimitThenGetsItsFullTime)
{
    std::vector<std::string> log;
    CTimedProbe message(9, 3, 21);
    CProbe wait(log, "wait");
    manager->bAddOverlay(&message, 0);
    vAdvance(8s);
    // Priority 3 displaces the shown message and stops its timer with 1 second left. Back on
    // screen it gets the whole 9 seconds again, and the hour of waiting does not count against its
    // limit of 21.
    manager->bAddOverlay(&wait, 3);
    EXPECT_FALSE(message.pclGetTimer()->bIsActive());
    vAdvance(1h);
    EXPECT_TRUE(message.bIsWaiting());
    wait.vClose();
    OverlayTest::vPasses();
    ASSERT_TRUE(message.bIsShown());
    vAdvance(8999ms);
    EXPECT_TRUE(message.bIsShown());
    vAdvance(1ms);
    EXPECT_TRUE(bGone(message));
}

TEST_F(TimedOverlay, RestartCountsTheRunningTimeAgainFromNow)
{
    CTimedProbe message(9, 3, 21);
    manager->bAddOverlay(&message, 0);
    vAdvance(8s);
    // Restarted after 8 seconds, the message goes 17 seconds after it was first shown.
    message.vRestartTimer();
    vAdvance(8999ms);
    EXPECT_TRUE(message.bIsShown());
    vAdvance(1ms);
    EXPECT_TRUE(bGone(message));

    // A kept message shown again: a display timer left from its last showing must not cut its wait.
    CTimedProbe kept(9, 3, -1);
    manager->bAddOverlay(&kept, 0);
    kept.vClose();
    OverlayTest::vPasses();
    std::vector<std::string> log;
    CProbe blocker(log, "blocker");
    manager->bAddOverlay(&blocker, 0);
    manager->bAddOverlay(&kept, 0);
    vAdvance(1h);
    EXPECT_TRUE(kept.bIsWaiting());
}

TEST_F(TimedOverlay, NewTimesOfAWaitingOverlayCountItsWaitLimitFromItsQueuing)
{
    std::vector<std::string> log;
    CProbe blocker(log, "blocker");
    CTimedProbe a(9, 3, 21), b(9, 3, 21);
    manager->bAddOverlay(&blocker, 0);
    manager->bAddOverlay(&a, 0);
    manager->bAddOverlay(&b, 0);
    vAdvance(5s);
    a.vSetTimes(9, 3, 8);
    // Of the new limit of 8 seconds, 5 have already passed since the queuing.
    EXPECT_EQ(a.pclGetTimer()->iRemaining(), 3000);
    // A limit of 4 is already over after 5 seconds, so the overlay goes on the next pass.
    b.vSetTimes(9, 3, 4);
    OverlayTest::vPasses();
    EXPECT_TRUE(bGone(b));
    vAdvance(3s);
    EXPECT_TRUE(bGone(a));
}

TEST_F(TimedOverlay, ToldOthersWaitWhileShownItKeepsOnlyWhatRemainsOfTheShortTime)
{
    CTimedProbe early(9, 3, 21);
    manager->bAddOverlay(&early, 0);
    vAdvance(1s);
    early.vOthersWaiting();
    // The short time of 3 seconds counts from the showing, and 1 second of it is used up.
    EXPECT_EQ(early.pclGetTimer()->iRemaining(), 2000);
    early.vOthersWaiting(); // only the first call counts
    EXPECT_EQ(early.pclGetTimer()->iRemaining(), 2000);
    vAdvance(2s);
    EXPECT_TRUE(bGone(early));

    CTimedProbe late(9, 3, 21);
    manager->bAddOverlay(&late, 0);
    vAdvance(5s);
    // After 5 seconds the short time of 3 is already over, so nothing remains and it goes on the
    // next pass.
    late.vOthersWaiting();
    OverlayTest::vPasses();
    EXPECT_TRUE(bGone(late));

    CTimedProbe unlimited(9, 0, 21);
    manager->bAddOverlay(&unlimited, 0);
    // A short time of 0 means no limit, so the running timer stops and the overlay has to be
    // closed by force.
    unlimited.vOthersWaiting();
    EXPECT_FALSE(unlimited.pclGetTimer()->bIsActive());
    manager->vForceClose(&unlimited);
}

// Does without the fixture and its clock, so it needs its own application for the event loop. The
// timer fires once and is then inactive.
TEST(OverlayTimer, FiresOnTheSystemClockToo)
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    COverlayTimer timer(nullptr);
    int fired = 0;
    QObject::connect(&timer, &COverlayTimer::timeout, [&] { ++fired; });
    timer.vStart(5);
    EXPECT_TRUE(OverlayTest::bPassUntil([&] { return fired == 1; }));
    EXPECT_FALSE(timer.bIsActive());
}
} // namespace

}  // namespace TimedOverlayTestFile
