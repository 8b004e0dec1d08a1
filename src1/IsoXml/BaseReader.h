// The pull-reader contract: one node per readNext(), owned by the reader until the next call.
// Pointers a reader hands out (current()) only lend the node.
#pragma once

#include "IsoXml/BaseNode.h"

#include <QString>

#include <memory>

namespace IsoXml
{
class BaseReader
{
public:
    BaseReader() = default;
    virtual ~BaseReader();
    BaseReader(const BaseReader&) = delete;
    BaseReader& operator=(const BaseReader&) = delete;

    virtual void close() = 0;
    virtual bool readNext() = 0;
    // From an element's start node: consumes up to its end node, then reads once more.
    virtual bool skipCurrentElement() = 0;
    virtual BaseNode* current() const { return m_current.get(); }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Replaces (and so deletes) the previous current node.
    void setCurrent(std::unique_ptr<BaseNode> node) { m_current = std::move(node); }

protected:
    // Depth counting over readNext() and current(), for readers without a parser to skip with.
    bool skipByDepth();

private:
    QString m_name = QStringLiteral("Unnamed");
    std::unique_ptr<BaseNode> m_current;
};
} // namespace IsoXml
