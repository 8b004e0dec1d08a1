/*
 * Checks a byte queue that drops its oldest byte when full, and the calendar arithmetic of CClock.
 * The queue tests load a buffer through filled, call the reading method under test, then use drain
 * to see what it left behind. Since drain empties the buffer, checks of the stored bytes must come
 * before it. Results differ in sense: iGetByte, iPeekAt, iGetString and iSkipTo give 0 for
 * success, iContains and iContainsSequence give 1 for found.
 */
#include "Hardware/CBuffer.h"
#include "Hardware/CClock.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
CBuffer filled(int size, const std::string& bytes)
{
    CBuffer b(size);
    for (char c : bytes)
        b.vAddByte(static_cast<unsigned char>(c));
    return b;
}

std::string drain(CBuffer& b)
{
    std::string s;
    unsigned char c = 0;
    while (b.iGetByte(&c) == 0)
        s += static_cast<char>(c);
    return s;
}
} // namespace

TEST(CBuffer, FullBufferDropsTheOldestByte)
{
    // A size of 4 holds 3 bytes, so adding 1 to 5 pushes out 1 and 2.
    CBuffer b = filled(4, "\1\2\3\4\5");
    EXPECT_EQ(b.iBytesUsed(), 3);
    EXPECT_EQ(b.bIsFull(), 1);
    unsigned char c = 0;
    EXPECT_EQ(b.iPeekAt(0, &c), 0);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(b.iPeekAt(3, &c), 1);
    EXPECT_EQ(b.iContains(2), 0);
    EXPECT_EQ(b.iContains(5), 1);
    const unsigned char seq[] = {4, 5};
    const unsigned char wrong[] = {5, 3};
    EXPECT_EQ(b.iContainsSequence(seq, 2), 1);
    EXPECT_EQ(b.iContainsSequence(wrong, 2), 0);
    EXPECT_EQ(drain(b), "\3\4\5");
    EXPECT_EQ(b.bIsEmpty(), 1);
    EXPECT_EQ(b.iGetByte(&c), 1);
}

TEST(CBuffer, StringsUpToATerminator)
{
    struct Case
    {
        std::string held;
        char term;
        int max;
        int result;
        std::string out;
        std::string left;
    };
    // The limit counts the closing null: with 3, AB is taken and CD stays; with 1, nothing is
    // taken. A failed read still removes the bytes it copied.
    const Case cases[] = {
        {"AB\nC", '\n', 10, 0, "AB\n", "C"},
        {std::string("AB\0", 3), '\0', 10, 0, "AB", ""},
        {"ABCD", '\n', 3, 1, "AB", "CD"},
        {"AB", '\n', 10, 1, "AB", ""},
        {"AB", '\n', 1, 1, "", "AB"},
    };
    for (const Case& c : cases)
    {
        CBuffer b = filled(16, c.held);
        // The filler shows up in the comparison if no closing null is written.
        char out[16] = "zzzzzzzzzzzzzz";
        EXPECT_EQ(b.iGetString(out, c.term, c.max), c.result) << c.held;
        EXPECT_EQ(std::string(out), c.out);
        EXPECT_EQ(drain(b), c.left);
    }
    // The copying form leaves out untouched on failure.
    CBuffer b = filled(16, "AB");
    char out[8] = "keep";
    EXPECT_EQ(b.iGetStringCopy(out, '\n', 8), 1);
    EXPECT_STREQ(out, "keep");
}

TEST(CBuffer, SkipSampleAndDataType)
{
    CBuffer b = filled(8, "xy$ab");
    // Skipping stops in front of the sought byte, so $ab stays; a byte that is not there costs the
    // whole content.
    EXPECT_EQ(b.iSkipTo('$'), 0);
    EXPECT_EQ(b.iBytesUsed(), 3);
    EXPECT_EQ(b.iSkipTo('#'), 1);
    EXPECT_EQ(b.bIsEmpty(), 1);

    CBuffer s = filled(8, std::string("a\0b", 3));
    char out[8];
    s.vGetSample(out, 7);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(s.iBytesUsed(), 3); // nothing taken

    EXPECT_EQ(filled(8, "").iGetDataType(), 0);
    EXPECT_EQ(filled(8, "A\r\n").iGetDataType(), 1);
    EXPECT_EQ(filled(8, "A\x7F").iGetDataType(), 2);
}

TEST(CClock, Calendar)
{
    EXPECT_EQ(CClock::iCorrectDayOfYear(40, 2004), 42);
    EXPECT_EQ(CClock::iCorrectDayOfYear(40, 2003), 43);
    EXPECT_EQ(CClock::iCorrectDayOfYear(120, 2003), 120);
    EXPECT_EQ(CClock::iCorrectDayOfYear(333, 2004), 334);
    EXPECT_TRUE(CClock::bIsLeapYear(2000));
    EXPECT_FALSE(CClock::bIsLeapYear(1900));

    int m = 0, d = 0;
    CClock::vDayOfYearToDate(2012, 60, &m, &d);
    EXPECT_EQ(m * 100 + d, 229);
    CClock::vDayOfYearToDate(2011, 60, &m, &d);
    EXPECT_EQ(m * 100 + d, 301);
    // Day 366 of a plain year is not refused but runs on into month 13.
    CClock::vDayOfYearToDate(2011, 366, &m, &d);
    EXPECT_EQ(m, 13);

    int doy = 0;
    // The return value is the length of February; the day of the year comes through the pointer,
    // here 31 + 29 + 1 = 61.
    EXPECT_EQ(CClock::iDateToDayOfYear(2012, 3, 1, &doy), 29);
    EXPECT_EQ(doy, 61);
    EXPECT_EQ(CClock::iDateToDayOfYear(2011, 12, 31, &doy), 28);
    EXPECT_EQ(doy, 365);

    const Shims::FILETIME a{0, 1};                   // 2^32 ticks
    const Shims::FILETIME b{10000000u * 5u, 1};      // five seconds later
    EXPECT_EQ(CClock::ulDiffSeconds(a, b), 5u);
    EXPECT_EQ(CClock::ulDiffSeconds(b, a), 5u);
}
