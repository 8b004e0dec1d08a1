/*
 * Reads, checks and writes the attributes of a treatment zone through one shared table, and
 * declares PDV and PLN as its child elements. The id comes from the base class, while the name and
 * colour are set here.
 */
#include "IsoXml/TreatmentZone.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void TreatmentZone::declareChildren(ChildrenMap& children) const
{
    declareChild(children, NodeType::PDV, 2);
    declareChild(children, NodeType::PLN, 2);
}

void TreatmentZone::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void TreatmentZone::setColor(int v)
{
    // Colour 0 is valid and 254 is the highest; 255 is out of range.
    setIntInRange(m_color, v, QStringLiteral("color"), 0, 254);
}

namespace
{
const AttributeTable<TreatmentZone>& treatmentZoneAttributes()
{
    using T = AttributeTable<TreatmentZone>;
    // 'C' is the last letter listed. The colour row also gets a reset method, since the field is
    // optional.
    static const T table(
        'C',
        {
            T::text(QStringLiteral("A"), Presence::Required, &TreatmentZone::setId, &TreatmentZone::id),
            T::text(QStringLiteral("B"), Presence::Optional, &TreatmentZone::setDesignator, &TreatmentZone::designator),
            T::integer(QStringLiteral("C"), Presence::Optional, &TreatmentZone::setColor, &TreatmentZone::color,
                       &TreatmentZone::resetColor),
        });
    return table;
}
} // namespace

void TreatmentZone::readAttributes(const QXmlStreamAttributes& attrs)
{
    treatmentZoneAttributes().read(*this, attrs);
}

void TreatmentZone::writeAttributes(QXmlStreamAttributes& attrs) const
{
    treatmentZoneAttributes().write(*this, attrs);
}
} // namespace IsoXml
