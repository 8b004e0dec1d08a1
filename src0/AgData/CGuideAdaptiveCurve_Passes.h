// Neighbouring passes of a driven pass: the pass offset sideways by a distance, with the loops the
// offset would form inside bends cut away and the gaps at outside bends bridged, so the result is
// one chain whose consecutive segments share their end points exactly.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <list>
#include <vector>

// Appends to clOut the pass [pFirst, pLast) offset by dDistance to eSide (Left, or else right).
void vOffsetPass(const line* pFirst, const line* pLast, double dDistance, CompGeom::Primitives::ESide eSide,
                 std::list<line>& clOut, double dJoinRadius);
// Appends a copy of [pFirst, pLast) with the segments its offset would fold back over removed.
void vCopyResolved(const line* pFirst, const line* pLast, double dDistance, CompGeom::Primitives::ESide eSide,
                   std::list<line>& clOut);
// Appends every segment moved sideways; starts within dJoinRadius of the previous end are snapped
// onto it, larger gaps get a bridging segment.
void vOffsetLines(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itLast, double dDistance,
                  CompGeom::Primitives::ESide eSide, std::list<line>& clOut, double dJoinRadius);
// The points of a chain: the first start point, then every end point.
void vLinesToPoints(std::list<line>::const_iterator itFirst, std::list<line>::const_iterator itLast,
                    std::vector<xy>& clPoints);
