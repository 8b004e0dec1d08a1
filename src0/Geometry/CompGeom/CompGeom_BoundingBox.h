// Axis-aligned box. The edges are named by compass: west minX, east maxX, south minY, north maxY.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <cfloat>
#include <vector>

namespace CompGeom::Intersections
{
// The fixed underlying type makes this declaration enough to pass the enum by value without
// including the intersection header; the definition must have the same type.
enum EIntersectionQuery : int;
}

namespace CompGeom::Primitives
{

// The tests rely on min not exceeding max on each axis. The sides are public, so code that writes
// them must keep that order itself.
struct SBoundingBox
{
    // The empty box: expanding it by a first point gives that point's degenerate box.
    double minX = DBL_MAX;
    double minY = DBL_MAX;
    double maxX = -DBL_MAX;
    double maxY = -DBL_MAX;

    // Until the first vExpand each min exceeds its max, so the exact bContains is false and the
    // exact iOutcode sets all four bits for an ordinary finite point.
    SBoundingBox() = default;
    SBoundingBox(double x1, double y1, double x2, double y2);
    SBoundingBox(const xy& a, const xy& b);
    SBoundingBox(const xy& a, const xy& b, double dMargin);

    // Compares the four sides exactly; eRelationTo gives Equal within the comparer's tolerance.
    bool operator==(const SBoundingBox& o) const = default;

    void vExpand(const xy& p);
    void vExpand(const line& l);

    EBoxRelation eRelationTo(const doubleComparer& cmp, const SBoundingBox& other, IntervalType t) const;
    bool bContains(const xy& p, IntervalType t) const;
    bool bContains(const doubleComparer& cmp, const xy& p, IntervalType t) const;
    bool bContains(const doubleComparer& cmp, const xy& p, EQuadrant eCorner) const;
    int iOutcode(const xy& p, IntervalType t) const;
    int iOutcode(const doubleComparer& cmp, const xy& p, IntervalType t) const;
    // Squared, which saves the root where distances are only compared.
    double dDistance2(const xy& p) const;
    double dDistance2(const doubleComparer& cmp, const xy& p) const;
    double dDistance(const doubleComparer& cmp, const xy& p) const;
    bool bOnWestEdge(const xy& p) const;
    bool bOnEastEdge(const xy& p) const;
    bool bOnNorthEdge(const xy& p) const;
    bool bOnSouthEdge(const xy& p) const;

    [[noreturn]] double dLowerBoundDistance2(const line& l) const;
    [[noreturn]] double dLowerBoundDistance2(const doubleComparer& cmp, const line& l) const;
    [[noreturn]] double dLowerBoundDistance(const doubleComparer& cmp, const line& l) const;

    // Segment tests, with the intersection tests (CompGeom_BoxIntersections.cpp).
    bool bContains(const line& l, CompGeom::Intersections::EIntersectionQuery eQuery, IntervalType t) const;
    // Shared area is not needed: a corner of one box on an edge of the other is enough.
    bool bIntersects(const SBoundingBox& other) const;
    std::vector<xy> stIntersections(const line& l, CompGeom::Intersections::EIntersectionQuery eQuery) const;
};

} // namespace CompGeom::Primitives
