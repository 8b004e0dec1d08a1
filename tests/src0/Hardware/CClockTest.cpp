// A receiver's date and time of day as a file time, against Python's own calendar.
#include "Hardware/CClock.h"
#include "PythonOracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Widening before the shift matters: moving a 32-bit value up by 32 bits is undefined.
std::uint64_t ullTicksOf(const Shims::FILETIME& ft)
{
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
} // namespace

TEST(CClockFiletime, MatchesPythonsCalendar)
{
    struct SCase
    {
        // Two-digit year times 1000 plus the day of the year. Leading zeros vanish, so 1 is
        // 2000-01-01 and 4060 is 2004-02-29.
        int iYYDDD;
        int iMs;
    };
    // Both centuries' ends of the two-digit year, leap days, the last day of leap and plain years,
    // and the first and last millisecond of a day.
    const SCase cases[] = {{86001, 0},        {99365, 86399999}, {1, 0},
                           {60, 43200000},    {366, 86399999},   {4060, 1},        {24366, 3600000},
                           {85365, 86399999}, {23001, 45296789}, {12182, 61234567}, {96060, 999}};
    std::string input;
    for (const SCase& c : cases)
        input += std::to_string(c.iYYDDD) + " " + std::to_string(c.iMs) + "\n";
    // The script reads one case per line and prints its ticks of 100 ns since 1601. Years below 86
    // fall in the 2000s, so 85365 is in 2085 and 86001 in 1986. It stays in integers because these
    // counts, above 10^17, are too large for a double to hold exactly.
    const PythonOracle::SResult r = PythonOracle::runScript(
        "import sys, datetime\n"
        "epoch = datetime.datetime(1601, 1, 1)\n"
        "for line in sys.stdin:\n"
        "    d, ms = map(int, line.split())\n"
        "    yy = d // 1000\n"
        "    year = 2000 + yy if yy < 86 else 1900 + yy\n"
        "    t = datetime.datetime(year, 1, 1) + datetime.timedelta(days=d % 1000 - 1, milliseconds=ms)\n"
        "    delta = t - epoch\n"
        "    print((delta.days * 86400 + delta.seconds) * 10**7 + delta.microseconds * 10)\n",
        {}, PythonOracle::SOptions{input, true});
    ASSERT_TRUE(r.bOk()) << r.text;
    const std::vector<std::string> expected = r.lines();
    // Stops the test on a short reply, which the loop would otherwise index past its end.
    ASSERT_EQ(expected.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].iYYDDD);
        EXPECT_EQ(std::to_string(ullTicksOf(CClock::stCnvToFiletime(nullptr, cases[i].iYYDDD, cases[i].iMs))),
                  expected[i]);
        EXPECT_EQ(std::to_string(ullTicksOf(CClock::stCnvToFiletime("", cases[i].iYYDDD, cases[i].iMs))), expected[i]);
    }
}

// Fixed figures that need no script: 1970 to 1986 is 16 * 365 + 4 leap days = 5844 days, each of
// 864000000000 ticks.
TEST(CClockFiletime, KnownInstants)
{
    // The Unix epoch is 11644473600 s after the file-time epoch; 1986-01-01 is 5844 days later.
    EXPECT_EQ(ullTicksOf(CClock::stCnvToFiletime(nullptr, 86001, 0)), 116444736000000000ULL + 5844ULL * 864000000000ULL);
    // 2000-03-01 00:00:00.001 follows 2000-02-29 23:59:59.999 by two milliseconds.
    EXPECT_EQ(ullTicksOf(CClock::stCnvToFiletime(nullptr, 61, 1)) - ullTicksOf(CClock::stCnvToFiletime(nullptr, 60, 86399999)),
              20000ULL);
}

// The first five characters replace the date number, so 1 and 99001 have no effect. The time of
// day still comes from the milliseconds argument, not from the text.
TEST(CClockFiletime, FourteenCharacterTextGivesTheDate)
{
    const std::uint64_t expected = ullTicksOf(CClock::stCnvToFiletime(nullptr, 23045, 5000));
    EXPECT_EQ(ullTicksOf(CClock::stCnvToFiletime("23045123456.78", 1, 5000)), expected);
    EXPECT_EQ(ullTicksOf(CClock::stCnvToFiletime("23045xxxxxxxxx", 99001, 5000)), expected)
        << "the rest of the text is not used";
}

TEST(CClockFiletime, BadInputGivesZeroNotAnAbort)
{
    struct SCase
    {
        const char* what;
        const char* text;
        int iYYDDD;
        int iMs;
    };
    // Each row spoils one input and keeps the others good, so a zero result can be put down to
    // that input. A text of the wrong length is refused even though the number beside it is a
    // valid date.
    const SCase cases[] = {
        {"text neither empty nor 14 long", "23045", 23045, 0},
        {"text 15 long", "230451234567890", 23045, 0},
        {"date in the text not digits", "2304a123456.78", 23045, 0},
        {"one day of milliseconds", nullptr, 23045, 86400000},
        {"negative time", nullptr, 23045, -1},
        {"day 0", nullptr, 23000, 0},
        {"day 366 of a plain year", nullptr, 23366, 0},
        {"day 367 of a leap year", nullptr, 24367, 0},
        {"negative date", nullptr, -1, 0},
        {"date past YYDDD", nullptr, 100001, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Zero cannot be mistaken for a real result, as the earliest date the two-digit year can
        // express is in 1986.
        const Shims::FILETIME ft = CClock::stCnvToFiletime(c.text, c.iYYDDD, c.iMs);
        EXPECT_EQ(ft.dwLowDateTime, 0u);
        EXPECT_EQ(ft.dwHighDateTime, 0u);
    }
}
