// Builds a simple open polyline from a stream of points: a point that closes a loop, by coming
// back to an earlier vertex or by crossing the polyline, cuts that loop away.
#pragma once

#include "Geometry/CompGeom/CompGeom_Intersections.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <memory>
#include <vector>

namespace CompGeom::PolygonSetOps
{

using polyline = std::vector<xy>;

class PolylineBuilder
{
public:
    explicit PolylineBuilder(const doubleComparer& comparer);
    ~PolylineBuilder();
    PolylineBuilder(const PolylineBuilder&) = delete;
    PolylineBuilder& operator=(const PolylineBuilder&) = delete;

    void append(const xy& p);
    void build(polyline& out) const;

    const CompGeom::PMQT::Tree* tree() const { return m_tree.get(); }

private:
    // Removes ln and every line after it along the chain; the vertices stay until the orphans go.
    void cutChain(CompGeom::PMQT::LineInfo* ln, std::vector<std::pair<CompGeom::PMQT::BlackNode*,
                                                                      CompGeom::PMQT::BlackNode*>>* removed,
                  CompGeom::PMQT::LineInfoSet* set);
    void removeOrphans();
    void reportLicSet(const char* label, const CompGeom::PMQT::BlackNode* pnt) const;
    void reportType(const xy& p, const line& a, const line& b, CompGeom::Intersections::EIntersectionLocation locA,
                    CompGeom::Intersections::EIntersectionLocation locB, CompGeom::Intersections::ELineIntersection type,
                    const xy& meet) const;

    const doubleComparer* m_comparer;
    std::vector<xy> m_input;
    std::unique_ptr<CompGeom::PMQT::Tree> m_tree;
    CompGeom::PMQT::BlackNode* m_firstPnt = nullptr;
    CompGeom::PMQT::BlackNode* m_lastPnt = nullptr;
};

} // namespace CompGeom::PolygonSetOps
