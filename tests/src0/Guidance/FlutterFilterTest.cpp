/*
 * Drives the flutter filter, which limits how soon a section's output may change again after a
 * change it let through. Each call takes the wanted state of the sections and returns the state
 * that passes, judged by the time since the section's recorded change. One test runs on the faked
 * monotonic clock; the others set the millisecond counter by hand so that it can wrap. The
 * remaining tests cover the first input, the limit of 32 sections, and changes of count and hold
 * times between calls.
 */
#include "Guidance/CSwathManager.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace FlutterFilterTestFile {

using Filter = CSwathManager::CFlutterFilter;
using SwathManager::SectionsStatus;

namespace
{
// A filter on a clock the test sets in milliseconds, so the wrap of the counter can be reached.
class ManualFilter : public Filter
{
public:
    using Filter::Filter;
    std::uint32_t now = 0;

protected:
    std::uint32_t uiNowMs() const override { return now; }
};

// Bit 0 is section 0. The parameter type makes a plain number a word of bits, unlike
// SectionsStatus(true), which turns everything on.
SectionsStatus bits(std::uint32_t w)
{
    return SectionsStatus(w);
}

// Feeds (time, input) pairs and checks the output of each call.
struct Step
{
    std::uint32_t t;
    bool in;
    bool out;
};

void run(ManualFilter& f, std::uint32_t t0, std::initializer_list<Step> steps)
{
    for (const Step& s : steps)
    {
        // Unsigned addition wraps past the largest value to 0, just as the counter does.
        f.now = t0 + s.t;
        EXPECT_EQ(f(bits(s.in ? 1 : 0)).getBit(0), s.out) << "at +" << s.t << " ms";
    }
}
} // namespace

TEST(FlutterFilter, HoldsChangesOnTheMonotonicClock)
{
    SvClock::ScopedFakeClock clock;
    Filter f(1, 3000, 3000, 0);
    auto at = [&](int ms, bool in)
    {
        static int last = 0;
        clock.advance(std::chrono::milliseconds(ms - last));
        last = ms;
        return f(bits(in ? 1 : 0)).getBit(0);
    };
    // The first input passes and starts the hold. The off wanted from 1000 is refused at 2999 and
    // passes at 3000, so the hold ends exactly at its length.
    EXPECT_TRUE(at(0, true));
    EXPECT_TRUE(at(1000, false));
    EXPECT_TRUE(at(2999, false));
    EXPECT_FALSE(at(3000, false));
    // A new off hold runs from 3000.
    EXPECT_FALSE(at(4000, true));
    // 3000 ms after the off passed at 3000, not after the on was first asked for at 4000.
    EXPECT_TRUE(at(6000, true));
}

TEST(FlutterFilter, SequencesAcrossTheCounterWrap)
{
    struct Case
    {
        const char* name;
        // onHold is how long an on lasts before an off may pass, offHold the reverse. With 500 and
        // 2000, an on at 0 may go off at 500, and the next on passes at 2500.
        std::uint32_t onHold, offHold;
        int extra;
        std::initializer_list<Step> steps;
    };
    // An extra change passes inside the hold without restarting it: on at 0, off at 500, and the
    // next on passes at 3000, not 3500. A held change is not stored either; the off asked for at
    // 1000 and withdrawn at 2000 never shows up.
    const Case cases[] = {
        {"holds of 0 let every change pass",
         0,
         0,
         0,
         {{0, true, true}, {0, false, false}, {1, true, true}, {1, false, false}}},
        {"held change not remembered",
         3000,
         3000,
         0,
         {{0, true, true}, {1000, false, true}, {2000, true, true}, {3500, true, true}, {3600, false, false}}},
        {"extra change passes once",
         3000,
         3000,
         1,
         {{0, true, true}, {500, false, false}, {1000, true, false}, {2999, true, false}, {3000, true, true}}},
        {"switched back on keeps the time of the first change",
         1000,
         4000,
         1,
         {{0, false, false}, {100, true, true}, {200, false, true}, {999, false, true}, {1000, false, false}}},
        {"off hold differs from on hold",
         500,
         2000,
         0,
         {{0, true, true}, {500, false, false}, {1000, true, false}, {2500, true, true}}},
    };
    // Start just before the 32-bit millisecond counter wraps.
    for (std::uint32_t t0 : {std::uint32_t{5}, std::uint32_t{0xFFFFFFFFU - 1500U}})
    {
        // From the second start the counter reaches 0 at +1501 ms, so the longer cases compare
        // times from both sides of the wrap and must give the same results.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // A new filter for each case, since the records of the last one would hold back its
            // first input.
            ManualFilter f(1, c.onHold, c.offHold, c.extra);
            run(f, t0, c.steps);
        }
    }
}

TEST(FlutterFilter, FirstInputPassesAndStartsEachSectionsHold)
{
    ManualFilter f(3, 1000, 1000, 0);
    f.now = 100;
    EXPECT_EQ(f(bits(0b101)).getBits(0, 32), 0b101U);
    EXPECT_EQ(f.eGetState(0), Filter::SwitchedOn);
    EXPECT_EQ(f.eGetState(1), Filter::SwitchedOff);
    f.now = 600;
    // Only 500 ms have passed. Section 1 is held as well: a first input of off starts a hold just
    // as an on does.
    EXPECT_EQ(f(bits(0b010)).getBits(0, 32), 0b101U);
    f.now = 1100;
    EXPECT_EQ(f(bits(0b010)).getBits(0, 32), 0b010U);
    EXPECT_EQ(f.eGetState(2), Filter::SwitchedOff);
}

TEST(FlutterFilter, SectionCountBoundsTheOutput)
{
    ManualFilter none(0, 0, 0, 0);
    EXPECT_TRUE(none(SectionsStatus(true)).isAll(false));

    ManualFilter two(2, 0, 0, 0);
    const SectionsStatus out = two(SectionsStatus(true)); // all on, also beyond the sections
    EXPECT_EQ(out.getBits(0, 32), 0b11U);
    EXPECT_FALSE(out.defaultBit());

    // Up to 32 sections, and not one more: a longer boom must not write past the records.
    ManualFilter full(32, 0, 0, 0);
    EXPECT_EQ(full(SectionsStatus(true)).getBits(0, 32), 0xFFFFFFFFU);
    // A refused count leaves the old one in force, while a constructor given too many sections
    // ends up with none and passes nothing.
    EXPECT_FALSE(full.vSetSectionCount(33));
    EXPECT_EQ(full.iGetSectionCount(), 32);
    ManualFilter tooMany(40, 0, 0, 0);
    EXPECT_EQ(tooMany.iGetSectionCount(), 0);
    EXPECT_TRUE(tooMany(SectionsStatus(true)).isAll(false));
}

TEST(FlutterFilter, RecordsOutliveCountAndHoldChanges)
{
    ManualFilter f(1, 1000, 1000, 0);
    f.now = 0;
    f(bits(1));
    // Raising the count must keep section 0's record, with its change at 0.
    f.vSetSectionCount(2);
    f.vSetHoldTimes(5000, 5000);
    f.now = 2000;
    // Section 0 is still inside its hold, now 5000 ms; section 1 is seen for the first time.
    EXPECT_EQ(f(bits(0b10)).getBits(0, 32), 0b11U);
    f.now = 5000;
    EXPECT_EQ(f(bits(0b10)).getBits(0, 32), 0b10U);
}

}  // namespace FlutterFilterTestFile
