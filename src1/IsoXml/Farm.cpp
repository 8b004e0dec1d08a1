/*
 * Stores a farm's name, address and customer reference and ties them to the attributes A to I.
 * Each setter passes its text on with a label and a limit, or with the node type that a reference
 * must name. One table pairs these setters with their getters for reading and writing, so values
 * from XML are subject to the same limits as values set by code.
 */
#include "IsoXml/Farm.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void Farm::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void Farm::setStreet(const QString& v)
{
    setLimitedString(m_street, v, QStringLiteral("street"), 32);
}

void Farm::setPoBox(const QString& v)
{
    setLimitedString(m_poBox, v, QStringLiteral("PO box"), 32);
}

// The one text here with a limit other than 32; contact records use 10 for it as well.
void Farm::setPostalCode(const QString& v)
{
    setLimitedString(m_postalCode, v, QStringLiteral("postal code"), 10);
}

void Farm::setCity(const QString& v)
{
    setLimitedString(m_city, v, QStringLiteral("city"), 32);
}

void Farm::setState(const QString& v)
{
    setLimitedString(m_state, v, QStringLiteral("state"), 32);
}

void Farm::setCountry(const QString& v)
{
    setLimitedString(m_country, v, QStringLiteral("country"), 32);
}

// CTR ties the reference to customer records. Only the identifier is stored, so nothing here shows
// whether that customer exists.
void Farm::setCustomerIdRef(const QString& v)
{
    setReference(m_customerIdRef, v, QStringLiteral("customer's id"), NodeType::CTR);
}

namespace
{
const AttributeTable<Farm>& farmAttributes()
{
    using T = AttributeTable<Farm>;
    // Built once, on the first call. The leading 'I' is the letter of the last row, so it changes
    // with the table. Only the identifier and the designator are required.
    static const T table(
        'I', {
                 T::text(QStringLiteral("A"), Presence::Required, &Farm::setId, &Farm::id),
                 T::text(QStringLiteral("B"), Presence::Required, &Farm::setDesignator, &Farm::designator),
                 T::text(QStringLiteral("C"), Presence::Optional, &Farm::setStreet, &Farm::street),
                 T::text(QStringLiteral("D"), Presence::Optional, &Farm::setPoBox, &Farm::poBox),
                 T::text(QStringLiteral("E"), Presence::Optional, &Farm::setPostalCode, &Farm::postalCode),
                 T::text(QStringLiteral("F"), Presence::Optional, &Farm::setCity, &Farm::city),
                 T::text(QStringLiteral("G"), Presence::Optional, &Farm::setState, &Farm::state),
                 T::text(QStringLiteral("H"), Presence::Optional, &Farm::setCountry, &Farm::country),
                 T::text(QStringLiteral("I"), Presence::Optional, &Farm::setCustomerIdRef, &Farm::customerIdRef),
             });
    return table;
}
} // namespace

void Farm::readAttributes(const QXmlStreamAttributes& attrs)
{
    farmAttributes().read(*this, attrs);
}

void Farm::writeAttributes(QXmlStreamAttributes& attrs) const
{
    farmAttributes().write(*this, attrs);
}
} // namespace IsoXml
