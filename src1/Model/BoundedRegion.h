// The boundaries kept for a job: numbered closed polygons, field boundaries with a positive signed
// area and internal boundaries (holes) with a negative one. Answers the inside test, the areas and
// the extent, and converts itself to and from the polygon objects of the boundary files.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"

#include <map>
#include <memory>
#include <vector>

class BoundaryCollector;
class CGeoObjectSet;
class CGMFile;

namespace CompGeom::PolygonSetOps
{
class TreePolygon;
} // namespace CompGeom::PolygonSetOps

class BoundedRegion
{
public:
    using Polygons = std::map<unsigned, std::unique_ptr<CompGeom::PolygonSetOps::TreePolygon>>;

    explicit BoundedRegion(double minimumArea);
    ~BoundedRegion();
    BoundedRegion(const BoundedRegion&) = delete;
    BoundedRegion& operator=(const BoundedRegion&) = delete;

    // The new boundary's number, 0 when it was refused. A new field boundary replaces the old one.
    unsigned addFieldBoundary(const BoundaryCollector* collector, int path, double offset);
    unsigned addInternalBoundary(const BoundaryCollector* collector, int path, double offset);
    bool removeBoundary(unsigned number);
    // Numbers are not handed out again after a clear.
    void clear();
    void removeFieldBoundaries();
    void removeInternalBoundaries();

    double boundaryArea(unsigned number) const;
    unsigned fieldBoundaryCount() const;
    unsigned internalBoundaryCount() const;
    double fieldArea() const;
    double internalArea() const;
    // Field minus holes, never below 0.
    double netArea() const;
    bool haveFieldBoundary() const { return fieldBoundaryCount() > 0; }
    bool haveInternalBoundary() const { return internalBoundaryCount() > 0; }
    // Inside every field boundary and outside every hole; false for an empty region.
    bool contains(const xy& p) const;
    // (0, 0, 0, 0) when empty.
    CompGeom::Primitives::SBoundingBox extent() const;

    // Takes the set's closed polygons (class 14) as boundaries in place of the current ones.
    // Without a set nothing changes.
    bool loadFromSet(std::unique_ptr<CGeoObjectSet> set);
    // One polygon per boundary, in number order, into the data section of an open file. False for
    // an empty region or a failed write.
    bool writeToFile(CGMFile* file) const;
    // The same polygons appended to the set (which owns them), ring kind from the area's sign.
    bool bAddPolygonsTo(CGeoObjectSet* set) const;

    const Polygons& boundaries() const { return m_boundaries; }
    unsigned lastNumber() const { return m_lastNumber; }
    double minimumArea() const { return m_minimumArea; }

    // A polygon's vertices once around, from its first border line.
    static std::vector<xy> outline(const CompGeom::PolygonSetOps::TreePolygon& polygon);

private:
    unsigned addBoundary(const BoundaryCollector* collector, int path, double offset, bool field);

    double m_minimumArea;
    unsigned m_lastNumber = 0;
    Polygons m_boundaries;
};
