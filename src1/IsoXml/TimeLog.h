// TLG: a reference to a time log (header "<name>.xml", records "<name>.bin").
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
// Refers to a log by base name and length only; it neither opens nor checks the files themselves,
// and it has no child elements.
class TimeLog : public BaseNode
{
public:
    int type() const override { return NodeType::TLG; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<TimeLog>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name);
    void clearFileName() { m_fileName.clear(); }
    const Opt<unsigned>& length() const { return m_length; }
    void setLength(unsigned v);
    void resetLength() { m_length.reset(); }

private:
    QString m_fileName;
    // Optional so that a length of 0 can be told from a length that isn't known.
    Opt<unsigned> m_length;
};
} // namespace IsoXml
