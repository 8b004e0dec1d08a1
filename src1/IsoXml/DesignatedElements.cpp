#include "IsoXml/DesignatedElements.h"

namespace IsoXml
{
void DesignatedNode::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void DesignatedNode::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'B');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), true));
}

void DesignatedNode::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, true);
}
} // namespace IsoXml
