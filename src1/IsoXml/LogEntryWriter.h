// The record side of a log-data node. Records are not written in this system, so every value
// operation leaves the text as it is.
#pragma once

#include <QDateTime>
#include <QString>

namespace IsoXml
{
class LogEntryWriter
{
public:
    QString text() const { return QStringLiteral("(%1)").arg(m_text); }
    void clear() { m_text.clear(); }

    void writeString(const QString& label, const QString& value);
    void writeInt(const QString& label, int value, bool present);
    void writeUInt(const QString& label, unsigned value, bool present);
    void writeHex(const QString& label, int value, bool present);
    void writeDouble(const QString& label, double value, bool present);
    void writeDate(const QString& label, const QDateTime& value);
    void writeDuration(const QString& label, const QDateTime& value);

private:
    QString m_text;
};
} // namespace IsoXml
