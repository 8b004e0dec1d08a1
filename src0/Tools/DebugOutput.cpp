/*
 * Turns points, enumerators and bit patterns into debug text. The point operators share strEN1 and
 * the enumeration operators share osTable, which prints a fallback text for values outside the
 * table.
 */
#include "Tools/DebugOutput.h"

#include "Tools/CTString.h"

using DebugOutput::osTable;
using DebugOutput::strEN1;

std::string DebugOutput::strEN1(double e, double n)
{
    return CTString::format("(E=%.1f,N=%.1f)", e, n);
}

std::ostream& operator<<(std::ostream& os, const std::pair<double, double>& p)
{
    return os << strEN1(p.first, p.second);
}

std::ostream& operator<<(std::ostream& os, const std::pair<std::pair<double, double>, std::pair<double, double>>& p)
{
    return os << "[" << strEN1(p.first.first, p.first.second) << "," << strEN1(p.second.first, p.second.second) << "]";
}

std::ostream& operator<<(std::ostream& os, EMatchKind e)
{
    static const char* const names[] = {"Full", "Partial", "Reverse"};
    return osTable(os, e, names, "???");
}

std::ostream& operator<<(std::ostream& os, ESortOrder e)
{
    // Indexed by enumerator value, so the names must stay in the order of ESortOrder.
    static const char* const names[] = {"HighToLowXHighToLowY", "HighToLowXLowToHighY", "LowToHighXHighToLowY",
                                        "LowToHighXLowToHighY", "HighToLowYHighToLowX", "HighToLowYLowToHighX",
                                        "LowToHighYHighToLowX", "LowToHighYLowToHighX", "HighToLowXIgnoreY",
                                        "LowToHighXIgnoreY",    "HighToLowYIgnoreX",    "LowToHighYIgnoreX"};
    return osTable(os, e, names, "???");
}

std::ostream& operator<<(std::ostream& os, EStreamDirection e)
{
    static const char* const names[] = {"Upstream", "Downstream"};
    return osTable(os, e, names, "Unknown");
}

// Prepends the lowest bit on each pass, so the highest ends up first. 5 with minDigits 8 gives
// "101", then "00000101".
std::string strToBinary(uint32_t value, int minDigits)
{
    std::string digits;
    for (; value != 0; value >>= 1)
        digits.insert(digits.begin(), (value & 1u) ? '1' : '0');
    // Makes value 0 print as "0", since the loop yields no digits for it. A negative minDigits
    // turns padding off, so 0 then gives an empty string.
    if (minDigits == 0)
        minDigits = 1;
    if (minDigits > 0 && digits.size() < static_cast<std::size_t>(minDigits))
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}
