/*
 * Reads, checks and writes the attributes that describe how a value is shown: offset, scale,
 * number of decimals and unit. Both directions share one table, so a change to a row affects
 * reading and writing together.
 */
#include "IsoXml/ValuePresentation.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void ValuePresentation::setOffset(int v)
{
    // The range is symmetric, which leaves out -2147483648, the lowest 32-bit int.
    setIntInRange(m_offset, v, QStringLiteral("offset"), -2147483647, 2147483647);
}

void ValuePresentation::setScale(double v)
{
    // The lower limit is above zero, so a scale of 0 or a negative one is out of range.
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

namespace
{
const AttributeTable<ValuePresentation>& valuePresentationAttributes()
{
    using T = AttributeTable<ValuePresentation>;
    // Offset and decimals use plain getters without nonZero, because 0 is a proper value for both.
    static const T table(
        'E',
        {
            T::text(QStringLiteral("A"), Presence::Required, &ValuePresentation::setId, &ValuePresentation::id),
            T::integer(QStringLiteral("B"), Presence::Required, &ValuePresentation::setOffset,
                       &ValuePresentation::offset),
            T::real(QStringLiteral("C"), Presence::Required, &ValuePresentation::setScale, &ValuePresentation::scale),
            T::integer(QStringLiteral("D"), Presence::Required, &ValuePresentation::setNumberOfDecimals,
                       &ValuePresentation::numberOfDecimals),
            T::text(QStringLiteral("E"), Presence::Optional, &ValuePresentation::setUnitDesignator,
                    &ValuePresentation::unitDesignator),
        });
    return table;
}
} // namespace

void ValuePresentation::readAttributes(const QXmlStreamAttributes& attrs)
{
    valuePresentationAttributes().read(*this, attrs);
}

void ValuePresentation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    valuePresentationAttributes().write(*this, attrs);
}
} // namespace IsoXml
