#include "IsoXml/AllocationElements.h"

#include "IsoXml/Message.h"

namespace IsoXml
{
void WorkerAllocation::setWorkerIdRef(const QString& v)
{
    setReference(m_workerIdRef, v, QStringLiteral("worker identification reference"), NodeType::WKR);
}

void WorkerAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'A');
    setWorkerIdRef(readString(attrs, QStringLiteral("A"), true));
}

void WorkerAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    writeString(attrs, QStringLiteral("A"), m_workerIdRef, true);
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

void CommentAllocation::setFreeCommentText(const QString& v)
{
    setLimitedString(m_freeCommentText, v, QStringLiteral("free comment text"), 32);
}

void CommentAllocation::readAttributes(const QXmlStreamAttributes& attrs)
{
    checkAttributeLetters(attrs, 'C');
    setCodedCommentIdRef(readString(attrs, QStringLiteral("A"), false));
    setCodedCommentListValueIdRef(readString(attrs, QStringLiteral("B"), false));
    setFreeCommentText(readString(attrs, QStringLiteral("C"), false));
}

void CommentAllocation::writeAttributes(QXmlStreamAttributes& attrs) const
{
    if (!m_codedCommentIdRef.isEmpty() && !m_freeCommentText.isEmpty())
    {
        raise(QStringLiteral("Error (CAN:%1): May only assign a CommentAllocation to either a CodedComment or "
                             "FreeComment exclusively not both."),
              {QString::number(lineNumber())});
    }
    writeString(attrs, QStringLiteral("A"), m_codedCommentIdRef, false);
    writeString(attrs, QStringLiteral("B"), m_listValueIdRef, false);
    writeString(attrs, QStringLiteral("C"), m_freeCommentText, false);
}
} // namespace IsoXml
