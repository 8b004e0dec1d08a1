// Reads grid data: 8-byte big-endian treatment-zone numbers, one grid cell each.
#pragma once

#include "IsoXml/BaseReader.h"

#include <QDataStream>
#include <QIODevice>

#include <memory>

namespace IsoXml
{
class GridReader : public BaseReader
{
public:
    // device: the one the stream reads, when the reader is to close and delete it.
    GridReader(const QString& name, std::unique_ptr<QDataStream> stream, std::unique_ptr<QIODevice> device);
    ~GridReader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override;

private:
    int m_cellCount = 0;
    bool m_noOpenCell = true;
    std::unique_ptr<QDataStream> m_stream;
    std::unique_ptr<QIODevice> m_device;
};

std::unique_ptr<GridReader> createGridReader(std::unique_ptr<QDataStream> stream);
std::unique_ptr<GridReader> openGridReader(const QString& basePath);
} // namespace IsoXml
