/*
 * Checks the J1939 conversions in both directions against fixed values: identifiers are split and
 * rebuilt, and NAMEs are packed from fields, turned into bytes and read back. The byte order is
 * also compared with what Python's struct module produces, so an error made alike in both
 * directions would still show. The last test covers the order of NAMEs, which decides who keeps an
 * address. The tests share no state and need no bus.
 */
#include "J1939.h"
#include "PythonOracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(J1939, IdentifiersSplitIntoPriorityGroupDestinationAndSource)
{
    struct Case
    {
        uint32_t id;
        uint8_t priority;
        uint32_t pgn;
        uint8_t destination, source;
    };
    // The priority sits in bits 26 to 28: 0x18 shifted right by two is 6. A format byte below 0xF0
    // makes the next byte a destination, so 0x18EFD0C0 is group 0xEF00 to 0xD0; from 0xF0 on that
    // byte belongs to the group and the destination reads 255, as in 0x1CF00400. Bit 24 adds
    // 0x10000, which makes 0x19EE80FE group 0x1EE00.
    for (const Case& c : {Case{0x18EEFFC0, 6, 0xEE00, 255, 0xC0}, Case{0x18EAD0F9, 6, 0xEA00, 0xD0, 0xF9},
                          Case{0x18EFD0C0, 6, 0xEF00, 0xD0, 0xC0}, Case{0x0CFEF100, 3, 0xFEF1, 255, 0x00},
                          Case{0x19EE80FE, 6, 0x1EE00, 0x80, 0xFE}, Case{0x1CF00400, 7, 0xF004, 255, 0x00}})
    {
        SCOPED_TRACE(c.id);
        const J1939::SId s = J1939::stSplitId(c.id);
        EXPECT_EQ(s.priority, c.priority);
        EXPECT_EQ(s.pgn, c.pgn);
        EXPECT_EQ(s.destination, c.destination);
        EXPECT_EQ(s.source, c.source);
        EXPECT_EQ(J1939::uiMakeId(c.priority, c.pgn, c.destination, c.source), c.id);
    }
    // A group of the second format has no destination: the one asked for is not put in.
    EXPECT_EQ(J1939::uiMakeId(3, 0xFEF1, 0x80, 0), 0x0CFEF100U);
}

TEST(J1939, NameFieldsLandInTheirBitsAndTravelLowWordFirst)
{
    struct Case
    {
        J1939::SName name;
        uint64_t value;
    };
    // Sets one field in a default NAME, so each expected value also shows that the untouched
    // fields contribute no bits.
    auto with = [](auto set)
    {
        J1939::SName n;
        set(n);
        return n;
    };
    // Each field is filled to its full width, so the expected value is its bit mask. Bit 48
    // belongs to none of them: the device class starts at bit 49.
    const std::vector<Case> cases{
        {with([](J1939::SName& n) { n.identity = 0x1FFFFF; }), 0x00000000001FFFFFULL},
        {with([](J1939::SName& n) { n.manufacturer = 0x7FF; }), 0x00000000FFE00000ULL},
        {with([](J1939::SName& n) { n.ecuInstance = 7; }), 0x0000000700000000ULL},
        {with([](J1939::SName& n) { n.functionInstance = 0x1F; }), 0x000000F800000000ULL},
        {with([](J1939::SName& n) { n.function = 0xFF; }), 0x0000FF0000000000ULL},
        {with([](J1939::SName& n) { n.deviceClass = 0x7F; }), 0x00FE000000000000ULL},
        {with([](J1939::SName& n) { n.deviceClassInstance = 0xF; }), 0x0F00000000000000ULL},
        {with([](J1939::SName& n) { n.industryGroup = 7; }), 0x7000000000000000ULL},
        {with([](J1939::SName& n) { n.selfConfigurable = true; }), 0x8000000000000000ULL},
        // Values wider than their field are cut, never spill into the next.
        {with(
             [](J1939::SName& n)
             {
                 // 0xFFFF is cut to 11 bits and 0xFF to three, leaving 0x7FF in bits 21 to 31 and
                 // 7 in bits 32 to 34.
                 n.manufacturer = 0xFFFF;
                 n.ecuInstance = 0xFF;
             }),
         0x00000007FFE00000ULL},
    };
    std::vector<std::string> args;
    std::string ours;
    for (const Case& c : cases)
    {
        EXPECT_EQ(J1939::uiPackName(c.name), c.value);
        uint8_t bytes[8];
        J1939::vNameToBytes(c.value, bytes);
        EXPECT_EQ(J1939::uiNameFromBytes(bytes), c.value);
        // Sixteen digits and the terminator. Each snprintf writes two digits and a terminator that
        // the next one overwrites.
        char hex[17];
        for (int i = 0; i < 8; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
        ours += std::string(hex) + "\n";
        // Passed in decimal, as int() in the script reads it; the format Q is unsigned, so the
        // value with bit 63 set fits.
        args.push_back(std::to_string(c.value));
    }
    // The wire form is two little-endian 32-bit words, low word first: a little-endian 64-bit number.
    const PythonOracle::SResult r = PythonOracle::runScript("import sys, struct\n"
                                                            "for a in sys.argv[1:]:\n"
                                                            "    print(struct.pack('<Q', int(a)).hex())\n",
                                                            args);
    // Stops here when the script failed, so that is not reported as a difference in the bytes.
    ASSERT_TRUE(r.bOk());
    EXPECT_EQ(r.text, ours);
}

TEST(J1939, NamesCompareAsUnsignedNumbers)
{
    // A NAME with its top bit set (a self-configurable device) is the highest, not a negative number.
    const uint8_t selfConfigurable[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
    // This is 0x7FFFFFFFFFFFFFFF, the largest value without the top bit, just one below the other.
    const uint8_t plain[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    EXPECT_GT(J1939::uiNameFromBytes(selfConfigurable), J1939::uiNameFromBytes(plain));
    // The high word decides before the low word.
    const uint8_t highWordOne[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    // 0xFFFFFFFF against 0x100000000: with the two words swapped the comparison would turn round.
    const uint8_t lowWordFull[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_GT(J1939::uiNameFromBytes(highWordOne), J1939::uiNameFromBytes(lowWordFull));
}
