// The pivot circle pattern: marking a circle from the boom positions, which circle is active, and
// the straight guide tangent to it that the circle guidance follows.
#pragma once

#include "Geodetic/CLineSimplifier.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"

#include <memory>
#include <vector>

class CGeoObjectSet;
class CGuideCircle;
class CGuideline;
class CPolygonBoundary;
class CPosition;
class CVehicle;

namespace Guidance
{

class GuideSets;

class CirclePattern
{
public:
    CirclePattern(GuideSets& rclSets, CGuideCircle* pclInitial);
    ~CirclePattern();
    CirclePattern(const CirclePattern&) = delete;
    CirclePattern& operator=(const CirclePattern&) = delete;

    // The active circle: a member of the circle set, or the one being (or last) marked.
    CGuideCircle* pclGet() const { return m_pclCurr; }
    bool bHave() const { return m_bHave; }
    bool bCollecting() const { return m_bCollecting; }
    CPolygonBoundary* pclGetPoints() const { return m_pclPoints.get(); }
    CGuideline* pclGetTangent() const { return m_pclTangent.get(); }
    unsigned uiCount() const;
    double dGetMarkingTolerance() const { return m_dMarkingTolerance; }

    void vStart(const CPosition& clPos);
    // One boom position while marking: kept when the marking simplifier keeps a point.
    void vCollect(const CPosition& clBoom);
    // At least 13 points over more than 50 m that a trial fit accepts.
    bool bHaveEnough() const;
    void vFinish(const CPosition& clPos);
    // Marking stops; the partial circle stays.
    void vAbortMark();
    void vActivate(CGuideCircle* pclCircle);
    bool bActivateById(unsigned uiID);
    // False when the set has none of the kind.
    bool bActivateNext();
    // Takes the new set: its active circle, else its first. With bDisposeOld the old set is
    // deleted, else handed back.
    std::unique_ptr<CGeoObjectSet> pclSwitchSet(std::unique_ptr<CGeoObjectSet> pclSet, bool bDisposeOld);
    // Deletes every circle of the set.
    void vClearAll();
    void vSetMarkingTolerance(double dTolerance);
    // The ring k rings out from the current one, in 80 chords, while the circle is active.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

    // Rebuilds the tangent guide of the circle (null for none) at the position.
    void vBuildTangent(std::vector<xy>& aLookAhead, CGuideCircle* pclCircle, const CVehicle& clVehicle,
                       const CPosition& clPos);

private:
    // Deletes the circle marked here that never joined the circle set.
    void vForgetOwned();

    GuideSets& m_rclSets;
    CGuideCircle* m_pclCurr;
    bool m_bHave;
    bool m_bCollecting = false;
    // The circle being (or last) marked while it belongs to no set.
    std::unique_ptr<CGuideCircle> m_pclOwned;
    std::unique_ptr<CPolygonBoundary> m_pclPoints;
    std::unique_ptr<CGuideline> m_pclTangent;
    double m_dMarkingTolerance = 1.0;
    CLineSimplifier m_clSimplifier{1.0};
};

} // namespace Guidance
