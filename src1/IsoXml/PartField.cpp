#include "IsoXml/PartField.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void PartField::declareChildren(ChildrenMap& children) const
{
    declareChild(children, NodeType::PLN, 2);
    declareChild(children, NodeType::LSG, 2);
    declareChild(children, NodeType::PNT, 2);
}

void PartField::setCode(const QString& v)
{
    setLimitedString(m_code, v, QStringLiteral("code"), 32);
}

void PartField::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void PartField::setArea(unsigned v)
{
    // The upper bound is one less than the largest 32-bit unsigned value, so 4294967295 is outside
    // the range.
    setUIntInRange(m_area, v, QStringLiteral("area"), 0u, 4294967294u);
}

void PartField::setCustomerIdRef(const QString& v)
{
    setReference(m_customerIdRef, v, QStringLiteral("customer identifer reference"), NodeType::CTR);
}

void PartField::setFarmIdRef(const QString& v)
{
    setReference(m_farmIdRef, v, QStringLiteral("farm identifer reference"), NodeType::FRM);
}

void PartField::setCropTypeIdRef(const QString& v)
{
    setReference(m_cropTypeIdRef, v, QStringLiteral("crop type identifer reference"), NodeType::CTP);
}

void PartField::setCropVarietyIdRef(const QString& v)
{
    setReference(m_cropVarietyIdRef, v, QStringLiteral("crop variety identifer reference"), NodeType::CVT);
}

void PartField::setParentIdRef(const QString& v)
{
    // The expected type is PFD, this node's own type, as a parent is itself a part field.
    setReference(m_parentIdRef, v, QStringLiteral("parent part of field identifer reference"), NodeType::PFD);
}

namespace
{
// Built on the first call and shared by all part fields. Area is the one entry marked
// ReadRequired; the id and designator are Required and the rest Optional.
const AttributeTable<PartField>& partFieldAttributes()
{
    using T = AttributeTable<PartField>;
    static const T table(
        'I',
        {
            T::text(QStringLiteral("A"), Presence::Required, &PartField::setId, &PartField::id),
            T::text(QStringLiteral("B"), Presence::Optional, &PartField::setCode, &PartField::code),
            T::text(QStringLiteral("C"), Presence::Required, &PartField::setDesignator, &PartField::designator),
            T::unsignedInteger(QStringLiteral("D"), Presence::ReadRequired, &PartField::setArea, &PartField::area),
            T::text(QStringLiteral("E"), Presence::Optional, &PartField::setCustomerIdRef, &PartField::customerIdRef),
            T::text(QStringLiteral("F"), Presence::Optional, &PartField::setFarmIdRef, &PartField::farmIdRef),
            T::text(QStringLiteral("G"), Presence::Optional, &PartField::setCropTypeIdRef, &PartField::cropTypeIdRef),
            T::text(QStringLiteral("H"), Presence::Optional, &PartField::setCropVarietyIdRef,
                    &PartField::cropVarietyIdRef),
            T::text(QStringLiteral("I"), Presence::Optional, &PartField::setParentIdRef, &PartField::parentIdRef),
        });
    return table;
}
} // namespace

void PartField::readAttributes(const QXmlStreamAttributes& attrs)
{
    partFieldAttributes().read(*this, attrs);
}

void PartField::writeAttributes(QXmlStreamAttributes& attrs) const
{
    partFieldAttributes().write(*this, attrs);
}
} // namespace IsoXml
