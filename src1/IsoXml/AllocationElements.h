// WAN (a worker allocated to a task) and CAN (a comment allocated to a task).
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// Refers to the worker by its id string and holds no pointer to the worker element.
class WorkerAllocation : public BaseNode
{
public:
    int type() const override { return NodeType::WAN; }
    // The caller owns the copy, which is made by the copy constructor.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<WorkerAllocation>(*this); }
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::TIM, 3); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& workerIdRef() const { return m_workerIdRef; }
    void setWorkerIdRef(const QString& v);
    // Bypasses the setter and its reference check. The attribute is required on writing, so a new
    // id has to be set before then.
    void clearWorkerIdRef() { m_workerIdRef.clear(); }

private:
    QString m_workerIdRef;
};

// Holds either a coded comment, optionally with a list value, or a free text. The setters accept
// both together; only writeAttributes objects.
class CommentAllocation : public BaseNode
{
public:
    int type() const override { return NodeType::CAN; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<CommentAllocation>(*this); }
    // Left empty on purpose of the element kind: a comment allocation declares no child elements.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    // Refuses a coded and a free comment together.
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& codedCommentIdRef() const { return m_codedCommentIdRef; }
    void setCodedCommentIdRef(const QString& v);
    // To switch from a coded to a free comment, clear this reference, or writing finds both set.
    void clearCodedCommentIdRef() { m_codedCommentIdRef.clear(); }
    const QString& codedCommentListValueIdRef() const { return m_listValueIdRef; }
    void setCodedCommentListValueIdRef(const QString& v);
    void clearCodedCommentListValueIdRef() { m_listValueIdRef.clear(); }
    const QString& freeCommentText() const { return m_freeCommentText; }
    void setFreeCommentText(const QString& v);
    void clearFreeCommentText() { m_freeCommentText.clear(); }

private:
    // An empty string stands for "not set" in all three fields.
    QString m_codedCommentIdRef;
    QString m_listValueIdRef;
    QString m_freeCommentText;
};
} // namespace IsoXml
