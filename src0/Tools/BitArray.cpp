/*
 * Stores bits in 32-bit words, lowest first, and answers for bits past the last word from the
 * default bit. Changes to single bits and ranges first grow the vector with default words, then
 * write through masks, then normalise. Combining and shifting build a new array in the same way.
 * Comparison, the whole-array test and the text forms look at the word count directly, so they
 * rely on the normalised form; code that calls the raw word functions must call normalize()
 * afterwards.
 */
#include "Tools/BitArray.h"

#include "Tools/SvAssert.h"

#include <cstdio>
#include <ostream>

namespace
{
constexpr unsigned kBits = BitArray::Constants::Bits;

std::uint32_t uiLowMask(unsigned count)
{
    // Shifting a 32-bit value by 32 is undefined, so a full mask is a case of its own. A count of
    // 5 gives 0x1F and 0 gives 0.
    return count >= kBits ? 0xFFFFFFFFU : ((1U << count) - 1U);
}
} // namespace

BitArray::BitArray(std::uint32_t word) : m_bDefault(false)
{
    // A zero word equals the default word here and would break the normalised form if stored.
    if (word != 0)
        m_words.push_back(word);
}

const BitArray& BitArray::allSet()
{
    static const BitArray all(true);
    return all;
}

const BitArray& BitArray::noneSet()
{
    static const BitArray none(false);
    return none;
}

const BitArray& BitArray::bit0Set()
{
    static const BitArray bit0(1U);
    return bit0;
}

bool BitArray::getBit(unsigned index) const
{
    return ((getWord(index / kBits) >> (index % kBits)) & 1U) != 0;
}

void BitArray::setBit(unsigned index, bool value)
{
    // Leaving early also avoids growing the vector for a far bit that already has the value by
    // default.
    if (getBit(index) == value)
        return;
    resizeWords(index / kBits + 1);
    // Bit 40 is bit 8 of word 1.
    setWordBits(index / kBits, 1U << (index % kBits), value);
    normalize();
}

std::uint32_t BitArray::getWord(unsigned wordIndex) const
{
    return wordIndex < m_words.size() ? m_words[wordIndex] : defaultWord();
}

void BitArray::setWordBits(unsigned wordIndex, std::uint32_t mask, bool value)
{
    SV_ASSERT(wordIndex < m_words.size());
    if (value)
        m_words[wordIndex] |= mask;
    else
        m_words[wordIndex] &= ~mask;
}

void BitArray::setMaskedWord(unsigned wordIndex, std::uint32_t mask, std::uint32_t pattern)
{
    SV_ASSERT(wordIndex < m_words.size());
    m_words[wordIndex] = (m_words[wordIndex] & ~mask) | (pattern & mask);
}

void BitArray::resizeWords(unsigned wordCount)
{
    if (wordCount >= m_words.size())
        m_words.resize(wordCount, defaultWord());
}

void BitArray::normalize()
{
    // Only trailing words go: with default false {5, 0, 0} becomes {5}, while {0, 5} stays, as the
    // inner zero holds a position.
    while (!m_words.empty() && m_words.back() == defaultWord())
        m_words.pop_back();
}

void BitArray::reset(bool defaultBit)
{
    m_words.clear();
    m_bDefault = defaultBit;
}

bool BitArray::isAll(bool value) const
{
    // Enough only when normalised: a stored word that equals the default would make this answer
    // false.
    return m_words.empty() && m_bDefault == value;
}

std::uint32_t BitArray::getBits(unsigned offset, unsigned count) const
{
    if (count == 0)
        return 0;
    SV_ASSERT(count <= Constants::Bits);
    const unsigned minOffset = offset;
    const unsigned maxOffset = offset + count - 1;
    // Fails when offset + count wraps around the unsigned range.
    SV_ASSERT(minOffset <= maxOffset);
    const unsigned word = offset / kBits;
    const unsigned shift = offset % kBits;
    std::uint32_t value = getWord(word) >> shift;
    // Bits 30..33 take two bits from word 0 and two from word 1, moved up by 2. The condition
    // cannot hold with shift 0, so the shift by kBits - shift stays below 32.
    if (shift + count > kBits)
        value |= getWord(word + 1) << (kBits - shift);
    return value & uiLowMask(count);
}

void BitArray::vPutBits(unsigned offset, unsigned count, std::uint32_t pattern)
{
    // The count must be at least 1, or this subtraction goes below the offset; the callers see to
    // that.
    const unsigned last = offset + count - 1;
    const unsigned minOffset = offset / kBits;
    const unsigned maxOffset = last / kBits;
    SV_ASSERT(minOffset == maxOffset || minOffset == maxOffset - 1);
    resizeWords(maxOffset + 1);
    const unsigned shift = offset % kBits;
    const std::uint32_t mask = uiLowMask(count);
    // Offset 30, count 4, pattern 1011 in binary: word 0 receives the low 11 in its top two bits,
    // and word 1 receives 10 in its lowest two. Pattern bits above the count are masked away.
    setMaskedWord(minOffset, mask << shift, pattern << shift);
    if (maxOffset != minOffset)
        setMaskedWord(maxOffset, mask >> (kBits - shift), pattern >> (kBits - shift));
}

void BitArray::setBits(unsigned offset, unsigned count, bool value)
{
    if (count == 0)
        return;
    const unsigned minOffset = offset;
    const unsigned maxOffset = offset + count - 1;
    SV_ASSERT(minOffset <= maxOffset);
    const unsigned firstWord = minOffset / kBits;
    const unsigned lastWord = maxOffset / kBits;
    resizeWords(lastWord + 1);
    for (unsigned w = firstWord; w <= lastWord; ++w)
    {
        // Bits 30..69 become bits 30..31 of word 0, all of word 1 and bits 0..5 of word 2.
        const unsigned lo = w == firstWord ? minOffset % kBits : 0;
        const unsigned hi = w == lastWord ? maxOffset % kBits : kBits - 1;
        setWordBits(w, uiLowMask(hi - lo + 1) << lo, value);
    }
    normalize();
}

void BitArray::setBits(unsigned offset, unsigned count, std::uint32_t pattern)
{
    if (count == 0)
        return;
    SV_ASSERT(count <= Constants::Bits);
    const unsigned minOffset = offset;
    const unsigned maxOffset = offset + count - 1;
    SV_ASSERT(minOffset <= maxOffset);
    vPutBits(offset, count, pattern);
    normalize();
}

void BitArray::setBitArray(unsigned offset, unsigned count, const BitArray& source)
{
    if (count == 0)
        return;
    const unsigned minOffset = offset;
    const unsigned maxOffset = offset + count - 1;
    SV_ASSERT(minOffset <= maxOffset);
    for (unsigned done = 0; done < count; done += kBits)
    {
        const unsigned n = count - done < kBits ? count - done : kBits;
        // The source is read from its bit 0, and past its stored words it supplies its default
        // bit. A count of 70 is copied as 32, 32 and 6 bits.
        vPutBits(offset + done, n, source.getBits(done, n));
    }
    normalize();
}

BitArray BitArray::getBitArray(unsigned offset, unsigned count) const
{
    // The default is false whatever this array's default is: 40 bits taken from an all-set array
    // give 40 ones with zeros above.
    BitArray result(false);
    if (count == 0)
        return result;
    const unsigned minOffset = offset;
    const unsigned maxOffset = offset + count - 1;
    SV_ASSERT(minOffset <= maxOffset);
    for (unsigned done = 0; done < count; done += kBits)
    {
        const unsigned n = count - done < kBits ? count - done : kBits;
        result.vPutBits(done, n, getBits(offset + done, n));
    }
    result.normalize();
    return result;
}

template <typename F> BitArray BitArray::combine(const BitArray& other, F fn) const
{
    // A default word is all zeros or all ones, so a bitwise fn turns two of them into one of the
    // same kind, which tells the new default bit. The NAND of two default-false arrays is thus
    // default-true.
    BitArray result(fn(defaultWord(), other.defaultWord()) == 0xFFFFFFFFU);
    const size_t n = m_words.size() > other.m_words.size() ? m_words.size() : other.m_words.size();
    result.m_words.resize(n);
    // getWord pads the shorter operand with its default word.
    for (unsigned k = 0; k < n; ++k)
        result.m_words[k] = fn(getWord(k), other.getWord(k));
    result.normalize();
    return result;
}

BitArray BitArray::bitAnd(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}

BitArray BitArray::bitOr(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}

BitArray BitArray::bitXor(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}

BitArray BitArray::bitNand(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return ~(a & b); });
}

BitArray BitArray::bitNor(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return ~(a | b); });
}

BitArray BitArray::bitXnor(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return ~(a ^ b); });
}

BitArray BitArray::bitAndNot(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return a & ~b; });
}

// Here this array is the complemented operand; in bitAndNot it is the argument.
BitArray BitArray::bitNotAnd(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return ~a & b; });
}

BitArray BitArray::bitOrNot(const BitArray& o) const
{
    return combine(o, [](std::uint32_t a, std::uint32_t b) { return ~a | b; });
}

BitArray BitArray::operator~() const
{
    // Inverting the default along with the words keeps the form normalised: a last word that
    // differed from the default still differs.
    BitArray result(!m_bDefault);
    result.m_words.reserve(m_words.size());
    for (std::uint32_t w : m_words)
        result.m_words.push_back(~w);
    return result;
}

BitArray BitArray::shiftedRight(unsigned n) const
{
    BitArray result(m_bDefault);
    const unsigned wordShift = n / kBits;
    const unsigned bitShift = n % kBits;
    // Every stored bit has been shifted out, so only the default remains.
    if (wordShift >= m_words.size())
        return result;
    const unsigned count = static_cast<unsigned>(m_words.size()) - wordShift;
    result.m_words.resize(count);
    for (unsigned i = 0; i < count; ++i)
    {
        // A shift by 36 builds word 0 from word 1 >> 4 and the low four bits of word 2. Past the
        // last stored word getWord returns the default, which fills the top.
        std::uint32_t w = getWord(i + wordShift) >> bitShift;
        // With bitShift 0 the shift would be by 32, which is undefined.
        if (bitShift != 0)
            w |= getWord(i + wordShift + 1) << (kBits - bitShift);
        result.m_words[i] = w;
    }
    result.normalize();
    return result;
}

BitArray BitArray::shiftedLeft(unsigned n) const
{
    BitArray result(m_bDefault);
    const unsigned wordShift = n / kBits;
    const unsigned bitShift = n % kBits;
    const unsigned count = static_cast<unsigned>(m_words.size());
    result.m_words.assign(wordShift, 0U);
    // Runs one step past the stored words to catch the bits carried out of the top one;
    // normalize() drops that word if it adds nothing.
    for (unsigned i = 0; i <= count; ++i)
    {
        std::uint32_t w = getWord(i) << bitShift;
        // Word 0 has no lower neighbour, so its vacated bits stay 0 even when the default is true.
        if (bitShift != 0 && i > 0)
            w |= getWord(i - 1) >> (kBits - bitShift);
        result.m_words.push_back(w);
    }
    result.normalize();
    return result;
}

int BitArray::compare(const BitArray& other) const
{
    if (this == &other)
        return 0;
    if (m_bDefault != other.m_bDefault)
        return m_bDefault ? 1 : -1;
    if (m_words.size() != other.m_words.size())
    {
        const bool moreWords = m_words.size() > other.m_words.size();
        // The last stored word differs from the default. With default false the longer array has a
        // one higher up and is greater; with default true it has a zero there and is smaller.
        return (moreWords != m_bDefault) ? 1 : -1;
    }
    // The highest differing word decides, as with digits of a number.
    for (size_t k = m_words.size(); k-- > 0;)
    {
        if (m_words[k] != other.m_words[k])
            return m_words[k] < other.m_words[k] ? -1 : 1;
    }
    return 0;
}

std::string BitArray::toHexString() const
{
    if (m_words.empty())
        return m_bDefault ? "F... FFFF" : "0000 0000";
    std::string s = m_bDefault ? "F... " : "";
    char buf[16];
    for (size_t k = m_words.size(); k-- > 0;)
    {
        // 0x12AB34CD prints as 12AB 34CD.
        std::snprintf(buf, sizeof buf, "%04X %04X", m_words[k] >> 16, m_words[k] & 0xFFFFU);
        s += buf;
        if (k > 0)
            s += ' ';
    }
    return s;
}

std::string BitArray::toBinString() const
{
    if (m_words.empty())
        return m_bDefault ? "1... 1111" : "0000";
    std::string s = m_bDefault ? "1... " : "";
    for (size_t k = m_words.size(); k-- > 0;)
    {
        for (int bit = 31; bit >= 0; --bit)
        {
            s += ((m_words[k] >> bit) & 1U) ? '1' : '0';
            // A space follows each group of four, counted from bit 0.
            if (bit % 4 == 0 && bit > 0)
                s += ' ';
        }
        if (k > 0)
            s += ' ';
    }
    return s;
}

bool BitArray::bParse(const std::string& text, unsigned bitsPerDigit, BitArray& out)
{
    std::vector<std::uint32_t> digits;
    digits.reserve(text.size());
    for (char c : text)
    {
        if (c == ' ')
            continue;
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (bitsPerDigit == 4 && c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (bitsPerDigit == 4 && c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        // With one bit per digit this leaves only 0 and 1.
        if (v < 0 || v >= (1 << bitsPerDigit))
            return false;
        digits.push_back(static_cast<std::uint32_t>(v));
    }
    // The last digit ends at bit 0.
    BitArray result(false);
    // Digits are collected first because the place of each depends on how many follow: in hex 1F
    // the total is 8, so 1 goes to bit 4 and F to bit 0.
    const unsigned total = static_cast<unsigned>(digits.size()) * bitsPerDigit;
    for (size_t i = 0; i < digits.size(); ++i)
    {
        // Zero digits need no write, so leading zeros do not grow the array.
        if (digits[i] != 0)
            result.vPutBits(total - static_cast<unsigned>(i + 1) * bitsPerDigit, bitsPerDigit, digits[i]);
    }
    result.normalize();
    // Assigned only after the whole text has passed, so a failure leaves out as it was. Text
    // without digits succeeds with no bit set.
    out = std::move(result);
    return true;
}

BitArray BitArray::fromHex(const std::string& text)
{
    BitArray result;
    // The dots that toHexString writes for a default-true array are rejected here.
    const bool ValidStringValue = bParse(text, 4, result);
    SV_ASSERT(ValidStringValue);
    return result;
}

BitArray BitArray::fromBin(const std::string& text)
{
    BitArray result;
    const bool ValidStringValue = bParse(text, 1, result);
    SV_ASSERT(ValidStringValue);
    return result;
}

bool BitArray::tryFromHex(const std::string& text, BitArray& out)
{
    return bParse(text, 4, out);
}

bool BitArray::tryFromBin(const std::string& text, BitArray& out)
{
    return bParse(text, 1, out);
}

std::ostream& operator<<(std::ostream& os, const BitArray& bits)
{
    return os << bits.toHexString();
}
