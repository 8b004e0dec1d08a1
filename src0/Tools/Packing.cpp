/*
 * Walks a format string and moves values one byte at a time by shifts, so integer fields do not
 * depend on the host's byte order or alignment. bPack, bUnpack and iSize each run their own
 * CFormatWalker, which yields one code and count per step until End or Invalid. The packing and
 * unpacking loops take arguments in format order and pass multi-byte values through vPut or uiGet,
 * which advance the buffer pointer themselves.
 */
#include "Tools/Packing.h"

#include "Tools/SvAssert.h"

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace
{
// As an IEEE double, -13.4 is C02ACCCC CCCCCCCD. Its two halves differ, so a machine that stores
// the high word first fails the test just as one with another format does.
bool bDetectDoubleSupport()
{
    const double probe = -13.4;
    std::uint32_t words[2];
    static_assert(sizeof words == sizeof probe);
    std::memcpy(words, &probe, sizeof words);
    return words[0] == 0xCCCCCCCDU && words[1] == 0xC02ACCCCU;
}

const bool g_bSupportsDouble = bDetectDoubleSupport();

bool bIsOrderMark(char c)
{
    return c == '!' || c == '>' || c == '<';
}

bool bIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool bIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 for an unknown code, which eNext turns into Invalid. For 's' the size is per byte, so
// size times count is the field's length for each code.
int iCodeSize(char code)
{
    switch (code)
    {
    case 'B':
    case 'c':
    case 'x':
        return 1;
    case 'H':
    case 'h':
        return 2;
    case 'L':
    case 'l':
    case 'f':
        return 4;
    case 'd':
        return 8;
    case 's':
        return 1; // per byte of the field
    default:
        return 0;
    }
}

enum class EStep
{
    Token,
    End,
    Invalid,
};

// Walks a format after its first character. Byte-order marks and white space are taken in passing;
// a token with a count of 0 is passed over whole.
class CFormatWalker
{
public:
    // The format must hold at least one character: with an empty text the walk would start past
    // the terminator, so callers look at the first character before they rely on the walker. '!'
    // and '>' both mean big-endian.
    explicit CFormatWalker(const char* pcFormat) : m_p(pcFormat + 1), m_bBig(pcFormat[0] != '<') {}

    EStep eNext(char& code, unsigned& count)
    {
        for (;;)
        {
            while (bIsSpace(*m_p))
                ++m_p;
            if (*m_p == '\0')
                return EStep::End;
            if (bIsOrderMark(*m_p))
            {
                // A mark inside the format changes the order of the tokens after it: in ">H<H" the
                // first is big-endian, the second little-endian.
                m_bBig = *m_p != '<';
                ++m_p;
                continue;
            }
            unsigned long n = 1;
            if (bIsDigit(*m_p))
            {
                n = 0;
                while (bIsDigit(*m_p))
                {
                    n = n * 10 + static_cast<unsigned long>(*m_p - '0');
                    if (n > INT_MAX)
                        return EStep::Invalid;
                    ++m_p;
                }
                if (*m_p == '\0')
                    return EStep::Invalid;
                // The code after a zero count is skipped unread, so it takes no argument and is
                // not even checked: "!0HB" yields only B.
                if (n == 0)
                {
                    ++m_p;
                    continue;
                }
            }
            // White space is allowed only before a count or code. In "!2 H" the space itself is
            // taken as the code, and the result is Invalid.
            code = *m_p++;
            count = static_cast<unsigned>(n);
            return iCodeSize(code) > 0 ? EStep::Token : EStep::Invalid;
        }
    }

    bool bBigEndian() const { return m_bBig; }

private:
    const char* m_p;
    bool m_bBig;
};

// In two bytes, 0x1234 goes out as 12 34 with shifts 8, 0 when big, and as 34 12 with shifts 0, 8
// when little.
void vPut(unsigned char*& out, std::uint64_t v, int bytes, bool big)
{
    for (int i = 0; i < bytes; ++i)
    {
        const int shift = 8 * (big ? bytes - 1 - i : i);
        *out++ = static_cast<unsigned char>(v >> shift);
    }
}

// Returns the raw bits with no sign extension; the caller's cast to a signed type restores the
// sign.
std::uint64_t uiGet(const unsigned char*& in, int bytes, bool big)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
    {
        const int shift = 8 * (big ? bytes - 1 - i : i);
        v |= static_cast<std::uint64_t>(*in++) << shift;
    }
    return v;
}
} // namespace

bool Packing::bSupportsDouble()
{
    return g_bSupportsDouble;
}

bool Packing::bPack(void* pOut, const char* pcFormat, ...)
{
    // A missing order mark stops the program here, while bUnpack returns false and iSize returns 0
    // for it.
    const bool bOkay = bIsOrderMark(pcFormat[0]);
    SV_ASSERT(bOkay);
    auto* out = static_cast<unsigned char*>(pOut);
    CFormatWalker walker(pcFormat);
    va_list ap;
    va_start(ap, pcFormat);
    bool bResult = true;
    char code = 0;
    unsigned count = 0;
    EStep step;
    while (bResult && (step = walker.eNext(code, count)) != EStep::End)
    {
        if (step == EStep::Invalid || ((code == 'f' || code == 'd') && !g_bSupportsDouble))
        {
            bResult = false;
            break;
        }
        const bool big = walker.bBigEndian();
        if (code == 's')
        {
            // The count is a length here: "4s" takes one pointer and copies exactly four bytes,
            // with no search for a terminator.
            const void* src = va_arg(ap, const void*);
            std::memcpy(out, src, count);
            out += count;
            continue;
        }
        for (unsigned i = 0; i < count; ++i)
        {
            switch (code)
            {
            case 'B':
            case 'c':
                *out++ = static_cast<unsigned char>(va_arg(ap, int));
                break;
            case 'x':
                *out++ = 0;
                break;
            case 'H':
            case 'h':
                // Small integers reach a variadic function as int, so int must be read before
                // narrowing. The value -2 becomes 0xFFFE, big-endian bytes FF FE.
                vPut(out, static_cast<std::uint16_t>(va_arg(ap, int)), 2, big);
                break;
            case 'L':
            case 'l':
                vPut(out, va_arg(ap, std::uint32_t), 4, big);
                break;
            case 'f':
            {
                const float f = static_cast<float>(va_arg(ap, double));
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                vPut(out, bits, 4, big);
                break;
            }
            case 'd':
            {
                const double d = va_arg(ap, double);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                vPut(out, bits, 8, big);
                break;
            }
            default:
                break;
            }
        }
    }
    va_end(ap);
    return bResult;
}

bool Packing::bUnpack(const void* pIn, const char* pcFormat, ...)
{
    if (!bIsOrderMark(pcFormat[0]))
        return false;
    const auto* in = static_cast<const unsigned char*>(pIn);
    CFormatWalker walker(pcFormat);
    va_list ap;
    va_start(ap, pcFormat);
    bool bResult = true;
    char code = 0;
    unsigned count = 0;
    EStep step;
    // Fields stored before an invalid token keep their new values.
    while ((step = walker.eNext(code, count)) != EStep::End)
    {
        if (step == EStep::Invalid || ((code == 'f' || code == 'd') && !g_bSupportsDouble))
        {
            bResult = false;
            break;
        }
        const bool big = walker.bBigEndian();
        if (code == 's')
        {
            // No terminator is added, so a text needs one from the caller.
            void* dst = va_arg(ap, void*);
            std::memcpy(dst, in, count);
            in += count;
            continue;
        }
        for (unsigned i = 0; i < count; ++i)
        {
            switch (code)
            {
            case 'B':
                *va_arg(ap, std::uint8_t*) = *in++;
                break;
            case 'c':
                *va_arg(ap, char*) = static_cast<char>(*in++);
                break;
            case 'x':
                ++in;
                break;
            case 'H':
                *va_arg(ap, std::uint16_t*) = static_cast<std::uint16_t>(uiGet(in, 2, big));
                break;
            // Bytes FF FE read big-endian give 65534, and the cast makes that -2.
            case 'h':
                *va_arg(ap, std::int16_t*) = static_cast<std::int16_t>(uiGet(in, 2, big));
                break;
            case 'L':
                *va_arg(ap, std::uint32_t*) = static_cast<std::uint32_t>(uiGet(in, 4, big));
                break;
            case 'l':
                *va_arg(ap, std::int32_t*) = static_cast<std::int32_t>(uiGet(in, 4, big));
                break;
            case 'f':
            {
                const auto bits = static_cast<std::uint32_t>(uiGet(in, 4, big));
                float f = 0;
                std::memcpy(&f, &bits, sizeof f);
                *va_arg(ap, float*) = f;
                break;
            }
            case 'd':
            {
                const std::uint64_t bits = uiGet(in, 8, big);
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                *va_arg(ap, double*) = d;
                break;
            }
            default:
                break;
            }
        }
    }
    va_end(ap);
    return bResult;
}

int Packing::iSize(const char* pcFormat)
{
    if (!bIsOrderMark(pcFormat[0]))
        return 0;
    CFormatWalker walker(pcFormat);
    long total = 0;
    char code = 0;
    unsigned count = 0;
    EStep step;
    // Floating codes are counted even where bPack and bUnpack would refuse them for lack of IEEE
    // doubles.
    while ((step = walker.eNext(code, count)) != EStep::End)
    {
        if (step == EStep::Invalid)
            return -1;
        // There is no padding between fields: "!HB4s" comes to 2 + 1 + 4 = 7.
        total += static_cast<long>(iCodeSize(code)) * count;
        if (total > INT_MAX)
            return -1;
    }
    return static_cast<int>(total);
}
