/*
 * Writes the points, segments, boxes, circles and enums of the geometry code to a stream as short
 * text. Each operator sits in the namespace of its type, so argument-dependent lookup finds it
 * from other namespaces too. Enums are printed by a name table indexed by value, or by a test for
 * 1 where there are two names.
 */
#include "Geometry/CompGeom/CompGeom_DebugOutput.h"

#include "Tools/CTString.h"

using DebugOutput::osTable;
using DebugOutput::strEN1;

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

std::ostream& operator<<(std::ostream& os, const line& l)
{
    return os << "[" << strEN1(l.stP1.x, l.stP1.y) << "," << strEN1(l.stP2.x, l.stP2.y) << "]";
}

namespace CompGeom::Primitives
{
std::ostream& operator<<(std::ostream& os, const SBoundingBox& b)
{
    // The corners go through the operator for xy and so follow the stream's precision, while a
    // circle is fixed to one decimal.
    return os << "[ll" << xy(b.minX, b.minY) << ":ur" << xy(b.maxX, b.maxY) << "]";
}

std::ostream& operator<<(std::ostream& os, const SCircle& c)
{
    return os << CTString::format("[r=%.1f,(%.1f,%.1f)]", c.radius, c.centre.x, c.centre.y);
}

std::ostream& operator<<(std::ostream& os, ESide e)
{
    // The entries must stand in the order of the enumerators' values, or the printed names shift.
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
    // SE is the fallback rather than a table entry, so it stands for whatever the three names do
    // not cover.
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
    // The fallback repeats a real name, so a value outside the table reads as Parallel.
    return osTable(os, e, names, "Parallel");
}

std::ostream& operator<<(std::ostream& os, EIntersectionQuery e)
{
    return os << (static_cast<int>(e) == 1 ? "ExtendLine" : "SegmentOnly");
}
} // namespace CompGeom::Intersections
