// The guidance engine's applied data: the hand-over of every fix to the applied recording, and
// the spray-record calls in the engine's working positions.
#include "AgData/AppliedRegions.h"
#include "AgData/CRecordObjectSet.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Tools/SvAssert.h"

void CGuidance::vUpdateBoomSectionData(const std::vector<line>& /*aSectionLines*/,
                                       SwathManager::SectionsStatus ssStatus, const CGPSPosition& clFix)
{
    SV_ASSERT(m_pclBoomLocator != nullptr);
    if (!m_pclBoomLocator->bKnowVelocity())
        return;
    // The stretch across fixes passed while the vehicle was too slow is swept at this fix's
    // sections; where those open at every one of them differ, the last passed goes first with
    // them: what shut on the way sprayed none of the stretch, and what opens only here none either.
    if (m_ostPassed.has_value() && m_ostPassed->ssOpenThroughout != ssStatus)
        m_clHindsight.vAdd(m_ostPassed->stAntenna, m_ostPassed->ssOpenThroughout, m_ostPassed->iMsOfDay, stMotionNow(),
                           m_aReadyFixes);
    m_ostPassed.reset();
    // The record places the boom by a heading measured from the track on both sides of the fix: a
    // fix waits for the metre beyond it, and at a start for the heading to settle.
    m_clHindsight.vAdd(clFix.stGetXY(), ssStatus, clFix.iGetMsOfDay(), stMotionNow(), m_aReadyFixes);
    vRecordReadyFixes();
}

Guidance::HindsightFixes::SMotion CGuidance::stMotionNow() const
{
    Guidance::HindsightFixes::SMotion m;
    // The section decisions keep the travel heading and its smoother turn; the record places fixes
    // after the event and wants the heading at each.
    m.dHeading = m_pclBoomLocator->dGetHeadingAtFix();
    m.dCurvature = m_pclBoomLocator->dGetCurvatureAtFix();
    m.iSense = m_pclBoomLocator->iGetTravelSense();
    m.bSettled = m_pclBoomLocator->bHeadingSettled();
    m.bKnown = m_pclBoomLocator->bHeadingKnown();
    return m;
}

void CGuidance::vRecordReadyFixes()
{
    // A hold by time counts from when the boom was there, not from when the fix was recorded.
    for (const Guidance::HindsightFixes::SFix& f : m_aReadyFixes)
    {
        const int iWaited = Guidance::HindsightFixes::iMsSince(f.iMsOfDay, m_iLastFixMs);
        m_clApplied.vRecord(m_pclGuidePointProvider->stGetGuidePoint(f.stAntenna), f.dHeading, f.ssStatus,
                            iWaited / 1000.0);
    }
    m_aReadyFixes.clear();
}

void CGuidance::vRecordHeldFixes(bool bUnknownToo)
{
    if (!m_clHindsight.bWaiting() || !m_pclBoomLocator->bKnowVelocity())
        return;
    if (!bUnknownToo && !m_pclBoomLocator->bHeadingKnown())
        return;
    m_clHindsight.vFlush(stMotionNow(), m_aReadyFixes);
    vRecordReadyFixes();
}

void CGuidance::vFlushAppliedRecord()
{
    vRecordHeldFixes(true);
    m_clApplied.clRegions().vFlushPath();
}

void CGuidance::vEndAllSprayLines()
{
    // Sections stop as the vehicle stands or the fix is lost: fixes that wait for the way the
    // vehicle faces to be known keep waiting, each with the sections it had.
    vRecordHeldFixes(false);
    m_clApplied.vEndAll();
}

void CGuidance::vPassUnrecorded(const CPosition& clFix, const SwathManager::SectionsStatus& ssStatus)
{
    // Within the boom's still range of the last fix handed the vehicle has not left it.
    constexpr double kStillRange = 0.25;
    vEndAllSprayLines();
    const xy stAntenna = clFix.stGetXY();
    const xy* pstLastHanded = m_clHindsight.pstLastAdded();
    if (pstLastHanded == nullptr ||
        CompGeom::Primitives::dDistance2(stAntenna, *pstLastHanded) < kStillRange * kStillRange)
        return;
    const SwathManager::SectionsStatus ssOpen =
        m_ostPassed.has_value() ? m_ostPassed->ssOpenThroughout.bitAnd(ssStatus) : ssStatus;
    m_ostPassed = SPassedFix{stAntenna, clFix.iGetMsOfDay(), ssOpen};
}

void CGuidance::vClearAppliedData()
{
    m_ostPassed.reset();
    m_clHindsight.vClear();
    m_clApplied.vClear();
}

void CGuidance::vSwitchAppliedData(std::unique_ptr<CRecordObjectSet> pclSet, EDisposition eDisposition)
{
    // The set cleared away is deleted whatever the disposition.
    (void)eDisposition;
    m_ostPassed.reset();
    m_clHindsight.vClear();
    m_clApplied.vSwitch(std::move(pclSet));
}

void CGuidance::vSetAppliedTolerance(double dTolerance)
{
    m_clApplied.vSetTolerance(dTolerance);
}

double CGuidance::dGetOverlapArea() const
{
    return m_clApplied.dOverlapArea();
}

double CGuidance::dUpdateAppliedArea()
{
    return m_clApplied.dUpdateArea();
}

bool CGuidance::bNoSprayLine(int iSection) const
{
    return m_clApplied.bNoSprayLine(iSection);
}

void CGuidance::vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal)
{
    m_clApplied.vAddToSpray(iSection, clPos, dWidth, bFinal);
}

void CGuidance::vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint)
{
    m_clApplied.vStopSpray(iSection, clPos, bAddPoint);
}

void CGuidance::vAddSprayPoint(int iSection, const xy& stPoint, bool bFinal)
{
    CPosition clPos = clWorkingPosition(stPoint);
    clPos.vSetAltitude(m_clGPSPosition.fGetAltitude());
    clPos.vSetTime(m_clGPSPosition.stGetTime());
    vAddToSpray(iSection, clPos, static_cast<double>(m_afSectionWidths.at(iSection)), bFinal);
}

void CGuidance::vStopSprayAt(int iSection, const xy& stPoint, bool bAddPoint)
{
    CPosition clPos = clWorkingPosition(stPoint);
    clPos.vSetAltitude(m_clGPSPosition.fGetAltitude());
    clPos.vSetTime(m_clGPSPosition.stGetTime());
    vStopSpray(iSection, clPos, bAddPoint);
}

void CGuidance::vStopAllSprayAt(const std::vector<line>& aSectionLines)
{
    for (std::size_t i = 0; i < aSectionLines.size() && i < m_clApplied.uiSections(); ++i)
        vStopSprayAt(static_cast<int>(i), aSectionLines[i].stP1, false);
}
