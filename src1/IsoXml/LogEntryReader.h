// One record of a time log's data file: "(v1,v2,...)" handed out value by value.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace IsoXml
{
// Works as a forward-only cursor: every read consumes one value, and there is no way back. To read
// a record again, construct a new object from its line.
class LogEntryReader
{
public:
    LogEntryReader(int recordNumber, const QString& line);

    QString readString(const QString& label);
    int readInt(const QString& label);
    unsigned readUInt(const QString& label);
    double readDouble(const QString& label);
    int readHex(const QString& label);
    QDateTime readDateTime(const QString& label);
    [[noreturn]] QDateTime readDuration(const QString& label);

    int recordNumber() const { return m_recordNumber; }
    int valueCount() const { return int(m_values.size()); }

private:
    QString takeNext(const QString& label);
    // Marked noreturn, so a reader can call it on failure without supplying a return value.
    [[noreturn]] void raiseValueError(const QString& pattern, const QStringList& args) const;

    int m_recordNumber;
    // Index of the next value; equal to valueCount() once all are taken.
    int m_position = 0;
    QStringList m_values;
};
} // namespace IsoXml
