/*
 * Turns a stream of 8-byte numbers into the same kind of node sequence that an XML reader
 * delivers. Each number yields two steps of readNext(): first a GridCell, then an EndElement for
 * it, with m_noOpenCell remembering which is due. When the stream runs out, the current node
 * becomes an EndOfFile and readNext() returns false.
 */
#include "IsoXml/GridReader.h"

#include "IsoXml/FileLookup.h"
#include "IsoXml/GridCell.h"
#include "IsoXml/Message.h"
#include "IsoXml/StructureNodes.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace IsoXml
{
GridReader::GridReader(const QString& name, std::unique_ptr<QDataStream> stream, std::unique_ptr<QIODevice> device)
    : m_stream(std::move(stream)), m_device(std::move(device))
{
    setName(name);
    setCurrent(std::make_unique<StartOfFile>());
}

GridReader::~GridReader()
{
    close();
}

void GridReader::close()
{
    // The stream reads through a plain pointer to the device, so it has to go first.
    m_stream.reset();
    setCurrent(nullptr);
    if (m_device)
    {
        m_device->close();
        m_device.reset();
    }
}

bool GridReader::readNext()
{
    if (!m_noOpenCell)
    {
        auto end = std::make_unique<EndElement>();
        // The count has already moved past the cell: the first cell carries number 0 and its end
        // element 1.
        end->setLineNumber(m_cellCount);
        end->setEndType(NodeType::GCL);
        setCurrent(std::move(end));
        m_noOpenCell = true;
        return true;
    }
    if (m_stream && !m_stream->atEnd())
    {
        // QDataStream reads big-endian unless told otherwise, which is the byte order of the grid
        // data.
        qint64 zone = 0;
        *m_stream >> zone;
        // A short last cell would otherwise read as zone 0 and be taken for real data.
        if (m_stream->status() != QDataStream::Ok)
        {
            // The number is zero-based: 20 bytes hold cells 0 and 1, and the error names cell 2.
            raise(QStringLiteral("Grid data in %1 ends inside cell %2: a cell takes 8 bytes."),
                  {name(), QString::number(m_cellCount)});
        }
        auto cell = std::make_unique<GridCell>();
        cell->setLineNumber(m_cellCount);
        // Zone 5 becomes "TZN5", the form in which a cell refers to its treatment zone.
        cell->setTreatmentZoneIdRef(QStringLiteral("TZN%1").arg(zone));
        setCurrent(std::move(cell));
        m_noOpenCell = false;
        ++m_cellCount;
        return true;
    }
    auto eof = std::make_unique<EndOfFile>();
    eof->setLineNumber(m_cellCount);
    setCurrent(std::move(eof));
    return false;
}

bool GridReader::skipCurrentElement()
{
    // Drops the pending end element, so the call lands on the next cell or the end of the file.
    m_noOpenCell = true;
    return readNext();
}

std::unique_ptr<GridReader> createGridReader(std::unique_ptr<QDataStream> stream)
{
    return std::make_unique<GridReader>(QStringLiteral("Unnamed"), std::move(stream), nullptr);
}

std::unique_ptr<GridReader> openGridReader(const QString& basePath)
{
    const QFileInfo base(basePath);
    const QString path = findTaskDataFile(base.path(), base.fileName() + QStringLiteral(".bin"));
    auto file = std::make_unique<QFile>(path);
    if (!file->exists())
    {
        raise(QStringLiteral("File, \"%1\", does not exist."), {path});
    }
    if (!file->open(QIODevice::ReadOnly))
    {
        raise(QStringLiteral("Failed to open file, \"%1\", for reading."), {path});
    }
    // Takes the plain pointer before the file is moved; the move leaves the QFile object where it
    // is.
    auto stream = std::make_unique<QDataStream>(file.get());
    return std::make_unique<GridReader>(path, std::move(stream), std::move(file));
}
} // namespace IsoXml
