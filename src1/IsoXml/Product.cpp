/*
 * Reads and writes the four attributes of a PDT node, of which the id and designator are required
 * and the two references optional. One table drives both directions, using the base class
 * accessors for the id and the setters here for the rest, which pass on a length limit or the
 * expected node type.
 */
#include "IsoXml/Product.h"

#include "IsoXml/AttributeTable.h"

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

namespace
{
// As a function-local static the table does not depend on the initialisation order of source
// files: it exists as soon as the first product needs it.
const AttributeTable<Product>& productAttributes()
{
    using T = AttributeTable<Product>;
    static const T table(
        'D', {
                 T::text(QStringLiteral("A"), Presence::Required, &Product::setId, &Product::id),
                 T::text(QStringLiteral("B"), Presence::Required, &Product::setDesignator, &Product::designator),
                 T::text(QStringLiteral("C"), Presence::Optional, &Product::setProductGroupIdRef,
                         &Product::productGroupIdRef),
                 T::text(QStringLiteral("D"), Presence::Optional, &Product::setValuePresentationIdRef,
                         &Product::valuePresentationIdRef),
             });
    return table;
}
} // namespace

void Product::readAttributes(const QXmlStreamAttributes& attrs)
{
    productAttributes().read(*this, attrs);
}

void Product::writeAttributes(QXmlStreamAttributes& attrs) const
{
    productAttributes().write(*this, attrs);
}
} // namespace IsoXml
