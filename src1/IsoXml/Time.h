// TIM: a time span of a task; in a time-log header its values may come from the records.
#pragma once

#include "IsoXml/BaseNodeWithLogData.h"

namespace IsoXml
{
// Keeps a time span's start, stop, duration and type, together with one flag per value that tells
// whether it is fixed in the header or changes with each log record. The Row enum links the parts,
// as it indexes both the flags and the labels.
class Time : public BaseNodeWithLogData
{
public:
    // RowCount sizes the flag array and is not a row itself. A new row goes before it and needs a
    // label at the same position.
    enum Row
    {
        Start,
        Stop,
        Duration,
        TimeType,
        RowCount
    };

    int type() const override { return NodeType::TIM; }
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<Time>(*this); }
    void declareChildren(ChildrenMap& children) const override;
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;
    void readLogEntry(LogEntryReader& entry) override;
    void writeLogEntry(LogEntryWriter& entry) const override;
    void clearVariableEntries() override;

    bool isVariableEntry(Row row) const { return m_variable[row]; }
    void setVariableEntry(Row row, bool variable);

    const QDateTime& start() const { return m_start; }
    // Takes a null date without complaint, which is how the start is cleared.
    void setStart(const QDateTime& v) { m_start = v; }
    const QDateTime& stop() const { return m_stop; }
    void setStop(const QDateTime& v) { m_stop = v; }
    const QDateTime& duration() const { return m_duration; }
    void setDuration(const QDateTime& v) { m_duration = v; }
    int timeType() const { return m_timeType; }
    void setTimeType(int v);
    void resetTimeType() { m_timeType = 0; }

    static QString label(Row row);

private:
    using BaseNode::isVariableEntry;

    QDateTime m_start;
    QDateTime m_stop;
    QDateTime m_duration;
    int m_timeType = 0;
    // All rows start as fixed, so nothing is read from log records until a row is marked.
    bool m_variable[RowCount] = {};
};
} // namespace IsoXml
