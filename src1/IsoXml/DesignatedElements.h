// The records that hold only an identifier and a designator: product group, crop type and
// variety, cultural practice, operation technique, coded comment group and list value.
#pragma once

#include "IsoXml/BaseNodeWithId.h"

namespace IsoXml
{
// Carries the data and attribute code for the classes below, which add a node type, a clone and,
// in two cases, a child declaration. It leaves type() and clone() to them.
class DesignatedNode : public BaseNodeWithId
{
public:
    // The default is a record without children; CropType and CulturalPractice override it.
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& designator() const { return m_designator; }
    // The text is passed on with a limit of 32, whichever subclass is used.
    void setDesignator(const QString& v);
    void clearDesignator() { m_designator.clear(); }

private:
    QString m_designator;
};

class ProductGroup : public DesignatedNode
{
public:
    int type() const override { return NodeType::PGP; }
    // Repeated in each concrete class so that *this has the concrete type when it is passed on; in
    // the base class it would be a DesignatedNode.
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
};

class CropType : public DesignatedNode
{
public:
    int type() const override { return NodeType::CTP; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    // Replaces the empty base version, so varieties can be nested in their crop type.
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::CVT, 2); }
};

class CropVariety : public DesignatedNode
{
public:
    int type() const override { return NodeType::CVT; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
};

class CulturalPractice : public DesignatedNode
{
public:
    int type() const override { return NodeType::CPC; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
    // The child type is OTP, which is not the OTQ that OperationTechnique reports.
    void declareChildren(ChildrenMap& children) const override { declareChild(children, NodeType::OTP, 1); }
};

class OperationTechnique : public DesignatedNode
{
public:
    int type() const override { return NodeType::OTQ; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
};

class CodedCommentGroup : public DesignatedNode
{
public:
    int type() const override { return NodeType::CCG; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
};

class CodedCommentListValue : public DesignatedNode
{
public:
    int type() const override { return NodeType::CCL; }
    std::unique_ptr<BaseNode> clone() const override { return cloneWithId(*this); }
};
} // namespace IsoXml
