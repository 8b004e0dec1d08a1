// Reads a time log: every record line of the data file yields the header's nodes again, with
// the record's values in the header's variable entries.
#pragma once

#include "IsoXml/BaseReader.h"

#include <QList>

class QIODevice;
class QTextStream;

namespace IsoXml
{
class LogEntryReader;
class Reader;

using LogFormat = QList<BaseNode*>;

class LogReader : public BaseReader
{
public:
    // Takes the format's nodes, the stream and the device (when given).
    LogReader(const QString& name, const LogFormat& format, QTextStream* stream, QIODevice* device);
    ~LogReader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override { return skipByDepth(); }

private:
    LogFormat m_format;
    int m_formatPosition = 0;
    int m_lineNumber = 0;
    LogEntryReader* m_record = nullptr;
    QTextStream* m_stream;
    QIODevice* m_device;
};

LogReader* openLogReader(const QString& basePath);
LogReader* openLogReader(const QString& headerPath, const QString& dataPath);
LogReader* createLogReader(const LogFormat& format, QTextStream* stream);
// Clones of every node the header reader delivers; takes and deletes the reader.
LogFormat readLogFormat(Reader* reader);
} // namespace IsoXml
