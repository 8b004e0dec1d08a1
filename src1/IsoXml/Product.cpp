#include "IsoXml/Product.h"

namespace IsoXml
{
void Product::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void Product::setProductGroupIdRef(const QString& v)
{
    setReference(m_productGroupIdRef, v, QStringLiteral("product group id reference"), NodeType::PGP);
}

void Product::setValuePresentationIdRef(const QString& v)
{
    setReference(m_valuePresentationIdRef, v, QStringLiteral("value presentation id reference"), NodeType::VPN);
}

void Product::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'D');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), true));
    setProductGroupIdRef(readString(attrs, QStringLiteral("C"), false));
    setValuePresentationIdRef(readString(attrs, QStringLiteral("D"), false));
}

void Product::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, true);
    writeString(attrs, QStringLiteral("C"), m_productGroupIdRef, false);
    writeString(attrs, QStringLiteral("D"), m_valuePresentationIdRef, false);
}
} // namespace IsoXml
