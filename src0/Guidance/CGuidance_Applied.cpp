// The guidance engine's applied data: the hand-over of every fix to the applied recording, and
// the spray-record calls in the engine's working positions.
#include "AgData/CRecordObjectSet.h"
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
    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    m_clApplied.vRecord(stGuide, m_pclBoomLocator->dGetTravelHeading(), ssStatus);
}

void CGuidance::vEndAllSprayLines()
{
    m_clApplied.vEndAll();
}

void CGuidance::vClearAppliedData()
{
    m_clApplied.vClear();
}

void CGuidance::vSwitchAppliedData(std::unique_ptr<CRecordObjectSet> pclSet, EDisposition eDisposition)
{
    // The set cleared away is deleted whatever the disposition.
    (void)eDisposition;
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
