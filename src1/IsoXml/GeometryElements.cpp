#include "IsoXml/GeometryElements.h"

namespace IsoXml
{
namespace
{
const QString kColor = QStringLiteral("color");
const QString kDesignator = QStringLiteral("designator");
} // namespace

void Polygon::setPolygonType(int v)
{
    setEnumeration(m_polygonType, v, QStringLiteral("polygon type"), 8);
}

void Polygon::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

void Polygon::setArea(unsigned v)
{
    setUIntInRange(m_area, v, QStringLiteral("area"), 0u, 4294967294u);
}

void Polygon::setColor(int v)
{
    setIntInRange(m_color, v, kColor, 0, 254);
}

void Polygon::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'D');
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("A"), true))
    {
        setPolygonType(v);
    }
    setDesignator(readString(attrs, QStringLiteral("B"), false));
    unsigned u = 0;
    if (readUInt(u, attrs, QStringLiteral("C"), false))
    {
        setArea(u);
    }
    else
    {
        resetArea();
    }
    if (readInt(v, attrs, QStringLiteral("D"), false))
    {
        setColor(v);
    }
    else
    {
        resetColor();
    }
}

void Polygon::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeInt(attrs, QStringLiteral("A"), m_polygonType, m_polygonType != 0, true);
    writeString(attrs, QStringLiteral("B"), m_designator, false);
    writeUInt(attrs, QStringLiteral("C"), m_area.value, m_area.present, false);
    writeInt(attrs, QStringLiteral("D"), m_color.value, m_color.present, false);
}

void LineString::setLineStringType(int v)
{
    setEnumeration(m_lineStringType, v, QStringLiteral("line string type"), 8);
}

void LineString::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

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

void LineString::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'E');
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("A"), true))
    {
        setLineStringType(v);
    }
    setDesignator(readString(attrs, QStringLiteral("B"), false));
    unsigned u = 0;
    if (readUInt(u, attrs, QStringLiteral("C"), true))
    {
        setWidth(u);
    }
    if (readUInt(u, attrs, QStringLiteral("D"), true))
    {
        setLength(u);
    }
    if (readInt(v, attrs, QStringLiteral("E"), true))
    {
        setColor(v);
    }
}

void LineString::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeInt(attrs, QStringLiteral("A"), m_lineStringType, m_lineStringType != 0, true);
    writeString(attrs, QStringLiteral("B"), m_designator, false);
    writeUInt(attrs, QStringLiteral("C"), m_width.value, m_width.present, false);
    writeUInt(attrs, QStringLiteral("D"), m_length.value, m_length.present, false);
    writeInt(attrs, QStringLiteral("E"), m_color.value, m_color.present, false);
}

void Point::setPointType(int v)
{
    setEnumeration(m_pointType, v, QStringLiteral("point type"), 2);
}

void Point::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, kDesignator, 32);
}

void Point::setNorth(double v)
{
    setDoubleInRange(m_north, v, QStringLiteral("north"), -90.0, 90.0);
}

void Point::setEast(double v)
{
    setDoubleInRange(m_east, v, QStringLiteral("east"), -180.0, 180.0);
}

void Point::setUp(int v)
{
    setIntInRange(m_up, v, QStringLiteral("up"), -2147483647, 2147483647);
}

void Point::setColor(int v)
{
    setIntInRange(m_color, v, kColor, 0, 254);
}

void Point::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'F');
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("A"), true))
    {
        setPointType(v);
    }
    setDesignator(readString(attrs, QStringLiteral("B"), false));
    double d = 0.0;
    if (readDouble(d, attrs, QStringLiteral("C"), true))
    {
        setNorth(d);
    }
    if (readDouble(d, attrs, QStringLiteral("D"), true))
    {
        setEast(d);
    }
    if (readInt(v, attrs, QStringLiteral("E"), false))
    {
        setUp(v);
    }
    else
    {
        resetUp();
    }
    if (readInt(v, attrs, QStringLiteral("F"), false))
    {
        setColor(v);
    }
    else
    {
        resetColor();
    }
}

void Point::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeInt(attrs, QStringLiteral("A"), m_pointType, m_pointType != 0, true);
    writeString(attrs, QStringLiteral("B"), m_designator, false);
    writeDouble(attrs, QStringLiteral("C"), m_north.value, m_north.present, true);
    writeDouble(attrs, QStringLiteral("D"), m_east.value, m_east.present, true);
    writeInt(attrs, QStringLiteral("E"), m_up.value, m_up.present, false);
    writeInt(attrs, QStringLiteral("F"), m_color.value, m_color.present, false);
}
} // namespace IsoXml
