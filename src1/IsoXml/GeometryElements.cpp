/*
 * Holds the checks and the attribute mapping of polygons, line strings and points. For each type
 * the setters pass the value on with its bounds, and a static table ties setters and getters to
 * attribute letters. Reading and writing both go through that table. In the three tables a number
 * that is optional also supplies a reset method, while numbers with another presence do not.
 */
#include "IsoXml/GeometryElements.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
namespace
{
// Labels shared by the setters of all three node types.
const QString kColor = QStringLiteral("color");
const QString kDesignator = QStringLiteral("designator");
} // namespace

// The 8 is the bound handed to setEnumeration; line strings use the same one and points use 2.
void Polygon::setPolygonType(int v)
{
    setEnumeration(m_polygonType, v, QStringLiteral("polygon type"), 8);
}

void Polygon::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

// The upper bound is one below the largest 32-bit unsigned value, so 4294967295 is out of range.
void Polygon::setArea(unsigned v)
{
    setUIntInRange(m_area, v, QStringLiteral("area"), 0u, 4294967294u);
}

// 0 is a valid color and 255 is not, so an unset color cannot be expressed as 0 and needs
// resetColor.
void Polygon::setColor(int v)
{
    setIntInRange(m_color, v, kColor, 0, 254);
}

namespace
{
const AttributeTable<Polygon>& polygonAttributes()
{
    using T = AttributeTable<Polygon>;
    // The type getter is wrapped in nonZero, but the color getter is not, since 0 lies within the
    // range of a color. The leading 'D' is the letter of the last row.
    static const T table(
        'D', {
                 T::integer(QStringLiteral("A"), Presence::Required, &Polygon::setPolygonType,
                            nonZero(&Polygon::polygonType)),
                 T::text(QStringLiteral("B"), Presence::Optional, &Polygon::setDesignator, &Polygon::designator),
                 T::unsignedInteger(QStringLiteral("C"), Presence::Optional, &Polygon::setArea, &Polygon::area,
                                    &Polygon::resetArea),
                 T::integer(QStringLiteral("D"), Presence::Optional, &Polygon::setColor, &Polygon::color,
                            &Polygon::resetColor),
             });
    return table;
}
} // namespace

void Polygon::readAttributes(const QXmlStreamAttributes& attrs)
{
    polygonAttributes().read(*this, attrs);
}

void Polygon::writeAttributes(QXmlStreamAttributes& attrs) const
{
    polygonAttributes().write(*this, attrs);
}

void LineString::setLineStringType(int v)
{
    setEnumeration(m_lineStringType, v, QStringLiteral("line string type"), 8);
}

void LineString::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

// Width and length have the same bounds as a polygon's area, ending at 4294967294.
void LineString::setWidth(unsigned v)
{
    setUIntInRange(m_width, v, QStringLiteral("width"), 0u, 4294967294u);
}

void LineString::setLength(unsigned v)
{
    setUIntInRange(m_length, v, QStringLiteral("length"), 0u, 4294967294u);
}

void LineString::setColor(int v)
{
    setIntInRange(m_color, v, kColor, 0, 254);
}

namespace
{
const AttributeTable<LineString>& lineStringAttributes()
{
    using T = AttributeTable<LineString>;
    // Width, length and color are marked ReadRequired here, a presence that the polygon and point
    // tables do not use. Check both the reading and the writing side before changing it.
    static const T table(
        'E',
        {
            T::integer(QStringLiteral("A"), Presence::Required, &LineString::setLineStringType,
                       nonZero(&LineString::lineStringType)),
            T::text(QStringLiteral("B"), Presence::Optional, &LineString::setDesignator, &LineString::designator),
            T::unsignedInteger(QStringLiteral("C"), Presence::ReadRequired, &LineString::setWidth, &LineString::width),
            T::unsignedInteger(QStringLiteral("D"), Presence::ReadRequired, &LineString::setLength,
                               &LineString::length),
            T::integer(QStringLiteral("E"), Presence::ReadRequired, &LineString::setColor, &LineString::color),
        });
    return table;
}
} // namespace

void LineString::readAttributes(const QXmlStreamAttributes& attrs)
{
    lineStringAttributes().read(*this, attrs);
}

void LineString::writeAttributes(QXmlStreamAttributes& attrs) const
{
    lineStringAttributes().write(*this, attrs);
}

void Point::setPointType(int v)
{
    setEnumeration(m_pointType, v, QStringLiteral("point type"), 2);
}

void Point::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

// The bounds are those of a latitude in degrees: 90.0 is the last value in range and 90.5 is
// outside.
void Point::setNorth(double v)
{
    setDoubleInRange(m_north, v, QStringLiteral("north"), -90.0, 90.0);
}

// The bounds are those of a longitude in degrees, twice as wide as for north, so swapped
// coordinates go unnoticed when both lie between -90 and 90.
void Point::setEast(double v)
{
    setDoubleInRange(m_east, v, QStringLiteral("east"), -180.0, 180.0);
}

// The range is symmetric, which leaves out -2147483648, the smallest 32-bit int.
void Point::setUp(int v)
{
    setIntInRange(m_up, v, QStringLiteral("up"), -2147483647, 2147483647);
}

void Point::setColor(int v)
{
    setIntInRange(m_color, v, kColor, 0, 254);
}

namespace
{
const AttributeTable<Point>& pointAttributes()
{
    using T = AttributeTable<Point>;
    // North and east are required, while up and color may be absent and therefore bring reset
    // methods. The letters run from A to F, matching the leading 'F'.
    static const T table(
        'F',
        {
            T::integer(QStringLiteral("A"), Presence::Required, &Point::setPointType, nonZero(&Point::pointType)),
            T::text(QStringLiteral("B"), Presence::Optional, &Point::setDesignator, &Point::designator),
            T::real(QStringLiteral("C"), Presence::Required, &Point::setNorth, &Point::north),
            T::real(QStringLiteral("D"), Presence::Required, &Point::setEast, &Point::east),
            T::integer(QStringLiteral("E"), Presence::Optional, &Point::setUp, &Point::up, &Point::resetUp),
            T::integer(QStringLiteral("F"), Presence::Optional, &Point::setColor, &Point::color, &Point::resetColor),
        });
    return table;
}
} // namespace

void Point::readAttributes(const QXmlStreamAttributes& attrs)
{
    pointAttributes().read(*this, attrs);
}

void Point::writeAttributes(QXmlStreamAttributes& attrs) const
{
    pointAttributes().write(*this, attrs);
}
} // namespace IsoXml
