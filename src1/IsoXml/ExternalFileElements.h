// XFC, the root of an external file, and XFR, the reference to one.
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
class ExternalFileContents : public BaseNode
{
public:
    int type() const override { return NodeType::XFC; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<ExternalFileContents>(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override { checkNoAttributes(attrs); }
    void writeAttributes(QXmlStreamAttributes&) const override {}
};

class ExternalFileReference : public BaseNode
{
public:
    int type() const override { return NodeType::XFR; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<ExternalFileReference>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    // The base name of the referenced file ("TSK00001"); the type of what it holds follows from it.
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name);
    void clearFileName();
    int referencedType() const { return m_referencedType; }

private:
    QString m_fileName;
    int m_referencedType = NodeType::XFR;
};
} // namespace IsoXml
