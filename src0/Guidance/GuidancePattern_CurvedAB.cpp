/*
 * Marks a curved AB line from boom positions, selects the active one in the guideline set and
 * computes steering values against it. vStartMark only arms the marking, vCollect builds m_pclNext
 * from its first position on, and iFinishMark closes it, files it and can activate it. m_pclCurr
 * does not own its curve, so clearing the set also clears the pointer. bSolve needs m_bHave, a
 * closed curve and a positive boom width; it moves the curve's stored position, so the order of
 * its calls matters.
 */
#include "Guidance/GuidancePattern_CurvedAB.h"

#include "Geodetic/CPosition.h"
#include "Geodetic/GuideGeometry.h"
#include "Guidance/GuidanceSolution.h"
#include "Guidance/GuideLookAhead.h"
#include "Guidance/GuideSets.h"
#include "Guidance/ParallelGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace Guidance
{

namespace
{
constexpr int kLookAheadPoints = GuidanceSolution::kLookAheadPoints;
}

CurvedABPattern::CurvedABPattern(GuideSets& rclSets, CGuideCurvedAB* pclInitial)
    : m_rclSets(rclSets), m_pclCurr(pclInitial), m_bHave(pclInitial != nullptr)
{
}

CurvedABPattern::~CurvedABPattern() = default;

unsigned CurvedABPattern::uiCount() const
{
    return m_rclSets.uiCount(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN);
}

void CurvedABPattern::vDeactivate()
{
    m_bHave = false;
    if (m_pclCurr != nullptr)
        m_pclCurr->vSetActive(false);
}

void CurvedABPattern::vStartMark(double dTolerance)
{
    SV_ASSERT(!m_bCollect);
    SV_ASSERT(m_pclNext == nullptr);
    m_bCollect = true;
    m_dMarkTolerance = dTolerance;
}

void CurvedABPattern::vCollect(const CPosition& clBoom)
{
    if (m_pclNext == nullptr)
    {
        m_pclNext = std::make_unique<CGuideCurvedAB>(0, 2);
        m_pclNext->vSetID(m_rclSets.uiNextGuideID());
        m_pclNext->vSetBoomWidth(m_rclSets.dGuidanceWidth());
        m_pclNext->vReset();
        // vStartMark had no curve to set up, so the tolerance it stored and the current style
        // reach the curve here.
        m_pclNext->vSetRecordingTolerance(m_dMarkTolerance);
        m_pclNext->vSetContinuationStyle(m_eContinuationStyle);
        m_pclNext->vAddElement(clBoom);
        return;
    }
    const CPosition* pclLast = m_pclNext->pclLastPosition();
    // Manhattan distance adds both axes: 2 m east and 2 m north count as 4 and are kept, although
    // the straight distance is only 2.8.
    if (pclLast != nullptr && dManhattan(clBoom.stGetXY(), pclLast->stGetXY()) < kMarkingStep)
        return;
    m_pclNext->vAddElement(clBoom);
}

int CurvedABPattern::iFinishMark(bool bActivate)
{
    SV_ASSERT(m_bCollect);
    m_bCollect = false;
    if (m_pclNext == nullptr)
    {
        m_pclCurr = nullptr;
        m_bHave = false;
        return -1;
    }
    // The set owns the curve from here; without a set this pattern keeps it.
    std::unique_ptr<CGuideCurvedAB> pclOwned = std::move(m_pclNext);
    // The raw pointer is taken first because pclOwned is empty after either move below.
    CGuideCurvedAB* pclCurve = pclOwned.get();
    pclCurve->vEndCurve();
    pclCurve->vSetID(m_rclSets.uiNextGuideID());
    if (m_rclSets.pclGuidelines() != nullptr)
        m_rclSets.pclGuidelines()->vAddElement(std::move(pclOwned));
    else
        m_pclUnfiled = std::move(pclOwned);
    if (bActivate)
    {
        vDeactivateAll<CGuidelineBase>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN);
        pclCurve->vSetActive(true);
        m_pclCurr = pclCurve;
    }
    // Without bActivate, m_pclCurr is still the earlier curve, if there was one, and m_bHave
    // follows it.
    m_bHave = m_pclCurr != nullptr;
    return static_cast<int>(pclCurve->uiGetID());
}

void CurvedABPattern::vAbortMark()
{
    m_bCollect = false;
    m_pclNext.reset();
    vDeactivate();
}

void CurvedABPattern::vActivate(CGuideCurvedAB* pclObj)
{
    SV_ASSERT(pclObj->eClass() == CGeoData::I_CLASS_GUIDETURN);
    // Needed besides the sweep over the set, since the current curve may sit in m_pclUnfiled,
    // where the sweep does not reach. Both come before vSetActive, as pclObj may be the current
    // curve itself.
    vDeactivate();
    vDeactivateAll<CGuidelineBase>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN);
    pclObj->vSetActive(true);
    pclObj->vSetContinuationStyle(m_eContinuationStyle);
    m_pclCurr = pclObj;
    m_bHave = pclObj != nullptr;
}

bool CurvedABPattern::bActivateById(unsigned uiID)
{
    auto* pclGuide = pclFindById<CGuideCurvedAB>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN, uiID);
    if (pclGuide == nullptr)
        return false;
    vActivate(pclGuide);
    return true;
}

bool CurvedABPattern::bActivateNext()
{
    auto* pclNext = pclFindNext<CGuideCurvedAB>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN);
    if (pclNext == nullptr)
        return false;
    vActivate(pclNext);
    return true;
}

void CurvedABPattern::vActivateFromSet()
{
    // With no curve in the set nothing changes here; dropping the old pointer is left to vForget.
    if (auto* pclCurve = pclFirstActiveOrFirst<CGuideCurvedAB>(m_rclSets.pclGuidelines(), CGeoData::I_CLASS_GUIDETURN))
        vActivate(pclCurve);
}

CPosition CurvedABPattern::clStart() const
{
    if (m_pclCurr == nullptr || m_pclCurr->pclFirstPosition() == nullptr)
        return CPosition();
    return *m_pclCurr->pclFirstPosition();
}

CPosition CurvedABPattern::clEnd() const
{
    if (m_pclCurr == nullptr || m_pclCurr->pclLastPosition() == nullptr)
        return CPosition();
    return *m_pclCurr->pclLastPosition();
}

void CurvedABPattern::vSetContinuationStyle(CGuideCurvedAB::EContinuationStyle e)
{
    m_eContinuationStyle = e;
    if (m_pclCurr != nullptr)
        m_pclCurr->vSetContinuationStyle(e);
    if (m_pclNext != nullptr)
        m_pclNext->vSetContinuationStyle(e);
}

void CurvedABPattern::vShift(double d)
{
    if (!m_bHave || m_pclCurr == nullptr)
        return;
    vMoveSideways(m_pclCurr, d);
}

void CurvedABPattern::vNudge(const CPosition& clPos, bool bModulo)
{
    if (!m_bHave || m_pclCurr == nullptr || m_pclCurr->uiGetCount() < 2)
        return;
    vShift(dNudgeDistance(m_pclCurr, clPos, bModulo, m_rclSets.dGuidanceWidth()));
}

void CurvedABPattern::vClearAll()
{
    m_bHave = false;
    CGeoObjectSet* pclSet = m_rclSets.pclGuidelines();
    GuideSets::vDeleteAllOfClass(pclSet, CGeoData::I_CLASS_GUIDETURN);
    // m_pclNext is left alone, so a curve being marked is not lost with the set's curves.
    m_pclCurr = nullptr;
    if (pclSet != nullptr)
        SV_ASSERT(pclSet->begin(CGeoData::I_CLASS_GUIDETURN) == pclSet->end());
    m_rclSets.vRecomputeLastGuideID();
}

bool CurvedABPattern::bSolve(const CPosition& clGuidePoint, const CPosition& clBoom, const CVehicle& clVehicle,
                             GuidanceSolution& rclSolution, double& dCrossTrack, CrossTrackDirection& eDirection,
                             double& dHeadingError, std::vector<xy>& aLookAhead)
{
    if (!m_bHave || m_pclCurr == nullptr)
        return false;
    CGuideCurvedAB* c = m_pclCurr;
    // A curve that could not be closed (a single point, a path back to its start) cannot guide.
    if (c->eGetState() != CGeoData::I_DATA_CLOSED || !(c->dGetBoomWidth() > 0.0))
        return false;
    const double dBearing = clVehicle.dGetBearing();
    // vGetDirectionsToLine takes no position and answers for the last vUpdatePosition, so the two
    // have to stay in this order.
    c->vUpdatePosition(clGuidePoint, dBearing, true);
    c->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);

    if (!c->bIsBetweenBoundaries(clGuidePoint))
    {
        const double dOffset = c->dComputeCurveOffset(c->dGetDistFromBoundaryB(clGuidePoint));
        const SDistPrecomputes stChord = c->stGetChordLine();
        rclSolution.vTestMidTurn(c->dGetHeading(), c->dGetBoomWidth(), stChord, dOffset, clGuidePoint, dBearing,
                                 dCrossTrack);
    }
    // Read before the look-ahead loop, whose vUpdatePosition calls take the same curve to other
    // positions.
    dHeadingError = dLineHeadingError(c->dGetHeading(), dBearing);

    if (m_bShowLookAhead)
    {
        // The floor of 3 keeps the points spread out ahead when the vehicle is slow or standing.
        const double s = std::max(clVehicle.dGetSpeed(), 3.0);
        double dSteps = 0.0;
        // aLookAhead is written by index, so the caller must size it to at least kLookAheadPoints.
        for (int i = 0; i < kLookAheadPoints; ++i)
        {
            dSteps += dChristmasTreeStep(i);
            const double x = s * dSteps;
            CPosition clAhead(clBoom);
            clAhead.vMovePolar(dBearing, x);
            c->vUpdatePosition(clAhead, dBearing, false);
            double d = 0.0;
            CrossTrackDirection e = OnLine;
            c->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
            // Angle from the boom to the line at distance x: d = 2 and x = 10 give about 0.2, so a
            // bearing of 1.0 becomes 1.2, or 0.8 when the move is to the left. Near x = 0 the
            // angle would jump to a quarter turn, hence the zero.
            const double a = std::fabs(x) < 0.01 ? 0.0 : std::atan2(d, x);
            const double h = dWrapTwoPi(e != MoveToLeft ? dBearing + a : dBearing - a);
            aLookAhead[i] = stParallelOffsetPoint(clBoom.stGetXY(), h, x, 0);
        }
    }
    return true;
}

void CurvedABPattern::vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const
{
    if (m_pclCurr == nullptr)
        return;
    const std::vector<xy> curve = m_pclCurr->stGetNearestSegments(clWindow.A, clWindow.B, clWindow.C, clWindow.D);
    // Starts at 1 because each line joins a point to the one before it; an empty or one-point
    // result draws nothing. Both ends are offset by k before clipping, since the window applies to
    // the shifted pass.
    for (std::size_t i = 1; i < curve.size(); ++i)
    {
        const line l(m_pclCurr->stGetOffsetPoint(curve[i - 1], k), m_pclCurr->stGetOffsetPoint(curve[i], k));
        clWindow.vClipAndAppend(l, false, points);
    }
}

} // namespace Guidance
