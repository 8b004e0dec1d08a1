// The pull-reader contract: one node per readNext(), owned by the reader until the next call.
#pragma once

#include <QString>

namespace IsoXml
{
class BaseNode;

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
    virtual BaseNode* current() const { return m_current; }

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // Deletes the previous current node.
    void setCurrent(BaseNode* node);

protected:
    // Depth counting over readNext() and current(), for readers without a parser to skip with.
    bool skipByDepth();

private:
    QString m_name = QStringLiteral("Unnamed");
    BaseNode* m_current = nullptr;
};
} // namespace IsoXml
