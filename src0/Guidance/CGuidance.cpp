#include "Guidance/CGuidance.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideAdaptiveCurve.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuidePolygonSet.h"
#include "AgData/CGuideline.h"
#include "AgData/CPolygonBoundary.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/GuideGeometry.h"
#include "Guidance/GuidePointProvider.h"
#include "Tools/CompGeom/DoubleComparer.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{

const doubleComparer& clEngineComparer()
{
    static const epsilonDoubleComparer s_clComparer(0.1);
    return s_clComparer;
}

// The last headland point taken, shared by every engine.
struct SNecklacePoint
{
    xy stPoint;
    int iMs = 0;
};
SNecklacePoint s_stLastNecklacePoint;

unsigned uiHighestID(const CGeoObjectSet* pclSet, int iClass)
{
    unsigned uiMax = 0;
    if (pclSet == nullptr)
        return 0;
    for (auto it = pclSet->begin(iClass); it != pclSet->end(); ++it)
    {
        const unsigned id = it->uiGetID();
        if (id > uiMax)
            uiMax = id;
    }
    return uiMax;
}

} // namespace

CGuidance::CGuidance(CInitializer&& rclSetup)
    : Guidance::CAppliedAreaTest(100), m_bCheckApplied(rclSetup.bGetCheckApplied()),
      m_eGuidancePattern(rclSetup.eGetGuidancePattern()), m_dGuidanceWidth(rclSetup.dGetGuidanceWidth()),
      m_pclAppliedData(rclSetup.takeAppliedData()),
      m_pclCurrGuideline(rclSetup.pclGetCurrGuideline()), m_pclCurrCurvedAB(rclSetup.pclGetInitialGuideCurvedAB()),
      m_pclAdaptiveCurve(rclSetup.pclGetInitialAdaptiveCurve()), m_pclGuideCircle(rclSetup.pclGetInitialGuideCircle()),
      m_pclGuidelineData(rclSetup.takeGuidelineData()),
      m_pclCircleData(rclSetup.takeCircleData()),
      m_pclNecklacePolygonData(rclSetup.takeGuidePolygonData()),
      m_pclBoomLocator(rclSetup.pclGetBoomLocator()), m_pclGuidePointProvider(rclSetup.pclGetGuidePointProvider()),
      m_pclVelocityProvider(rclSetup.bHaveVelocityProvider() ? rclSetup.pclGetVelocityProvider() : nullptr)
{
    vSetSprayWidth(rclSetup.dGetSprayWidth());
    m_pclRegions = std::make_unique<AppliedRegions::AppliedRegions>(
        rclSetup.pclGetDelayPolicy(), rclSetup.pclGetPathMaker(), &clEngineComparer(), 2, false);
    m_bHaveCurvedAB = m_pclCurrCurvedAB != nullptr;
    m_bHaveAdaptiveCurve = m_pclAdaptiveCurve != nullptr;
    m_bHaveCircle = m_pclGuideCircle != nullptr;

    SV_ASSERT(rclSetup.pclGetInitialGuidePolygon() == nullptr);
    SV_ASSERT(m_pclBoomLocator != nullptr);
    m_pclRegions->setDeltaLimitCheck(true);

    vRecomputeLastGuideID();
    vRecomputeLastCircleID();
    vRecomputeLastRecordID();

    vReinitialize(m_dGuidanceWidth, std::vector<float>(1, static_cast<float>(m_dGuidanceWidth)), true);

    if (m_pclCurrGuideline != nullptr && m_pclCurrGuideline->iInitialized())
        m_stABPrecomputes = Guidance::stMakePrecomputes(*m_pclCurrGuideline->pclFirstPosition(),
                                                        *m_pclCurrGuideline->pclLastPosition());
}

CGuidance::~CGuidance() = default;

bool CGuidance::iAppliedQuery(double /*dRadius*/, const xy& stPoint)
{
    return m_pclRegions->containsPoint(0, stPoint);
}

void CGuidance::vSetSprayWidth(double dWidth)
{
    m_dSprayWidth = dWidth;
    m_dSprayWidthOuter = 1.25 * dWidth;
    m_dSprayWidthMargin = 0.25 * dWidth;
}

void CGuidance::vClearSolutionFlags()
{
    m_stSolution.bSolved = false;
    m_stSolution.bHaveGuidance = false;
}

void CGuidance::vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths)
{
    vReinitialize(dGuidanceWidth, afSectionWidths, false);
}

void CGuidance::vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths, bool bFromConstructor)
{
    if (!bFromConstructor)
    {
        vEndAllSprayLines();
        vDeactivateAB();
        vDeactivateCurvedAB();
        vDeactivateAdaptiveCurve();
        m_bCollectingCirclePoints = false;
        m_bHaveCircle = false;
        vDropNecklace();
    }
    vClearSolutionFlags();
    m_dGuidanceWidth = dGuidanceWidth;
    m_afSectionWidths = afSectionWidths;
    double dSum = 0.0;
    for (float f : m_afSectionWidths)
        dSum += f;
    vSetSprayWidth(dSum);

    m_aclSpraySimplifier.resize(m_afSectionWidths.size(), CLineSimplifier(0.0));
    m_apclCurrSprayLine.assign(m_afSectionWidths.size(), nullptr);
    for (CLineSimplifier& s : m_aclSpraySimplifier)
    {
        s.vSetWidth(m_dAppliedTolerance);
        s.vReset();
    }

    // A new engine starts on empty ground. A later change of the boom keeps what was covered: the
    // store holds ground in metres, not sections, and clearing it would spray the covered ground
    // again.
    if (bFromConstructor)
        vClearAppliedData();
}

void CGuidance::vSetPathMaker(AppliedPaths::PathMaker* pclPathMaker, AppliedPaths::DelayPolicy* pclDelayPolicy)
{
    m_pclRegions->vFlushPath();
    m_pclRegions->setPathMaker(pclPathMaker);
    m_pclRegions->setDelayPolicy(pclDelayPolicy);
}

CPosition CGuidance::clWorkingPosition(const xy& p) const
{
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

void CGuidance::vNewPosition(const CPosition& clFix, const std::vector<line>& aSectionLines,
                             const SwathManager::SectionsStatus& ssStatus)
{
    vClearSolutionFlags();
    m_aSectionLines = aSectionLines;
    m_clGPSPosition = clFix;
    m_iLastFixMs = clFix.iGetMsOfDay();

    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    m_clGuidePointPosition = clWorkingPosition(stGuide);
    m_clGuidePointPosition.vSetTime(clFix.stGetTime());

    m_clBoomPosition = m_clGuidePointPosition;
    m_clBoomPosition.vMovePolar(m_pclBoomLocator->dGetBoomBearing(), m_pclBoomLocator->dGetBoomBackset());

    SV_ASSERT(m_clGPSPosition.iFlagState(CPosition::BIT_HAVE_DATA));

    if (m_pclAppliedData == nullptr)
        vMakeEmptyAppliedSet();

    vUpdateCollections();
    vRecordLastPass(m_clBoomPosition);
    vUpdateBoomSectionData(aSectionLines, ssStatus, CGPSPosition(clFix, 1));
}

void CGuidance::vUpdateCollections()
{
    if (m_bCollectingCirclePoints)
    {
        if (m_clMarkingSimplifier.iAddPosition(m_clBoomPosition, 0.0) != 0 && m_pclCirclePoints != nullptr)
            m_pclCirclePoints->vAddElement(m_clBoomPosition);
    }
    if (m_bCollectCurve)
        vCollectCurvedABPoint();
    if (m_bRecordingAdaptiveCurve)
        vRecordAdaptivePoint();
    if (m_bCollectingNecklacePoints)
        vAddNecklacePoint(m_clBoomPosition, 1000);
}

void CGuidance::vRecordLastPass(const CPosition& clBoomPosition)
{
    if (m_pclNextRowRecorder == nullptr)
    {
        m_pclNextRowRecorder = std::make_unique<CGuideNextRow>(0, 2);
        m_pclNextRowRecorder->vSetID(++m_uiLastGuideID);
        m_pclNextRowRecorder->vSetBoomWidth(m_dGuidanceWidth);
    }
    m_pclNextRowRecorder->vAddElement(clBoomPosition);
}

void CGuidance::vAddNecklacePoint(const CPosition& clPosition, int iMinIntervalMs)
{
    if (m_pclNecklacePolygonData == nullptr)
        return;
    const int iMs = clPosition.iGetMsOfDay();
    if (iMinIntervalMs > 0 && std::abs(iMs - s_stLastNecklacePoint.iMs) < iMinIntervalMs)
        return;
    const xy p = clPosition.stGetXY();
    if (std::fabs(p.x - s_stLastNecklacePoint.stPoint.x) + std::fabs(p.y - s_stLastNecklacePoint.stPoint.y) < 3.0)
        return;
    s_stLastNecklacePoint.iMs = iMs;
    s_stLastNecklacePoint.stPoint = p;
    CPosition clCopy(clPosition);
    m_pclNecklacePolygonData->vAddSprayedPoint(clCopy);
}

void CGuidance::vSimulatePosition(const CPosition& clFix, bool bSpraying)
{
    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    const double dHeading = Guidance::dWrapTwoPi(m_pclBoomLocator->dGetTravelHeading() + std::numbers::pi);
    m_aSectionLines = Guidance::stSectionLines(stGuide, dHeading, m_pclBoomLocator->dGetBoomBackset(), m_dSprayWidth,
                                               std::vector<float>(1, 1.0F), std::vector<double>(1, 0.0));
    SwathManager::SectionsStatus ss;
    if (bSpraying)
        for (std::size_t i = 0; i < m_afSectionWidths.size(); ++i)
            ss.setBit(i, true);
    const std::vector<line> aLines = m_aSectionLines;
    vNewPosition(clFix, aLines, ss);
}

void CGuidance::vRecomputeLastGuideID()
{
    m_uiLastGuideID = 0;
    if (m_pclGuidelineData == nullptr)
        return;
    for (auto it = m_pclGuidelineData->begin(0); it != m_pclGuidelineData->end(); ++it)
    {
        if (dynamic_cast<const CGuidelineBase*>(it.pclGet()) != nullptr && it->uiGetID() > m_uiLastGuideID)
            m_uiLastGuideID = it->uiGetID();
    }
}

void CGuidance::vRecomputeLastCircleID()
{
    m_uiLastCircleID = uiHighestID(m_pclCircleData.get(), CGeoData::I_CLASS_GUIDECIRCLE);
}

void CGuidance::vRecomputeLastRecordID()
{
    m_uiLastRecordID = uiHighestID(m_pclAppliedData.get(), CGeoData::I_CLASS_RECORD);
}
