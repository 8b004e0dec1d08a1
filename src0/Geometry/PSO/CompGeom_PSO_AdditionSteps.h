// The steps of one addition to a UnionCollector, each its own class: the point merger snaps input
// vertices onto the union and merges nearby points; the line noder splits crossings and repairs the
// overlaps a moved vertex makes; the change decider picks the lines that go and those that come;
// the border cleaner merges straight runs and fills thin notches. The merger and the noder call
// each other: a merge can make a crossing, and a crossing is split by a merge.
#pragma once

#include "Geometry/PSO/CompGeom_PSO_BorderCleaner.h"
#include "Geometry/PSO/CompGeom_PSO_ChangeDecider.h"
#include "Geometry/PSO/CompGeom_PSO_LineNoder.h"
#include "Geometry/PSO/CompGeom_PSO_PointMerger.h"

namespace CompGeom::PolygonSetOps
{

// The steps of one addition, wired to each other.
struct AdditionSteps
{
    explicit AdditionSteps(UnionCollector& owner) : merger(owner, noder), noder(owner, merger), decider(owner, noder, merger), cleaner(owner)
    {
    }

    PointMerger merger;
    LineNoder noder;
    ChangeDecider decider;
    BorderCleaner cleaner;
};

} // namespace CompGeom::PolygonSetOps
