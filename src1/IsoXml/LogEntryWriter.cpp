/*
 * Gives every value operation an empty body, so m_text never gains any content and text() yields
 * "()" whatever calls came before it.
 */
#include "IsoXml/LogEntryWriter.h"

namespace IsoXml
{
void LogEntryWriter::writeString(const QString&, const QString&) {}

void LogEntryWriter::writeInt(const QString&, int, bool) {}

void LogEntryWriter::writeUInt(const QString&, unsigned, bool) {}

void LogEntryWriter::writeHex(const QString&, int, bool) {}

void LogEntryWriter::writeDouble(const QString&, double, bool) {}

void LogEntryWriter::writeDate(const QString&, const QDateTime&) {}

void LogEntryWriter::writeDuration(const QString&, const QDateTime&) {}
} // namespace IsoXml
