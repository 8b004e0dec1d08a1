#include "Tools/DebugOutput.h"

#include "Define/CDefine.h"
#include "Tools/CTString.h"

namespace
{
// One decimal, the form of the records that do not follow the stream's precision.
std::string strEN1(double e, double n)
{
    return CTString::format("(E=%.1f,N=%.1f)", e, n);
}

// The text of an enumerator from its table, or the table's text for anything else. Negative
// values are "anything else" too.
template <std::size_t N>
std::ostream& osTable(std::ostream& os, int value, const char* const (&names)[N], const char* other)
{
    const auto u = static_cast<unsigned int>(value);
    return os << (u < N ? names[u] : other);
}
} // namespace

std::ostream& operator<<(std::ostream& os, const CPosition::SUTMPos& p)
{
    const char cHemi = CPosition::iUTMHEMISPHERE == CDefine::NORTH ? 'N' : 'S';
    return os << CTString::format("(E=%.1f,N=%.1f  %d%c)", p.dEasting, p.dNorthing, CPosition::iUTMZONE, cHemi);
}

std::ostream& operator<<(std::ostream& os, const CPosition& p)
{
    CPosition::SUTMPos utm;
    p.iGetUTMPos(&utm);
    return os << utm;
}

std::ostream& operator<<(std::ostream& os, const xy& p)
{
    // '*' rather than building the format text: a negative precision then means the default,
    // never a malformed conversion.
    const int prec = static_cast<int>(os.precision());
    return os << CTString::format("(E=%.*f,N=%.*f)", prec, p.x, prec, p.y);
}

std::ostream& operator<<(std::ostream& os, const xyPair& p)
{
    return os << "[" << p.first << "," << p.second << "]";
}

std::ostream& operator<<(std::ostream& os, const std::pair<double, double>& p)
{
    return os << strEN1(p.first, p.second);
}

std::ostream& operator<<(std::ostream& os, const std::pair<std::pair<double, double>, std::pair<double, double>>& p)
{
    return os << "[" << strEN1(p.first.first, p.first.second) << "," << strEN1(p.second.first, p.second.second) << "]";
}

std::ostream& operator<<(std::ostream& os, const line& l)
{
    return os << "[" << strEN1(l.stP1.x, l.stP1.y) << "," << strEN1(l.stP2.x, l.stP2.y) << "]";
}

std::ostream& operator<<(std::ostream& os, EMatchKind e)
{
    static const char* const names[] = {"Full", "Partial", "Reverse"};
    return osTable(os, e, names, "???");
}

std::ostream& operator<<(std::ostream& os, ESortOrder e)
{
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

namespace CompGeom::Primitives
{
std::ostream& operator<<(std::ostream& os, const SBoundingBox& b)
{
    return os << "[ll" << xy(b.minX, b.minY) << ":ur" << xy(b.maxX, b.maxY) << "]";
}

std::ostream& operator<<(std::ostream& os, const SCircle& c)
{
    return os << CTString::format("[r=%.1f,(%.1f,%.1f)]", c.radius, c.centre.x, c.centre.y);
}

std::ostream& operator<<(std::ostream& os, ESide e)
{
    static const char* const names[] = {"Left", "Right", "Same"};
    return osTable(os, e, names, "???");
}

std::ostream& operator<<(std::ostream& os, EWhichPoint e)
{
    return os << (static_cast<int>(e) == 1 ? "Ending" : "Starting");
}

std::ostream& operator<<(std::ostream& os, EQuadrant e)
{
    static const char* const names[] = {"NE", "NW", "SW"};
    return osTable(os, e, names, "SE");
}
} // namespace CompGeom::Primitives

namespace CompGeom::Intersections
{
std::ostream& operator<<(std::ostream& os, EIntersectionLocation e)
{
    static const char* const names[] = {"NoLocation", "BeforeStart", "InSegment", "PastEnd", "AtStart", "AtEnd"};
    return osTable(os, e, names, "???");
}

std::ostream& operator<<(std::ostream& os, ELineIntersection e)
{
    static const char* const names[] = {"Parallel", "Coincident", "Point", "None"};
    return osTable(os, e, names, "Parallel");
}

std::ostream& operator<<(std::ostream& os, EIntersectionQuery e)
{
    return os << (static_cast<int>(e) == 1 ? "ExtendLine" : "SegmentOnly");
}
} // namespace CompGeom::Intersections

namespace Guidance
{
std::ostream& operator<<(std::ostream& os, const CWindow& w)
{
    return os << "CWindow(A=" << w.A << ","
              << "B=" << w.B << ","
              << "C=" << w.C << ","
              << "D=" << w.D << ")";
}

std::ostream& operator<<(std::ostream& os, CrossTrackDirection e)
{
    static const char* const names[] = {"MoveToLeft", "MoveAhead", "MoveToRight", "OnLine"};
    return osTable(os, e, names, "MoveToLeft");
}
} // namespace Guidance

std::string strToBinary(uint32_t value, int minDigits)
{
    std::string digits;
    for (; value != 0; value >>= 1)
        digits.insert(digits.begin(), (value & 1u) ? '1' : '0');
    if (minDigits == 0)
        minDigits = 1;
    if (minDigits > 0 && digits.size() < static_cast<std::size_t>(minDigits))
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return digits;
}
