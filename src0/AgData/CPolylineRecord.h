// The applied-record polyline as a geo data object of a job.
#pragma once

#include "AgData/CGeoData.h"
#include "AgData/PolylineRecord.h"

class CPolylineRecord : public GeoData::PolylineRecord, public CGeoData
{
public:
    int iGetClassId() const override { return CLASS_POLYLINE_RECORD; }
};
