// What the guidance engine records of the applied product: the applied-region store fed every fix,
// the applied record set, and per boom section an open spray record with its point simplifier.
#pragma once

#include "AgData/AppliedPaths_DelayPolicy.h"
#include "AgData/AppliedPaths_PathMaker.h"
#include "Geodetic/CLineSimplifier.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Hardware/SectionsStatus.h"

#include <memory>
#include <vector>

class CPolylineRecord;
class CPosition;
class CRecordObjectSet;

namespace AppliedRegions
{
class AppliedRegions;
}

namespace Guidance
{

class AppliedRecording
{
public:
    // The store works with the delay policy and path maker, which must outlive it.
    AppliedRecording(AppliedPaths::DelayPolicy* pclDelayPolicy, AppliedPaths::PathMaker* pclPathMaker,
                     std::unique_ptr<CRecordObjectSet> pclSet, bool bCheckApplied);
    ~AppliedRecording();
    AppliedRecording(const AppliedRecording&) = delete;
    AppliedRecording& operator=(const AppliedRecording&) = delete;

    AppliedRegions::AppliedRegions& clRegions() const { return *m_pclRegions; }
    CRecordObjectSet* pclGetSet() const { return m_pclSet.get(); }
    unsigned uiLastRecordID() const { return m_uiLastRecordID; }

    // A new boom setup: the current path ends and the store works with the new pair.
    void vSetPathMaker(AppliedPaths::PathMaker* pclPathMaker, AppliedPaths::DelayPolicy* pclDelayPolicy);
    // The spray-record widths follow the boom width.
    void vSetSprayWidth(double dWidth);
    // One open record (none yet) and one fresh simplifier per section.
    void vSetSectionCount(std::size_t uiSections);
    // One fix of the guide point, travel heading and section status into the store.
    // dSprayedAgo: seconds since the boom was there, for a fix recorded late.
    void vRecord(const xy& stGuidePoint, double dHeading, const SwathManager::SectionsStatus& ssStatus,
                 double dSprayedAgo = 0.0);
    // The store's path ends and every section's record is closed.
    void vEndAll();
    // Everything recorded goes: an empty store and a new empty record set.
    void vClear();
    // The given set replaces the one the clear leaves.
    void vSwitch(std::unique_ptr<CRecordObjectSet> pclSet);
    // A new empty record set when there is none.
    void vEnsureSet();
    void vSetTolerance(double dTolerance);
    void vSetThinningCutoff(double dCutoff) { m_dThinningCutoff = dCutoff; }
    double dOverlapArea() const;
    double dUpdateArea();

    bool bNoSprayLine(int iSection) const;
    void vAddToSpray(int iSection, const CPosition& clPos, double dWidth, bool bFinal);
    void vStopSpray(int iSection, const CPosition& clPos, bool bAddPoint);
    const CLineSimplifier& clSimplifier(int iSection) const { return m_aclSimplifier.at(iSection); }
    CPolylineRecord* pclSprayLine(int iSection) const { return m_apclOpenLine.at(iSection); }
    std::size_t uiSections() const { return m_apclOpenLine.size(); }

private:
    void vRecomputeLastRecordID();

    std::unique_ptr<AppliedRegions::AppliedRegions> m_pclRegions;
    std::unique_ptr<CRecordObjectSet> m_pclSet;
    bool m_bCheckApplied;
    float m_fRecordRate = 1.0F;
    float m_fRecordRateUnits = 0.0F;
    double m_dSprayWidthOuter = 0.0;
    double m_dSprayWidthMargin = 0.0;
    unsigned m_uiLastRecordID = 0;
    double m_dTolerance = 0.1;
    double m_dThinningCutoff = -1.0;
    double m_dArea = 0.0;
    // The open record of each section; the record set owns it.
    std::vector<CPolylineRecord*> m_apclOpenLine;
    std::vector<CLineSimplifier> m_aclSimplifier;
};

} // namespace Guidance
