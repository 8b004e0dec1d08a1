/*
 * Computes an MD5 digest from data fed in pieces of any size. vUpdate keeps the bit count and a
 * partial block in m_buffer, and hands each full 64 bytes to vTransform, which folds them into
 * m_state. Asking for the digest, as bytes, as hex or by comparing, runs vFinalize once and closes
 * the object to further input until vReset. fromDigest skips all this and wraps a digest that is
 * already known.
 */
#include "CMD5.h"

#include "Tools/SvAssert.h"

#include <cstdio>
#include <cstring>

namespace
{
// Left-rotation per step: each round of 16 steps repeats its own four amounts.
constexpr uint32_t S[64] = {7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
                            14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
                            4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32), as tabled in the standard.
constexpr uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must be 1 to 31, as a shift by 32 would be undefined; the table above stays within 4 to 23.
uint32_t rotl(uint32_t x, uint32_t n)
{
    return (x << n) | (x >> (32 - n));
}

// Lowest byte first on every host, as MD5 requires for the length and the digest.
void storeLe(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace

CMD5::CMD5()
{
    vReset();
}

CMD5::CMD5(const void* pData, long lLength) : CMD5()
{
    vAddBytes(pData, lLength);
}

CMD5::CMD5(const std::string& text) : CMD5()
{
    vUpdate(text.data(), text.size());
}

// Reads 16 bytes from pucDigest. Clearing m_bNeedFinalize makes vFinalize return at once, so the
// copied digest is not overwritten by one computed from the zeroed state.
CMD5 CMD5::fromDigest(const uint8_t* pucDigest)
{
    CMD5 d;
    std::memset(d.m_state, 0, sizeof d.m_state);
    std::memset(d.m_count, 0, sizeof d.m_count);
    std::memset(d.m_buffer, 0, sizeof d.m_buffer);
    std::memcpy(d.m_digest, pucDigest, sizeof d.m_digest);
    d.m_bNeedFinalize = false;
    return d;
}

// Loads the standard's starting state and opens the object for input again, also after a digest
// was taken.
void CMD5::vReset()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_bNeedFinalize = true;
}

void CMD5::vAddByte(uint8_t byte)
{
    SV_ASSERT(m_bNeedFinalize);
    vUpdate(&byte, 1);
}

// Goes byte by byte through vAddByte, so its assertion guards each one. A zero or negative length
// adds nothing.
void CMD5::vAddBytes(const void* pData, long lLength)
{
    const auto* p = static_cast<const uint8_t*>(pData);
    for (long i = 0; i < lLength; ++i)
        vAddByte(p[i]);
}

void CMD5::vUpdate(const void* pData, size_t length)
{
    const auto* input = static_cast<const uint8_t*>(pData);
    // m_count holds the message length in bits, low word first; this is the number of bytes
    // waiting in m_buffer. After 67 bytes it is 536 >> 3 = 67, and 67 & 63 = 3.
    size_t index = (m_count[0] >> 3) & 0x3F;
    // Widened before the shift so that the bits of a length of 512 MB or more reach the high word.
    const uint64_t bits = static_cast<uint64_t>(length) << 3;
    const uint32_t low = m_count[0] + static_cast<uint32_t>(bits);
    // Unsigned addition wraps, so a sum below the old count means a carry into the high word.
    if (low < m_count[0])
        ++m_count[1];
    m_count[0] = low;
    m_count[1] += static_cast<uint32_t>(bits >> 32);

    size_t i = 0;
    const size_t room = 64 - index;
    // With 60 bytes waiting and 10 arriving, room is 4: four bytes complete the block and the
    // other six go to the front of the buffer. Later full blocks are transformed straight from the
    // input.
    if (length >= room)
    {
        std::memcpy(&m_buffer[index], input, room);
        vTransform(m_buffer);
        for (i = room; i + 63 < length; i += 64)
            vTransform(&input[i]);
        index = 0;
    }
    // Skipped when nothing is left, so an empty update copies nothing.
    if (length > i)
        std::memcpy(&m_buffer[index], &input[i], length - i);
}

void CMD5::vTransform(const uint8_t* block)
{
    uint32_t x[16];
    // Words are built from single bytes, lowest first, so the block needs no alignment and the
    // host's byte order does not matter.
    for (int i = 0; i < 16; ++i)
        x[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) | (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i)
    {
        uint32_t f;
        int g;
        // Each round has its own mixing function f and its own order g of reading the words. Round
        // two starts with word (5 * 16 + 1) % 16 = 1, then 6.
        switch (i / 16)
        {
        case 0:
            f = (b & c) | (~b & d);
            g = i;
            break;
        case 1:
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
            break;
        }
        // Worked out before the variables move along, since it needs the old a and b. The sums
        // wrap at 32 bits by design.
        const uint32_t next = b + rotl(a + f + K[i] + x[g], S[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the earlier state, rather than replacing it, chains each block to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMD5::vFinalize()
{
    if (!m_bNeedFinalize)
        return;
    // Saved before padding, because vUpdate counts the padding bytes into m_count as well.
    uint8_t length[8];
    storeLe(length, m_count[0]);
    storeLe(length + 4, m_count[1]);
    const size_t index = (m_count[0] >> 3) & 0x3F;
    // Padding ends 8 bytes short of a block so the length fills it. With 3 bytes waiting, 53 are
    // added: 3 + 53 + 8 = 64. With 56 waiting the length no longer fits, so 64 are added and a
    // second block is used; 64 is also the largest case, the size of the padding array.
    const size_t padLen = index < 56 ? 56 - index : 120 - index;
    static const uint8_t padding[64] = {0x80};
    vUpdate(padding, padLen);
    vUpdate(length, 8);
    for (int i = 0; i < 4; ++i)
        storeLe(&m_digest[4 * i], m_state[i]);
    // From here on only m_digest holds the result, and strDump shows zeros for the state.
    std::memset(m_state, 0, sizeof m_state);
    m_bNeedFinalize = false;
}

uint8_t CMD5::operator[](int iIndex)
{
    SV_ASSERT(iIndex >= 0);
    SV_ASSERT(iIndex < 16);
    vFinalize();
    return m_digest[iIndex];
}

// The pointer leads into this object: it lasts as long as the object does, and vReset clears the
// bytes behind it.
const uint8_t* CMD5::pucDigest()
{
    vFinalize();
    return m_digest;
}

std::string CMD5::strHex()
{
    vFinalize();
    std::string s;
    char two[3];
    for (uint8_t b : m_digest)
    {
        std::snprintf(two, sizeof two, "%02x", b);
        s += two;
    }
    return s;
}

// Shows state, bit count and buffer as they are without finalising, so it can be called between
// updates.
std::string CMD5::strDump() const
{
    std::string s;
    char text[16];
    for (uint32_t w : m_state)
    {
        std::snprintf(text, sizeof text, "%08x:", w);
        s += text;
    }
    for (uint32_t w : m_count)
    {
        std::snprintf(text, sizeof text, "%08x:", w);
        s += text;
    }
    for (uint8_t b : m_buffer)
    {
        std::snprintf(text, sizeof text, "%02x:", b);
        s += text;
    }
    return s;
}

// Takes a non-const operand because comparing finalises both sides; neither accepts more bytes
// through vAddByte afterwards unless it is reset.
bool CMD5::operator==(CMD5& other)
{
    return std::memcmp(pucDigest(), other.pucDigest(), DIGEST_SIZE) == 0;
}

bool CMD5::operator<(CMD5& other)
{
    // memcmp compares as unsigned bytes, first byte first.
    return std::memcmp(pucDigest(), other.pucDigest(), DIGEST_SIZE) < 0;
}
