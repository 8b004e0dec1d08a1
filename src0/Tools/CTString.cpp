/*
 * Builds, cuts and formats strings through static helpers that return new objects and leave their
 * inputs alone. Most number texts go through printf-style formatting into a buffer, while fromInt
 * makes its digits itself.
 */
#include "Tools/CTString.h"

#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <limits>
#include <new>
#include <algorithm>

// A null text gives an empty string. The length is an upper limit, as copying also stops at the
// terminating zero.
CTString::CTString(const char* text, size_type length)
{
    if (!text)
        return;
    if (length == npos)
        assign(text);
    else
        assign(text, strnlen(text, length));
}

CTString CTString::format(const char* fmt, ...)
{
    size_t size = 128;
    for (;;)
    {
        std::unique_ptr<char[]> buffer(new char[size + 2]());
        va_list args;
        // The list is restarted on each pass because vsnprintf uses it up. A text of 200
        // characters fails at size 128, reports 200, and fits on the second pass at size 204.
        va_start(args, fmt);
        const int n = std::vsnprintf(buffer.get(), size, fmt, args);
        va_end(args);
        if (n < 0)
        {
            // An encoding error does not go away with a bigger buffer: keep what was written.
            buffer[size] = '\0';
            return CTString(buffer.get());
        }
        if (static_cast<size_t>(n) < size)
            return CTString(buffer.get(), static_cast<size_type>(n));
        size = static_cast<size_t>(n) + 4;
    }
}

// Both ends are inclusive: 1 to 3 of "abcdef" is "bcd". A last beyond the text means up to its
// end, and a last before first gives an empty string.
CTString CTString::mid(const std::string& text, size_type first, size_type last)
{
    if (first >= text.size())
        return CTString();
    if (last == npos || last >= text.size())
        return CTString(text.substr(first));
    if (last + 1 <= first)
        return CTString();
    return CTString(text.substr(first, last - first + 1));
}

bool CTString::startsWith(const std::string& text, const std::string& prefix)
{
    return prefix.empty() || text.compare(0, prefix.size(), prefix) == 0;
}

CTString CTString::trim(const std::string& text)
{
    static const char* const blanks = " \t\n\r\f";
    const size_type b = text.find_first_not_of(blanks);
    if (b == npos)
        return CTString();
    const size_type e = text.find_last_not_of(blanks);
    return CTString(text.substr(b, e - b + 1));
}

// Neighbouring delimiters give empty pieces: "a,,b" splits into "a", "" and "b", and "a," ends
// with an empty piece. An empty text gives no pieces at all.
std::vector<CTString> CTString::split(const std::string& text, const std::string& delimiters)
{
    std::vector<CTString> pieces;
    if (text.empty())
        return pieces;
    size_type start = 0;
    for (;;)
    {
        const size_type at = text.find_first_of(delimiters, start);
        if (at == npos)
        {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

CTString CTString::join(const std::vector<CTString>& items, const std::string& separator)
{
    CTString result;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // The index is tested, not the result, so an empty first item is still followed by a
        // separator.
        if (i)
            result += separator;
        result += items[i];
    }
    return result;
}

CTString CTString::fromInt(int value, int radix, bool upperCase)
{
    SV_ASSERT(radix >= 2 && radix <= 36);
    // The smallest int has no positive counterpart, so negating it below would overflow.
    SV_ASSERT(value != std::numeric_limits<int>::min());
    const char* digits = upperCase ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "0123456789abcdefghijklmnopqrstuvwxyz";
    // The digit loop would produce no text for 0.
    if (value == 0)
        return CTString(std::string(1, '0'));
    unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    std::string out;
    while (magnitude)
    {
        out.insert(out.begin(), digits[magnitude % static_cast<unsigned>(radix)]);
        magnitude /= static_cast<unsigned>(radix);
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    return CTString(out);
}

namespace
{
// Every intermediate text is cut at 38 characters.
std::string cut38(const char* buf)
{
    return std::string(buf, strnlen(buf, 38));
}
} // namespace

CTString CTString::fromFloat(double value, size_type maxLength, int significantDigits, int decimals)
{
    SV_ASSERT(significantDigits >= 1);
    char buf[40];
    char fmt[16];
    double v = value;
    std::string text;
    // Taken when the integer part has more digits than requested; it is then printed whole, not
    // rounded to those digits. 12345.6 with 4 digits becomes 12346.09 and prints as "12346".
    if (std::fabs(v) > 1 && static_cast<int>(std::log10(std::fabs(v))) + 1 > significantDigits)
    {
        v += 0.49;
        const double whole = std::trunc(v);
        // Converting a double outside the int range is undefined, so larger values are printed as
        // doubles.
        if (std::fabs(whole) < 2147483647.0)
            std::snprintf(buf, sizeof buf, "%d", static_cast<int>(whole));
        else
            std::snprintf(buf, sizeof buf, "%.0f", whole);
        text = cut38(buf);
    }
    else
    {
        // Exponent form rounds to significant digits wherever the decimal point is. 3.14159 with 3
        // digits reads back as 3.14, which prints as "3.1" with one decimal.
        std::snprintf(fmt, sizeof fmt, "%%1.%de", significantDigits - 1);
        std::snprintf(buf, sizeof buf, fmt, v);
        const double rounded = std::strtod(buf, nullptr);
        if (decimals >= 0)
        {
            std::snprintf(fmt, sizeof fmt, "%%1.%df", decimals);
            std::snprintf(buf, sizeof buf, fmt, rounded);
        }
        else
        {
            std::snprintf(buf, sizeof buf, "%g", rounded);
        }
        text = cut38(buf);
    }
    // A long value above 1 in magnitude falls back to one digit and an exponent: 1234567 limited
    // to 5 characters gives "1e+06". Smaller ones are simply cut.
    if (text.size() > maxLength)
    {
        if (std::fabs(v) > 1)
        {
            std::snprintf(buf, sizeof buf, "%1.0e", v);
            text = cut38(buf);
        }
        text.resize(std::min<size_t>(text.size(), maxLength));
    }
    return CTString(text);
}

CTString CTString::fromDouble(double value, int precision, int width)
{
    // The format takes width before precision, the reverse of the parameter order.
    return format("%*.*f", width, precision, value);
}

CTString CTString::fromDouble(float value, int precision, int width)
{
    return fromDouble(static_cast<double>(value), precision, width);
}

// A null text is copied as an empty one. "abc" with n = 5 allocates 9 bytes; those after the
// terminator are not initialised.
std::unique_ptr<char[]> CTString::dupWithRoom(const char* text, size_type n)
{
    const size_t len = text ? std::strlen(text) : 0;
    std::unique_ptr<char[]> copy(new (std::nothrow) char[len + n + 1]);
    if (!copy)
        return nullptr;
    if (len)
        std::memcpy(copy.get(), text, len);
    copy[len] = '\0';
    return copy;
}
