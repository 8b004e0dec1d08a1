/*
 * Turns the successive positions of one applied record into attribute rows and cross marks. Both
 * public calls go through vUpdate, which keeps the previous position and builds the mark from the
 * step between the two, so positions must arrive in travel order.
 */
#include "Convert/CStandardRecordPointInfo.h"

#include "AgData/CPolylineRecord.h"

#include <cmath>

namespace VaxmorShape::GeoData
{

// Only a pointer is kept, so the record must outlive this object; its width is read again for each
// mark.
CStandardRecordPointInfo::CStandardRecordPointInfo(const CPolylineRecord& record)
    : m_pclRecord(&record), m_astFields{{"LAT", 13, 8, eDouble}, {"LON", 13, 8, eDouble}, {"ELEVATION", 9, 2, eDouble}}
{
}

void CStandardRecordPointInfo::vUpdate(const CPosition& position)
{
    if (m_bFirst)
    {
        m_bFirst = false;
        m_clLast = position;
        return;
    }
    if (position == m_clLast)
        return;
    // Half the width goes to each side: with width 6 and travel due north, the unit normal is (-1,
    // 0), so left lies 3 west and right 3 east.
    const double half = static_cast<double>(m_pclRecord->m_fWidth * 0.5F);
    const double dx = position.dGetEasting() - m_clLast.dGetEasting();
    const double dy = position.dGetNorthing() - m_clLast.dGetNorthing();
    // A quarter turn left of the travel, made unit length.
    double ux = -dy;
    double uy = dx;
    const double length = std::hypot(ux, uy);
    if (length > 0.0)
    {
        ux /= length;
        uy /= length;
    }
    else
    {
        ux = 0.0;
        uy = 1.0;
    }
    CPosition left = position;
    CPosition right = position;
    left += xy(ux * half, uy * half);
    right += xy(-ux * half, -uy * half);
    m_aclMark = {left, right};
    m_clLast = position;
}

CRecord CStandardRecordPointInfo::clGetRecord(const CPosition& position)
{
    vUpdate(position);
    CRecord row(m_astFields);
    row.attribute("LAT").vSetDouble(position.dGetLat());
    row.attribute("LON").vSetDouble(position.dGetLong());
    row.attribute("ELEVATION").vSetDouble(static_cast<double>(position.fGetAltitude()));
    return row;
}

const std::vector<CPosition>& CStandardRecordPointInfo::aclGetMark(const CPosition& position)
{
    vUpdate(position);
    return m_aclMark;
}

} // namespace VaxmorShape::GeoData
