/*
 * Guides along a driven curved path and along copies of it shifted sideways by whole boom widths.
 * vAddElement thins the incoming positions; vEndCurve then closes the path, lays a chord from its
 * first point A to its last point B and tabulates how far the path lies off that chord at falling
 * distances from B. Position updates, which need the closed state and a positive width, compare
 * the vehicle's own offset from the chord with the table's. Reading from file feeds the stored
 * points through the same two methods, with thinning switched off.
 */
#include "AgData/CGuideCurvedAB.h"

#include "AgData/RecordFields.h"
#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/GuideGeometry.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <string>

namespace
{
constexpr double kPi = std::numbers::pi;

// Start values for the four lines. vEndCurve replaces the boundary and chord lines, vAddElement
// the deviation line.
Guidance::SDistPrecomputes stUnset()
{
    Guidance::SDistPrecomputes s;
    s.a = s.b = s.c = s.d = 42.0;
    return s;
}

bool bLineInRange(long l)
{
    return l >= std::numeric_limits<std::int32_t>::min() && l < std::numeric_limits<std::int32_t>::max();
}
} // namespace

CGuideCurvedAB::CGuideCurvedAB(int iZone, int iHemisphere)
    : GeoData::GeoData(), CGuidelineBase(iZone, iHemisphere), m_stBoundaryALine(stUnset()),
      m_stBoundaryBLine(stUnset()), m_stChordLine(stUnset()), m_stDeviationLine(stUnset())
{
    m_iClass = I_CLASS_GUIDETURN;
}

std::unique_ptr<CGeoData> CGuideCurvedAB::pclCreate(int /*iZone*/, int /*iHemisphere*/)
{
    return std::make_unique<CGuideCurvedAB>(0, 0);
}

// Thins the path by storing only its first point and its corners. With a tolerance of 0.1, the
// fixes (0,0), (0,1), (0,2), (0,3), (1,4) go as follows: the first is stored, the second sets the
// direction, the next two lie on that line and only replace the pending fix, and the last is 1 off
// it, so (0,3) is stored and (1,4) becomes pending. A tolerance below 1e-5 stores every fix.
void CGuideCurvedAB::vAddElement(const CPosition* pclPos)
{
    using CompGeom::Primitives::dDistance;
    const double t = m_dTolerance;
    if (t < 1e-5)
        CGuidelineBase::vAddElement(pclPos, true);
    else if (uiGetCount() == 0)
    {
        CGuidelineBase::vAddElement(pclPos, true);
        m_clLastKept = *pclPos;
    }
    else if (!m_bHaveDirection)
    {
        // Fixes within the tolerance of the first one are dropped: a direction drawn from so short
        // a distance would be mostly noise.
        if (dDistance(pclPos->stGetXY(), m_clLastKept.stGetXY()) > t)
        {
            m_clPending = *pclPos;
            m_bHavePending = true;
            m_clDirectionPoint = *pclPos;
            m_bHaveDirection = true;
            m_stDeviationLine = Guidance::stMakePrecomputes(m_clLastKept, m_clDirectionPoint);
        }
    }
    else
    {
        // A bend: the fix before it is the corner.
        if (std::fabs(Guidance::dLineValueAtPos(*pclPos, m_stDeviationLine)) > t)
        {
            CGuidelineBase::vAddElement(&m_clPending, true);
            m_clLastKept = m_clDirectionPoint;
            m_clDirectionPoint = *pclPos;
            m_stDeviationLine = Guidance::stMakePrecomputes(m_clLastKept, m_clDirectionPoint);
        }
        // The newest fix is always held back, not stored, because only the next one can show
        // whether it is a corner.
        m_clPending = *pclPos;
        m_bHavePending = true;
    }
    if (m_bCheckMemory)
        vCheckMemory();
}

void CGuideCurvedAB::vCheckMemory()
{
    // Keeps room in the table ahead of the recording, so that a shortage shows while driving and
    // not first in vEndCurve. With 10 stored points it asks for 15 entries.
    const std::size_t uiWanted = uiGetCount() + 5;
    if (uiWanted <= m_clOffsets.capacity())
        return;
    // A trial allocation that is freed again at once. If it fails, the table keeps its present
    // capacity and only the flag is raised.
    if (!std::unique_ptr<char[]>(new (std::nothrow) char[uiWanted * 24 + 72]))
    {
        m_bOutOfMemory = true;
        return;
    }
    try
    {
        m_clOffsets.reserve(uiWanted);
        m_bOutOfMemory = false;
    }
    catch (const std::bad_alloc&)
    {
        m_bOutOfMemory = true;
    }
}

void CGuideCurvedAB::vSetMemoryCheck(bool bCheck)
{
    m_bCheckMemory = bCheck;
    // With the check off, vAddElement no longer calls vCheckMemory, which is what lowers the flag
    // after a shortage.
    if (!bCheck)
        m_bOutOfMemory = false;
}

void CGuideCurvedAB::vClear()
{
    // The table points into the list.
    m_clOffsets.clear();
    m_bHaveDirection = false;
    // A pending fix left over from the old path would otherwise be stored by the next vEndCurve.
    m_bHavePending = false;
    CGuidelineBase::vClear();
}

void CGuideCurvedAB::vEndCurve()
{
    using namespace CompGeom::Primitives;
    // On a straight the last fix is still only pending; without this step the path would end at
    // the last corner and B would be in the wrong place.
    if (m_bHavePending)
        CGuidelineBase::vAddElement(&m_clPending, true);
    m_bHavePending = false;
    m_bHaveDirection = false;

    // A path that ends where it began has no chord to measure along: it is kept without a table,
    // like a path of one position.
    if (uiGetCount() >= 2 && !(pstFirst->clPosition.stGetXY() == pstLast->clPosition.stGetXY()))
    {
        m_clPointA = pstFirst->clPosition;
        m_clPointB = pstLast->clPosition;
        const xy a = m_clPointA.stGetXY();
        const xy b = m_clPointB.stGetXY();
        m_dHeading = dBearing(a.x, a.y, b.x, b.y);
        const line chord(a, b);
        // The boundaries cross the chord at right angles in A and B. The distance from B's
        // boundary says how far along the chord a position is: 0 at B, m_dABLength at A.
        m_stBoundaryA = Guidance::stPerpendicularSegment(a, chord);
        m_stBoundaryB = Guidance::stPerpendicularSegment(b, chord);
        m_stBoundaryALine = Guidance::SDistPrecomputes(m_stBoundaryA);
        m_stBoundaryBLine = Guidance::SDistPrecomputes(m_stBoundaryB);
        m_stChordLine = Guidance::SDistPrecomputes(chord);
        m_dABLength = dDistance(a, b);

        m_clOffsets.clear();
        m_clOffsets.reserve(uiGetCount());
        const unsigned uiN = uiGetCount();
        unsigned i = 1;
        for (const SListElement* p = pstFirst; p; p = p->pstNext, ++i)
        {
            const double d = Guidance::dLineValueAtPos(p->clPosition, m_stBoundaryBLine);
            const double o = Guidance::dLineValueAtPos(p->clPosition, m_stChordLine);
            // Distances must fall from entry to entry, since both lookups search by halving and
            // one distance may have only one offset. Where the path runs back along the chord or
            // beyond B its points are left out: 100, 60, 70, 40, 0 becomes 100, 60, 40, 0. A is
            // always taken as the first entry.
            if (m_clOffsets.empty() || (d >= 0.0 && d < m_clOffsets.back().dDistFromB))
                m_clOffsets.push_back(SCurveOffset{&p->clPosition, d, o});
            else if (i == uiN)
            {
                // B always ends the table; rounding must not let it break the order of distances.
                m_clOffsets.push_back(SCurveOffset{&p->clPosition, std::min(d, m_clOffsets.back().dDistFromB), o});
            }
        }
        // One width at right angles to the chord: width 6 gives (6, 0) for heading 0 and (0, -6)
        // for heading pi/2. Multiplied by a line number it leads from curve 0 to that line.
        m_stLineStep = xy(m_dBoomWidth * std::cos(m_dHeading), -m_dBoomWidth * std::sin(m_dHeading));
        vDetermineLineExtensionSlopes();
        const std::size_t n = m_clOffsets.size();
        m_dChordAngle = Guidance::dHeadingBetween(a.x, a.y, b.x, b.y);
        // A and B are both in the table, so it has at least two entries and these indices exist.
        // With just two, entry 1 is B and entry n - 2 is A, and both extensions follow the chord.
        const xy r1 = m_clOffsets[1].pclPosition->stGetXY();
        const xy rn = m_clOffsets[n - 2].pclPosition->stGetXY();
        m_dStartExtensionAngle = Guidance::dHeadingBetween(r1.x, r1.y, a.x, a.y);
        m_dEndExtensionAngle = Guidance::dHeadingBetween(rn.x, rn.y, b.x, b.y);
    }
    // The path is closed even without a table; dComputeCurveOffset returns 0 when the table is
    // empty.
    m_iDataState = I_DATA_CLOSED;
    SV_ASSERT(iInitialized());
    vRefreshWidthValues();
    m_stLineStep = xy(m_dBoomWidth * std::cos(m_dHeading), -m_dBoomWidth * std::sin(m_dHeading));
}

// Finds how fast the offset changes when the first and last table segments are continued past A
// and B. As x is the angle between chord and segment plus pi/2, -1 / tan(x) equals the tangent of
// that angle: 0 for a segment parallel to the chord, 1 or -1 at 45 degrees. Needs the finished
// table and both end points.
void CGuideCurvedAB::vDetermineLineExtensionSlopes()
{
    SV_ASSERT(m_clOffsets.size() >= 2);
    const std::size_t n = m_clOffsets.size();
    const auto angle = [&](std::size_t i, std::size_t j)
    {
        const xy p = m_clOffsets[i].pclPosition->stGetXY();
        const xy q = m_clOffsets[j].pclPosition->stGetXY();
        return Guidance::dHeadingBetween(p.x, p.y, q.x, q.y);
    };
    const xy a = m_clPointA.stGetXY();
    const xy b = m_clPointB.stGetXY();
    const double theta = Guidance::dHeadingBetween(a.x, a.y, b.x, b.y);
    const double x1 = theta + kPi / 2.0 - angle(0, 1);
    const double x2 = theta + kPi / 2.0 - angle(n - 2, n - 1);
    m_bStartParallel = std::fabs(kPi / 2.0 - x1) < 1e-9;
    m_bEndParallel = std::fabs(kPi / 2.0 - x2) < 1e-9;
    // At right angles to the chord the tangent vanishes and the slope would be infinite.
    const auto bVertical = [](double x) { return std::fabs(std::sin(x)) < 1e-12; };
    m_bStartVertical = !m_bStartParallel && bVertical(x1);
    m_bEndVertical = !m_bEndParallel && bVertical(x2);
    m_dStartSlope = m_bStartParallel || m_bStartVertical ? 0.0 : -1.0 / std::tan(x1);
    m_dEndSlope = m_bEndParallel || m_bEndVertical ? 0.0 : -1.0 / std::tan(x2);
}

double CGuideCurvedAB::dExtensionOffset(bool bParallel, bool bVertical, double dSlope, double dBeyond)
{
    // A vertical extension runs along the end boundary itself: no point beyond it lies on the
    // curve, so the nearest curve there is its continuation at the end's own offset.
    if (bParallel || bVertical)
        return 0.0;
    // dBeyond is positive past A and negative past B, so one sign rule for the slopes serves both
    // ends. A slope of 0.5 gives an offset of 2 at 4 past A.
    return dSlope * dBeyond;
}

// Finds the two neighbouring entries around a distance, the farther one first. In the table 100,
// 60, 40, 0 a distance of 50 gives 1 and 2, while 60, met as a middle entry, gives 1 twice.
// Distances outside the table yield its first or last pair, so 150 gives 0 and 1. The table must
// not be empty.
void CGuideCurvedAB::vFindOffsets(double dDistFromBoundaryB, int& riIndex1, int& riIndex2) const
{
    const double d = dDistFromBoundaryB;
    int lo = 0;
    int hi = static_cast<int>(m_clOffsets.size()) - 1;
    while (hi > lo + 1)
    {
        const int mid = (lo + hi) / 2;
        if (m_clOffsets[mid].dDistFromB == d)
        {
            lo = hi = mid;
            break;
        }
        if (m_clOffsets[mid].dDistFromB > d)
            lo = mid;
        else
            hi = mid;
    }
    riIndex1 = lo;
    riIndex2 = hi;
    SV_ASSERT(riIndex1 <= riIndex2);
    SV_ASSERT(riIndex1 == riIndex2 || riIndex1 + 1 == riIndex2);
    SV_ASSERT(m_clOffsets[riIndex1].dDistFromB >= m_clOffsets[riIndex2].dDistFromB);
    SV_ASSERT(d > m_dABLength - 0.0001 || d <= m_clOffsets[riIndex1].dDistFromB + 0.0001);
}

// Gives the path's offset from the chord at a distance from B, interpolated between table entries.
// For the entries (100,0), (60,8), (40,10), (0,0) and a distance of 50, the search ends at index 2
// and the result is 8 - 10/20 * (8 - 10) = 9. Past either end the continuation style decides.
double CGuideCurvedAB::dComputeCurveOffset(double dDistFromBoundaryB) const
{
    const double d = dDistFromBoundaryB;
    if (m_clOffsets.empty())
        return 0.0;
    if (d >= 0.0 && d <= m_dABLength)
    {
        const int iLast = static_cast<int>(m_clOffsets.size()) - 1;
        int lo = 0;
        int hi = iLast;
        int iFirst = -1;
        while (lo < hi)
        {
            const int mid = (lo + hi) / 2;
            if (m_clOffsets[mid].dDistFromB == d)
            {
                iFirst = mid;
                break;
            }
            if (d < m_clOffsets[mid].dDistFromB)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        if (iFirst < 0)
            iFirst = std::min(lo, iLast); // d a hair below B's rounded distance
        if (iFirst > 0 && iFirst < iLast)
        {
            SV_ASSERT(m_clOffsets[iFirst - 1].dDistFromB >= dDistFromBoundaryB);
            SV_ASSERT(m_clOffsets[iFirst + 1].dDistFromB <= dDistFromBoundaryB);
        }
        // The search can stop on an entry it never compared. With the distances 100, 60, 40, 0 and
        // d = 70 it ends at index 0, which is farther away than d, so the interval sought ends at
        // index 1.
        if (m_clOffsets[iFirst].dDistFromB > d && iFirst < iLast)
            ++iFirst;
        // Only A's own distance, or a rounding error above it, leads here; there is no earlier
        // entry to interpolate from.
        if (iFirst == 0)
            return m_clOffsets[0].dOffset;
        const SCurveOffset& r0 = m_clOffsets[iFirst - 1];
        const SCurveOffset& r1 = m_clOffsets[iFirst];
        // vEndCurve may give B the same distance as the entry before it; interpolating there would
        // divide by zero.
        if (r0.dDistFromB == r1.dDistFromB)
            return r1.dOffset;
        return r0.dOffset - (r0.dDistFromB - d) / (r0.dDistFromB - r1.dDistFromB) * (r0.dOffset - r1.dOffset);
    }
    // In this style the curve continues along the chord itself, where the offset is 0.
    if (m_eContinuationStyle == ExtendAB)
        return 0.0;
    SV_ASSERT(m_eContinuationStyle == ExtendHeading);
    if (d > m_dABLength)
        return dExtensionOffset(m_bStartParallel, m_bStartVertical, m_dStartSlope, d - m_dABLength);
    return dExtensionOffset(m_bEndParallel, m_bEndVertical, m_dEndSlope, d);
}

double CGuideCurvedAB::dCurveOffsetAt(const CPosition& clPos) const
{
    return dComputeCurveOffset(dGetDistFromBoundaryB(clPos));
}

bool CGuideCurvedAB::bIsBetweenBoundaries(const CPosition& clPos) const
{
    const double d = dGetDistFromBoundaryB(clPos);
    return d >= 0.0 && d <= m_dABLength;
}

int CGuideCurvedAB::iCheckOffset(double dEasting, double dNorthing) const
{
    CPosition::SUTMPos u;
    u.dEasting = dEasting;
    u.dNorthing = dNorthing;
    CPosition p;
    p.vSetUTMPos(u);
    return bIsBetweenBoundaries(p) ? 1 : 0;
}

// Both offsets are measured from the chord at the same distance along it: a vehicle 9 off the
// chord where the curve lies 7 off it is 2 from the curve. This is taken at right angles to the
// chord, so where the curve runs at a slant the shortest way to it is less.
double CGuideCurvedAB::dOffsetFromCurve(const CPosition& clPos) const
{
    return Guidance::dLineValueAtPos(clPos, m_stChordLine) - dCurveOffsetAt(clPos);
}

double CGuideCurvedAB::dDistFromBoundaryA(const CPosition& clPos) const
{
    return Guidance::dLineValueAtPos(clPos, m_stBoundaryALine);
}

double CGuideCurvedAB::dGetDistFromBoundaryB(const CPosition& clPos) const
{
    return dGetDistFromBoundaryB(clPos.stGetXY());
}

double CGuideCurvedAB::dGetDistFromBoundaryB(const xy& p) const
{
    return Guidance::dLineValueAt(p, m_stBoundaryBLine);
}

bool CGuideCurvedAB::bMoveAlong(double dHeading, double dDistance)
{
    if (!CGuidelineBase::bMoveAlong(dHeading, dDistance))
        return false;
    if (uiGetCount() >= 2 && !(pstFirst->clPosition.stGetXY() == pstLast->clPosition.stGetXY()))
        m_stChordLine = Guidance::stMakePrecomputes(pstFirst->clPosition, pstLast->clPosition);
    return true;
}

void CGuideCurvedAB::vTrackPosition(const CPosition& clPos, double dHeading)
{
    vUpdatePosition(clPos, dHeading, false);
}

bool CGuideCurvedAB::bUpdateAndSwitch(const CPosition& clPos, double dHeading)
{
    const long lBefore = lGetCurrentLine();
    vUpdatePosition(clPos, dHeading, true);
    return lGetCurrentLine() != lBefore;
}

void CGuideCurvedAB::vUpdatePosition(const CPosition& clPos, double dHeading, bool bAllowSwitch)
{
    SV_ASSERT(m_dBoomWidth > 0.0);
    SV_ASSERT(eGetState() == I_DATA_CLOSED);
    const double s = dOffsetFromCurve(clPos);
    const double w = m_dBoomWidth;
    double c = static_cast<double>(m_lCurrentLine);
    // Against the current curve itself: a vehicle on the mirror image of the current curve, as
    // far on the other side of curve 0, is a whole number of widths away from it, not on it.
    if (bAllowSwitch && std::fabs(s + c * w) > 0.55 * w)
    {
        const double dSign = s < 0.0 ? -1.0 : 1.0;
        const std::int32_t lNew = lClampLine(-std::trunc((std::fabs(s) + w / 2.0) / w * dSign));
        if (lNew != m_lCurrentLine)
        {
            m_lCurrentLine = lNew;
            c = static_cast<double>(lNew);
        }
    }
    const double r = -(s + c * w);
    m_eSide = r >= 0.0 ? CompGeom::Primitives::Right : CompGeom::Primitives::Left;
    double dBear = m_dHeading + (r >= 0.0 ? 3.0 * kPi / 2.0 : kPi / 2.0);
    if (dBear > 2.0 * kPi)
        dBear -= 2.0 * kPi;
    m_dBearingToLine = dBear;
    m_dDistToLine = std::fabs(r);
    // The difference is brought back to half a turn either way with a single correction, so the
    // heading must be given within one turn, from 0 to 2 pi. Heading 0 and bearing 3 pi / 2 differ
    // by -4.71, which becomes 1.57: the line is to the left.
    double dDelta = dHeading - dBear;
    if (dDelta > kPi)
        dDelta -= 2.0 * kPi;
    else if (dDelta <= -kPi)
        dDelta += 2.0 * kPi;
    if (m_dDistToLine == 0.0)
        m_eDirection = Guidance::OnLine;
    else if (std::fabs(dDelta) <= 0.026)
        m_eDirection = Guidance::MoveAhead;
    else if (dDelta > 0.0 && dDelta < kPi)
        m_eDirection = Guidance::MoveToLeft;
    else
        m_eDirection = Guidance::MoveToRight;
}

void CGuideCurvedAB::vGetLineRefPoint(long lLine, double* pdX, double* pdY, int iWhich) const
{
    SV_ASSERT(iInitialized());
    const CPosition& p = iWhich == 1 ? m_clPointA : m_clPointB;
    const double n = static_cast<double>(lLine);
    *pdX = p.dGetEasting() + n * m_stLineStep.x;
    *pdY = p.dGetNorthing() + n * m_stLineStep.y;
}

xy CGuideCurvedAB::stGetOffsetPoint(const xy& p, int n) const
{
    const double k = static_cast<double>(m_lCurrentLine) + n;
    return xy(p.x + k * m_stLineStep.x, p.y + k * m_stLineStep.y);
}

// Returns the part of curve 0 that lies alongside an area given by four corners, as a chain of
// points; stGetOffsetPoint can shift these to other lines. Only the corners' distances along the
// chord count, not how far they are to the side. Without a table the result is empty.
std::vector<xy> CGuideCurvedAB::stGetNearestSegments(const xy& c0, const xy& c1, const xy& c2, const xy& c3) const
{
    std::vector<xy> out;
    const int n = static_cast<int>(m_clOffsets.size());
    if (n < 2)
        return out;
    double dMin = dGetDistFromBoundaryB(c0);
    double dMax = dMin;
    for (const xy* c : {&c1, &c2, &c3})
    {
        const double d = dGetDistFromBoundaryB(*c);
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
    }
    int i1 = 0, i2 = 0, iUnused = 0;
    // The table runs from far to near, so the smallest distance gives the last index wanted and
    // the largest gives the first. One more entry is added at each end where there is one.
    vFindOffsets(dMin, iUnused, i2);
    vFindOffsets(dMax, i1, iUnused);
    const int iFirst = std::max(i1 - 1, 0);
    const int iLast = std::min(i2 + 1, n - 1);
    const double dReach = m_dABLength + std::max(std::fabs(dMin), std::fabs(dMax));
    const bool bAB = m_eContinuationStyle == ExtendAB;
    // The chain reaches A, so it is carried on past A by one long segment, along the chord or
    // along the first segment as the style asks. With a chord of 100 and corners from -20 to 50
    // the segment is 150 long.
    if (iFirst == 0)
        out.push_back(CompGeom::Primitives::stPolarOffset(m_clPointA.stGetXY(),
                                                          bAB ? m_dChordAngle + kPi : m_dStartExtensionAngle, dReach));
    for (int i = iFirst; i <= iLast; ++i)
        out.push_back(m_clOffsets[i].pclPosition->stGetXY());
    if (iLast == n - 1)
        out.push_back(CompGeom::Primitives::stPolarOffset(m_clPointB.stGetXY(),
                                                          bAB ? m_dChordAngle : m_dEndExtensionAngle, dReach));
    return out;
}

void CGuideCurvedAB::vWriteStart(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    const char* pcKeyword = m_iVersion < 3 ? CKeyword::START_GUIDETURN_U : CKeyword::START_GUIDETURN;
    const auto iFormat = [&](const char* pcName, char* pcOut, std::size_t uiSize)
    {
        return std::snprintf(pcOut, uiSize, "%s,%d,%6.5f,%ld,%ld,%ld,%d,\"%s\"", pcKeyword, static_cast<int>(uiGetID()),
                             m_dBoomWidth, static_cast<long>(m_lMinLine), static_cast<long>(m_lMaxLine),
                             static_cast<long>(m_lCurrentLine), m_bActive ? 1 : 0, pcName);
    };
    // The record must stay below the file's line limit: a long name is cut.
    char acRecord[CDefine::I_MAXLENGTH];
    // The first pass, with an empty name, shows how much of the line is left for the name.
    const int iFixed = iFormat("", acRecord, sizeof acRecord);
    SV_ASSERT(iFixed > 0 && iFixed < CDefine::I_MAXLENGTH - 1);
    const std::string strName = strNameForRecord(static_cast<std::size_t>(CDefine::I_MAXLENGTH - 1 - iFixed));
    iFormat(strName.c_str(), acRecord, sizeof acRecord);
    // Replaces any result of an earlier write; vWriteElement then keeps the first failure that
    // follows.
    m_iWriteResult = pclFile->iPutString(acRecord, 1);
}

// Writes one point with the guide's ID behind it. The position must convert to latitude and
// longitude.
void CGuideCurvedAB::vWriteElement(CAgFile* pclFile, CPosition* pclPos)
{
    SV_ASSERT(pclFile);
    CPosition::SLatLonPos stLL;
    const int iNoData = pclPos->iGetLatLonPos(&stLL);
    SV_ASSERT(iNoData == 0);
    const std::string strSuffix = std::string(",").append(std::to_string(uiGetID()));
    const int iResult = pclFile->iPutKeyedPosString(CKeyword::GUIDETURN_VERTEX, &stLL, strSuffix.c_str());
    if (m_iWriteResult == 0)
        m_iWriteResult = iResult;
}

// Writes the start record, one record per stored point and an end record with the same ID. Only a
// closed path is written. A failure does not stop the later records; the first one is what the
// caller gets.
int CGuideCurvedAB::iWriteToFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Write));
    if (eGetState() != I_DATA_CLOSED)
        return I_RES_NO_DATA;
    vWriteStart(pclFile);
    for (SListElement* p = pstFirst; p; p = p->pstNext)
        vWriteElement(pclFile, &p->clPosition);
    SV_ASSERT(0 != uiGetID());
    const std::string strEnd = std::string(CKeyword::END_GUIDETURN) + "," + std::to_string(uiGetID());
    const int iEnd = pclFile->iPutString(strEnd.c_str(), 1);
    // A full disk is the file's matter, not a broken program: the caller hears of it.
    const int iResult = m_iWriteResult != 0 ? m_iWriteResult : iEnd;
    m_iWriteResult = 0;
    return iResult;
}

int CGuideCurvedAB::iGetFromFile(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    SV_ASSERT(CBasicFile::I_RES_ALREADY_OPEN == pclFile->CBasicFile::iOpen(CBasicFile::Read));
    char acLine[CAgFile::I_LINE_BUFFER];
    if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0 ||
        std::strncmp(acLine, CKeyword::START_GUIDETURN, 3) != 0)
        return I_RES_NO_DATA;
    // The fields start at the eighth character, so a shorter line would have nothing to read
    // there.
    if (std::strlen(acLine) <= 9)
        return I_RES_BAD_START;
    // The ID is written with "%d" and names the end record: 0, a sign or more than 31 bits is
    // no guide's.
    const char* pcFields = acLine + 7;
    // Moves pcFields on to the comma behind the ID, where the format further down begins.
    const unsigned uiID = RecordFields::uiReadId(pcFields);
    if (uiID == 0 || uiID > static_cast<unsigned>(std::numeric_limits<int>::max()))
        return I_RES_BAD_START;
    double dWidth = 0.0;
    long lMin = 0, lMax = 0, lCurrent = 0;
    int iActive = 0;
    if (std::sscanf(pcFields, ",%lf,%ld,%ld,%ld,%d", &dWidth, &lMin, &lMax, &lCurrent, &iActive) != 5)
        return I_RES_BAD_START;
    // A width of zero or less would leave a guide that cannot be followed.
    if (!(dWidth > 0.0) || !std::isfinite(dWidth) || !bLineInRange(lMin) || !bLineInRange(lMax) ||
        !bLineInRange(lCurrent))
        return I_RES_BAD_START;

    // Every field of the start record has been checked by now, so a refused one leaves the guide
    // unchanged.
    m_strName = strQuotedName(acLine);
    vSetID(uiID);
    vSetBoomWidth(dWidth);
    vReset();
    vSetActive(iActive == 1);
    m_lMinLine = static_cast<std::int32_t>(lMin);
    m_lMaxLine = static_cast<std::int32_t>(lMax);
    m_lCurrentLine = static_cast<std::int32_t>(lCurrent);
    // Stored points are kept as they are.
    const double dTolerance = m_dTolerance;
    // Below the threshold in vAddElement, so each point is stored as it comes. Thinning a path
    // that was already thinned would move it further from the one driven.
    m_dTolerance = 0.0;
    for (;;)
    {
        // The end of the file closes the list just as an end record does, and the points read so
        // far are used.
        if (pclFile->iGetString(acLine, CDefine::I_MAXLENGTH) != 0)
            break;
        if (std::strncmp(acLine, CKeyword::END_GUIDETURN, 3) == 0)
            break;
        char acKeyword[CAgFile::I_KEYWORD_BUFFER];
        char acRest[CAgFile::I_LINE_BUFFER];
        CPosition::SLatLonPos stLL;
        const int iParsed = CAgFile::iParseKeyedPosString(acLine, acKeyword, &stLL, acRest);
        if (iParsed == CAgFile::I_RES_BAD_RECORD)
        {
            // Not ours (an end record went missing): leave it for the next reader.
            pclFile->vRewindLine();
            break;
        }
        // Other lines that give no position are passed over and reading goes on.
        if (iParsed != CAgFile::I_RES_SUCCESS)
            continue;
        const CPosition clPos(CDefine::LATLONG, xyz(stLL.dLong, stLL.dLat, 0.0), stLL.stTime, CDefine::NOZONE,
                              CDefine::NOQUADRANT);
        if (clPos.bTestFlag(CPosition::BIT_HAVE_DATA))
            vAddElement(&clPos);
    }
    m_dTolerance = dTolerance;
    // The table is not in the file; it is built again from the points, which also closes the path.
    vEndCurve();
    return 0;
}
