// The guidance solution of the active pattern: cross-track distance and side, heading error, pass
// number, mid-turn state and the look-ahead points, and the guide geometry for the map.
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygon.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuideGeometry.h"
#include "Guidance/GuideLookAhead.h"
#include "Guidance/GuideSegments.h"
#include "Guidance/ParallelGuidance.h"
#include "Hardware/CVehicle.h"
#include "Tools/CompGeom/CompGeom_Helpers.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr double kPi = std::numbers::pi;
constexpr int kLookAheadPoints = 4;

double dManhattan(const xy& a, const xy& b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

double dSigned(double dDistance, Guidance::CrossTrackDirection e)
{
    return e == Guidance::MoveToRight ? dDistance : -dDistance;
}

void vSegmentsToPoints(const Guidance::CSegmentList& segments, Guidance::CPointList& points)
{
    for (const line& l : segments)
    {
        Guidance::vAppendPoint(l.stP1, points);
        Guidance::vAppendPoint(l.stP2, points);
    }
}

} // namespace

bool CGuidance::vChristmasTree(double& dPathAngle, double& dCrossTrack, Guidance::CrossTrackDirection& eDirection,
                               std::vector<xy>& aLookAhead, bool& bOnApplied, const CVehicle& clVehicle)
{
    dPathAngle = 0.0;
    dCrossTrack = 0.0;
    eDirection = Guidance::OnLine;
    bOnApplied = false;
    if (!m_clGPSPosition.bTestFlag(CPosition::BIT_HAVE_DATA))
        return false;

    aLookAhead.resize(kLookAheadPoints);
    bOnApplied = bIsPositionApplied(0.0, m_clBoomPosition);
    const double dBearing = clVehicle.dGetBearing();
    double dHeadingError = 0.0;
    bool bGuidance = false;

    m_bInMidTurn = false;
    if (m_bHaveAdaptiveCurve && m_pclAdaptiveCurve != nullptr)
        m_pclAdaptiveCurve->vUpdatePosition(m_clBoomPosition, dBearing, true);

    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        bGuidance = bStraightSolution(m_pclCurrGuideline, m_stABPrecomputes, clVehicle, dPathAngle, dCrossTrack,
                                      eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_NEXTROW:
        if (m_bHaveNextRow && m_pclNextRowGuide != nullptr)
        {
            m_pclNextRowGuide->vUpdatePosition(m_clBoomPosition, dBearing, false);
            bGuidance = bStraightSolution(m_pclNextRowGuide.get(), m_stNextRowPrecomputes, clVehicle, dPathAngle, dCrossTrack,
                                          eDirection, dHeadingError, aLookAhead);
        }
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        bGuidance = bCurvedSolution(clVehicle, dCrossTrack, eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_CIRCLE:
        vBuildCircleTangent(aLookAhead, m_bHaveCircle ? m_pclGuideCircle : nullptr, clVehicle, m_clGuidePointPosition);
        if (m_pclCircleTangentGuide != nullptr)
        {
            m_pclCircleTangentGuide->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);
            dHeadingError = Guidance::dLineHeadingError(m_pclCircleTangentGuide->dGetHeading(), dBearing);
            bGuidance = true;
        }
        break;
    case Guidance::I_PATTERN_FREEFORM:
        bGuidance = bFreeformSolution(clVehicle, dCrossTrack, eDirection, dHeadingError, aLookAhead);
        break;
    case Guidance::I_PATTERN_HEADLAND:
        eDirection = Guidance::OnLine;
        if (bHaveGuidePolygons())
        {
            m_pclNecklacePolygonData->vUpdateAll(m_clBoomPosition, dBearing);
            int iDirection = Guidance::OnLine;
            m_pclNecklacePolygonData->bGetNearest(&dCrossTrack, &iDirection);
            eDirection = Guidance::eHeadlandDirection(iDirection);
            bGuidance = true;
        }
        break;
    case Guidance::I_PATTERN_ADAPTIVE:
        if (m_bHaveAdaptiveCurve && m_pclAdaptiveCurve != nullptr &&
            m_pclAdaptiveCurve->iGetMode() == CGuideAdaptiveCurve::Latched)
        {
            CompGeom::Primitives::ESide eSide = CompGeom::Primitives::Same;
            double dGuideAngle = 0.0;
            m_pclAdaptiveCurve->vGetDirectionsToLine(&dCrossTrack, &eDirection, &eSide, &dGuideAngle);
            dCrossTrack = std::fabs(dCrossTrack);
            dHeadingError = Guidance::dLineHeadingError(dGuideAngle, dBearing);
            bGuidance = true;
        }
        break;
    default:
        break;
    }

    m_stSolution.bSolved = true;
    m_stSolution.bHaveGuidance = bGuidance;
    m_stSolution.dPathAngle = dPathAngle;
    m_stSolution.dCrossTrack = dCrossTrack;
    m_stSolution.eDirection = eDirection;
    m_stSolution.dHeadingError = dHeadingError;
    m_stSolution.bOnApplied = bOnApplied;
    return bGuidance;
}

bool CGuidance::bStraightSolution(CGuideline* pclGuide, const Guidance::SDistPrecomputes& stLine,
                                  const CVehicle& clVehicle, double& dPathAngle, double& dCrossTrack,
                                  Guidance::CrossTrackDirection& eDirection, double& dHeadingError,
                                  std::vector<xy>& aLookAhead)
{
    if (pclGuide == nullptr || !pclGuide->iInitialized())
        return false;
    const double dBearing = clVehicle.dGetBearing();
    Guidance::vComputeParallelStuff(pclGuide, m_clGuidePointPosition, &clVehicle, m_dProjectionTime, m_pclGuidelineData.get(),
                                    dCrossTrack, eDirection, dPathAngle);
    m_bInMidTurn = Guidance::bDistToNextPass(m_dTurnAngle, pclGuide->dGetHeading(), pclGuide->dGetBoomWidth(), &stLine,
                                             0.0, m_clGPSPosition, dBearing, dCrossTrack, &m_dDistToNextRow);
    dHeadingError = Guidance::dLineHeadingError(pclGuide->dGetHeading(), dBearing);

    const long lPass = pclGuide->lGetCurrentLine();
    const line stPass(pclGuide->stGetLineRefPoint(lPass, CompGeom::Primitives::StartPoint),
                      pclGuide->stGetLineRefPoint(lPass, CompGeom::Primitives::EndPoint));
    const double dSpeed = clVehicle.dGetSpeed();
    for (int i = 0; i < kLookAheadPoints; ++i)
    {
        const xy p = Guidance::stParallelOffsetPoint(m_clGPSPosition.stGetXY(), dBearing,
                                                     dSpeed * Guidance::dChristmasTreeStep(i), 0);
        aLookAhead[i] = Guidance::stProjectOntoLine(stPass, p);
    }
    return true;
}

bool CGuidance::bCurvedSolution(const CVehicle& clVehicle, double& dCrossTrack,
                                Guidance::CrossTrackDirection& eDirection, double& dHeadingError,
                                std::vector<xy>& aLookAhead)
{
    if (!m_bHaveCurvedAB || m_pclCurrCurvedAB == nullptr)
        return false;
    CGuideCurvedAB* c = m_pclCurrCurvedAB;
    // A curve that could not be closed (a single point, a path back to its start) cannot guide.
    if (c->eGetState() != CGeoData::I_DATA_CLOSED || !(c->dGetBoomWidth() > 0.0))
        return false;
    const double dBearing = clVehicle.dGetBearing();
    c->vUpdatePosition(m_clGuidePointPosition, dBearing, true);
    c->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);

    if (!c->bIsBetweenBoundaries(m_clGuidePointPosition))
    {
        const double dOffset = c->dComputeCurveOffset(c->dGetDistFromBoundaryB(m_clGuidePointPosition));
        const Guidance::SDistPrecomputes stChord = c->stGetChordLine();
        m_bInMidTurn = Guidance::bDistToNextPass(m_dTurnAngle, c->dGetHeading(), c->dGetBoomWidth(), &stChord, dOffset,
                                                 m_clGuidePointPosition, dBearing, dCrossTrack, &m_dDistToNextRow);
    }
    dHeadingError = Guidance::dLineHeadingError(c->dGetHeading(), dBearing);

    if (m_bShowCurvedLookAhead)
    {
        const double s = std::max(clVehicle.dGetSpeed(), 3.0);
        double dSteps = 0.0;
        for (int i = 0; i < kLookAheadPoints; ++i)
        {
            dSteps += Guidance::dChristmasTreeStep(i);
            const double x = s * dSteps;
            CPosition clAhead(m_clBoomPosition);
            clAhead.vMovePolar(dBearing, x);
            c->vUpdatePosition(clAhead, dBearing, false);
            double d = 0.0;
            Guidance::CrossTrackDirection e = Guidance::OnLine;
            c->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
            const double a = std::fabs(x) < 0.01 ? 0.0 : std::atan2(d, x);
            const double h = Guidance::dWrapTwoPi(e != Guidance::MoveToLeft ? dBearing + a : dBearing - a);
            aLookAhead[i] = Guidance::stParallelOffsetPoint(m_clBoomPosition.stGetXY(), h, x, 0);
        }
    }
    return true;
}

bool CGuidance::bFreeformSolution(const CVehicle& clVehicle, double& dCrossTrack,
                                  Guidance::CrossTrackDirection& eDirection, double& dHeadingError,
                                  std::vector<xy>& aLookAhead)
{
    vBuildFreeformPath(aLookAhead, clVehicle);
    m_aFreeformPath = aLookAhead;
    m_pclFreeformGuide.reset();
    if (aLookAhead.size() < 2)
        return false;

    auto g = std::make_unique<CGuideCurvedAB>(0, 2);
    g->vSetBoomWidth(m_dGuidanceWidth);
    g->vSetContinuationStyle(CGuideCurvedAB::ExtendHeading);
    g->vReset();
    for (const xy& p : aLookAhead)
        g->vAddElement(clWorkingPosition(p));
    if (g->uiGetCount() > 1 && dManhattan(g->pclFirstPosition()->stGetXY(), g->pclLastPosition()->stGetXY()) > 1.0)
    {
        g->vEndCurve();
        if (g->eGetState() == CGeoData::I_DATA_CLOSED && g->dGetBoomWidth() > 0.0)
        {
            const double dBearing = clVehicle.dGetBearing();
            g->vUpdatePosition(m_clGuidePointPosition, dBearing, false);
            g->vGetDirectionsToLine(&dCrossTrack, &eDirection, nullptr, nullptr);
            dHeadingError = Guidance::dLineHeadingError(g->dGetHeading(), dBearing);
            m_pclFreeformGuide = std::move(g);
            return true;
        }
    }
    aLookAhead.clear();
    m_aFreeformPath.clear();
    return false;
}

double CGuidance::dCalculateCrossTrack(const CPosition& clPos, double dBearing)
{
    double d = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    CGuidelineBase* pclGuide = nullptr;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        if (m_pclCurrGuideline != nullptr && m_pclCurrGuideline->iInitialized())
            pclGuide = m_pclCurrGuideline;
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (m_pclCurrCurvedAB != nullptr && m_pclCurrCurvedAB->eGetState() == CGeoData::I_DATA_CLOSED)
            pclGuide = m_pclCurrCurvedAB;
        break;
    case Guidance::I_PATTERN_ADAPTIVE:
        pclGuide = m_pclAdaptiveCurve;
        break;
    case Guidance::I_PATTERN_NEXTROW:
        if (m_pclNextRowGuide != nullptr && m_pclNextRowGuide->iInitialized())
            pclGuide = m_pclNextRowGuide.get();
        break;
    case Guidance::I_PATTERN_FREEFORM:
        pclGuide = m_pclFreeformGuide.get();
        break;
    case Guidance::I_PATTERN_HEADLAND:
        if (!bHaveGuidePolygons())
            return 0.0;
        {
            m_pclNecklacePolygonData->vUpdateAll(clPos, dBearing);
            int iDirection = Guidance::OnLine;
            m_pclNecklacePolygonData->bGetNearest(&d, &iDirection);
            return dSigned(d, static_cast<Guidance::CrossTrackDirection>(iDirection));
        }
    case Guidance::I_PATTERN_CIRCLE:
    case Guidance::I_PATTERN_NONE:
    default:
        SV_FAIL("false");
    }
    if (pclGuide == nullptr)
        return 0.0;
    pclGuide->vUpdatePosition(clPos, dBearing, false);
    pclGuide->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    return dSigned(d, e);
}

void CGuidance::vBuildCircleTangent(std::vector<xy>& aLookAhead, CGuideCircle* pclCircle, const CVehicle& clVehicle,
                                    const CPosition& clPos)
{
    // The tangent guide is rebuilt in place; the look-ahead code replaces it through the pointer.
    CGuideline* pclTangent = m_pclCircleTangentGuide.release();
    Guidance::vBuildCircleTangent(aLookAhead, &pclTangent, pclCircle, &clVehicle, clPos, m_pclGuidelineData.get(),
                                  CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere(), m_dGuidanceWidth);
    m_pclCircleTangentGuide.reset(pclTangent);
}

double CGuidance::dCalculateCircleCrossTrack(const CPosition& clPos, std::vector<xy>& aLookAhead,
                                             const CVehicle& clVehicle)
{
    if (!m_bHaveCircle || m_pclGuideCircle == nullptr)
        return 0.0;
    vBuildCircleTangent(aLookAhead, m_pclGuideCircle, clVehicle, clPos);
    if (m_pclCircleTangentGuide == nullptr)
        return 0.0;
    double d = 0.0;
    Guidance::CrossTrackDirection e = Guidance::OnLine;
    m_pclCircleTangentGuide->vGetDirectionsToLine(&d, &e, nullptr, nullptr);
    return dSigned(d, e);
}

int CGuidance::iGetSwathNumber() const
{
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        if (m_pclCurrGuideline != nullptr && m_pclCurrGuideline->iInitialized())
            return static_cast<int>(m_pclCurrGuideline->iGetSwathNumber());
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (m_pclCurrCurvedAB != nullptr && m_pclCurrCurvedAB->iInitialized())
            return static_cast<int>(m_pclCurrCurvedAB->iGetSwathNumber());
        break;
    case Guidance::I_PATTERN_CIRCLE:
        if (m_bHaveCircle && m_pclGuideCircle != nullptr)
            return static_cast<int>(m_pclGuideCircle->iGetRingNumber());
        break;
    case Guidance::I_PATTERN_HEADLAND:
        if (bHaveGuidePolygons())
            return 1;
        break;
    default:
        break;
    }
    return I_NO_SWATH_NUMBER;
}

bool CGuidance::bOnGuideline(const xy& stPoint) const
{
    if (!m_stSolution.bHaveGuidance)
        return false;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_NONE:
    case Guidance::I_PATTERN_AB:
    case Guidance::I_PATTERN_FREEFORM:
    case Guidance::I_PATTERN_CIRCLE:
    case Guidance::I_PATTERN_HEADLAND:
    case Guidance::I_PATTERN_NEXTROW:
        return true;
    case Guidance::I_PATTERN_ADAPTIVE:
        return m_pclAdaptiveCurve != nullptr && m_pclAdaptiveCurve->bInProperArea(stPoint);
    case Guidance::I_PATTERN_CURVE_AB:
        return m_pclCurrCurvedAB != nullptr && m_pclCurrCurvedAB->iCheckOffset(stPoint.x, stPoint.y) != 0;
    default:
        return false;
    }
}

double CGuidance::dDistToNextRow() const
{
    SV_ASSERT(m_bInMidTurn);
    return m_dDistToNextRow;
}

bool CGuidance::bDistanceAndBearingTo(double& dBearing, double& dDistance, const CPosition& clTarget,
                                      const CVehicle& clVehicle) const
{
    CVehicle::SKinematic stNow;
    // The newest sample only: no prediction is computed, the vehicle is only read.
    if (!const_cast<CVehicle&>(clVehicle).bGetPrediction(&stNow, 0.0F))
        return false;
    const xy stFrom(stNow.dX, stNow.dY);
    dBearing = CompGeom::Helpers::dBearing(stFrom, clTarget.stGetXY());
    dDistance = std::hypot(clTarget.dGetEasting() - stFrom.x, clTarget.dGetNorthing() - stFrom.y);
    return true;
}

Guidance::CPointList CGuidance::clGetGuideGeometry(const Guidance::CWindow& clWindow, int k) const
{
    Guidance::CPointList points;
    if (!m_stSolution.bHaveGuidance)
        return points;
    switch (m_eGuidancePattern)
    {
    case Guidance::I_PATTERN_AB:
        if (m_pclCurrGuideline != nullptr && m_pclCurrGuideline->iInitialized())
        {
            const long lPass = m_pclCurrGuideline->lGetCurrentLine();
            const xy stMove =
                Guidance::stParallelOffsetPoint(xy(0.0, 0.0), m_pclCurrGuideline->dGetHeading() - kPi / 2.0,
                                                k * m_pclCurrGuideline->dGetBoomWidth(), 0);
            line l(m_pclCurrGuideline->stGetLineRefPoint(lPass, CompGeom::Primitives::StartPoint),
                   m_pclCurrGuideline->stGetLineRefPoint(lPass, CompGeom::Primitives::EndPoint));
            l.stP1 = xy(l.stP1.x + stMove.x, l.stP1.y + stMove.y);
            l.stP2 = xy(l.stP2.x + stMove.x, l.stP2.y + stMove.y);
            clWindow.vClipAndAppend(l, true, points);
        }
        break;
    case Guidance::I_PATTERN_CURVE_AB:
        if (m_pclCurrCurvedAB != nullptr)
        {
            const std::vector<xy> curve =
                m_pclCurrCurvedAB->stGetNearestSegments(clWindow.A, clWindow.B, clWindow.C, clWindow.D);
            for (std::size_t i = 1; i < curve.size(); ++i)
            {
                const line l(m_pclCurrCurvedAB->stGetOffsetPoint(curve[i - 1], k),
                             m_pclCurrCurvedAB->stGetOffsetPoint(curve[i], k));
                clWindow.vClipAndAppend(l, false, points);
            }
        }
        break;
    case Guidance::I_PATTERN_CIRCLE:
        if (m_bHaveCircle && m_pclGuideCircle != nullptr)
        {
            double adCircle[3] = {};
            m_pclGuideCircle->vGetCenter(adCircle);
            const double r = adCircle[2] + m_pclGuideCircle->dGetSpacing() *
                                               static_cast<double>(m_pclGuideCircle->iGetRingNumber() + k);
            if (r >= 0.0 && r <= 10000.0)
            {
                constexpr int kChords = 80;
                for (int i = 0; i < kChords; ++i)
                {
                    const double a0 = 2.0 * kPi * i / kChords;
                    const double a1 = 2.0 * kPi * (i + 1) / kChords;
                    const line l(xy(adCircle[0] + r * std::cos(a0), adCircle[1] + r * std::sin(a0)),
                                 xy(adCircle[0] + r * std::cos(a1), adCircle[1] + r * std::sin(a1)));
                    clWindow.vClipAndAppend(l, false, points);
                }
            }
        }
        break;
    case Guidance::I_PATTERN_FREEFORM:
        if (k == 0)
            for (std::size_t i = 1; i < m_aFreeformPath.size(); ++i)
                clWindow.vClipAndAppend(line(m_aFreeformPath[i - 1], m_aFreeformPath[i]), false, points);
        break;
    case Guidance::I_PATTERN_HEADLAND:
        if (bHaveGuidePolygons())
        {
            int iClass = CGeoData::I_CLASS_GUIDEPOLYGON;
            if (k != 0 &&
                m_pclNecklacePolygonData->begin(CGeoData::I_CLASS_BOUNDARY) != m_pclNecklacePolygonData->end())
                iClass = CGeoData::I_CLASS_BOUNDARY;
            for (auto it = m_pclNecklacePolygonData->begin(iClass); it != m_pclNecklacePolygonData->end(); ++it)
            {
                const auto* pclPolygon = dynamic_cast<const CGeoDataSet*>(it.pclGet());
                if (pclPolygon == nullptr || pclPolygon->uiGetPosCount() < 2)
                    continue;
                const CPosition* pclPrev = nullptr;
                for (auto p = pclPolygon->begin(); p != pclPolygon->end(); ++p)
                {
                    if (pclPrev != nullptr)
                        clWindow.vClipAndAppend(line(pclPrev->stGetXY(), (*p).stGetXY()), false, points);
                    pclPrev = &*p;
                }
                clWindow.vClipAndAppend(line(pclPrev->stGetXY(), pclPolygon->pclFirstPosition()->stGetXY()), false,
                                        points);
            }
        }
        break;
    case Guidance::I_PATTERN_ADAPTIVE:
        if (m_pclAdaptiveCurve != nullptr)
        {
            Guidance::CSegmentList segments;
            m_pclAdaptiveCurve->iFindGuideSegments(clWindow, segments);
            vSegmentsToPoints(segments, points);
        }
        break;
    case Guidance::I_PATTERN_NEXTROW:
        if (m_pclNextRowGuide != nullptr)
        {
            Guidance::CSegmentList segments;
            m_pclNextRowGuide->iGetGuideSegments(clWindow, m_pclNextRowGuide->lGetCurrentLine() + k, segments);
            vSegmentsToPoints(segments, points);
        }
        break;
    default:
        break;
    }
    return points;
}
