/*
 * Checks the printed form of coordinate pairs, enumerators and binary numbers against literal
 * texts. Stream output is collected through text, or through a table of small printing functions
 * that vCheck runs. The binary digits come back as a string and are compared directly.
 */
#include "Tools/DebugOutput.h"

#include "PrintedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace DebugOutputTestFile {

using PrintedText::Case;
using PrintedText::text;
using PrintedText::vCheck;

TEST(DebugOutput, OneDecimalPairs)
{
    // Both values are exact in binary and lie halfway, so they round to the even digit: 1.25 gives
    // 1.2 and 2.75 gives 2.8.
    EXPECT_EQ(text(std::pair<double, double>(1.25, 2.75)), "(E=1.2,N=2.8)");
    const std::pair<std::pair<double, double>, std::pair<double, double>> pp({1, 2}, {3, 4});
    EXPECT_EQ(text(pp, 5), "[(E=1.0,N=2.0),(E=3.0,N=4.0)]");
}

TEST(DebugOutput, EnumeratorsAndTheirOtherTexts)
{
    const Case cases[] = {
        {[](std::ostream& os) { os << Partial; }, "Partial"},
        {[](std::ostream& os) { os << static_cast<EMatchKind>(3); }, "???"},
        {[](std::ostream& os) { os << LowToHighYIgnoreX << HighToLowXHighToLowY; },
         "LowToHighYIgnoreXHighToLowXHighToLowY"},
        {[](std::ostream& os) { os << LowToHighXLowToHighY; }, "LowToHighXLowToHighY"},
        {[](std::ostream& os) { os << static_cast<ESortOrder>(12); }, "???"},
        {[](std::ostream& os) { os << Downstream; }, "Downstream"},
        {[](std::ostream& os) { os << static_cast<EStreamDirection>(2); }, "Unknown"},
    };
    vCheck(cases, std::size(cases));
}

TEST(DebugOutput, BinaryDigits)
{
    struct Case
    {
        uint32_t value;
        // Zeros are added in front up to this count, but digits are never cut: 2 gives "10" for 1
        // and "00010" for 5. The value 0 prints "0" for a count of 0 and nothing for -1.
        int minDigits;
        const char* expected;
    };
    const Case cases[] = {
        {5, 0, "101"},
        {5, 8, "00000101"},
        {0, 0, "0"},
        {0, -1, ""},
        {1, 1, "1"},
        {2, 1, "10"},
        {2, 5, "00010"},
        {0, 3, "000"},
        {0x80000000u, 0, "10000000000000000000000000000000"},
        {0xFFFFFFFFu, 4, "11111111111111111111111111111111"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strToBinary(c.value, c.minDigits), c.expected) << c.value << " " << c.minDigits;
}

}  // namespace DebugOutputTestFile
