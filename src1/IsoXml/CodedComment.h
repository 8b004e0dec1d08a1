// CCT: a coded comment with its scope and group.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// The setters check their value and raise on a bad one; the clear and reset methods return a field
// to its unset state without a check.
class CodedComment : public BaseNodeWithId
{
public:
    int type() const override { return NodeType::CCT; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::CCL, 2); }
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }
    int scope() const { return m_scope; }
    void setScope(int v);
    // setScope refuses 0, so going back to unset needs this method.
    void resetScope() { m_scope = 0; }
    const QString& groupIdRef() const { return m_groupIdRef; }
    void setGroupIdRef(const QString& v);
    // Has the same effect as passing an empty string to setGroupIdRef.
    void clearGroupIdRef() { m_groupIdRef.clear(); }

private:
    QString m_designator;
    // 0 means not set; setScope stores 1 to 3.
    int m_scope = 0;
    QString m_groupIdRef;
};
} // namespace IsoXml
