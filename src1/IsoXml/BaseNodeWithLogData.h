// Base of the elements whose values a time log can carry entry by entry (time, position, data
// log value).
#pragma once

#include "IsoXml/BaseNode.h"

namespace IsoXml
{
class LogEntryReader;
class LogEntryWriter;

class BaseNodeWithLogData : public BaseNode
{
public:
    virtual void readLogEntry(LogEntryReader& entry) = 0;
    virtual void writeLogEntry(LogEntryWriter& entry) const = 0;
    virtual void clearVariableEntries() = 0;

    bool variableEntriesPermitted() const { return m_variableEntriesPermitted; }
    // Switching the permission off removes every mark, so no node holds a mark it may not have.
    void setVariableEntriesPermitted(bool permitted);

protected:
    BaseNodeWithLogData() = default;
    // A copy carries the marks but never the permission to add more.
    BaseNodeWithLogData(const BaseNodeWithLogData& other) : BaseNode(other) {}

    void checkVariableEntryPermitted(const QString& label, bool variable) const;

private:
    bool m_variableEntriesPermitted = false;
};
} // namespace IsoXml
