// The order in which a fresh quadtree would list the points of a small ring, worked out without
// building the tree. An empty union takes a ring's points and lines in that order, and its tree's
// node and list orders follow from it.
#pragma once

#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cstddef>

namespace CompGeom::PolygonSetOps
{

// The largest ring worked out here; larger ones go through a tree.
constexpr std::size_t kRingOrderMaxPoints = 8;

// Fills order[0..n) with the indices of ring[0..n) in the order of a PMQT::Tree into which they
// were inserted one by one from ring[0] with cmp. False, with order unspecified, when that cannot
// be told for sure here: more than kRingOrderMaxPoints points, a point the tree would refuse or
// call equal to another under cmp, two points no split keeps apart, or a point on a square's edge
// within the tolerance. The caller then builds the tree.
bool bRingPointOrder(const doubleComparer& cmp, const xy* ring, std::size_t n, std::size_t* order);

} // namespace CompGeom::PolygonSetOps
