/*
 * Supplies the coordinate accessors the shapefile template is instantiated with, a conversion for
 * points given in zone metres, and the step that keeps shapes and attribute rows paired.
 */
#include "Convert/ShapePositions.h"

#include "Convert/WorkingZone.h"

namespace VaxmorShape
{

double dGetX(const CPosition& position)
{
    return position.dGetLong();
}

double dGetY(const CPosition& position)
{
    return position.dGetLat();
}

double dGetZ(const CPosition& position)
{
    return static_cast<double>(position.fGetAltitude());
}

void CPositionShapeFile::vAddPoint(const xy& point)
{
    vAddPoint(VaxmorGeo::clPositionInZone(point), 0.0);
}

} // namespace VaxmorShape

namespace VaxmorShape
{

void vWriteShapeAndRow(CPositionShapeFile& file, const CRecord& row)
{
    if (file.uiVertexCount() > 0)
        file.vWriteShape();
    else
        file.vWriteNullShape();
    // The row fills the table's current record first, because vWriteRecord then stores that
    // record.
    file.m_clDBF.clGetRecord() = row;
    file.m_clDBF.vWriteRecord(true);
}

} // namespace VaxmorShape
