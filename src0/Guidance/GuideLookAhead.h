// The christmas tree: four look-ahead points on the current pass ahead of the vehicle, spaced
// further apart the further they are; here for pivot circles and for passes beside recorded curves.
#pragma once

#include "AgData/CGeoObjectSet.h"
#include "AgData/PolylineRecord.h"
#include "Geodetic/CPosition.h"
#include "Geometry/Guide/CWindow.h"
#include "Hardware/CVelocityProvider.h"

#include <memory>
#include <vector>

class CGuideCircle;
class CGuideline;
class CPolylineRecord;

namespace Guidance
{

// 2, 2, 4, 8 for tree points 0 to 3; indices outside are held to the ends.
double dChristmasTreeStep(int k);

// Replaces the tangent (the old one is deleted first) by the chord of the current ring
// around the vehicle, ahead point first, and puts the tree on that ring at arcs of 2, 4, 8 and 16
// times the speed (at most 3 m/s). Without an active, defined circle, or on a ring of no radius,
// there is no tangent and the tree keeps its four points. The set's listeners hear 1 when the ring
// changes.
void vBuildCircleTangent(CPointList& tree, std::unique_ptr<CGuideline>& pclTangent, CGuideCircle* pclCircle,
                         const CVelocityProvider* pclVehicle, const CPosition& clPos, CGeoObjectSet* pclNotify,
                         int iZone, int iHemisphere, double dWidth);

// Passes beside recorded polylines. Bearings are compass bearings; side 0 is the left of the walk
// (or of the outward bearing), side 1 its right.
using RecordIterator = GeoData::PolylineRecord::iterator;

// The mean bearing outward past the record's end at which it stands, over up to iVertices
// vertices (at least 2); 0 for a record of one vertex.
double dGetExtHeading(RecordIterator it, int iVertices);
// Whether the start of the pass beside this end, dOffset to iSide, lies ahead of a vehicle heading
// back along the record, nearer than dMaxDist2 (squared); its squared distance goes to pdDist2.
bool bTestPassStart(RecordIterator it, int iSide, double dOffset, double dMaxDist2, double* pdDist2, const xy& stPoint,
                    double dTravelBearing);
// The record end (1 first, 2 last vertex) and side of the nearest pass start ahead within dRange,
// over the records of more than 10 vertices in the list; pclExclude is tested at its start only.
bool bFindAdjacentPass(double dRange, CPolylineRecord** ppRecord, int* piEnd, int* piSide, const xy& stPoint,
                       double dWidth, double dTravelBearing, const CGeoObjectSet::SObjNode* pstFirst,
                       const CPolylineRecord* pclExclude);
// The vertex moved dDistance to iSide of the walk.
void vVertexSideOffset(RecordIterator it, int iSide, bool bForward, double dDistance, xy* pstOut);
// Walks from start (skipping iSkip vertices) to the first vertex whose offset point lies at least
// dMinDist from *pstRef and, unless bNoAheadCheck, ahead of stFrom; the point goes to pstOut. Past
// the record's end the record is extended along its outward bearing and the end is returned.
RecordIterator itFindLookAheadVertex(RecordIterator start, int iSide, bool bForward, int iSkip, const xy* pstRef,
                                     double dMinDist, double dOffset, bool bNoAheadCheck, xy* pstOut, xy stFrom,
                                     double dTravelBearing);
// The four tree points along the pass beside a record, their distances from the vehicle rising.
void vRecordedCurveTree(double dLookAhead, double dTravelBearing, RecordIterator start, int iSide, bool bForward,
                        double dOffset, const xy* pstVehicle, xy stFrom, std::vector<xy>* pTree);

// Moves it to the next object of a point class (2 to 11), starting with the one it stands on;
// false when there is none left.
bool bNextPointObject(CGeoObjectSet::const_iterator& it, const CGeoObjectSet::const_iterator& end);
// The point object of the set nearest stPoint among those whose class lies in [iMinType,
// iMaxType]; none (and DBL_MAX) when the set holds no such point with a position.
void vFindNearestPoint(const CGeoObjectSet* pclSet, const xy& stPoint, int iMinType, int iMaxType, CGeoData** ppNearest,
                       double* pdDistance);

} // namespace Guidance
