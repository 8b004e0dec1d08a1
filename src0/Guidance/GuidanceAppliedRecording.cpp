/*
 * Records sprayed ground in two forms: applied regions, which give the areas, and one polyline
 * record per spraying section, kept in a record set. Fixes reach the regions through vRecord,
 * while vAddToSpray opens and extends a section's line and vStopSpray finishes it. The set owns
 * the records and the sections hold bare pointers to them, so lines must be ended before the set
 * is replaced. vSetSectionCount has to size the per-section arrays before a line can be opened.
 */
#include "Guidance/GuidanceAppliedRecording.h"

#include "AgData/AppliedRegions.h"
#include "AgData/CPolylineRecord.h"
#include "AgData/CRecordObjectSet.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Tools/SvAssert.h"

namespace Guidance
{

namespace
{
// The regions are handed this comparer's address, so it is a static rather than a local of the
// constructor.
const doubleComparer& clStoreComparer()
{
    static const epsilonDoubleComparer s_clComparer(0.1);
    return s_clComparer;
}
} // namespace

AppliedRecording::AppliedRecording(AppliedPaths::DelayPolicy* pclDelayPolicy, AppliedPaths::PathMaker* pclPathMaker,
                                   std::unique_ptr<CRecordObjectSet> pclSet, bool bCheckApplied)
    : m_pclRegions(
          std::make_unique<AppliedRegions::AppliedRegions>(pclDelayPolicy, pclPathMaker, &clStoreComparer(), 2, false)),
      m_pclSet(std::move(pclSet)), m_bCheckApplied(bCheckApplied)
{
    m_pclRegions->setDeltaLimitCheck(true);
    vRecomputeLastRecordID();
}

AppliedRecording::~AppliedRecording() = default;

void AppliedRecording::vSetPathMaker(AppliedPaths::PathMaker* pclPathMaker, AppliedPaths::DelayPolicy* pclDelayPolicy)
{
    // Flushing first finishes the path so far under the old maker and policy.
    m_pclRegions->vFlushPath();
    m_pclRegions->setPathMaker(pclPathMaker);
    m_pclRegions->setDelayPolicy(pclDelayPolicy);
}

void AppliedRecording::vSetSprayWidth(double dWidth)
{
    m_dSprayWidthOuter = 1.25 * dWidth;
    m_dSprayWidthMargin = 0.25 * dWidth;
}

void AppliedRecording::vSetSectionCount(std::size_t uiSections)
{
    m_aclSimplifier.resize(uiSections, CLineSimplifier(0.0));
    // Open lines are let go here without being closed, though their records stay in the set; call
    // vEndAll beforehand to finish them.
    m_apclOpenLine.assign(uiSections, nullptr);
    for (CLineSimplifier& s : m_aclSimplifier)
    {
        s.vSetWidth(m_dTolerance);
        s.vReset();
    }
}

void AppliedRecording::vRecord(const xy& stGuidePoint, double dHeading, const SwathManager::SectionsStatus& ssStatus,
                               double dSprayedAgo)
{
    m_pclRegions->newPosition(stGuidePoint, dHeading, ssStatus, dSprayedAgo);
}

void AppliedRecording::vEndAll()
{
    m_pclRegions->vFlushPath();
    // No point is added, so the default position is not stored; only a point still pending in the
    // simplifier is.
    for (int i = 0; i < static_cast<int>(m_apclOpenLine.size()); ++i)
        vStopSpray(i, CPosition(), false);
}

void AppliedRecording::vEnsureSet()
{
    if (m_pclSet != nullptr)
        return;
    m_pclSet = std::make_unique<CRecordObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
    m_pclSet->vSetFileType(3);
}

void AppliedRecording::vClear()
{
    // Ending the lines comes first because it still writes to records that the reset of the set
    // destroys.
    vEndAll();
    for (CLineSimplifier& s : m_aclSimplifier)
        s.vReset();
    m_pclRegions->clearAll();
    m_pclSet.reset();
    vEnsureSet();
    vRecomputeLastRecordID();
}

void AppliedRecording::vSwitch(std::unique_ptr<CRecordObjectSet> pclSet)
{
    vClear();
    // The clear has already deleted the replaced set; the empty one it made goes too.
    m_pclRegions->clearAll();
    // A null set is allowed: recording then makes a new one when the next line opens.
    m_pclSet = std::move(pclSet);
    vRecomputeLastRecordID();
}

void AppliedRecording::vRecomputeLastRecordID()
{
    // New records count on from the highest id in the set: with ids 3, 7 and 5 the next is 8. No
    // set, or an empty one, starts again at 1.
    m_uiLastRecordID = 0;
    if (m_pclSet == nullptr)
        return;
    for (auto it = m_pclSet->begin(CGeoData::I_CLASS_RECORD); it != m_pclSet->end(); ++it)
        if (it->uiGetID() > m_uiLastRecordID)
            m_uiLastRecordID = it->uiGetID();
}

void AppliedRecording::vSetTolerance(double dTolerance)
{
    m_dTolerance = dTolerance;
    for (CLineSimplifier& s : m_aclSimplifier)
        s.vSetWidth(dTolerance);
}

double AppliedRecording::dOverlapArea() const
{
    return m_pclRegions->appliedArea(1);
}

double AppliedRecording::dUpdateArea()
{
    m_dArea = m_pclRegions->appliedArea(0);
    return m_dArea;
}

bool AppliedRecording::bNoSprayLine(int iSection) const
{
    // A section index out of range throws here, unlike in vStopSpray, which ignores it.
    return m_apclOpenLine.at(iSection) == nullptr;
}

void AppliedRecording::vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal)
{
    SV_ASSERT(iSection >= 0 && iSection < int(m_apclOpenLine.size()));
    SV_ASSERT(iSection < int(m_aclSimplifier.size()));
    CPolylineRecord*& rpclLine = m_apclOpenLine[iSection];
    const auto vNotify = [this]()
    {
        if (m_pclSet != nullptr)
            m_pclSet->vNotifyListeners(0);
    };

    // A width of zero never opens a line, which lets vStopSpray pass 0.0 to extend an existing one
    // only.
    if (rpclLine == nullptr && dWidth > 0.0)
    {
        auto pclNew = std::make_unique<CPolylineRecord>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
        pclNew->vSetID(++m_uiLastRecordID);
        pclNew->m_fWidth = static_cast<float>(dWidth);
        pclNew->m_fRate = m_fRecordRate;
        pclNew->m_fValue2 = m_fRecordRateUnits;
        const float h = static_cast<float>(dWidth / 2.0);
        // With a spray width of 8 the margin is 2 and the outer reach 10. A section of width 2 has
        // h = 1, so the check gives 3 and 11; without it the values are 0 and 10.
        const double dInner = m_bCheckApplied ? h + m_dSprayWidthMargin : 0.0;
        const double dOuter = m_bCheckApplied ? m_dSprayWidthOuter + h : m_dSprayWidthOuter;
        pclNew->vSetWidth(static_cast<float>(dInner));
        pclNew->m_fTestReachA = static_cast<float>(dOuter);
        pclNew->m_fTestReachC2 = h * h;
        // The set owns its records (one is made if switched away); the open line is only lent
        // to the section.
        vEnsureSet();
        // The pointer is taken before the move, which empties pclNew.
        rpclLine = pclNew.get();
        m_pclSet->vAddToEnd(std::move(pclNew));
    }

    // The first three points skip the simplifier. After that, a result of 0 means nothing is
    // stored for this call; bFinal bypasses the thinning so that the last point is kept.
    if (!bFinal && rpclLine != nullptr && rpclLine->uiGetPosCount() > 2)
    {
        if (m_aclSimplifier[iSection].iAddPosition(clPos, m_dThinningCutoff) == 0)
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
    // A position exactly equal to the last stored one is dropped, but only from the second point
    // on, so a line with one point can still gain an equal second.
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

void AppliedRecording::vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint)
{
    if (iSection < 0 || iSection >= int(m_apclOpenLine.size()))
        return;
    CPolylineRecord* pclLine = m_apclOpenLine[iSection];
    if (pclLine == nullptr || pclLine->m_fWidth == 0.0F)
        return;
    SV_ASSERT(iSection < int(m_aclSimplifier.size()));
    if (bAddPoint)
        vAddToSpray(iSection, clPos, 0.0, false);
    CLineSimplifier& rclSimplifier = m_aclSimplifier[iSection];
    // The simplifier may still hold back the newest position; without this the line would end
    // short of where spraying stopped.
    if (rclSimplifier.bHasPending())
        vAddToSpray(iSection, rclSimplifier.clMostRecent(), 0.0, true);
    if (pclLine->uiGetPosCount() > 1)
        pclLine->vClose();
    rclSimplifier.vReset();
    // Only the section's pointer is dropped. The record stays in the set, and the next vAddToSpray
    // with a width opens a new one.
    m_apclOpenLine[iSection] = nullptr;
}

} // namespace Guidance
