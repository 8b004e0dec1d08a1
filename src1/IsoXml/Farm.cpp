#include "IsoXml/Farm.h"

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

void Farm::setCustomerIdRef(const QString& v)
{
    setReference(m_customerIdRef, v, QStringLiteral("customer's id"), NodeType::CTR);
}

void Farm::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'I');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), true));
    setStreet(readString(attrs, QStringLiteral("C"), false));
    setPoBox(readString(attrs, QStringLiteral("D"), false));
    setPostalCode(readString(attrs, QStringLiteral("E"), false));
    setCity(readString(attrs, QStringLiteral("F"), false));
    setState(readString(attrs, QStringLiteral("G"), false));
    setCountry(readString(attrs, QStringLiteral("H"), false));
    setCustomerIdRef(readString(attrs, QStringLiteral("I"), false));
}

void Farm::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, true);
    writeString(attrs, QStringLiteral("C"), m_street, false);
    writeString(attrs, QStringLiteral("D"), m_poBox, false);
    writeString(attrs, QStringLiteral("E"), m_postalCode, false);
    writeString(attrs, QStringLiteral("F"), m_city, false);
    writeString(attrs, QStringLiteral("G"), m_state, false);
    writeString(attrs, QStringLiteral("H"), m_country, false);
    writeString(attrs, QStringLiteral("I"), m_customerIdRef, false);
}
} // namespace IsoXml
