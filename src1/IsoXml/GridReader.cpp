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
GridReader::GridReader(const QString& name, QDataStream* stream, QIODevice* device) : m_stream(stream), m_device(device)
{
    setName(name);
    setCurrent(new StartOfFile);
}

GridReader::~GridReader()
{
    close();
}

void GridReader::close()
{
    delete m_stream;
    m_stream = nullptr;
    setCurrent(nullptr);
    if (m_device)
    {
        m_device->close();
        delete m_device;
        m_device = nullptr;
    }
}

bool GridReader::readNext()
{
    if (!m_noOpenCell)
    {
        auto* end = new EndElement;
        end->setLineNumber(m_cellCount);
        end->setEndType(NodeType::GCL);
        setCurrent(end);
        m_noOpenCell = true;
        return true;
    }
    if (m_stream && !m_stream->atEnd())
    {
        qint64 zone = 0;
        *m_stream >> zone;
        // A short last cell would otherwise read as zone 0 and be taken for real data.
        if (m_stream->status() != QDataStream::Ok)
        {
            raise(QStringLiteral("Grid data in %1 ends inside cell %2: a cell takes 8 bytes."),
                  {name(), QString::number(m_cellCount)});
        }
        auto cell = std::make_unique<GridCell>();
        cell->setLineNumber(m_cellCount);
        cell->setTreatmentZoneIdRef(QStringLiteral("TZN%1").arg(zone));
        setCurrent(cell.release());
        m_noOpenCell = false;
        ++m_cellCount;
        return true;
    }
    auto* eof = new EndOfFile;
    eof->setLineNumber(m_cellCount);
    setCurrent(eof);
    return false;
}

bool GridReader::skipCurrentElement()
{
    m_noOpenCell = true;
    return readNext();
}

GridReader* createGridReader(QDataStream* stream)
{
    return new GridReader(QStringLiteral("Unnamed"), stream, nullptr);
}

GridReader* openGridReader(const QString& basePath)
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
    auto* stream = new QDataStream(file.get());
    return new GridReader(path, stream, file.release());
}
} // namespace IsoXml
