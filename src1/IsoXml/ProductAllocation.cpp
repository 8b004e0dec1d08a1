/*
 * Moves the six attributes of a PAN node between XML and its fields, with the product reference as
 * the one required attribute. The setters attach a label and a limit or target type to the value
 * and leave the rest to base class helpers. The numeric attributes also give the table a reset
 * method, while the strings give just a setter and a getter. Both directions share the table, so
 * an attribute added there is covered in each.
 */
#include "IsoXml/ProductAllocation.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void ProductAllocation::setProductIdRef(const QString& v)
{
    setReference(m_productIdRef, v, QStringLiteral("product identification reference"), NodeType::PDT);
}

void ProductAllocation::setAmountDdi(int v)
{
    setIntInRange(m_amountDdi, v, QStringLiteral("amount DDI"), 0, 65535);
}

void ProductAllocation::setAmountValue(unsigned v)
{
    // The field is unsigned but stops at the largest signed 32-bit value, so 2147483648 and above
    // are outside the range.
    setUIntInRange(m_amountValue, v, QStringLiteral("amount value"), 0u, 2147483647u);
}

void ProductAllocation::setTransferMode(int v)
{
    setEnumeration(m_transferMode, v, QStringLiteral("transfer mode"), 2);
}

void ProductAllocation::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, QStringLiteral("device element identification reference"), NodeType::DET);
}

void ProductAllocation::setValuePresentationIdRef(const QString& v)
{
    setReference(m_valuePresentationIdRef, v, QStringLiteral("value presentation identification reference"),
                 NodeType::VPN);
}

namespace
{
// nonZero wraps the transfer mode's getter because that field is a plain int in which 0 means
// unset. The two amount fields need no wrapper: as Opt values they can hold 0 and still be
// present.
const AttributeTable<ProductAllocation>& productAllocationAttributes()
{
    using T = AttributeTable<ProductAllocation>;
    static const T table(
        'F', {
                 T::text(QStringLiteral("A"), Presence::Required, &ProductAllocation::setProductIdRef,
                         &ProductAllocation::productIdRef),
                 T::hex(QStringLiteral("B"), Presence::Optional, &ProductAllocation::setAmountDdi,
                        &ProductAllocation::amountDdi, &ProductAllocation::resetAmountDdi),
                 T::unsignedInteger(QStringLiteral("C"), Presence::Optional, &ProductAllocation::setAmountValue,
                                    &ProductAllocation::amountValue, &ProductAllocation::resetAmountValue),
                 T::integer(QStringLiteral("D"), Presence::Optional, &ProductAllocation::setTransferMode,
                            nonZero(&ProductAllocation::transferMode), &ProductAllocation::resetTransferMode),
                 T::text(QStringLiteral("E"), Presence::Optional, &ProductAllocation::setDeviceElementIdRef,
                         &ProductAllocation::deviceElementIdRef),
                 T::text(QStringLiteral("F"), Presence::Optional, &ProductAllocation::setValuePresentationIdRef,
                         &ProductAllocation::valuePresentationIdRef),
             });
    return table;
}
} // namespace

void ProductAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    productAllocationAttributes().read(*this, attrs);
}

void ProductAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    productAllocationAttributes().write(*this, attrs);
}
} // namespace IsoXml
