// Points in metres of the working UTM zone, as the geo data objects hold them, turned into
// positions that know their latitude and longitude. The zone must already be fixed.
#pragma once

#include "Geodetic/CPosition.h"

#include <list>

class CPolylineRecord;

namespace VaxmorGeo
{
CPosition clPositionInZone(const xy& point, double altitude = 0.0);

// The centre line of an applied record, one segment per pair of consecutive positions; empty below
// two positions.
std::list<line> recordSegments(const CPolylineRecord& record);

// The outline of the swath the record covered: the left edge forwards, the right edge in the
// direction that does not cross the ends, back to the first point. Empty when either edge is.
std::list<xy> recordOutline(const CPolylineRecord& record);
} // namespace VaxmorGeo
