/*
 * Presents a directory of linked files as one stream by keeping a stack of open readers. Each call
 * to readNext asks the top reader; a reference pushes a reader for the referenced file, and an
 * exhausted reader is popped so that reading resumes just after the reference. The nodes that only
 * serve the linking are swallowed on the way. m_readers and m_paths must grow and shrink together.
 */
#include "IsoXml/ExtReader.h"

#include "IsoXml/ExternalFileElements.h"
#include "IsoXml/FileLookup.h"
#include "IsoXml/LogReader.h"
#include "IsoXml/Message.h"
#include "IsoXml/Reader.h"
#include "IsoXml/StructureNodes.h"
#include "IsoXml/TimeLog.h"

#include <QFileInfo>

namespace IsoXml
{
namespace
{
// The canonical path makes different spellings of one file compare equal. It is empty for a file
// that does not exist, hence the fallback to the absolute path.
QString fileKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
} // namespace

ExtReader::ExtReader(const QString& directory, const QString& fileName, bool lenient)
    : m_directory(directory), m_lenient(lenient)
{
    const QString path = findTaskDataFile(directory, fileName);
    push(openReader(path, lenient, false), path);
}

// The name lookup falls back to ignoring case, so TASKDATA.XML is found as well.
ExtReader::ExtReader(const QString& directory, bool lenient)
    : ExtReader(directory, QStringLiteral("TaskData.xml"), lenient)
{
}

ExtReader::~ExtReader()
{
    close();
}

void ExtReader::push(std::unique_ptr<BaseReader> reader, const QString& path)
{
    m_readers.push_back(std::move(reader));
    m_paths.append(fileKey(path));
}

void ExtReader::popTop()
{
    // The reader leaves the stack before it is closed, so the stack is already consistent if
    // close() throws.
    std::unique_ptr<BaseReader> top = std::move(m_readers.back());
    m_readers.pop_back();
    m_paths.removeLast();
    top->close();
}

void ExtReader::close()
{
    // Bottom first, as the files were opened.
    for (std::unique_ptr<BaseReader>& reader : m_readers)
    {
        reader->close();
        reader.reset();
    }
    m_readers.clear();
    m_paths.clear();
}

// Belongs to the top reader, and is null once the stack has been closed.
BaseNode* ExtReader::current() const
{
    return m_readers.empty() ? nullptr : m_readers.back()->current();
}

bool ExtReader::readNext()
{
    if (m_readers.empty())
    {
        return false;
    }
    for (;;)
    {
        BaseReader* top = m_readers.back().get();
        if (!top->readNext())
        {
            // The bottom reader is never popped here, so a finished stream keeps returning false.
            if (m_readers.size() == 1)
            {
                return false;
            }
            popTop();
            continue;
        }
        const BaseNode* node = top->current();
        switch (node->type())
        {
        // Only the end of the bottom file is the end of the stream. For a nested file the loop
        // goes on until its reader returns false and is popped.
        case NodeType::EOF_:
            if (m_readers.size() == 1)
            {
                return true;
            }
            continue;
        case NodeType::END:
        {
            // The matching start nodes were swallowed too, so passing these ends on would
            // unbalance the stream.
            const int closed = static_cast<const EndElement*>(node)->endType();
            if (closed == NodeType::XFR || closed == NodeType::XFC || closed == NodeType::TLG)
            {
                continue;
            }
            return true;
        }
        case NodeType::XFR:
        {
            const auto* ref = static_cast<const ExternalFileReference*>(node);
            // For "TSK00001" this looks for TSK00001.xml, in any case if there is no exact match.
            const QString path = findTaskDataFile(m_directory, ref->fileName() + QStringLiteral(".xml"));
            // A file that leads back to itself would otherwise open readers without end.
            if (m_paths.contains(fileKey(path)))
            {
                raise(QStringLiteral("The external file \"%1\" referenced in %2 at %3 is already being read."),
                      {path, top->name(), QString::number(node->lineNumber())});
            }
            push(openReader(path, m_lenient, false), path);
            continue;
        }
        // Dropping the root of an external file makes its children appear where the reference
        // stood.
        case NodeType::XFC:
            continue;
        case NodeType::TLG:
        {
            const auto* log = static_cast<const TimeLog*>(node);
            const QString base = QStringLiteral("%1/%2").arg(m_directory, log->fileName());
            std::unique_ptr<LogReader> reader = openLogReader(base);
            // The name must be taken before the move, which leaves reader empty.
            const QString name = reader->name();
            push(std::move(reader), name);
            continue;
        }
        default:
            return true;
        }
    }
}

bool ExtReader::skipCurrentElement()
{
    if (m_readers.empty())
    {
        return false;
    }
    return skipByDepth();
}
} // namespace IsoXml
