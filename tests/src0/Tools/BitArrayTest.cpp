/*
 * Checks BitArray, an endless row of bits that stores some 32-bit words and answers with a default
 * bit beyond them. Fixed examples pin texts, word counts and ordering. Random arrays are put
 * through range, logic and shift operations and compared with a plain vector that repeats the work
 * one bit at a time. Nearly all of these comparisons go through vExpectSame, which also checks the
 * normal form: no stored top word may equal the default word, so equal contents have equal
 * storage.
 */
#include "Tools/BitArray.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace
{
// A plain model: explicit bits up to a horizon, the default bit beyond it.
struct SModel
{
    bool def = false;
    // 300 bits leave room for every use here: random arrays have no explicit bit from 170 up, and
    // range operations end below bit 189.
    std::vector<bool> bits = std::vector<bool>(300, false);

    // The model is a snapshot read through getBit, so it has to be taken before the array is
    // changed.
    explicit SModel(const BitArray& a) : def(a.defaultBit())
    {
        for (unsigned i = 0; i < bits.size(); ++i)
            bits[i] = a.getBit(i);
    }
};

// Compares the default bit, then every bit of the model, then 64 more bits that must all be the
// default. The caller's vector must therefore reach past the last bit that differs from the
// default.
void vExpectSame(const BitArray& a, const std::vector<bool>& bits, bool def, const char* what)
{
    EXPECT_EQ(a.defaultBit(), def) << what;
    for (unsigned i = 0; i < bits.size(); ++i)
        ASSERT_EQ(a.getBit(i), bits[i]) << what << " bit " << i;
    for (unsigned i = 0; i < 64; ++i)
        ASSERT_EQ(a.getBit(static_cast<unsigned>(bits.size()) + i), def) << what;
    // Normalised: the top stored word is never the default word.
    if (a.wordCount() > 0)
    {
        EXPECT_NE(a.getWord(a.wordCount() - 1), def ? 0xFFFFFFFFU : 0U) << what;
    }
}

// Starts from a random default bit and writes up to five ranges, which may overlap or be empty.
// The highest bit reached is 129 + 38 = 167.
BitArray randomArray(std::mt19937& rng)
{
    BitArray a((rng() & 1) != 0);
    const unsigned n = rng() % 6;
    for (unsigned i = 0; i < n; ++i)
        a.setBits(rng() % 130, rng() % 40, (rng() & 1) != 0); // below bit 170
    return a;
}
} // namespace

TEST(BitArray, EmptyArraysAndTheirTexts)
{
    const BitArray none;
    EXPECT_FALSE(none.getBit(0));
    EXPECT_FALSE(none.getBit(100000));
    EXPECT_TRUE(none.isAll(false));
    EXPECT_FALSE(none.isAll(true));
    // An array without stored words still prints something: zeros for default false, and a leading
    // "F..." or "1..." for default true.
    EXPECT_EQ(none.toHexString(), "0000 0000");
    EXPECT_EQ(none.toBinString(), "0000");
    EXPECT_EQ(BitArray::allSet().toHexString(), "F... FFFF");
    EXPECT_EQ(BitArray::allSet().toBinString(), "1... 1111");
    EXPECT_EQ(BitArray::bit0Set().toHexString(), "0000 0001");
    EXPECT_EQ(BitArray(0U).wordCount(), 0U);
    EXPECT_EQ(BitArray::noneSet(), none);

    BitArray two;
    two.setBit(0, true);
    two.setBit(33, true);
    // The highest word is printed first. Bit 33 is bit 1 of word 1, hence the 2 in the left word.
    EXPECT_EQ(two.toHexString(), "0000 0002 0000 0001");
    EXPECT_EQ(two.toBinString(), "0000 0000 0000 0000 0000 0000 0000 0010 0000 0000 0000 0000 0000 0000 0000 0001");
    std::ostringstream os;
    os << two;
    EXPECT_EQ(os.str(), "0000 0002 0000 0001");

    BitArray allButZero(true);
    allButZero.setBit(0, false);
    EXPECT_EQ(allButZero.toHexString(), "F... FFFF FFFE");
    EXPECT_EQ(allButZero.toBinString(), "1... 1111 1111 1111 1111 1111 1111 1111 1110");
}

TEST(BitArray, SingleBitsKeepTheNormalForm)
{
    BitArray a;
    a.setBit(40, true);
    // Bit 40 is bit 8 of word 1, so word 0 has to be stored as well. Clearing it makes both words
    // default again, and both are dropped.
    EXPECT_EQ(a.wordCount(), 2U);
    a.setBit(40, false);
    EXPECT_EQ(a.wordCount(), 0U);

    BitArray b(true);
    b.setBit(3, false);
    ASSERT_EQ(b.wordCount(), 1U);
    EXPECT_EQ(b.getWord(0), ~8U);
    // A word beyond the stored ones reads as 32 default bits.
    EXPECT_EQ(b.getWord(5), 0xFFFFFFFFU);
    b.setBit(3, true);
    EXPECT_EQ(b.wordCount(), 0U);
    EXPECT_EQ(b, BitArray::allSet());

    b.reset(false);
    EXPECT_TRUE(b.isAll(false));
}

TEST(BitArray, RangesAcrossWordBoundaries)
{
    BitArray a;
    // The type of the last argument picks the overload: an unsigned value is a bit pattern, a bool
    // fills the range. Bits 30 and 31 fall in word 0, bits 32 and 33 in word 1.
    a.setBits(30, 4, 0xFU);
    EXPECT_EQ(a.getWord(0), 0xC0000000U);
    EXPECT_EQ(a.getWord(1), 0x3U);
    EXPECT_EQ(a.getBits(30, 4), 0xFU);
    // Bit 29 is clear and bits 30 to 32 are set, which reads as binary 1110.
    EXPECT_EQ(a.getBits(29, 4), 0xEU);
    EXPECT_EQ(a.getBits(0, 0), 0U);
    EXPECT_EQ(a.getBits(0, 32), 0xC0000000U);

    BitArray t(true);
    EXPECT_EQ(t.getBits(1000, 32), 0xFFFFFFFFU);

    BitArray src;
    src.setBits(0, 8, 0xA5U);
    BitArray d;
    d.setBitArray(32, 8, src);
    EXPECT_EQ(d.getWord(1), 0xA5U);
    EXPECT_EQ(d.getBitArray(32, 8), src);
    // Reading starts two bits before the copied pattern, so the pattern appears shifted up by two.
    EXPECT_EQ(d.getBitArray(30, 10).getWord(0), 0xA5U << 2);
}

TEST(BitArray, RangeOperationsAgreeWithABitByBitModel)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round)
    {
        BitArray a = randomArray(rng);
        const BitArray b = randomArray(rng);
        SModel m(a);
        const SModel mb(b);
        const unsigned offset = rng() % 120;
        const unsigned count = rng() % 70;
        // The four operations take turns, 75 rounds each.
        switch (round % 4)
        {
        case 0:
        {
            const bool v = (rng() & 1) != 0;
            a.setBits(offset, count, v);
            for (unsigned i = 0; i < count; ++i)
                m.bits[offset + i] = v;
            break;
        }
        case 1:
        {
            // A pattern has 32 bits at most, so the count is brought down to 0 to 32.
            const unsigned n = count % 33;
            const std::uint32_t pattern = static_cast<std::uint32_t>(rng());
            a.setBits(offset, n, pattern);
            for (unsigned i = 0; i < n; ++i)
                m.bits[offset + i] = ((pattern >> i) & 1U) != 0;
            // The expected value is rebuilt from the model, which leaves the pattern bits from n
            // upwards at zero.
            std::uint32_t expected = 0;
            for (unsigned i = 0; i < n; ++i)
                expected |= static_cast<std::uint32_t>(m.bits[offset + i]) << i;
            EXPECT_EQ(a.getBits(offset, n), expected);
            break;
        }
        case 2:
            // Bits are taken from the start of b. The count may run past its stored words, in
            // which case b's default bit is copied.
            a.setBitArray(offset, count, b);
            for (unsigned i = 0; i < count; ++i)
                m.bits[offset + i] = mb.bits[i];
            break;
        case 3:
        {
            const BitArray part = a.getBitArray(offset, count);
            // The extracted part has default false whatever the source's default is, so everything
            // from count upwards must read as 0.
            std::vector<bool> bits(200, false);
            for (unsigned i = 0; i < count; ++i)
                bits[i] = m.bits[offset + i];
            vExpectSame(part, bits, false, "getBitArray");
            break;
        }
        }
        // This also finds changes outside the written range, and for getBitArray it confirms that
        // the source is unchanged.
        vExpectSame(a, m.bits, m.def, "range");
    }
}

TEST(BitArray, LogicWithDifferentDefaultBits)
{
    BitArray five(5U);
    const BitArray orAll = five | BitArray::allSet();
    EXPECT_TRUE(orAll.isAll(true));
    EXPECT_TRUE(BitArray::allSet().bitNand(BitArray::allSet()).isAll(false));
    EXPECT_TRUE(BitArray::allSet().bitNor(BitArray::noneSet()).isAll(false));

    std::mt19937 rng(777);
    // Each operation is paired with its truth function for a single bit. Operand order matters in
    // the last three: bitAndNot negates the right operand, bitNotAnd and bitOrNot the left.
    struct
    {
        BitArray (BitArray::*op)(const BitArray&) const;
        bool (*fn)(bool, bool);
    } ops[] = {
        {&BitArray::bitAnd, [](bool x, bool y) { return x && y; }},
        {&BitArray::bitOr, [](bool x, bool y) { return x || y; }},
        {&BitArray::bitXor, [](bool x, bool y) { return x != y; }},
        {&BitArray::bitNand, [](bool x, bool y) { return !(x && y); }},
        {&BitArray::bitNor, [](bool x, bool y) { return !(x || y); }},
        {&BitArray::bitXnor, [](bool x, bool y) { return x == y; }},
        {&BitArray::bitAndNot, [](bool x, bool y) { return x && !y; }},
        {&BitArray::bitNotAnd, [](bool x, bool y) { return !x && y; }},
        {&BitArray::bitOrNot, [](bool x, bool y) { return !x || y; }},
    };
    for (int round = 0; round < 60; ++round)
    {
        const BitArray a = randomArray(rng);
        const BitArray b = randomArray(rng);
        const SModel ma(a), mb(b);
        for (const auto& op : ops)
        {
            const BitArray r = (a.*op.op)(b);
            std::vector<bool> bits(200);
            for (unsigned i = 0; i < bits.size(); ++i)
                bits[i] = op.fn(ma.bits[i], mb.bits[i]);
            // The same truth function gives the default bit of the result, so NOR of two
            // default-false arrays is default true.
            vExpectSame(r, bits, op.fn(ma.def, mb.def), "logic");
        }
        std::vector<bool> inv(200);
        for (unsigned i = 0; i < inv.size(); ++i)
            inv[i] = !ma.bits[i];
        vExpectSame(~a, inv, !ma.def, "not");
        EXPECT_EQ(a & b, a.bitAnd(b));
        EXPECT_EQ(a ^ b, a.bitXor(b));
    }
}

TEST(BitArray, ShiftsAcrossWordBoundaries)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so whole words have to be moved
    // separately from the remaining bits.
    EXPECT_EQ(BitArray(1U).shiftedRight(32).wordCount(), 0U);
    BitArray top(0x80000000U);
    // Bit 31 moves to bit 32, so the result needs a second word although the source has one.
    const BitArray moved = top.shiftedLeft(1);
    ASSERT_EQ(moved.wordCount(), 2U);
    EXPECT_EQ(moved.getWord(0), 0U);
    EXPECT_EQ(moved.getWord(1), 1U);

    std::mt19937 rng(99);
    for (int round = 0; round < 100; ++round)
    {
        const BitArray a = randomArray(rng);
        const SModel m(a);
        const unsigned n = rng() % 70;
        // The right-shift vector is shorter because it reads the model at i + n, which reaches 229
        // + 69 = 298 and so stays within 300 bits.
        std::vector<bool> right(230), left(300);
        for (unsigned i = 0; i < 300; ++i)
        {
            if (i < 230)
                right[i] = m.bits[i + n];
            // A left shift fills the low bits with 0 even if the default bit is 1, while a right
            // shift brings default bits in from above.
            left[i] = i < n ? false : m.bits[i - n];
        }
        vExpectSame(a.shiftedRight(n), right, m.def, "right");
        vExpectSame(a.shiftedLeft(n), left, m.def, "left");
    }
}

TEST(BitArray, OrderAndEquality)
{
    BitArray big;
    big.setBit(100, true);
    // The default bit outweighs any stored bit, since it stands for endlessly many higher ones.
    EXPECT_GT(BitArray::allSet().compare(big), 0);
    EXPECT_LT(big.compare(BitArray::allSet()), 0);
    EXPECT_LT(BitArray(7U), BitArray(9U));
    EXPECT_LT(BitArray(0xFFFFFFFFU), big);
    EXPECT_GE(big, big);
    EXPECT_LE(BitArray(3U), BitArray(3U));

    // Default-true arrays: more stored words means more cleared bits up high, so smaller.
    BitArray t1(true), t2(true);
    // t1 stores one word and t2 two. In word 1, t1 reads all ones while t2 has bit 8 cleared, so
    // t2 is the smaller although its word 0 is larger.
    t1.setBit(0, false);
    t2.setBit(40, false);
    EXPECT_LT(t2, t1);
    EXPECT_GT(t1, t2);
    BitArray copy;
    copy = t2;
    EXPECT_EQ(copy, t2);
    EXPECT_NE(copy, t1);
}

TEST(BitArray, TextRoundTrips)
{
    const BitArray a = BitArray::fromHex("0000 0002 0000 0001");
    EXPECT_TRUE(a.getBit(0));
    EXPECT_TRUE(a.getBit(33));
    EXPECT_EQ(a.toHexString(), "0000 0002 0000 0001");
    EXPECT_EQ(BitArray::fromHex("aB"), BitArray(0xABU));
    EXPECT_EQ(BitArray::fromBin("1 01"), BitArray(5U));
    EXPECT_EQ(BitArray::fromBin(a.toBinString()), a);
    // Nine hex digits make 36 bits, so the first digit lands in word 1.
    EXPECT_EQ(BitArray::fromHex("123456789"), BitArray::fromBin("1 0010 0011 0100 0101 0110 0111 1000 1001"));
    EXPECT_TRUE(BitArray::fromHex("").isAll(false));

    // The start value shows that a failed parse leaves the output alone.
    BitArray out(0x77U);
    // The dotted text that toHexString writes for default-true arrays is not accepted back, so the
    // round trip holds for default-false arrays only.
    EXPECT_FALSE(BitArray::tryFromHex("F... FFFF", out));
    EXPECT_FALSE(BitArray::tryFromBin("102", out));
    EXPECT_EQ(out, BitArray(0x77U));
    EXPECT_TRUE(BitArray::tryFromHex("1 0000 0000", out));
    EXPECT_TRUE(out.getBit(32));
}

TEST(BitArrayDeathTest, ContractChecks)
{
    BitArray a;
    EXPECT_DEATH(a.getBits(0, 33), "count <= Constants::Bits.*BitArray");
    EXPECT_DEATH(a.setBits(0, 33, 1U), "count <= Constants::Bits");
    // The last offset, 0xFFFFFFF0 + 39, wraps round to 0x17 and so falls below the first.
    EXPECT_DEATH(a.setBits(0xFFFFFFF0U, 40, true), "minOffset <= maxOffset");
    // fromHex and fromBin stop the program on bad text, where the try variants return false.
    EXPECT_DEATH(BitArray::fromHex("12G4"), "ValidStringValue");
    EXPECT_DEATH(BitArray::fromBin("0120"), "ValidStringValue");
}
