// Reads a time log: every record line of the data file yields the header's nodes again, with
// the record's values in the header's variable entries.
#pragma once

#include "IsoXml/BaseReader.h"
#include "IsoXml/LogEntryReader.h"
#include "IsoXml/Reader.h"

#include <QIODevice>
#include <QTextStream>

#include <memory>
#include <vector>

namespace IsoXml
{

// The header's nodes, owned.
using LogFormat = std::vector<std::unique_ptr<BaseNode>>;

class LogReader : public BaseReader
{
public:
    // device: the one the stream reads, when the reader is to close and delete it.
    LogReader(const QString& name, LogFormat format, std::unique_ptr<QTextStream> stream,
              std::unique_ptr<QIODevice> device);
    ~LogReader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override { return skipByDepth(); }

private:
    LogFormat m_format;
    int m_formatPosition = 0;
    int m_lineNumber = 0;
    std::unique_ptr<LogEntryReader> m_record;
    std::unique_ptr<QTextStream> m_stream;
    std::unique_ptr<QIODevice> m_device;
};

std::unique_ptr<LogReader> openLogReader(const QString& basePath);
std::unique_ptr<LogReader> openLogReader(const QString& headerPath, const QString& dataPath);
std::unique_ptr<LogReader> createLogReader(LogFormat format, std::unique_ptr<QTextStream> stream);
// Clones of every node the header reader delivers; closes the reader.
LogFormat readLogFormat(std::unique_ptr<Reader> reader);
} // namespace IsoXml
