// Attribute rows per vertex of a shapefile set, and the cross marks of an applied record: a short
// line across the pass at each position, as wide as the swath.
#pragma once

#include "Geodetic/CPosition.h"
#include "Tools/ShapeRecord.h"

#include <vector>

class CPolylineRecord;

namespace VaxmorShape::GeoData
{

class CShapePointInfoBase
{
public:
    virtual ~CShapePointInfoBase() = default;
    virtual const std::vector<SFieldDef>& astGetFields() const = 0;
    virtual CRecord clGetRecord(const CPosition& position) = 0;
};

class CStandardRecordPointInfo : public CShapePointInfoBase
{
public:
    explicit CStandardRecordPointInfo(const CPolylineRecord& record);

    const std::vector<SFieldDef>& astGetFields() const override { return m_astFields; }
    // LAT, LON and ELEVATION of the position; advances the mark.
    CRecord clGetRecord(const CPosition& position) override;
    // Left end, right end; empty until the second position.
    const std::vector<CPosition>& aclGetMark(const CPosition& position);

private:
    void vUpdate(const CPosition& position);

    const CPolylineRecord* m_pclRecord;
    std::vector<SFieldDef> m_astFields;
    CPosition m_clLast;
    bool m_bFirst = true;
    std::vector<CPosition> m_aclMark;
};

} // namespace VaxmorShape::GeoData
