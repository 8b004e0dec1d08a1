// The applied-record polyline as a geo data object of a job. Its records are not read or written
// here yet.
#pragma once

#include "AgData/CGeoData.h"
#include "AgData/PolylineRecord.h"

class CPolylineRecord : public GeoData::PolylineRecord, public CGeoData
{
public:
    CPolylineRecord() : CGeoData(0, 0) { m_iClass = I_CLASS_RECORD; }

    void vGetExtents(SExtents* pstExtents, int iMode) const override;
    unsigned uiGetPosCount() const override;
    int iWriteToFile(CAgFile*) override { return I_RES_NOT_SUPPORTED; }
    int iGetFromFile(CAgFile*) override { return I_RES_NOT_SUPPORTED; }
    std::size_t size() const override { return uiGetPosCount(); }
    bool empty() const override { return bIsEmpty(); }
};
