#include "IsoXml/StructureNodes.h"

#include "IsoXml/Message.h"

namespace IsoXml
{
void BaseStructureNode::declareChildren(ChildrenMap&) const {}

void BaseStructureNode::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkNoAttributes(attrs);
}

void BaseStructureNode::writeAttributes(QXmlStreamAttributes&) const {}

void EndElement::setEndType(int type)
{
    // An end node closes an element; the structure marks are not elements.
    static const char* const kNames[] = {"SOF", "EOF", "END"};
    if (type >= NodeType::SOF && type <= NodeType::END)
    {
        raise(QStringLiteral("Error (END:%1): May not set the end node type to %2."),
              {QString::number(lineNumber()), QString::fromLatin1(kNames[type])});
    }
    m_endType = type;
}
} // namespace IsoXml
