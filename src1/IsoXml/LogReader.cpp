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
LogReader::LogReader(const QString& name, const LogFormat& format, QTextStream* stream, QIODevice* device)
    : m_format(format), m_stream(stream), m_device(device)
{
    setName(name);
    setCurrent(new StartOfFile);
}

LogReader::~LogReader()
{
    close();
}

void LogReader::close()
{
    delete m_stream;
    m_stream = nullptr;
    setCurrent(nullptr);
    delete m_record;
    m_record = nullptr;
    for (BaseNode*& node : m_format)
    {
        delete node;
        node = nullptr;
    }
    if (m_device)
    {
        m_device->close();
        delete m_device;
        m_device = nullptr;
    }
}

bool LogReader::readNext()
{
    if (!m_stream)
    {
        return false;
    }
    if (!m_record)
    {
        QString line;
        bool found = false;
        while (m_stream->readLineInto(&line))
        {
            ++m_lineNumber;
            if (!line.isEmpty())
            {
                found = true;
                break;
            }
        }
        if (!found)
        {
            auto* eof = new EndOfFile;
            eof->setLineNumber(m_lineNumber);
            setCurrent(eof);
            return false;
        }
        m_record = new LogEntryReader(m_lineNumber, line);
        m_formatPosition = 0;
    }
    if (m_formatPosition >= m_format.size())
    {
        raise(QStringLiteral("Error: Format index, %1, out of range, %2"),
              {QString::number(m_formatPosition), QString::number(m_format.size())});
    }
    std::unique_ptr<BaseNode> node(m_format.at(m_formatPosition)->clone());
    node->setLineNumber(m_lineNumber);
    if (auto* logNode = dynamic_cast<BaseNodeWithLogData*>(node.get()))
    {
        logNode->readLogEntry(*m_record);
    }
    setCurrent(node.release());
    ++m_formatPosition;
    if (m_formatPosition >= m_format.size())
    {
        delete m_record;
        m_record = nullptr;
    }
    return true;
}

LogFormat readLogFormat(Reader* reader)
{
    if (!reader)
    {
        raise(QStringLiteral("Error: Can not read a format from a null reader."));
    }
    std::unique_ptr<Reader> owned(reader);
    if (!reader->logFormatMode())
    {
        raise(QStringLiteral("Error: Can not read a format unless reader is in log format mode."));
    }
    LogFormat format;
    try
    {
        while (reader->readNext())
        {
            format.append(reader->current()->clone());
        }
    }
    catch (...)
    {
        qDeleteAll(format);
        throw;
    }
    reader->close();
    return format;
}

LogReader* createLogReader(const LogFormat& format, QTextStream* stream)
{
    return new LogReader(QStringLiteral("Unnamed"), format, stream, nullptr);
}

LogReader* openLogReader(const QString& headerPath, const QString& dataPath)
{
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
        qDeleteAll(format);
        raise(error, {dataPath});
    }
    auto* stream = new QTextStream(file.get());
    return new LogReader(dataPath, format, stream, file.release());
}

LogReader* openLogReader(const QString& basePath)
{
    const QFileInfo base(basePath);
    const QString dir = base.path();
    const QString stem = base.fileName();
    return openLogReader(findTaskDataFile(dir, stem + QStringLiteral(".xml")),
                         findTaskDataFile(dir, stem + QStringLiteral(".bin")));
}
} // namespace IsoXml
