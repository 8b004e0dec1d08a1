// Reads grid data: 8-byte big-endian treatment-zone numbers, one grid cell each.
#pragma once

#include "IsoXml/BaseReader.h"

class QDataStream;
class QIODevice;

namespace IsoXml
{
class GridReader : public BaseReader
{
public:
    // Takes the stream, and the device when one is given.
    GridReader(const QString& name, QDataStream* stream, QIODevice* device);
    ~GridReader() override;

    void close() override;
    bool readNext() override;
    bool skipCurrentElement() override;

private:
    int m_cellCount = 0;
    bool m_noOpenCell = true;
    QDataStream* m_stream;
    QIODevice* m_device;
};

GridReader* createGridReader(QDataStream* stream);
GridReader* openGridReader(const QString& basePath);
} // namespace IsoXml
