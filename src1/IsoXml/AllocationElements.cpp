/*
 * Moves the attributes of the two allocation elements between XML and their fields, using one
 * table per class that ties each attribute letter to a setter and a getter. Reading goes through
 * the public setters, so a value from a file meets the same checks as one set by code. Writing
 * goes through the getters, and for a comment a check on the combination comes first.
 */
#include "IsoXml/AllocationElements.h"

#include "IsoXml/AttributeTable.h"
#include "IsoXml/Message.h"

namespace IsoXml
{
void WorkerAllocation::setWorkerIdRef(const QString& v)
{
    setReference(m_workerIdRef, v, QStringLiteral("worker identification reference"), NodeType::WKR);
}

namespace
{
// Built once, at the first call, and shared by all elements of the class; it holds member
// pointers, no element data.
const AttributeTable<WorkerAllocation>& workerAllocationAttributes()
{
    using T = AttributeTable<WorkerAllocation>;
    // The letter A is the last one allowed, so an attribute B is refused before anything is read.
    // The reference is required both when reading and when writing.
    static const T table('A', {
                                  T::text(QStringLiteral("A"), Presence::Required, &WorkerAllocation::setWorkerIdRef,
                                          &WorkerAllocation::workerIdRef),
                              });
    return table;
}
} // namespace

void WorkerAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    workerAllocationAttributes().read(*this, attrs);
}

void WorkerAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    workerAllocationAttributes().write(*this, attrs);
}

void CommentAllocation::setCodedCommentIdRef(const QString& v)
{
    setReference(m_codedCommentIdRef, v, QStringLiteral("coded comment identifer reference"), NodeType::CCT);
}

void CommentAllocation::setCodedCommentListValueIdRef(const QString& v)
{
    setReference(m_listValueIdRef, v, QStringLiteral("coded comment list value element identifer reference"),
                 NodeType::CCL);
}

// The 32 is the length limit handed to setLimitedString; texts read from a file pass through it as
// well.
void CommentAllocation::setFreeCommentText(const QString& v)
{
    setLimitedString(m_freeCommentText, v, QStringLiteral("free comment text"), 32);
}

namespace
{
const AttributeTable<CommentAllocation>& commentAllocationAttributes()
{
    using T = AttributeTable<CommentAllocation>;
    // All three are optional: a missing one is read as empty and still goes to its setter, so
    // reading into a used element replaces its old value. Empty ones are not written.
    static const T table(
        'C', {
                 T::text(QStringLiteral("A"), Presence::Optional, &CommentAllocation::setCodedCommentIdRef,
                         &CommentAllocation::codedCommentIdRef),
                 T::text(QStringLiteral("B"), Presence::Optional, &CommentAllocation::setCodedCommentListValueIdRef,
                         &CommentAllocation::codedCommentListValueIdRef),
                 T::text(QStringLiteral("C"), Presence::Optional, &CommentAllocation::setFreeCommentText,
                         &CommentAllocation::freeCommentText),
             });
    return table;
}
} // namespace

void CommentAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    commentAllocationAttributes().read(*this, attrs);
}

void CommentAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    // Checked here and not in the setters, since each setter sees only its own value. Reading does
    // not check it either, so an element read with both is reported only when written. The list
    // value reference plays no part in the test.
    if (!m_codedCommentIdRef.isEmpty() && !m_freeCommentText.isEmpty())
    {
        raise(QStringLiteral("Error (CAN:%1): May only assign a CommentAllocation to either a CodedComment or "
                             "FreeComment exclusively not both."),
              {QString::number(lineNumber())});
    }
    commentAllocationAttributes().write(*this, attrs);
}
} // namespace IsoXml
