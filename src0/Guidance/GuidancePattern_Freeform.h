// The freeform pattern: no marked guide; every fix the next pass is searched half a width outside
// the edge of what has been applied, walking that edge from the point nearest the boom, and the
// path found becomes a temporary curve to guide along.
#pragma once

#include "AgData/CGuideCurvedAB.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <memory>
#include <vector>

class CPosition;
class CVehicle;

namespace AppliedRegions
{
class AppliedRegions;
}

namespace Guidance
{

class FreeformPattern
{
public:
    FreeformPattern();
    ~FreeformPattern();
    FreeformPattern(const FreeformPattern&) = delete;
    FreeformPattern& operator=(const FreeformPattern&) = delete;

    // The path of the last solution; empty when it gave no guidance.
    const std::vector<xy>& aPath() const { return m_aPath; }
    // The curve built from that path, null without one.
    CGuideCurvedAB* pclGuide() const { return m_pclGuide.get(); }

    // The search: the boom ends are the first section line's start and the last one's end; the
    // walk stays within twice the width of the antenna and takes at most 4999 steps.
    static void vBuildPath(const AppliedRegions::AppliedRegions& clRegions, const std::vector<line>& aSectionLines,
                           const xy& stAntenna, double dGuidanceWidth, const CVehicle& clVehicle,
                           std::vector<xy>& aPath);
    // The path goes into aLookAhead (emptied when it cannot guide) and is kept.
    bool bSolve(const AppliedRegions::AppliedRegions& clRegions, const std::vector<line>& aSectionLines,
                const xy& stAntenna, const CPosition& clGuidePoint, double dGuidanceWidth, const CVehicle& clVehicle,
                double& dCrossTrack, CrossTrackDirection& eDirection, double& dHeadingError,
                std::vector<xy>& aLookAhead);

    // The path itself, clipped; there are no other passes.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

private:
    std::vector<xy> m_aPath;
    std::unique_ptr<CGuideCurvedAB> m_pclGuide;
};

} // namespace Guidance
