/*
 * Sets up the guidance engine and carries each fix through it. A fix becomes a guide point and
 * from that a boom position, which feeds the guides being marked and the next-row recorder; the
 * section lines and valve states then go to the applied recording. The guide patterns built on
 * m_clSets share its sets and pass spacing. A change of width or sections ends the work in
 * progress before the new layout is stored, and a simulated fix takes the same path as a real one.
 */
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
#include "Geodetic/GuideGeometry.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Guidance/BoomSectionLines.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/GuidePointProvider.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

// The sets are moved out of the setup record, which cannot supply them a second time. Members are
// built in the order the class declares them, so m_clSets must stay declared before the patterns
// that are given it. The velocity provider is optional and is asked for only when set, because
// reading an unset field stops the program.
CGuidance::CGuidance(CInitializer&& rclSetup)
    : Guidance::CAppliedAreaTest(100), m_eGuidancePattern(rclSetup.eGetGuidancePattern()),
      m_clApplied(rclSetup.pclGetDelayPolicy(), rclSetup.pclGetPathMaker(), rclSetup.takeAppliedData(),
                  rclSetup.bGetCheckApplied()),
      m_clSets(rclSetup.takeGuidelineData(), rclSetup.takeCircleData(), rclSetup.dGetGuidanceWidth()),
      m_clStraight(m_clSets, rclSetup.pclGetCurrGuideline()),
      m_clCurved(m_clSets, rclSetup.pclGetInitialGuideCurvedAB()),
      m_clCircle(m_clSets, rclSetup.pclGetInitialGuideCircle()), m_clNextRow(m_clSets),
      m_clAdaptive(m_clSets, rclSetup.pclGetInitialAdaptiveCurve()), m_clHeadland(rclSetup.takeGuidePolygonData()),
      m_pclBoomLocator(rclSetup.pclGetBoomLocator()), m_pclGuidePointProvider(rclSetup.pclGetGuidePointProvider()),
      m_pclVelocityProvider(rclSetup.bHaveVelocityProvider() ? rclSetup.pclGetVelocityProvider() : nullptr)
{
    vSetSprayWidth(rclSetup.dGetSprayWidth());
    SV_ASSERT(rclSetup.pclGetInitialGuidePolygon() == nullptr);
    SV_ASSERT(m_pclBoomLocator != nullptr);

    // The engine starts with one section as wide as the guidance width, which also becomes the
    // spray width until a real layout is given.
    const double dWidth = m_clSets.dGuidanceWidth();
    vReinitialize(dWidth, std::vector<float>(1, static_cast<float>(dWidth)), true);
}

CGuidance::~CGuidance() = default;

bool CGuidance::iAppliedQuery(double /*dRadius*/, const xy& stPoint)
{
    // The radius plays no part: only the point itself is tested.
    return m_clApplied.clRegions().containsPoint(0, stPoint);
}

void CGuidance::vSetSprayWidth(double dWidth)
{
    // The width is held here for the simulated boom and in the recording as well; setting both
    // together keeps them equal.
    m_dSprayWidth = dWidth;
    m_clApplied.vSetSprayWidth(dWidth);
}

void CGuidance::vClearSolutionFlags()
{
    m_clSolution.vClearFlags();
}

void CGuidance::vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths)
{
    vReinitialize(dGuidanceWidth, afSectionWidths, false);
}

void CGuidance::vReinitialize(double dGuidanceWidth, const std::vector<float>& afSectionWidths, bool bFromConstructor)
{
    if (!bFromConstructor)
    {
        // Spray lines are ended while the old section count still stands, since the count changes
        // further down.
        vEndAllSprayLines();
        m_clStraight.vDeactivate();
        m_clCurved.vDeactivate();
        m_clAdaptive.vDeactivate();
        m_clCircle.vAbortMark();
        m_clHeadland.vDrop();
    }
    vClearSolutionFlags();
    m_clSets.vSetGuidanceWidth(dGuidanceWidth);
    m_afSectionWidths = afSectionWidths;
    // The spray width is the sum of the sections, whatever the guidance width: three sections of 2
    // m spray 6 m even if the passes are 5.5 m apart.
    double dSum = 0.0;
    for (float f : m_afSectionWidths)
        dSum += f;
    vSetSprayWidth(dSum);

    m_clApplied.vSetSectionCount(m_afSectionWidths.size());

    // A new engine starts on empty ground. A later change of the boom keeps what was covered: the
    // store holds ground in metres, not sections, and clearing it would spray the covered ground
    // again.
    if (bFromConstructor)
        vClearAppliedData();
}

void CGuidance::vSetPathMaker(AppliedPaths::PathMaker* pclPathMaker, AppliedPaths::DelayPolicy* pclDelayPolicy)
{
    // Fixes still waiting were driven with the old boom setup, so they are recorded before the new
    // pair takes over, even if the vehicle's heading is not yet known.
    vRecordHeldFixes(true);
    m_clApplied.vSetPathMaker(pclPathMaker, pclDelayPolicy);
}

CPosition CGuidance::clWorkingPosition(const xy& p) const
{
    // The result has no zone, height or time; a caller that needs the time sets it afterwards.
    return CPosition(CDefine::UTM, xyz(p.x, p.y, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
}

void CGuidance::vNewPosition(const CPosition& clFix, const std::vector<line>& aSectionLines,
                             const SwathManager::SectionsStatus& ssStatus)
{
    // The last fix's solution no longer holds once the vehicle has moved.
    vClearSolutionFlags();
    m_aSectionLines = aSectionLines;
    m_clGPSPosition = clFix;
    m_iLastFixMs = clFix.iGetMsOfDay();

    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    m_clGuidePointPosition = clWorkingPosition(stGuide);
    // Set before the boom position is copied from this one, so that both carry the time of the
    // fix.
    m_clGuidePointPosition.vSetTime(clFix.stGetTime());

    m_clBoomPosition = m_clGuidePointPosition;
    m_clBoomPosition.vMovePolar(m_pclBoomLocator->dGetBoomBearing(), m_pclBoomLocator->dGetBoomBackset());

    SV_ASSERT(m_clGPSPosition.iFlagState(CPosition::BIT_HAVE_DATA));

    m_clApplied.vEnsureSet();

    vUpdateCollections();
    vRecordLastPass(m_clBoomPosition);
    vUpdateBoomSectionData(aSectionLines, ssStatus, CGPSPosition(clFix, 1));
}

void CGuidance::vUpdateCollections()
{
    // The tests are independent, so several guides can be marked from the same fix.
    if (m_clCircle.bCollecting())
        m_clCircle.vCollect(m_clBoomPosition);
    if (m_clCurved.bCollecting())
        m_clCurved.vCollect(m_clBoomPosition);
    if (m_clAdaptive.bRecording())
        m_clAdaptive.vRecord(m_clBoomPosition);
    if (m_clHeadland.bCollecting())
        m_clHeadland.vAddPoint(m_clBoomPosition, 1000);
}

void CGuidance::vRecordLastPass(const CPosition& clBoomPosition)
{
    m_clNextRow.vRecord(clBoomPosition);
}

void CGuidance::vSimulatePosition(const CPosition& clFix, bool bSpraying)
{
    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    // Reading the travel heading needs a known velocity, so the caller must have one before
    // simulating.
    const double dHeading = Guidance::dWrapTwoPi(m_pclBoomLocator->dGetTravelHeading() + std::numbers::pi);
    m_aSectionLines = Guidance::stSectionLines(stGuide, dHeading, m_pclBoomLocator->dGetBoomBackset(), m_dSprayWidth,
                                               std::vector<float>(1, 1.0F), std::vector<double>(1, 0.0));
    SwathManager::SectionsStatus ss;
    // The simulated valves are either all open or all closed.
    if (bSpraying)
        for (std::size_t i = 0; i < m_afSectionWidths.size(); ++i)
            ss.setBit(i, true);
    const std::vector<line> aLines = m_aSectionLines;
    vNewPosition(clFix, aLines, ss);
}
