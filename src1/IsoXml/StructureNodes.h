// The marks of structure in a node stream: start of file, end of file and end of an element.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
class BaseStructureNode : public BaseNode
{
public:
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;
};

class StartOfFile : public BaseStructureNode
{
public:
    int type() const override { return NodeType::SOF; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<StartOfFile>(*this); }
};

class EndOfFile : public BaseStructureNode
{
public:
    int type() const override { return NodeType::EOF_; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<EndOfFile>(*this); }
};

class EndElement : public BaseStructureNode
{
public:
    int type() const override { return NodeType::END; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<EndElement>(*this); }

    // The type of the element this node closes.
    int endType() const { return m_endType; }
    void setEndType(int type);

private:
    int m_endType = NodeType::END;
};
} // namespace IsoXml
