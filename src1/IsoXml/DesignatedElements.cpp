/*
 * Gives the records made of an identifier and a designator their attribute handling. Reading and
 * writing share one static table, which pairs a setter with a getter for each attribute, and the
 * subclasses inherit both directions unchanged.
 */
#include "IsoXml/DesignatedElements.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
void DesignatedNode::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

namespace
{
const AttributeTable<DesignatedNode>& designatedAttributes()
{
    using T = AttributeTable<DesignatedNode>;
    // Built on the first call and then reused by all subclasses. The leading 'B' is the letter of
    // the last row, so a further row means changing both.
    static const T table(
        'B', {
                 T::text(QStringLiteral("A"), Presence::Required, &DesignatedNode::setId, &DesignatedNode::id),
                 T::text(QStringLiteral("B"), Presence::Required, &DesignatedNode::setDesignator,
                         &DesignatedNode::designator),
             });
    return table;
}
} // namespace

void DesignatedNode::readAttributes(const QXmlStreamAttributes& attrs)
{
    designatedAttributes().read(*this, attrs);
}

void DesignatedNode::writeAttributes(QXmlStreamAttributes& attrs) const
{
    designatedAttributes().write(*this, attrs);
}
} // namespace IsoXml
