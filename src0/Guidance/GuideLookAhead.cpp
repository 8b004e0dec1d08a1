/*
 * Places look-ahead points in front of the vehicle, either on the current ring of a circle or
 * along the pass beside a recorded polyline. For a polyline, bFindAdjacentPass picks a record end
 * and side, and vRecordedCurveTree then walks from a start vertex, asking itFindLookAheadVertex
 * for one point after another. Both trees take their spacing from dChristmasTreeStep. Angles are
 * compass bearings except on the ring, where they are converted to mathematical ones. The
 * functions keep no state between calls; results go out through the arguments.
 */
#include "Guidance/GuideLookAhead.h"

#include "AgData/CAgPointBase.h"

#include <cfloat>

#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolylineRecord.h"
#include "Geodetic/GuideGeometry.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Guidance
{

namespace
{
constexpr double kLookAheadPi = std::numbers::pi;
// The tree looks no further than a vehicle at this speed would, in metres per second.
constexpr double kTreeSpeedCap = 3.0;
// Shortest chord the tangent is built on: a standing vehicle still gets a line with a direction.
constexpr double kMinTangentArc = 0.01;

CPosition clAt(const xy& p)
{
    CPosition::SUTMPos u;
    u.dEasting = p.x;
    u.dNorthing = p.y;
    CPosition c;
    c.vSetUTMPos(u);
    return c;
}
// The walk can leave a record on either side, so both shared sentinels count as the end. That lets
// the helpers run in either direction without access to the record itself.
bool bAtEnd(const RecordIterator& it)
{
    const auto* e = it.pstElement();
    return e == &RecordIterator::m_stEndElement || e == &RecordIterator::m_stPreBeginElement;
}

RecordIterator itStep(RecordIterator it, bool bForward)
{
    if (bForward)
        ++it;
    else
        --it;
    return it;
}

xy stMove(const xy& p, double dBearing, double dDistance)
{
    return stParallelOffsetPoint(p, dBearing, dDistance, 0);
}

double dBearingTo(const xy& a, const xy& b)
{
    return CompGeom::Primitives::dBearing(a.x, a.y, b.x, b.y);
}
} // namespace

double dChristmasTreeStep(int k)
{
    // Each step is measured from the previous point, so the running sums are 2, 4, 8 and 16.
    static const double s_adSteps[4] = {2.0, 2.0, 4.0, 8.0};
    return s_adSteps[std::clamp(k, 0, 3)];
}

void vBuildCircleTangent(CPointList& tree, std::unique_ptr<CGuideline>& pclTangent, CGuideCircle* pclCircle,
                         const CVelocityProvider* pclVehicle, const CPosition& clPos, CGeoObjectSet* pclNotify,
                         int iZone, int iHemisphere, double dWidth)
{
    tree.resize(4, xy(0.0, 0.0));
    // Dropped before the checks below, so an early return cannot leave a tangent of an earlier
    // position behind.
    pclTangent.reset();
    if (pclCircle == nullptr || !pclCircle->bIsActive() || !pclCircle->bIsDefined())
        return;

    const double dSpeed = std::min(pclVehicle->dGetSpeed(), kTreeSpeedCap);
    const double dTravel = pclVehicle->dGetBearing();
    // The ring update stands first in the condition so that it also runs without a set to notify.
    // It must come before the ring number is read for R.
    if (pclCircle->bUpdateRing(clPos) && pclNotify != nullptr)
        pclNotify->vNotifyListeners(1);

    double adCircle[3];
    pclCircle->vGetCenter(adCircle);
    const xy stCentre(adCircle[0], adCircle[1]);
    // Ring numbers below zero lie inside the base circle: radius 100, spacing 10 and ring -2 give
    // 80.
    const double R = adCircle[2] + pclCircle->dGetSpacing() * static_cast<double>(pclCircle->iGetRingNumber());
    // An inner ring that has shrunk to the centre has no arc to look along.
    if (!(R > 0.0))
        return;
    const double b = CompGeom::Primitives::dBearing(stCentre.x, stCentre.y, clPos.dGetEasting(), clPos.dGetNorthing());
    // Seen from the centre, clockwise travel points a quarter turn past the vehicle's own bearing.
    // A vehicle north of the centre (b = 0) heading east (pi/2) is therefore clockwise.
    const bool bClockwise = dAngleFromTo(b, dTravel) <= kLookAheadPi;

    // From compass to mathematical angle; the sense of rotation flips, so clockwise travel now
    // lowers the angle.
    const double m = kLookAheadPi / 2.0 - b;
    const double dArc = std::fabs(dSpeed) < kMinTangentArc ? kMinTangentArc : dSpeed;
    // The speed serves as an arc length, one second of travel, centred on the vehicle. At 3 m/s on
    // a radius of 100 the chord ends lie 0.015 rad to either side.
    const double half = dArc / R * 0.5;
    const xy P1 = stCentre + xy(std::cos(m - half), std::sin(m - half)) * R;
    const xy P2 = stCentre + xy(std::cos(m + half), std::sin(m + half)) * R;
    const double dTangentWidth = pclCircle->dGetSpacing() * 0.5 + dWidth * 0.5;
    if (dTangentWidth > 0.0)
    {
        pclTangent = std::make_unique<CGuideline>(iZone, iHemisphere);
        pclTangent->vSetBoomWidth(dTangentWidth);
        // P1 has the smaller mathematical angle, so it is the ahead point only for clockwise
        // travel.
        pclTangent->vAddElement(clAt(bClockwise ? P1 : P2));
        pclTangent->vAddElement(clAt(bClockwise ? P2 : P1));
        pclTangent->vSetID(1);
        pclTangent->vSetCurrentLine(0);
        pclTangent->vUpdatePosition(clPos, dTravel, false);
    }

    // The angle accumulates over the loop. At 3 m/s on a radius of 100 the steps are 0.06, 0.06,
    // 0.12 and 0.24 rad, which puts the points 6, 12, 24 and 48 m along the arc. This uses the
    // speed without the tangent's minimum, so at speed 0 all four points coincide.
    double theta = m;
    for (int k = 0; k < 4; ++k)
    {
        const double dStep = dChristmasTreeStep(k) * dSpeed / R;
        theta += bClockwise ? -dStep : dStep;
        tree[static_cast<std::size_t>(k)] = stCentre + xy(std::cos(theta), std::sin(theta)) * R;
    }
}

double dGetExtHeading(RecordIterator it, int iVertices)
{
    SV_ASSERT(iVertices >= 2);
    // A following vertex means that it stands at the first one, and the walk inward goes forward;
    // otherwise it goes backward. The iterator must therefore stand on an end of the record.
    const bool bForward = !bAtEnd(itStep(it, true));
    double dSum = 0.0;
    int iVisited = 1;
    RecordIterator prev = it;
    RecordIterator cur = it;
    while (iVisited < iVertices)
    {
        cur = itStep(cur, bForward);
        if (bAtEnd(cur))
            break;
        // Taken from the inner vertex to the outer one, so that it points out of the record.
        dSum += dBearingTo(cur->stGetXY(), prev->stGetXY());
        prev = cur;
        ++iVisited;
    }
    return iVisited > 1 ? dSum / (iVisited - 1) : 0.0;
}

bool bTestPassStart(RecordIterator it, int iSide, double dOffset, double dMaxDist2, double* pdDist2, const xy& stPoint,
                    double dTravelBearing)
{
    using CompGeom::Primitives::dWrapAngle;
    const double h = dGetExtHeading(it, 2);
    // h points out of the record while the vehicle drives in, so adding pi/2 for side 0 gives the
    // driver's left. With h due north the vehicle heads south and the point lies to the east.
    const xy e = stMove(it->stGetXY(), iSide == 0 ? h + kLookAheadPi / 2.0 : h - kLookAheadPi / 2.0, dOffset);
    // Both must be within 90 degrees of travel: the direction to the pass start, and the direction
    // inward along the record. When either fails, pdDist2 is left unwritten.
    if (!(std::fabs(dWrapAngle(dBearingTo(stPoint, e) - dTravelBearing)) < kLookAheadPi / 2.0 &&
          std::fabs(dWrapAngle(h + kLookAheadPi - dTravelBearing)) < kLookAheadPi / 2.0))
        return false;
    *pdDist2 = dSquaredDistance(e, stPoint);
    return *pdDist2 < dMaxDist2;
}

bool bFindAdjacentPass(double dRange, CPolylineRecord** ppRecord, int* piEnd, int* piSide, const xy& stPoint,
                       double dWidth, double dTravelBearing, const CGeoObjectSet::SObjNode* pstFirst,
                       const CPolylineRecord* pclExclude)
{
    if (pstFirst == nullptr)
        return false;
    double dLimit = dRange * dRange;
    CPolylineRecord* pclBest = nullptr;
    int iEnd = 0;
    int iSide = 0;
    for (const CGeoObjectSet::SObjNode* n = pstFirst; n != nullptr; n = n->pstNext)
    {
        auto* pclRecord = dynamic_cast<CPolylineRecord*>(n->pclObject);
        if (pclRecord == nullptr || pclRecord->size() <= 10)
            continue;
        // Half of each width sets the two swaths edge to edge: 6 m recorded and 4 m own give 5 m.
        const double dOffset = pclRecord->m_fWidth * 0.5 + dWidth * 0.5;
        RecordIterator last = pclRecord->end();
        --last;
        const RecordIterator ends[2] = {pclRecord->begin(), last};
        for (int e = 0; e < 2; ++e)
        {
            if (e == 1 && pclRecord == pclExclude)
                continue;
            for (int s = 0; s < 2; ++s)
            {
                double d2 = 0.0;
                if (!bTestPassStart(ends[e], s, dOffset, dLimit, &d2, stPoint, dTravelBearing))
                    continue;
                // The limit shrinks to the best distance so far, so a later candidate must be
                // strictly nearer and the first of two equals stays.
                dLimit = d2;
                pclBest = pclRecord;
                iEnd = e + 1;
                iSide = s;
            }
        }
    }
    if (pclBest == nullptr)
        return false;
    // Standing on the recorded pass itself rather than beside it.
    RecordIterator it = pclBest->begin();
    if (iEnd == 2)
    {
        it = pclBest->end();
        --it;
    }
    // dLimit now holds the squared distance to the chosen pass start. If the record's own end is
    // nearer than that, the search fails outright without trying a second best, and the outputs
    // stay untouched.
    if (dSquaredDistance(it->stGetXY(), stPoint) < dLimit)
        return false;
    *ppRecord = pclBest;
    *piEnd = iEnd;
    *piSide = iSide;
    return true;
}

void vVertexSideOffset(RecordIterator it, int iSide, bool bForward, double dDistance, xy* pstOut)
{
    RecordIterator next = itStep(it, true);
    const bool bIsLast = bAtEnd(next);
    if (bIsLast)
        next = it;
    const RecordIterator prev = itStep(it, false);
    const bool bIsFirst = bAtEnd(prev);
    // a is where the walk comes from and b where it goes, whichever way the record is stored.
    const RecordIterator a = bForward ? prev : next;
    const RecordIterator b = bForward ? next : prev;
    // Where a is the vertex itself there is nothing before it along the walk.
    const bool bHaveA = !bAtEnd(a) && a != it;
    const xy p = it->stGetXY();
    double dLocal = 0.0;
    // The vertex where the walk ends has no segment after it, so the direction of arrival is used.
    // All others use the segment that leaves them.
    if ((bIsFirst || bIsLast) && bHaveA)
        dLocal = dBearingTo(a->stGetXY(), p);
    else
        dLocal = dBearingTo(p, bAtEnd(b) ? p : b->stGetXY());
    *pstOut = stMove(p, dLocal + (iSide == 1 ? 5.0 : 3.0) * kLookAheadPi / 2.0, dDistance);
}

RecordIterator itFindLookAheadVertex(RecordIterator start, int iSide, bool bForward, int iSkip, const xy* pstRef,
                                     double dMinDist, double dOffset, bool bNoAheadCheck, xy* pstOut, xy stFrom,
                                     double dTravelBearing)
{
    // A start already past the end returns with pstOut unchanged.
    if (bAtEnd(start))
        return start;
    // The reference may be the output itself: measure from where it stood on entry.
    const xy stRef = *pstRef;
    RecordIterator result = start;
    RecordIterator cursor = start;
    bool bFound = false;
    double dDist = 0.0;
    while (!bAtEnd(cursor))
    {
        // Tested one round late, when the cursor has moved on but result still names the vertex
        // that matched. A match on the very last vertex is caught after the loop.
        if (bFound)
            return result;
        result = cursor;
        // With iSkip 2 the start and its neighbour are passed over and the third vertex is the
        // first one measured.
        if (iSkip <= 0)
        {
            vVertexSideOffset(result, iSide, bForward, dOffset, pstOut);
            dDist = std::sqrt(dSquaredDistance(*pstOut, stRef));
            if (dDist >= dMinDist)
            {
                const double a = dAngleFromTo(dTravelBearing, dBearingTo(stFrom, *pstOut));
                // The angle runs from 0 to 2 pi, so the first and last quarter together mean
                // within 90 degrees to either side of travel.
                bFound = bNoAheadCheck || (a >= 0.0 && a <= kLookAheadPi / 2.0) || (a >= 3.0 * kLookAheadPi / 2.0 && a <= 2.0 * kLookAheadPi);
            }
        }
        cursor = itStep(cursor, bForward);
        --iSkip;
    }
    if (bFound)
        return result;
    // dDist belongs to the last vertex measured, or is 0 when all were skipped. A last vertex that
    // is far enough but not ahead is not extended; its offset point stays in pstOut.
    if (dDist < dMinDist)
    {
        const double h = dGetExtHeading(result, 3);
        const xy e = stMove(result->stGetXY(), h, dMinDist);
        *pstOut = stMove(e, iSide != 0 ? h + kLookAheadPi / 2.0 : h - kLookAheadPi / 2.0, dOffset);
        // The cursor is past the end here, which tells the caller that the record is used up.
        return cursor;
    }
    return result;
}

void vRecordedCurveTree(double dLookAhead, double dTravelBearing, RecordIterator start, int iSide, bool bForward,
                        double dOffset, const xy* pstVehicle, xy stFrom, std::vector<xy>* pTree)
{
    // The lower bound keeps the points apart at small look-aheads: with 3 the minimum distances
    // are 6, 6, 12 and 24 m.
    const double L = std::max(dLookAhead, 3.0);
    xy stPoint = *pstVehicle;
    RecordIterator cursor = start;
    pTree->resize(4);
    for (int k = 0; k < 4; ++k)
    {
        // stPoint is both reference and output, so each distance counts from the previous tree
        // point, the first from the vehicle. Once the cursor is past the end, the remaining points
        // repeat the last one.
        if (!bAtEnd(cursor))
            cursor = itFindLookAheadVertex(cursor, iSide, bForward, 2, &stPoint, dChristmasTreeStep(k) * L, dOffset,
                                           false, &stPoint, stFrom, dTravelBearing);
        (*pTree)[static_cast<std::size_t>(k)] = stPoint;
    }
    // A tree point must not come back towards the vehicle: from there on the tree stands still.
    for (std::size_t k = 1; k < 4; ++k)
    {
        // Vehicle distances of 6, 12, 9 and 20 fail at the third point, and the last two become
        // copies of the second.
        if (dSquaredDistance(*pstVehicle, (*pTree)[k]) < dSquaredDistance(*pstVehicle, (*pTree)[k - 1]))
        {
            for (std::size_t j = k; j < 4; ++j)
                (*pTree)[j] = (*pTree)[k - 1];
            break;
        }
    }
}

bool bNextPointObject(CGeoObjectSet::const_iterator& it, const CGeoObjectSet::const_iterator& end)
{
    for (; it != end; ++it)
    {
        const int iClass = it.pclGet()->eClass();
        if (iClass >= 2 && iClass <= 11)
            return true;
    }
    return false;
}

void vFindNearestPoint(const CGeoObjectSet* pclSet, const xy& stPoint, int iMinType, int iMaxType, CGeoData** ppNearest,
                       double* pdDistance)
{
    *ppNearest = nullptr;
    *pdDistance = DBL_MAX;
    const CGeoObjectSet::const_iterator end = pclSet->end();
    // The condition itself moves the iterator to a point object; the increment then steps off it,
    // without which the same object would come up again.
    for (CGeoObjectSet::const_iterator it = pclSet->begin(); bNextPointObject(it, end); ++it)
    {
        const int iClass = it.pclGet()->eClass();
        const auto* pclPoint = dynamic_cast<const CAgPointBase*>(it.pclGet());
        if (iClass < iMinType || iClass > iMaxType || !pclPoint ||
            !pclPoint->clGetPosition().bTestFlag(CPosition::BIT_HAVE_DATA))
            continue;
        const double d = pclPoint->dGetDist(stPoint.x, stPoint.y);
        // Strictly nearer, so of two equally distant points the first in the set wins.
        if (d < *pdDistance)
        {
            *pdDistance = d;
            *ppNearest = it.pclGet();
        }
    }
}

} // namespace Guidance
