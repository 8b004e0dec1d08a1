/*
 * Takes a row from raw fixes to steering through three states held in m_eRowState. vAddElement
 * thins the fixes into m_clRow, vEndRow turns them into points A and B, and vUpdatePosition first
 * waits for the turn and then steers along the line it picked. The boom width must be set before
 * the first fix, and bMayEndRow must hold before vEndRow. Position updates do nothing while the
 * row is still being collected, and vClear starts the cycle again.
 */
#include "AgData/CGuideNextRow.h"

#include "Geodetic/SpeedAndAngles.h"
#include "Series/MathUtil.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kNextRowPi = std::numbers::pi;

// The row's line through the points, as its two ends at the first and last point. The fit runs
// along the axis over which the row spreads more: a row running north-south has no slope in y on
// x, and one running east-west none in x on y.
line stFitRow(std::vector<xy> pts)
{
    double xMin = pts.front().x, xMax = xMin, yMin = pts.front().y, yMax = yMin;
    for (const xy& p : pts)
    {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    const bool bSwap = yMax - yMin > xMax - xMin;
    if (bSwap)
        for (xy& p : pts)
            std::swap(p.x, p.y);
    MathUtil::SLinearFit fit = MathUtil::stLinearFit(pts);
    // A curving start is dropped until the rest is straight.
    while (std::fabs(fit.dCorrelation) < 0.98 && pts.size() >= 11)
    {
        // Each pass drops the oldest point and refits. The size test stops it with ten points
        // left, so a row that never gets straight still yields a line.
        pts.erase(pts.begin());
        fit = MathUtil::stLinearFit(pts);
    }
    const xy f = pts.front();
    const xy l = pts.back();
    // The ends keep the order of the points, so the line runs from A to B in the direction driven.
    xy a(f.x, fit.dYAt(f.x));
    xy b(l.x, fit.dYAt(l.x));
    // All points on one spot: nothing to fit, the row is that spot.
    if (!std::isfinite(a.y) || !std::isfinite(b.y))
    {
        a = f;
        b = l;
    }
    if (bSwap)
    {
        std::swap(a.x, a.y);
        std::swap(b.x, b.y);
    }
    return line(a, b);
}

CPosition stPositionAt(const xy& p)
{
    CPosition::SUTMPos u;
    u.dEasting = p.x;
    u.dNorthing = p.y;
    CPosition c;
    c.vSetUTMPos(u);
    return c;
}
} // namespace

CGuideNextRow::CGuideNextRow(int iZone, int iHemisphere)
    : GeoData::GeoData(), CGuideline(iZone, iHemisphere), CLineSimplifier(0.1)
{
}

std::unique_ptr<CGeoData> CGuideNextRow::pclCreate(int iZone, int iHemisphere)
{
    return std::make_unique<CGuideNextRow>(iZone, iHemisphere);
}

void CGuideNextRow::vTrimRow()
{
    // The oldest points go first, so a long row is fitted to its last 50 kept points.
    while (m_clRow.size() > I_MAX_ROW)
        m_clRow.pop_front();
}

void CGuideNextRow::vAddElement(const CPosition* pclPos)
{
    SV_ASSERT(m_dBoomWidth > 0);
    // A result of 0 stores nothing, except that the first fix starts the row in any case.
    const int iFinal = iAddPosition(*pclPos, m_dSimplifierParam);
    if (iFinal == 0 && !m_clRow.empty())
        return;
    m_clRow.push_back(*pclPos);
    vTrimRow();
}

void CGuideNextRow::vEndRow()
{
    SV_ASSERT(bMayEndRow());
    // The fix the simplifier still holds back is added, or the row would stop short of where the
    // vehicle ended it.
    if (bHasPending())
    {
        m_clRow.push_back(clMostRecent());
        vTrimRow();
    }
    std::vector<xy> pts;
    pts.reserve(m_clRow.size());
    for (const CPosition& p : m_clRow)
        pts.push_back(p.stGetXY());
    const line ab = stFitRow(pts);
    const CPosition a = stPositionAt(ab.stP1);
    const CPosition b = stPositionAt(ab.stP2);
    // The base method is named because this class's own vAddElement would put the points back into
    // the row.
    CGuideline::vAddElement(&a);
    CGuideline::vAddElement(&b);
    m_eRowState = Prelatch;
}

void CGuideNextRow::vTrackPosition(const CPosition& clPos, double dHeading)
{
    vUpdatePosition(clPos, dHeading, false);
}

void CGuideNextRow::vUpdatePosition(const CPosition& clPos, double dHeading, bool /*bAllowSwitch*/)
{
    using namespace CompGeom::Primitives;
    switch (m_eRowState)
    {
    case CollectingRow:
        return;
    case Prelatch:
    {
        // Folding the angle to at most 90 degrees ignores the direction of travel: 170 degrees off
        // counts as 10 and keeps waiting, 100 counts as 80 and latches.
        double dAlpha = dAngleBetweenLines(dHeading, m_dHeading);
        if (dAlpha > kNextRowPi / 2.0)
            dAlpha = kNextRowPi - dAlpha;
        if (dAlpha > kNextRowPi / 4.0)
        {
            // The side is judged from a point far ahead, so that a vehicle still on the wrong side
            // of the row does not decide it.
            CPosition clAhead(clPos);
            clAhead.vMovePolar(dHeading, 10000.0);
            const line ab(pclGetPointA()->stGetXY(), pclGetPointB()->stGetXY());
            // The line must be set before the state changes, as vSetCurrentLine ignores calls once
            // latched.
            vSetCurrentLine(eSideOf(clAhead.stGetXY(), ab) == Right ? 1 : -1);
            m_eRowState = Latched;
        }
        return;
    }
    case Latched:
    {
        vDoCalculations(lGetCurrentLine(), clPos.stGetXY(), dHeading);
        const double dToB = dDistance(clPos.stGetXY(), pclGetPointB()->stGetXY());
        const double dLimit = 3.0 * m_dBoomWidth;
        // The row ends only after the vehicle has been near B and left again. With a width of 6
        // the limit is 18: a distance of 15 sets the flag, and 19 then reports the end.
        if (dToB < dLimit)
            m_bNearRowEnd = true;
        m_bRowEnded = m_bNearRowEnd && dToB > dLimit;
        return;
    }
    }
}

void CGuideNextRow::vSetCurrentLine(long lLine)
{
    if (m_eRowState == Latched)
        return;
    CGuideline::vSetCurrentLine(lLine);
}

void CGuideNextRow::vClear()
{
    m_clRow.clear();
    // Leaving Latched also lets vSetCurrentLine work again.
    m_eRowState = CollectingRow;
    m_bRowEnded = false;
    m_bNearRowEnd = false;
    CLineSimplifier::vReset();
    CGuideline::vClear();
}

int CGuideNextRow::iGetGuideSegments(const Guidance::CWindow& w, long lLine, Guidance::CSegmentList& list) const
{
    double ax = 0, ay = 0, bx = 0, by = 0, h = 0;
    iGetLinePoint(lLine, &ax, &ay, &h, 1);
    iGetLinePoint(lLine, &bx, &by, &h, 2);
    Guidance::vGetGuideSegments(w, line(ax, ay, bx, by), true, list);
    return 0;
}
