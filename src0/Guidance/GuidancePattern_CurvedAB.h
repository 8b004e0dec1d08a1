// The curved AB pattern: marking a curved AB from the boom positions, which curved AB is active,
// stepping through and moving them, and the guidance along the active one.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <memory>
#include <vector>

class CPosition;
class CVehicle;

namespace Guidance
{

class GuideSets;
class GuidanceSolution;

class CurvedABPattern
{
public:
    CurvedABPattern(GuideSets& rclSets, CGuideCurvedAB* pclInitial);
    ~CurvedABPattern();
    CurvedABPattern(const CurvedABPattern&) = delete;
    CurvedABPattern& operator=(const CurvedABPattern&) = delete;

    CGuideCurvedAB* pclGet() const { return m_pclCurr; }
    bool bHave() const { return m_bHave; }
    bool bCollecting() const { return m_bCollect; }
    unsigned uiCount() const;

    // Set inactive; the pointer is kept.
    void vDeactivate();
    void vStartMark(double dTolerance);
    // One boom position while marking: points under 3 m (Manhattan) from the last are skipped.
    void vCollect(const CPosition& clBoom);
    // The ID of the finished curve, or -1 (and no active curve) when no point was collected.
    int iFinishMark(bool bActivate);
    void vAbortMark();
    void vActivate(CGuideCurvedAB* pclCurve);
    bool bActivateById(unsigned uiID);
    // False when the set has none of the kind.
    bool bActivateNext();
    // After a switch of the guideline set: its active curve, else its first; none without any.
    void vActivateFromSet();
    // Forgets the active curve (a switch of the guideline set).
    void vForget() { m_pclCurr = nullptr; }
    CPosition clStart() const;
    CPosition clEnd() const;
    void vSetContinuationStyle(CGuideCurvedAB::EContinuationStyle e);
    void vShift(double d);
    void vNudge(const CPosition& clPos, bool bModulo);
    // Deletes every curved AB of the set.
    void vClearAll();
    // The pass k passes over from the current one, clipped to the window, appended to the points.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

    // The guidance of the active curve at the guide point; false without a closed curve.
    // Beyond the curve's ends the mid-turn test runs against its chord.
    bool bSolve(const CPosition& clGuidePoint, const CPosition& clBoom, const CVehicle& clVehicle,
                GuidanceSolution& rclSolution, double& dCrossTrack, CrossTrackDirection& eDirection,
                double& dHeadingError, std::vector<xy>& aLookAhead);

private:
    GuideSets& m_rclSets;
    CGuideCurvedAB* m_pclCurr;
    bool m_bHave;
    bool m_bCollect = false;
    double m_dMarkTolerance = 0.0;
    CGuideCurvedAB::EContinuationStyle m_eContinuationStyle = CGuideCurvedAB::ExtendAB;
    // Computes the look-ahead points while true; nothing turns it off.
    bool m_bShowLookAhead = true;
    // The curve being marked, until the guideline set takes it.
    std::unique_ptr<CGuideCurvedAB> m_pclNext;
    // The last curve finished while there was no guideline set to take it.
    std::unique_ptr<CGuideCurvedAB> m_pclUnfiled;
};

} // namespace Guidance
