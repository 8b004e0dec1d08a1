// One epoch of applied coverage: the area the implement swept during one step, as a union of
// simple counter-clockwise polygons. Every shape appended is merged at once into a union collector
// of the builder's own, so the epoch never holds overlapping shapes.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class UnionCollector;

class EpochBuilder
{
public:
    EpochBuilder(const doubleComparer& comparer, CompGeom::PMQT::TreeFactory* factory);
    ~EpochBuilder();
    EpochBuilder(const EpochBuilder&) = delete;
    EpochBuilder& operator=(const EpochBuilder&) = delete;

    // The area swept from the first segment to the second.
    void appendSweep(const line& a, const line& b);
    void appendQuad(const xy& p1, const xy& p2, const xy& p3, const xy& p4);
    void appendTri(const xy& p1, const xy& p2, const xy& p3);
    // p3 lies on the line through p1 and p2 at loc (NoLocation: where it projects); p4 lies off it.
    void appendTri(const xy& p1, const xy& p2, const xy& p3, CompGeom::Intersections::EIntersectionLocation loc,
                   const xy& p4);
    // Any ring, cleaned into simple polygons first.
    void appendRing(const std::vector<xy>& points);
    // The caller owns the returned tree; the builder goes on with a fresh empty one.
    std::unique_ptr<CompGeom::PMQT::Tree> takeTree(CompGeom::PMQT::TreeFactory* factory);

    const UnionCollector& collector() const { return *m_collector; }

private:
    void merge(const std::vector<xy>& ccwRing, bool closingFirst);
    // A sweep's triangle or quadrilateral, through a ring kept from call to call.
    void merge(std::initializer_list<xy> ccwRing);

    std::unique_ptr<UnionCollector> m_collector;
    std::vector<xy> m_ring;
};

} // namespace CompGeom::PolygonSetOps
