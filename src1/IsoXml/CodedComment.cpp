/*
 * Checks and stores the fields of a coded comment and ties them to the attributes A to D. One
 * table pairs each attribute with its setter and getter, and both reading and writing use it.
 */
#include "IsoXml/CodedComment.h"

#include "IsoXml/AttributeTable.h"

namespace IsoXml
{
// Up to 32 characters are accepted, and so is an empty text.
void CodedComment::setDesignator(const QString& v)
{
    setLimitedString(m_designator, v, QStringLiteral("designator"), 32);
}

// Accepts 1, 2 or 3.
void CodedComment::setScope(int v)
{
    setEnumeration(m_scope, v, QStringLiteral("scope"), 3);
}

// The prefix must be that of CCG, not this node's own; empty is allowed.
void CodedComment::setGroupIdRef(const QString& v)
{
    setReference(m_groupIdRef, v, QStringLiteral("comment group id reference"), NodeType::CCG);
}

namespace
{
const AttributeTable<CodedComment>& codedCommentAttributes()
{
    using T = AttributeTable<CodedComment>;
    // Built on the first call and then shared by all nodes, so it must hold no data of a single
    // node.
    static const T table(
        'D',
        {
            T::text(QStringLiteral("A"), Presence::Required, &CodedComment::setId, &CodedComment::id),
            T::text(QStringLiteral("B"), Presence::Required, &CodedComment::setDesignator, &CodedComment::designator),
            T::integer(QStringLiteral("C"), Presence::Required, &CodedComment::setScope, nonZero(&CodedComment::scope)),
            T::text(QStringLiteral("D"), Presence::Optional, &CodedComment::setGroupIdRef, &CodedComment::groupIdRef),
        });
    return table;
}
} // namespace

void CodedComment::readAttributes(const QXmlStreamAttributes& attrs)
{
    codedCommentAttributes().read(*this, attrs);
}

void CodedComment::writeAttributes(QXmlStreamAttributes& attrs) const
{
    codedCommentAttributes().write(*this, attrs);
}
} // namespace IsoXml
