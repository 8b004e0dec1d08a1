// The verdict on a repeat that fell due: owed only when the finger was down then, known from its
// own events or from a window system with no pointer input left once the settling time is over;
// never waiting without end.
#include "Widgets/HeldKeyRepeat.h"

#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace HeldKeyRepeatTestFile
{

namespace
{
using std::chrono::milliseconds;
using Verdict = HeldKeyRepeat::Verdict;

class HeldKey : public testing::Test
{
protected:
    // Press stamped at 5000 ms on the events' clock; the key sees it lagMs later.
    void press(int lagMs = 0)
    {
        clock.advance(milliseconds(lagMs));
        key.pressed(5000, clock.monotonic());
    }
    void after(int ms) { clock.advance(milliseconds(ms)); }
    Verdict verdict(bool queued) { return key.verdict(clock.monotonic(), queued); }

    SvClock::ScopedFakeClock clock;
    HeldKeyRepeat key;
};

// The finger's story after the press, and what is queued when the verdict is asked.
struct Story
{
    const char* name;
    int pressLagMs; // how late the key saw the press
    int moveStamp;  // a move stamped this many ms after the press, or -1
    bool queued;    // pointer input still held by the window system
    int askAfterMs; // from the repeat's due moment
    Verdict expected;
};

const Story kStories[] = {
    // Nothing queued: once the settling time is over, nothing can be the release.
    {"quietBeforeSettling", 0, -1, false, 20, Verdict::Wait},
    {"quietAfterSettling", 0, -1, false, 50, Verdict::Repeat},
    // Input queued without a word from the finger: it may be the release.
    {"queuedNoMove", 0, -1, true, 60, Verdict::Wait},
    {"queuedOldMove", 0, 390, true, 60, Verdict::Wait},
    // A resting finger's move stamped after the due moment proves it down, queue or not.
    {"queuedMoveAtDue", 0, 400, true, 60, Verdict::Repeat},
    {"queuedMoveAfterDue", 0, 430, true, 60, Verdict::Repeat},
    // A press seen late: the due moment on the events' clock is still 400 ms after it.
    {"latePressMoveAtDue", 300, 400, true, 60, Verdict::Repeat},
    {"latePressOldMove", 300, 399, true, 60, Verdict::Wait},
    // Proof comes only after the settling time, so a repeat looks the same with moves or without.
    {"moveBeforeSettling", 0, 450, true, 10, Verdict::Wait},
    // Bounded: input queued for a second without proof drops the repeat.
    {"queuedTooLong", 0, 390, true, 1000, Verdict::Drop},
};

class HeldKeyStories : public HeldKey, public testing::WithParamInterface<Story>
{
};

TEST_P(HeldKeyStories, VerdictOnTheRepeatDueAt400ms)
{
    const Story& s = GetParam();
    press(s.pressLagMs);
    after(400);
    ASSERT_TRUE(key.due(clock.monotonic()));
    if (s.moveStamp >= 0)
        key.moved(5000 + s.moveStamp);
    after(s.askAfterMs);
    EXPECT_EQ(verdict(s.queued), s.expected);
    // A repeat is decided once: after either verdict nothing waits.
    if (s.expected != Verdict::Wait)
    {
        EXPECT_FALSE(key.waiting());
        EXPECT_EQ(verdict(false), Verdict::Drop);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeyStories, testing::ValuesIn(kStories),
                         [](const testing::TestParamInfo<Story>& info) { return std::string(info.param.name); });

// A release that reaches the key within the settling time stops the repeat that fell due before
// it, and the next press starts afresh.
TEST_F(HeldKey, AReleaseWhileTheRepeatWaitsDropsIt)
{
    press();
    after(400);
    ASSERT_TRUE(key.due(clock.monotonic()));
    after(30);
    key.released();
    after(30);
    EXPECT_EQ(verdict(false), Verdict::Drop);
    EXPECT_FALSE(key.due(clock.monotonic())) << "released keys owe nothing";

    press();
    after(400);
    EXPECT_TRUE(key.due(clock.monotonic()));
}

// Ticks that come while a repeat waits stand for that one repeat; once it is decided the next
// tick starts another, measured from the press as before.
TEST_F(HeldKey, OneRepeatWaitsAtATimeAndEachIsMeasuredFromThePress)
{
    press();
    after(400);
    ASSERT_TRUE(key.due(clock.monotonic()));
    after(20);
    EXPECT_FALSE(key.due(clock.monotonic()));
    after(30);
    EXPECT_EQ(verdict(true), Verdict::Wait);
    key.moved(5000 + 400);
    EXPECT_EQ(verdict(true), Verdict::Repeat);

    after(50);
    ASSERT_TRUE(key.due(clock.monotonic())); // 500 ms after the press
    key.moved(5000 + 499);
    after(50);
    EXPECT_EQ(verdict(true), Verdict::Wait);
    key.moved(5000 + 500);
    EXPECT_EQ(verdict(true), Verdict::Repeat);
}

// A dropped repeat leaves the key held: the next tick waits for its own proof.
TEST_F(HeldKey, AfterADropTheNextTickAsksAgain)
{
    press();
    after(400);
    ASSERT_TRUE(key.due(clock.monotonic()));
    after(1000);
    EXPECT_EQ(verdict(true), Verdict::Drop);
    EXPECT_TRUE(key.down());
    after(50);
    ASSERT_TRUE(key.due(clock.monotonic()));
    after(50);
    EXPECT_EQ(verdict(false), Verdict::Repeat);
}
} // namespace

} // namespace HeldKeyRepeatTestFile
