/*
 * Compares the text helpers of CTString with literal expected strings, from formatting and slicing
 * to splitting and number conversion. Plain cases sit in single tests. The integer and floating
 * conversions run from tables, where GetParam hands one row of a case struct at a time to a TEST_P
 * body. The tests share no variables.
 */
#include "Tools/CTString.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

TEST(CTString, FormatReturnsTextsOfAnyLength)
{
    // The result must come back whole at 128 and at 1000 characters, so a fixed-size buffer that
    // cut the text would fail here.
    const std::string s128(128, 'x');
    EXPECT_EQ(CTString::format("%s", s128.c_str()), s128);
    const std::string s1000(1000, 'y');
    const CTString r = CTString::format("%s", s1000.c_str());
    EXPECT_EQ(r.size(), 1000u);
    EXPECT_EQ(r, s1000);
    EXPECT_EQ(CTString::format("%d-%s-%.2f", 7, "ab", 1.5), "7-ab-1.50");
    EXPECT_EQ(CTString::format("%s", ""), "");
}

TEST(CTString, FormatStopsOnAnEncodingError)
{
    // In the C locale a wide character outside ASCII cannot be converted: vsnprintf returns -1,
    // which must not make format grow its buffer for ever.
    std::setlocale(LC_ALL, "C");
    // The 'a' converts and the next character does not, so the error comes in the middle of the
    // argument. The final 0 ends the wide string for %ls.
    const wchar_t bad[] = {L'a', static_cast<wchar_t>(0x20AC), 0};
    const CTString r = CTString::format("ok %ls", bad);
    // Only a bound is checked: "ok a" is 4 characters, so the test does not depend on how much of
    // the text is kept.
    EXPECT_LT(r.size(), 10u);
}

TEST(CTString, ConstructFromPrefix)
{
    EXPECT_EQ(CTString("abcdef", 3), "abc");
    // A count beyond the end of the text is capped at its length.
    EXPECT_EQ(CTString("ab", 10), "ab");
    EXPECT_EQ(CTString("abcdef"), "abcdef");
}

TEST(CTString, Mid)
{
    // The two numbers are the first and last index, both included: 2 and 3 pick "c" and "d". A
    // last index past the end is capped, and a start at the length or a last index before the
    // first gives an empty text.
    EXPECT_EQ(CTString::mid("abcdef", 2, 3), "cd");
    EXPECT_EQ(CTString::mid("abcdef", 2, 100), "cdef");
    EXPECT_EQ(CTString::mid("abcdef", 6, 8), "");
    EXPECT_EQ(CTString::mid("abcdef", 3, 2), "");
    EXPECT_EQ(CTString::mid("abcdef", 0, 0), "a");
}

TEST(CTString, StartsWithAndTrim)
{
    EXPECT_TRUE(CTString::startsWith("tags/x", "tags/"));
    EXPECT_TRUE(CTString::startsWith("abc", ""));
    EXPECT_FALSE(CTString::startsWith("ta", "tags"));
    EXPECT_EQ(CTString::trim(" \tx y\r\n"), "x y");
    EXPECT_EQ(CTString::trim("\fx\f"), "x");
    EXPECT_EQ(CTString::trim("   "), "");
    EXPECT_EQ(CTString::trim(""), "");
}

TEST(CTString, SplitAndJoin)
{
    using V = std::vector<CTString>;
    // Two neighbouring separators enclose an empty field, and one at either end adds an empty
    // field there.
    EXPECT_EQ(CTString::split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(CTString::split("a,", ","), (V{"a", ""}));
    EXPECT_EQ(CTString::split(",a", ","), (V{"", "a"}));
    // The second argument is a set of single-character separators, not one long separator.
    EXPECT_EQ(CTString::split("a;b,c", ",;"), (V{"a", "b", "c"}));
    // An empty text gives no fields at all, not one empty field.
    EXPECT_TRUE(CTString::split("", ",").empty());
    EXPECT_EQ(CTString::join(V{"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(CTString::join(V{"a"}, ", "), "a");
    EXPECT_EQ(CTString::join(V{}, ", "), "");
}

struct IntCase
{
    int value;
    int radix;
    bool upper;
    const char* text;
};

class CTStringFromInt : public testing::TestWithParam<IntCase>
{
};

TEST_P(CTStringFromInt, WritesInRadix)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(CTString::fromInt(c.value, c.radix, c.upper), c.text);
}

// Negative values are written as a sign and a magnitude, not in two's complement: -255 in radix 16
// is "-ff". Radix 36 uses the digits up to z, so 35 is "z" and 36 is "10".
INSTANTIATE_TEST_SUITE_P(Table, CTStringFromInt,
                         testing::Values(IntCase{-255, 16, false, "-ff"}, IntCase{-255, 16, true, "-FF"},
                                         IntCase{0, 10, false, "0"}, IntCase{5, 2, false, "101"},
                                         IntCase{35, 36, false, "z"}, IntCase{36, 36, true, "10"},
                                         IntCase{2147483647, 10, false, "2147483647"},
                                         IntCase{-2147483647, 16, false, "-7fffffff"}, IntCase{8, 8, false, "10"}));

struct FloatCase
{
    double value;
    // The finished text is cut to this length, even inside an exponent: 3.14159 with a limit of 3
    // gives "3e+".
    size_t maxLength;
    int significant;
    // With -1 the significant digits decide, so 3.14159 with 3 gives "3.14". Otherwise zeros fill
    // up to this many decimals, as in "3.1400".
    int decimals;
    const char* text;
};

class CTStringFromFloat : public testing::TestWithParam<FloatCase>
{
};

TEST_P(CTStringFromFloat, Formats)
{
    const FloatCase& c = GetParam();
    EXPECT_EQ(CTString::fromFloat(c.value, c.maxLength, c.significant, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, CTStringFromFloat,
                         testing::Values(FloatCase{1234.5, 10, 3, -1, "1234"}, FloatCase{3.14159, 10, 3, -1, "3.14"},
                                         FloatCase{3.14159, 10, 3, 4, "3.1400"},
                                         FloatCase{0.000123456, 10, 2, -1, "0.00012"},
                                         FloatCase{123456.0, 4, 3, -1, "1e+0"}, FloatCase{0.5, 10, 1, 2, "0.50"},
                                         FloatCase{99.96, 10, 3, 1, "100.0"}, FloatCase{3.14159, 3, 3, 4, "3e+"},
                                         FloatCase{5e12, 20, 2, -1, "5000000000000"}));

TEST(CTString, FromDoubleAndDupWithRoom)
{
    // The last argument is a minimum width filled with spaces on the left: "3.14" has 4
    // characters, so a width of 8 adds 4 spaces.
    EXPECT_EQ(CTString::fromDouble(3.14159, 2, 8), "    3.14");
    EXPECT_EQ(CTString::fromDouble(2.5f, 1, 1), "2.5");
    EXPECT_EQ(CTString::fromDouble(-1.0, 0, 3), " -1");
    const std::unique_ptr<char[]> d = CTString::dupWithRoom("abc", 5);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d.get(), "abc");
    // The text and its addition need 3 + 5 characters and a terminator, 9 bytes, which is exactly
    // the room asked for.
    std::strcat(d.get(), "12345");
    EXPECT_STREQ(d.get(), "abc12345");
}
