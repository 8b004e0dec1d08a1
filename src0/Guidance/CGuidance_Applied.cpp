// The guidance engine's applied data: the hand-over of every fix to the applied-region store, the
// job's applied record set and the per-section spray records.
#include "AgData/AppliedRegions.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/CGuidance.h"
#include "Guidance/GuidePointProvider.h"
#include "Tools/SvAssert.h"

void CGuidance::vUpdateBoomSectionData(const std::vector<line>& /*aSectionLines*/,
                                       SwathManager::SectionsStatus ssStatus, const CGPSPosition& clFix)
{
    SV_ASSERT(m_pclBoomLocator != nullptr);
    SV_ASSERT(m_pclRegions != nullptr);
    if (!m_pclBoomLocator->bKnowVelocity())
        return;
    const xy stGuide = m_pclGuidePointProvider->stGetGuidePoint(clFix.stGetXY());
    m_pclRegions->newPosition(stGuide, m_pclBoomLocator->dGetTravelHeading(), ssStatus);
}

void CGuidance::vEndAllSprayLines()
{
    m_pclRegions->vFlushPath();
    for (int i = 0; i < static_cast<int>(m_apclCurrSprayLine.size()); ++i)
        vStopSpray(i, CPosition(), false);
}

void CGuidance::vMakeEmptyAppliedSet()
{
    m_pclAppliedData = std::make_unique<CRecordObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_pclAppliedData->vSetFileType(3);
}

void CGuidance::vClearAppliedData()
{
    vEndAllSprayLines();
    for (CLineSimplifier& s : m_aclSpraySimplifier)
        s.vReset();
    m_pclRegions->clearAll();
    m_pclAppliedData.reset();
    vMakeEmptyAppliedSet();
    vRecomputeLastRecordID();
}

void CGuidance::vSwitchAppliedData(std::unique_ptr<CRecordObjectSet> pclSet, EDisposition eDisposition)
{
    vClearAppliedData();
    // The clear has already deleted the replaced set; the empty one it made in its place is dropped
    // in either case, as nothing else refers to it.
    (void)eDisposition;
    m_pclRegions->clearAll();
    m_pclAppliedData = std::move(pclSet);
    vRecomputeLastRecordID();
}

void CGuidance::vSetAppliedTolerance(double dTolerance)
{
    m_dAppliedTolerance = dTolerance;
    for (CLineSimplifier& s : m_aclSpraySimplifier)
        s.vSetWidth(dTolerance);
}

double CGuidance::dGetOverlapArea() const
{
    return m_pclRegions->appliedArea(1);
}

double CGuidance::dUpdateAppliedArea()
{
    m_dAppliedArea = m_pclRegions->appliedArea(0);
    return m_dAppliedArea;
}

bool CGuidance::bNoSprayLine(int iSection) const
{
    return m_apclCurrSprayLine.at(iSection) == nullptr;
}

void CGuidance::vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal)
{
    SV_ASSERT(iSection >= 0 && iSection < int(m_apclCurrSprayLine.size()));
    SV_ASSERT(iSection < int(m_aclSpraySimplifier.size()));
    CPolylineRecord*& rpclLine = m_apclCurrSprayLine[iSection];
    const auto vNotify = [this]()
    {
        if (m_pclAppliedData != nullptr)
            m_pclAppliedData->vNotifyListeners(0);
    };

    if (rpclLine == nullptr && dWidth > 0.0)
    {
        auto* pclNew = new CPolylineRecord(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
        pclNew->vSetID(++m_uiLastRecordID);
        pclNew->m_fWidth = static_cast<float>(dWidth);
        pclNew->m_fRate = m_fRecordRate;
        pclNew->m_fValue2 = m_fRecordRateUnits;
        const float h = static_cast<float>(dWidth / 2.0);
        const double dInner = m_bCheckApplied ? h + m_dSprayWidthMargin : 0.0;
        const double dOuter = m_bCheckApplied ? m_dSprayWidthOuter + h : m_dSprayWidthOuter;
        pclNew->vSetWidth(static_cast<float>(dInner));
        pclNew->m_fTestReachA = static_cast<float>(dOuter);
        pclNew->m_fTestReachC2 = h * h;
        // The set owns its records; the open line is only lent to the section.
        if (m_pclAppliedData != nullptr)
            m_pclAppliedData->vAddToEnd(pclNew);
        rpclLine = pclNew;
    }

    if (!bFinal && rpclLine != nullptr && rpclLine->uiGetPosCount() > 2)
    {
        if (m_aclSpraySimplifier[iSection].iAddPosition(clPos, m_dAppliedThinningCutoff) == 0)
        {
            vNotify();
            return;
        }
    }
    if (rpclLine == nullptr)
    {
        vNotify();
        return;
    }
    if (rpclLine->uiGetPosCount() > 1 && rpclLine->pstLastElement() != nullptr)
    {
        const xy last = rpclLine->pstLastElement()->clPosition.stGetXY();
        if (last.x == clPos.dGetEasting() && last.y == clPos.dGetNorthing())
        {
            vNotify();
            return;
        }
    }
    rpclLine->vAddElement(clPos);
    vNotify();
}

void CGuidance::vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint)
{
    if (iSection < 0 || iSection >= int(m_apclCurrSprayLine.size()))
        return;
    CPolylineRecord* pclLine = m_apclCurrSprayLine[iSection];
    if (pclLine == nullptr || pclLine->m_fWidth == 0.0F)
        return;
    SV_ASSERT(iSection < int(m_apclCurrSprayLine.size()));
    SV_ASSERT(iSection < int(m_aclSpraySimplifier.size()));
    if (bAddPoint)
        vAddToSpray(iSection, clPos, 0.0, false);
    CLineSimplifier& rclSimplifier = m_aclSpraySimplifier[iSection];
    if (rclSimplifier.bHasPending())
        vAddToSpray(iSection, rclSimplifier.clMostRecent(), 0.0, true);
    if (pclLine->uiGetPosCount() > 1)
        pclLine->vClose();
    rclSimplifier.vReset();
    m_apclCurrSprayLine[iSection] = nullptr;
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
    for (std::size_t i = 0; i < aSectionLines.size() && i < m_apclCurrSprayLine.size(); ++i)
        vStopSprayAt(static_cast<int>(i), aSectionLines[i].stP1, false);
}
