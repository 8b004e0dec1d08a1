/*
 * Replays the header's nodes once for every non-empty line of the data file. readLogFormat()
 * collects the nodes, then readNext() clones them one at a time and lets those with log data draw
 * their values from the current record. A header of 3 nodes and a file of 2 records give 6 nodes,
 * followed by an EndOfFile. The record lives in m_record until the last header node has been
 * delivered.
 */
#include "IsoXml/LogReader.h"

#include "IsoXml/BaseNodeWithLogData.h"
#include "IsoXml/FileLookup.h"
#include "IsoXml/LogEntryReader.h"
#include "IsoXml/Message.h"
#include "IsoXml/Reader.h"
#include "IsoXml/StructureNodes.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace IsoXml
{
LogReader::LogReader(const QString& name, LogFormat format, std::unique_ptr<QTextStream> stream,
                     std::unique_ptr<QIODevice> device)
    : m_format(std::move(format)), m_stream(std::move(stream)), m_device(std::move(device))
{
    setName(name);
    setCurrent(std::make_unique<StartOfFile>());
}

LogReader::~LogReader()
{
    close();
}

void LogReader::close()
{
    // The stream points into the device, so it is destroyed before the device is closed.
    m_stream.reset();
    setCurrent(nullptr);
    m_record.reset();
    // Frees the nodes but keeps the vector's length, leaving null entries. The null stream makes
    // readNext() return before it could touch them.
    for (std::unique_ptr<BaseNode>& node : m_format)
    {
        node.reset();
    }
    if (m_device)
    {
        m_device->close();
        m_device.reset();
    }
}

bool LogReader::readNext()
{
    if (!m_stream)
    {
        return false;
    }
    // No record in hand means the previous one is finished, or that reading has just begun.
    if (!m_record)
    {
        QString line;
        bool found = false;
        while (m_stream->readLineInto(&line))
        {
            // Empty lines count as well, so that messages and nodes carry the true line number in
            // the file.
            ++m_lineNumber;
            // A line of blanks only is not empty; it goes on to LogEntryReader, which refuses it.
            if (!line.isEmpty())
            {
                found = true;
                break;
            }
        }
        if (!found)
        {
            auto eof = std::make_unique<EndOfFile>();
            eof->setLineNumber(m_lineNumber);
            setCurrent(std::move(eof));
            return false;
        }
        m_record = std::make_unique<LogEntryReader>(m_lineNumber, line);
        m_formatPosition = 0;
    }
    // Reached when the header supplied no nodes at all, since a finished record is dropped below.
    if (m_formatPosition >= int(m_format.size()))
    {
        raise(QStringLiteral("Error: Format index, %1, out of range, %2"),
              {QString::number(m_formatPosition), QString::number(m_format.size())});
    }
    // The header node stays untouched as the template for later records.
    std::unique_ptr<BaseNode> node = m_format.at(static_cast<size_t>(m_formatPosition))->clone();
    node->setLineNumber(m_lineNumber);
    if (auto* logNode = dynamic_cast<BaseNodeWithLogData*>(node.get()))
    {
        // All nodes of a record share this one cursor, so the header's node order decides which
        // values each receives.
        logNode->readLogEntry(*m_record);
    }
    setCurrent(std::move(node));
    ++m_formatPosition;
    if (m_formatPosition >= int(m_format.size()))
    {
        // Makes the next call fetch a new line; values left over in this record are ignored.
        m_record.reset();
    }
    return true;
}

LogFormat readLogFormat(std::unique_ptr<Reader> reader)
{
    if (!reader)
    {
        raise(QStringLiteral("Error: Can not read a format from a null reader."));
    }
    if (!reader->logFormatMode())
    {
        raise(QStringLiteral("Error: Can not read a format unless reader is in log format mode."));
    }
    LogFormat format;
    while (reader->readNext())
    {
        // Cloned because the node belongs to the reader. The node that is current when readNext()
        // returns false is not collected.
        format.push_back(reader->current()->clone());
    }
    reader->close();
    return format;
}

std::unique_ptr<LogReader> createLogReader(LogFormat format, std::unique_ptr<QTextStream> stream)
{
    return std::make_unique<LogReader>(QStringLiteral("Unnamed"), std::move(format), std::move(stream), nullptr);
}

std::unique_ptr<LogReader> openLogReader(const QString& headerPath, const QString& dataPath)
{
    // The header comes first, so a fault in it is reported before the data file is looked at.
    LogFormat format = readLogFormat(openReader(headerPath, false, true));
    auto file = std::make_unique<QFile>(dataPath);
    QString error;
    if (!file->exists())
    {
        error = QStringLiteral("File, \"%1\", does not exist.");
    }
    else if (!file->open(QIODevice::ReadOnly | QIODevice::Text))
    {
        error = QStringLiteral("Failed to open file, \"%1\", for reading.");
    }
    if (!error.isEmpty())
    {
        raise(error, {dataPath});
    }
    auto stream = std::make_unique<QTextStream>(file.get());
    return std::make_unique<LogReader>(dataPath, std::move(format), std::move(stream), std::move(file));
}

std::unique_ptr<LogReader> openLogReader(const QString& basePath)
{
    const QFileInfo base(basePath);
    const QString dir = base.path();
    // fileName() keeps dots in the name: "logs/a.b" leads to "a.b.xml" and "a.b.bin".
    const QString stem = base.fileName();
    return openLogReader(findTaskDataFile(dir, stem + QStringLiteral(".xml")),
                         findTaskDataFile(dir, stem + QStringLiteral(".bin")));
}
} // namespace IsoXml
