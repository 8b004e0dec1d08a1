// A union collector set up as the coverage store sets up its first level, which hands its overlap
// on: the journal kept, overlaps tracked, straight lines joined, slivers filled and holes its recent
// inputs covered filled. The limit on an addition's journal entries is off, as the tests' epochs may
// be larger than a boom's.
#pragma once

#include "AgData/AppliedRegions.h"
#include "Geometry/PSO/CompGeom_PSO_UnionCollector.h"

#include <memory>

namespace TestStoreLevel
{

inline void vSetUp(CompGeom::PolygonSetOps::UnionCollector& u)
{
    u.journal()->setEnabled(true);
    u.setTrackOverlaps(true);
    u.setSimplifyStraightLines(true);
    u.setRemoveSlivers(true);
    u.setDeltaLimitCheck(false);
    u.setFillCoveredHoles(AppliedRegions::AppliedRegions::kCoveredHoleAdditions);
}

inline std::unique_ptr<CompGeom::PolygonSetOps::UnionCollector> pMake(const doubleComparer& cmp)
{
    auto u = std::make_unique<CompGeom::PolygonSetOps::UnionCollector>(cmp, 0, false);
    vSetUp(*u);
    return u;
}

} // namespace TestStoreLevel
