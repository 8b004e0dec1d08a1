// The part of a covered area inside a box, as closed point rings ready for a tesselator: outer
// boundaries counter-clockwise, holes clockwise, every point inside the box or on its border.
// Rings crossing the border are followed from where they enter to where they leave and the pieces
// are closed along the border; ring points closer than the drawing's tolerance are merged, except
// points on the border, so that cuts of boxes side by side fill up to each other exactly.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Rings.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace CompGeom::PolygonSetOps
{

class UnionCollector;

class Subregion
{
public:
    class Ring
    {
    public:
        Ring() = default;

        void push_back(const xy& p);
        // Merges p with the last point, or drops a spike that went out and came back.
        void addPoint(const xy& p, const PunctureHandle* puncture);
        void setLast(const xy& p, const PunctureHandle* puncture);
        void dropClosingDuplicate(const PunctureHandle* puncture);
        void updateXmin(const CompGeom::PMQT::LineInfo* line);
        void concat(const Ring* tail, const PunctureHandle* puncture);
        bool windsCCW() const;

        const std::vector<xy>& points() const { return m_points; }
        uint32_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const CompGeom::PMQT::LineInfo* xmin() const { return m_xmin; }

    private:
        void popBack();

        std::vector<xy> m_points;
        uint32_t m_size = 0;
        const CompGeom::PMQT::LineInfo* m_xmin = nullptr;
    };

    // The subregion owns its rings; a plain Ring pointer anywhere here only borrows one.
    using RingList = std::list<std::unique_ptr<Ring>>;
    using const_iterator = RingList::const_iterator;

    Subregion();
    Subregion(const Subregion&) = delete;
    Subregion& operator=(const Subregion&) = delete;

    bool assign(const UnionCollector* collector, const CompGeom::Primitives::SBoundingBox& box,
                const PunctureHandle* puncture);
    bool assign(const UnionCollector* collector, const CompGeom::Primitives::SBoundingBox& box, double puncture);
    bool assignTree(const doubleComparer& comparer, const CompGeom::PMQT::Tree* tree,
                    const CompGeom::Primitives::SBoundingBox& box, const PunctureHandle* puncture, bool useMarks);
    bool assignTree(const doubleComparer& comparer, const CompGeom::PMQT::Tree* tree,
                    const CompGeom::Primitives::SBoundingBox& box, double puncture, bool useMarks);
    bool assignRings(const doubleComparer& comparer, const RingsInfo* rings,
                     const CompGeom::Primitives::SBoundingBox& box, const PunctureHandle* puncture);
    bool assignRings(const doubleComparer& comparer, const RingsInfo* rings,
                     const CompGeom::Primitives::SBoundingBox& box, double puncture);
    void clear();

    const RingList& rings() const { return m_rings; }
    const_iterator begin() const { return m_rings.begin(); }
    const_iterator end() const { return m_rings.end(); }
    const CompGeom::Primitives::SBoundingBox& box() const { return m_box; }

    static void setDebugOutput(bool on);

    // Where a border point lies along the border, counter-clockwise from the top-left corner.
    double perimeterPosition(const xy& p) const;
    xy clipToBox(const xy& from, const xy& to) const;

private:
    using Pieces = std::list<std::unique_ptr<Ring>>;

    void setBox(const CompGeom::Primitives::SBoundingBox& box);
    // Clips from-to as clipToBox does, with the border point worked out on the segment s.
    xy clipAlong(const xy& from, const xy& to, const line& s) const;
    bool collectBorderPieces(Pieces& closed, Pieces& open, const CompGeom::PMQT::Tree* tree,
                             const PunctureHandle* puncture, CompGeom::PMQT::LineInfoSet* remaining,
                             std::set<RingId>* ids, bool useMarks);
    bool getPolyline(CompGeom::PMQT::LineInfo* first, Pieces& open, Pieces& closed,
                     CompGeom::PMQT::LineInfoSet& entering, CompGeom::PMQT::LineInfoSet& crossing,
                     const CompGeom::PMQT::Tree* tree, const PunctureHandle* puncture,
                     CompGeom::PMQT::LineInfoSet* remaining, bool useMarks) const;
    bool joinPolylines(Pieces& closed, Pieces& open, const PunctureHandle* puncture) const;
    void joinAlongBorder(Ring* p, const Ring* n, const PunctureHandle* puncture) const;
    bool appendRing(Pieces& closed, CompGeom::PMQT::LineInfo* first, const CompGeom::PMQT::Tree* tree,
                    const PunctureHandle* puncture, CompGeom::PMQT::LineInfoSet* remaining, bool useMarks) const;
    bool collectRings(Pieces& closed, const doubleComparer& comparer, const RingsInfo* rings,
                      const std::set<RingId>& excluded, const PunctureHandle* puncture) const;
    void addBoxIfCovered(const Pieces& closed, bool hadBorderPieces, const CompGeom::PMQT::Tree* tree);
    void takeRings(Pieces& pieces);
    void debugOutput(const UnionCollector* collector, const PunctureHandle* puncture) const;

    RingList m_rings;
    CompGeom::Primitives::SBoundingBox m_box;
    xy m_centre;
    double m_perimeter = 0.0;
    std::vector<std::pair<xy, double>> m_corners;
};

} // namespace CompGeom::PolygonSetOps
