/*
 * Builds a closed guide outline one guidance width inside a source polygon and tells on which side
 * of the vehicle it lies. bBuild checks the source, offsets its gentle corners one by one through
 * vAddElement, closes the ring and puts the result through the same check as the source. Corners
 * that fail a test are left out, and the outline runs straight across the gap. For steering,
 * vSetVehicle must come before bGetCrossTrack, which measures from the position and angle stored
 * there.
 */
#include "AgData/CGuidePolygon.h"

#include "AgFile/CAgFile.h"
#include "Define/CKeyword.h"
#include "Geodetic/GuideGeometry.h"
#include "Geometry/Guide/CrossTrackDirection.h"
#include "Tools/CTString.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
constexpr double kGuidePolygonPi = std::numbers::pi;
// Vertices closer than this to the last one add nothing to the outline.
constexpr double kMinVertexSpacing = 2.0;
// The offset corner must keep this much more than the width short of every source vertex.
constexpr double kVertexClearance = 0.25;

// Two equal points give a default xy instead of a division by zero.
xy stUnit(const xy& from, const xy& to)
{
    const xy d = to - from;
    const double len = std::hypot(d.x, d.y);
    return len > 0.0 ? d * (1.0 / len) : xy();
}
} // namespace

CGuidePolygon::CGuidePolygon(CPolygon* pclSource, double dWidth)
    : CGuidePolygon(CGeoData::iGetDefaultZone(), CGeoData::iGetDefaultHemisphere())
{
    // Only the pointer is kept, and bBuild reads through it later, so the source must live at
    // least until then.
    m_pclSourcePolygon = pclSource;
    m_dGuidanceWidth = dWidth;
    SV_ASSERT(bReasonableGuideWidth(m_dGuidanceWidth));
}

CGuidePolygon::CGuidePolygon(int iZone, int iHemisphere) : CPolygon(iZone, iHemisphere)
{
    m_iClass = I_CLASS_GUIDEPOLYGON;
    m_iMethod = I_METHOD_MARK;
    std::strcpy(m_acStartKeyword, CKeyword::START_GUIDEPOLYGON);
    std::strcpy(m_acEndKeyword, CKeyword::END_GUIDEPOLYGON);
}

// Serves for the source and for the finished outline. The zone and hemisphere tested are the
// global defaults, not the polygon's own.
bool CGuidePolygon::bIsValidSource(CPolygon* pclPolygon) const
{
    if (!pclPolygon)
        return false;
    const int iZone = CGeoData::iGetDefaultZone();
    const int iHemisphere = CGeoData::iGetDefaultHemisphere();
    if (iZone < 1 || iZone > 60 || (iHemisphere != CDefine::NORTH && iHemisphere != CDefine::SOUTH))
        return false;
    if (pclPolygon->empty() || pclPolygon->eGetState() != I_DATA_CLOSED)
        return false;
    const double w = m_dGuidanceWidth;
    // The area must be at least that of a square two widths across: 144 for a width of 6.
    return !(pclPolygon->dGetArea() < 4.0 * w * w);
}

// Accepts a corner when both edges are 0.1 to 20 long, neither is more than 2.5 times the other,
// and the path is nearly straight. With two edges of 10 the outer points must be 17 apart, which
// allows a turn of about 63 degrees; a right angle gives 14.1 and is refused.
bool CGuidePolygon::bIsGoodCorner(const CPosition& p0, const CPosition& p1, const CPosition& p2) const
{
    const double a = dGetDistance(p0, p1);
    const double b = dGetDistance(p1, p2);
    if (a < 0.1 || a > 20.0 || b < 0.1 || b > 20.0)
        return false;
    const double r = a / b;
    if (r < 0.4 || r > 2.5)
        return false;
    return dGetDistance(p0, p2) >= 0.85 * (a + b);
}

CPosition CGuidePolygon::stOffsetVertex(const CPosition& p0, const CPosition& p1, const CPosition& p2,
                                        bool bRight) const
{
    const xy d1 = stUnit(p0.stGetXY(), p1.stGetXY());
    const xy d2 = stUnit(p1.stGetXY(), p2.stGetXY());
    // For an edge running north, (0, 1), the right normal is (1, 0), which is east.
    const xy n1 = bRight ? xy(d1.y, -d1.x) : xy(-d1.y, d1.x);
    const xy n2 = bRight ? xy(d2.y, -d2.x) : xy(-d2.y, d2.x);
    // The corner test keeps the turn gentle, so the two normals never cancel.
    const xy s = n1 + n2;
    CPosition c = p1;
    // The corner moves exactly one width along the bisector of the two normals, so it lies a
    // little closer to the edge lines: about 8.7 for a width of 10 and a turn of 60 degrees.
    c += s * (m_dGuidanceWidth / std::hypot(s.x, s.y));
    return c;
}

bool CGuidePolygon::bAcceptable(const CPosition& clCandidate) const
{
    // A candidate lies one width from its own source vertex, so testing with the full width could
    // reject it through rounding alone.
    return m_pclSourcePolygon->iInside(&clCandidate) != 0 &&
           !m_pclSourcePolygon->bHasVertexNear(&clCandidate, m_dGuidanceWidth - kVertexClearance);
}

bool CGuidePolygon::bGenerateVertices()
{
    bool bAny = false;
    // The triples do not wrap round the end of the list, so its first and last entries serve only
    // as neighbours.
    for (auto it = m_pclSourcePolygon->begin(); it != m_pclSourcePolygon->end(); ++it)
    {
        auto it1 = it;
        ++it1;
        if (it1 == m_pclSourcePolygon->end())
            break;
        auto it2 = it1;
        ++it2;
        if (it2 == m_pclSourcePolygon->end())
            break;
        if (!bIsGoodCorner(*it, *it1, *it2))
            continue;
        // Right is tried first and left only if that fails. The inside test settles the side, so
        // the source may run either way round.
        const CPosition right = stOffsetVertex(*it, *it1, *it2, true);
        if (bAcceptable(right))
        {
            vAddElement(&right);
            bAny = true;
            continue;
        }
        const CPosition left = stOffsetVertex(*it, *it1, *it2, false);
        if (bAcceptable(left))
        {
            vAddElement(&left);
            bAny = true;
        }
    }
    return bAny;
}

bool CGuidePolygon::bBuild()
{
    if (!bIsValidSource(m_pclSourcePolygon))
        return false;
    if (!bGenerateVertices())
        return false;
    // Closing has to come first, since the check refuses a polygon that is not closed. The outline
    // can fail where its source passed: with a width of 6, a source about 20 across has an area
    // near 400, but its inset of about 8 across has only 64, below the 144 needed.
    vClose();
    return bIsValidSource(this);
}

void CGuidePolygon::vAddElement(const CPosition* pclPos)
{
    if (!pstLast)
    {
        CGeoDataSet::vAddElement(pclPos, true);
        return;
    }
    const CPosition& last = pstLast->clPosition;
    if (dGetDistance(last, *pclPos) < kMinVertexSpacing)
        return;
    if (pstLast->pstPrev)
    {
        const xy a = stUnit(pstLast->pstPrev->clPosition.stGetXY(), last.stGetXY());
        const xy b = stUnit(last.stGetXY(), pclPos->stGetXY());
        const xy s = a + b;
        // The unit vectors sum to less than 1 long when the path turns back by more than 120 degrees.
        if (s.x * s.x + s.y * s.y < 1.0)
        {
            // The tip of the spike is overwritten, so the outline does not run out and back again.
            pstLast->clPosition = *pclPos;
            return;
        }
    }
    CGeoDataSet::vAddElement(pclPos, true);
}

void CGuidePolygon::vWriteStart(CAgFile* pclFile)
{
    SV_ASSERT(pclFile);
    const char* pcSide = m_iSide == I_SIDE_EXTERIOR   ? CKeyword::SIDE_EXTERIOR
                         : m_iSide == I_SIDE_INTERIOR ? CKeyword::SIDE_INTERIOR
                                                      : CKeyword::SIDE_UNKNOWN;
    const char* pcMethod = m_iMethod ? CKeyword::METHOD_STREAM : CKeyword::METHOD_MARK;
    // The attribute is never stored for a guide polygon.
    const CTString strLine =
        CTString::format("%s,%d,%s,%s,\"%s\"", m_acStartKeyword, static_cast<int>(uiGetID()), pcMethod, pcSide, "");
    vNoteWrite(pclFile->iPutString(strLine.c_str(), 1));
}

void CGuidePolygon::vSetVehicle(const CPosition& clPosition, double dHeading)
{
    m_clVehicle = clPosition;
    // Turns a heading, clockwise from north, into an angle counterclockwise from east. A heading
    // of 350 degrees gives -260, which one added turn brings to 100.
    m_dVehicleAngle = kGuidePolygonPi / 2.0 - dHeading;
    if (m_dVehicleAngle < -kGuidePolygonPi)
        m_dVehicleAngle += 2.0 * kGuidePolygonPi;
    else if (m_dVehicleAngle > kGuidePolygonPi)
        m_dVehicleAngle -= 2.0 * kGuidePolygonPi;
}

bool CGuidePolygon::bHaveVehiclePosition() const
{
    return m_clVehicle.bTestFlag(CPosition::BIT_HAVE_DATA);
}

double CGuidePolygon::dGetNearestPoint(const CPosition& clPosition, xy& stNearest) const
{
    // Squares are compared so that a single root is enough. With no segment closer than 100000 the
    // result is 100000 and stNearest stays as the caller left it.
    double dBest2 = 1e10;
    const xy p = clPosition.stGetXY();
    for (const SListElement* n = pstFirst; n; n = n->pstNext)
    {
        // The last vertex is paired with the first, which closes the ring.
        const CPosition& b = n->pstNext ? n->pstNext->clPosition : pstFirst->clPosition;
        xy q;
        const double d2 = Guidance::dSegmentDistance2(n->clPosition, b, p, q);
        if (d2 < dBest2)
        {
            dBest2 = d2;
            stNearest = q;
        }
    }
    return std::sqrt(dBest2);
}

// Only a missing vehicle position gives false. While the polygon is not closed the result is true
// and both outputs keep the caller's values.
bool CGuidePolygon::bGetCrossTrack(double* pdDistance, int* piDirection) const
{
    if (!bHaveVehiclePosition())
        return false;
    if (eGetState() != I_DATA_CLOSED)
        return true;
    xy stNearest;
    const double d = dGetNearestPoint(m_clVehicle, stNearest);
    *pdDistance = d;
    // This close to the line, the sign of the sideways offset would flip with the smallest
    // movement.
    if (d < 0.01)
    {
        *piDirection = Guidance::OnLine;
        return true;
    }
    xy v = stNearest - m_clVehicle.stGetXY();
    // Turning back by the vehicle's angle puts its heading on the x axis, so a positive y is to
    // its left. Heading north with the nearest point 5 to the west, (-5, 0) becomes (0, 5) and the
    // move is to the left.
    v.vRotate(-m_dVehicleAngle);
    *piDirection = v.y > 0.0 ? Guidance::MoveToLeft : Guidance::MoveToRight;
    return true;
}
