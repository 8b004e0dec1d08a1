#include "IsoXml/ValuePresentation.h"

namespace IsoXml
{
void ValuePresentation::setOffset(int v)
{
    setIntInRange(m_offset, v, QStringLiteral("offset"), -2147483647, 2147483647);
}

void ValuePresentation::setScale(double v)
{
    setDoubleInRange(m_scale, v, QStringLiteral("scale"), 0.000000001, 100000000.0);
}

void ValuePresentation::setNumberOfDecimals(int v)
{
    setIntInRange(m_decimals, v, QStringLiteral("number of decimals"), 0, 7);
}

void ValuePresentation::setUnitDesignator(const QString& v)
{
    setLimitedString(m_unit, v, QStringLiteral("unit designator"), 32);
}

void ValuePresentation::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'E');
    setId(readString(attrs, QStringLiteral("A"), true));
    int i = 0;
    if (readInt(i, attrs, QStringLiteral("B"), true))
    {
        setOffset(i);
    }
    double d = 0.0;
    if (readDouble(d, attrs, QStringLiteral("C"), true))
    {
        setScale(d);
    }
    if (readInt(i, attrs, QStringLiteral("D"), true))
    {
        setNumberOfDecimals(i);
    }
    setUnitDesignator(readString(attrs, QStringLiteral("E"), false));
}

void ValuePresentation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeInt(attrs, QStringLiteral("B"), m_offset.value, m_offset.present, true);
    writeDouble(attrs, QStringLiteral("C"), m_scale.value, m_scale.present, true);
    writeInt(attrs, QStringLiteral("D"), m_decimals.value, m_decimals.present, true);
    writeString(attrs, QStringLiteral("E"), m_unit, false);
}
} // namespace IsoXml
