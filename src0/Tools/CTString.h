// The core's string type: a std::string with a few static helpers for splitting, trimming and
// number formatting. It adds no data of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CTString : public std::string
{
public:
    CTString() = default;
    CTString(const char* text, size_type length = npos);
    CTString(const std::string& s) : std::string(s) {}
    CTString(std::string&& s) : std::string(std::move(s)) {}

    // printf into a text of any length.
    static CTString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Characters first..last inclusive; empty when first is not below the length.
    static CTString mid(const std::string& text, size_type first, size_type last);
    static bool startsWith(const std::string& text, const std::string& prefix);
    // Without leading and trailing space, tab, LF, CR and FF.
    static CTString trim(const std::string& text);
    // Pieces between any of the delimiter characters; always one more piece than delimiters.
    static std::vector<CTString> split(const std::string& text, const std::string& delimiters);
    static CTString join(const std::vector<CTString>& items, const std::string& separator);

    // value in radix 2..36, most significant digit first, '-' in front when negative.
    static CTString fromInt(int value, int radix = 10, bool upperCase = false);
    // A float as text of at most maxLength characters with the given significant digits;
    // decimals < 0 prints the rounded value with %g.
    static CTString fromFloat(double value, size_type maxLength, int significantDigits, int decimals);
    // "%*.*f": right-aligned in at least width characters with precision decimals.
    static CTString fromDouble(double value, int precision, int width);
    static CTString fromDouble(float value, int precision, int width);

    // A copy of text with room for n more characters. Null when memory is exhausted.
    static std::unique_ptr<char[]> dupWithRoom(const char* text, size_type n);
};
