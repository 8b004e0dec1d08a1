// DLV: one logged process value; in a time-log header its values may come from the records.
#pragma once

#include "IsoXml/BaseNodeWithLogData.h"

namespace IsoXml
{
// Each part has a stored value and a separate variable flag. The setters and reset methods below
// change the value and leave the flag alone.
class DataLogValue : public BaseNodeWithLogData
{
public:
    enum Row
    {
        // These values index both m_variable and the label array in the source file, so a new row
        // needs a label at the same position.
        Ddi,
        Value,
        DeviceElementIdRef,
        RowCount
    };

    int type() const override { return NodeType::DLV; }
    // The copy includes the variable flags as well as the values.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<DataLogValue>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;
    void readLogEntry(LogEntryReader& entry) override;
    void writeLogEntry(LogEntryWriter& entry) const override;
    // Drops the flags without the permission check in setVariableEntry and keeps the stored
    // values.
    void clearVariableEntries() override;

    bool isVariableEntry(Row row) const { return m_variable[row]; }
    void setVariableEntry(Row row, bool variable);

    // Callers must look at present before using value, since 0 is a legal DDI.
    const Opt<int>& ddi() const { return m_ddi; }
    void setDdi(int v);
    void resetDdi() { m_ddi.reset(); }
    const Opt<int>& value() const { return m_value; }
    void setValue(int v);
    void resetValue() { m_value.reset(); }
    const QString& deviceElementIdRef() const { return m_deviceElementIdRef; }
    void setDeviceElementIdRef(const QString& v);
    void clearDeviceElementIdRef() { m_deviceElementIdRef.clear(); }

    static QString label(Row row);

private:
    using BaseNode::isVariableEntry;

    Opt<int> m_ddi;
    Opt<int> m_value;
    QString m_deviceElementIdRef;
    bool m_variable[RowCount] = {};
};
} // namespace IsoXml
