// The headland pattern: a necklace of boom positions marked round the headland, built into guide
// polygons, and the guidance along them.
#pragma once

#include "Geometry/Guide/CWindow.h"
#include "Geometry/Guide/CrossTrackDirection.h"

#include <memory>

class CGeoObjectSet;
class CGuidePolygonSet;
class CPosition;

namespace Guidance
{

class HeadlandPattern
{
public:
    explicit HeadlandPattern(std::unique_ptr<CGuidePolygonSet> pclSet);
    ~HeadlandPattern();
    HeadlandPattern(const HeadlandPattern&) = delete;
    HeadlandPattern& operator=(const HeadlandPattern&) = delete;

    CGuidePolygonSet* pclGet() const { return m_pclSet.get(); }
    bool bCollecting() const { return m_bCollecting; }

    // A new set of the current set's file type ("gln" without one), auto-closing by the width.
    void vStart(double dGuidanceWidth);
    // A point too soon (under the interval) or too near (under 3 m) after the last one is dropped.
    void vAddPoint(const CPosition& clPosition, int iMinIntervalMs);
    bool bHaveGuidePolygons() const;
    bool bReadyToBuild() const;
    void vFinish();
    // The set is deleted.
    void vDrop();
    double dGetArea() const;
    // Builds the guide polygons from the first boundary of the source; the set replaced comes back.
    std::unique_ptr<CGuidePolygonSet> pclLoad(CGeoObjectSet* pclSource, double dGuidanceWidth);
    // The set replaced comes back.
    std::unique_ptr<CGuidePolygonSet> pclSwitch(std::unique_ptr<CGuidePolygonSet> pclSet);

    // Distance and side (as the polygons report it) to the nearest guide polygon at the position;
    // false without one.
    bool bNearest(const CPosition& clPos, double dBearing, double& dDistance, int& iDirection);

    // The guide polygons as closed outlines; for other passes than the current one the headland
    // boundaries, when the set has any.
    void vAppendGeometry(const CWindow& clWindow, int k, CPointList& points) const;

private:
    std::unique_ptr<CGuidePolygonSet> m_pclSet;
    bool m_bCollecting = false;
};

} // namespace Guidance
