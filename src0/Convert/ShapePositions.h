// The shapefile writer over positions of the working zone: X longitude, Y latitude (degrees on
// WGS 84), Z the altitude; points may also be given in metres of the zone.
#pragma once

#include "Geodetic/CPosition.h"
#include "Tools/CShapeFile.h"

namespace VaxmorShape
{
double dGetX(const CPosition& position);
double dGetY(const CPosition& position);
double dGetZ(const CPosition& position);

class CPositionShapeFile : public CShapeFile<CPosition, &dGetX, &dGetY, &dGetZ>
{
public:
    using CShapeFile::CShapeFile;
    using CShapeFile::vAddPoint;

    // Easting and northing of the working zone, altitude 0, measure 0.
    void vAddPoint(const xy& point);
};
} // namespace VaxmorShape

namespace VaxmorShape
{
// Ends one shape and its row: the collected vertices as a shape, or a null shape when there are
// none, so that every row keeps its own shape record.
void vWriteShapeAndRow(CPositionShapeFile& file, const CRecord& row);
} // namespace VaxmorShape
