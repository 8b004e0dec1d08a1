#include "IsoXml/CodedComment.h"

namespace IsoXml
{
void CodedComment::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

void CodedComment::setScope(int v)
{
    setEnumeration(m_scope, v, QStringLiteral("scope"), 3);
}

void CodedComment::setGroupIdRef(const QString& v)
{
    setReference(m_groupIdRef, v, QStringLiteral("comment group id reference"), NodeType::CCG);
}

void CodedComment::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'D');
    setId(readString(attrs, QStringLiteral("A"), true));
    setDesignator(readString(attrs, QStringLiteral("B"), true));
    int v = 0;
    if (readInt(v, attrs, QStringLiteral("C"), true))
    {
        setScope(v);
    }
    setGroupIdRef(readString(attrs, QStringLiteral("D"), false));
}

void CodedComment::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), id(), true);
    writeString(attrs, QStringLiteral("B"), m_designator, true);
    writeInt(attrs, QStringLiteral("C"), m_scope, m_scope != 0, true);
    writeString(attrs, QStringLiteral("D"), m_groupIdRef, false);
}
} // namespace IsoXml
