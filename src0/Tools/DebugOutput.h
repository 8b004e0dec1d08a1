// Text forms of plain values and of the guideline matching and sorting enumerations, for debug
// streams, and the helpers the text forms of the higher types share. Each form always gives the
// same characters for the same value. The geometry forms are in
// Geometry/CompGeom/CompGeom_DebugOutput.h, the position forms beside CPosition and the Qt forms in
// src1/QtConfig/QtDebugOutput.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

// Enumerations of the guideline matching and sorting code, known here by their printed names.
enum EMatchKind
{
    Full = 0,
    Partial = 1,
    Reverse = 2
};

enum ESortOrder
{
    HighToLowXHighToLowY = 0,
    HighToLowXLowToHighY = 1,
    LowToHighXHighToLowY = 2,
    LowToHighXLowToHighY = 3,
    HighToLowYHighToLowX = 4,
    HighToLowYLowToHighX = 5,
    LowToHighYHighToLowX = 6,
    LowToHighYLowToHighX = 7,
    HighToLowXIgnoreY = 8,
    LowToHighXIgnoreY = 9,
    HighToLowYIgnoreX = 10,
    LowToHighYIgnoreX = 11
};

enum EStreamDirection
{
    Upstream = 0,
    Downstream = 1
};

namespace DebugOutput
{
// "(E=1.2,N=2.8)": one decimal, the form of the records that do not follow the stream's precision.
std::string strEN1(double e, double n);

// The text of an enumerator from its table, or the table's text for anything else. Negative
// values are "anything else" too.
template <std::size_t N>
std::ostream& osTable(std::ostream& os, int value, const char* const (&names)[N], const char* other)
{
    const auto u = static_cast<unsigned int>(value);
    return os << (u < N ? names[u] : other);
}
} // namespace DebugOutput

// One decimal: a pair of doubles (easting, northing), and two such points. Inside a namespace that
// declares operators of its own, the pair forms need `using ::operator<<;`, as std::pair brings no
// lookup into the global namespace.
std::ostream& operator<<(std::ostream& os, const std::pair<double, double>& p);
std::ostream& operator<<(std::ostream& os, const std::pair<std::pair<double, double>, std::pair<double, double>>& p);

std::ostream& operator<<(std::ostream& os, EMatchKind e);
std::ostream& operator<<(std::ostream& os, ESortOrder e);
std::ostream& operator<<(std::ostream& os, EStreamDirection e);

// Base-2 digits, most significant first, padded with '0' to at least minDigits (0 counts as 1).
std::string strToBinary(uint32_t value, int minDigits);
