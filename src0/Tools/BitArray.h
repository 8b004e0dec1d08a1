// A bit set of unbounded length: 32-bit words plus a default bit that stands for every bit past the
// stored words. Kept normalised (no trailing word equal to the default word), so equal bit sets
// have equal representations. Section n of a boom is bit n.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class BitArray
{
public:
    struct Constants
    {
        static constexpr unsigned Bits = 32;
    };

    explicit BitArray(bool defaultBit = false) : m_bDefault(defaultBit) {}
    // Default bit false; bits 0..31 from the word.
    explicit BitArray(std::uint32_t word);
    explicit BitArray(int word) : BitArray(static_cast<std::uint32_t>(word)) {}

    // Every bit set; no bit set; only bit 0 set.
    static const BitArray& allSet();
    static const BitArray& noneSet();
    static const BitArray& bit0Set();

    bool getBit(unsigned index) const;
    void setBit(unsigned index, bool value);
    std::uint32_t getWord(unsigned wordIndex) const;
    // The word must exist; no normalisation (for the range operations).
    void setWordBits(unsigned wordIndex, std::uint32_t mask, bool value);
    void setMaskedWord(unsigned wordIndex, std::uint32_t mask, std::uint32_t pattern);
    // Appends default words up to the count; never shrinks.
    void resizeWords(unsigned wordCount);
    void normalize();
    void reset(bool defaultBit);
    bool isAll(bool value) const;

    bool defaultBit() const { return m_bDefault; }
    unsigned wordCount() const { return static_cast<unsigned>(m_words.size()); }

    // Ranges: offset is the first bit, count the number of bits.
    std::uint32_t getBits(unsigned offset, unsigned count) const;
    void setBits(unsigned offset, unsigned count, bool value);
    void setBits(unsigned offset, unsigned count, std::uint32_t pattern);
    void setBitArray(unsigned offset, unsigned count, const BitArray& source);
    BitArray getBitArray(unsigned offset, unsigned count) const;

    BitArray bitAnd(const BitArray& other) const;
    BitArray bitOr(const BitArray& other) const;
    BitArray bitXor(const BitArray& other) const;
    BitArray bitNand(const BitArray& other) const;
    BitArray bitNor(const BitArray& other) const;
    BitArray bitXnor(const BitArray& other) const;
    BitArray bitAndNot(const BitArray& other) const;
    BitArray bitNotAnd(const BitArray& other) const;
    BitArray bitOrNot(const BitArray& other) const;
    BitArray operator&(const BitArray& other) const { return bitAnd(other); }
    BitArray operator|(const BitArray& other) const { return bitOr(other); }
    BitArray operator^(const BitArray& other) const { return bitXor(other); }
    BitArray operator~() const;

    // Towards bit 0; the top fills from the default bit.
    BitArray shiftedRight(unsigned n) const;
    // Away from bit 0; bits 0..n-1 become 0.
    BitArray shiftedLeft(unsigned n) const;

    // Default-false arrays order as unsigned numbers; every default-true array is above them.
    int compare(const BitArray& other) const;
    bool operator==(const BitArray& other) const { return compare(other) == 0; }
    bool operator!=(const BitArray& other) const { return compare(other) != 0; }
    bool operator<(const BitArray& other) const { return compare(other) < 0; }
    bool operator>(const BitArray& other) const { return compare(other) > 0; }
    bool operator<=(const BitArray& other) const { return compare(other) <= 0; }
    bool operator>=(const BitArray& other) const { return compare(other) >= 0; }

    // "0000 0001", "F... FFFF FFFE": words from the highest down.
    std::string toHexString() const;
    std::string toBinString() const;
    // Spaces are ignored; any other character outside the digits is a programming error. The
    // result's default bit is false.
    static BitArray fromHex(const std::string& text);
    static BitArray fromBin(const std::string& text);
    // For text from outside: false (and out untouched) when the text holds anything else.
    static bool tryFromHex(const std::string& text, BitArray& out);
    static bool tryFromBin(const std::string& text, BitArray& out);

private:
    std::uint32_t defaultWord() const { return m_bDefault ? 0xFFFFFFFFU : 0U; }
    template <typename F> BitArray combine(const BitArray& other, F fn) const;
    // Bits offset..offset+count-1 (count <= 32) from the pattern; grows, does not normalise.
    void vPutBits(unsigned offset, unsigned count, std::uint32_t pattern);
    static bool bParse(const std::string& text, unsigned bitsPerDigit, BitArray& out);

    bool m_bDefault;
    std::vector<std::uint32_t> m_words;
};

std::ostream& operator<<(std::ostream& os, const BitArray& bits);
