// PTN: a GPS position; in a time-log header any of its values may come from the records.
#pragma once

#include "IsoXml/BaseNodeWithLogData.h"

namespace IsoXml
{
// A row has a value and a flag in m_variable, and the two are independent: the flag says that the
// value comes from the records, not whether there is one. Once a record has been read, a row can
// be both marked and filled.
class Position : public BaseNodeWithLogData
{
public:
    // One per attribute, "A" to "I", in reading order.
    enum Row
    {
        North,
        East,
        Up,
        Status,
        Pdop,
        Hdop,
        NumberOfSatellites,
        GpsUtcTime,
        GpsUtcDate,
        // Sizes m_variable and ends the loops over the rows, so it must stay last. A new row goes
        // before it and needs a label, a table entry and a case in both log switches.
        RowCount
    };

    int type() const override { return NodeType::PTN; }
    // The copy takes the flags along with the values, so a clone of a log header's position reads
    // the same rows as its source.
    std::unique_ptr<BaseNode> clone() const override { return std::make_unique<Position>(*this); }
    void declareChildren(ChildrenMap&) const override {}
    void readAttributes(const QXmlStreamAttributes& attrs) override;
    void writeAttributes(QXmlStreamAttributes& attrs) const override;
    void readLogEntry(LogEntryReader& entry) override;
    void writeLogEntry(LogEntryWriter& entry) const override;
    void clearVariableEntries() override;

    // row indexes the flags directly, so it must be below RowCount.
    bool isVariableEntry(Row row) const { return m_variable[row]; }
    void setVariableEntry(Row row, bool variable);

    const Opt<double>& north() const { return m_north; }
    void setNorth(double v);
    void resetNorth() { m_north.reset(); }
    const Opt<double>& east() const { return m_east; }
    void setEast(double v);
    void resetEast() { m_east.reset(); }
    const Opt<int>& up() const { return m_up; }
    void setUp(int v);
    void resetUp() { m_up.reset(); }
    int status() const { return m_status; }
    void setStatus(int v);
    void resetStatus() { m_status = 0; }
    const Opt<double>& pdop() const { return m_pdop; }
    void setPdop(double v);
    void resetPdop() { m_pdop.reset(); }
    const Opt<double>& hdop() const { return m_hdop; }
    void setHdop(double v);
    void resetHdop() { m_hdop.reset(); }
    const Opt<int>& numberOfSatellites() const { return m_satellites; }
    void setNumberOfSatellites(int v);
    void resetNumberOfSatellites() { m_satellites.reset(); }
    const Opt<unsigned>& gpsUtcTime() const { return m_gpsTime; }
    void setGpsUtcTime(unsigned v);
    void resetGpsUtcTime() { m_gpsTime.reset(); }
    const Opt<unsigned>& gpsUtcDate() const { return m_gpsDate; }
    void setGpsUtcDate(unsigned v);
    void resetGpsUtcDate() { m_gpsDate.reset(); }

    static QString label(Row row);

private:
    using BaseNode::isVariableEntry;

    Opt<double> m_north;
    Opt<double> m_east;
    Opt<int> m_up;
    // 0 means no status, and resetStatus goes back to it.
    int m_status = 0;
    Opt<double> m_pdop;
    Opt<double> m_hdop;
    Opt<int> m_satellites;
    Opt<unsigned> m_gpsTime;
    Opt<unsigned> m_gpsDate;
    // All false at the start, so a new position takes nothing from log entries until a row is
    // marked.
    bool m_variable[RowCount] = {};
};
} // namespace IsoXml
