/*
 * Stores a DDI, a value and three optional references for a PDV node and carries them to and from
 * XML attributes A to E. The setters name the range or the target type and leave the work to base
 * class helpers; the table pairs those setters with the getters for both directions. The DDI
 * travels as hexadecimal text, the value as an ordinary integer.
 */
#include "IsoXml/ProcessDataVariable.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void ProcessDataVariable::setDdi(int v)
{
    // The range is that of 16 bits: 65535 is FFFF in the hexadecimal form the attribute uses.
    setIntInRange(m_ddi, v, QStringLiteral("DDI"), 0, 65535);
}

void ProcessDataVariable::setValue(int v)
{
    // The range is symmetric, so -2147483648 lies outside it although a 32-bit int can hold it.
    setIntInRange(m_value, v, QStringLiteral("value"), -2147483647, 2147483647);
}

void ProcessDataVariable::setProductIdRef(const QString& v)
{
    setReference(m_productIdRef, v, QStringLiteral("product identifer reference"), NodeType::PDT);
}

void ProcessDataVariable::setDeviceElementIdRef(const QString& v)
{
    setReference(m_deviceElementIdRef, v, QStringLiteral("device element identifer reference"), NodeType::DET);
}

void ProcessDataVariable::setValuePresentationIdRef(const QString& v)
{
    setReference(m_valuePresentationIdRef, v, QStringLiteral("value presentation identifer reference"), NodeType::VPN);
}

namespace
{
// Built on the first call and kept until the program ends; the nodes share it and pass themselves
// in.
const AttributeTable<ProcessDataVariable>& processDataAttributes()
{
    using T = AttributeTable<ProcessDataVariable>;
    static const T table(
        'E',
        {
            T::hex(QStringLiteral("A"), Presence::Required, &ProcessDataVariable::setDdi, &ProcessDataVariable::ddi),
            T::integer(QStringLiteral("B"), Presence::Required, &ProcessDataVariable::setValue,
                       &ProcessDataVariable::value),
            T::text(QStringLiteral("C"), Presence::Optional, &ProcessDataVariable::setProductIdRef,
                    &ProcessDataVariable::productIdRef),
            T::text(QStringLiteral("D"), Presence::Optional, &ProcessDataVariable::setDeviceElementIdRef,
                    &ProcessDataVariable::deviceElementIdRef),
            T::text(QStringLiteral("E"), Presence::Optional, &ProcessDataVariable::setValuePresentationIdRef,
                    &ProcessDataVariable::valuePresentationIdRef),
        });
    return table;
}
} // namespace

void ProcessDataVariable::readAttributes(const QXmlStreamAttributes& attrs)
{
    processDataAttributes().read(*this, attrs);
}

void ProcessDataVariable::writeAttributes(QXmlStreamAttributes& attrs) const
{
    processDataAttributes().write(*this, attrs);
}
} // namespace IsoXml
