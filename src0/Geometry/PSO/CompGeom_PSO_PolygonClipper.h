// Turns rings that may cross themselves and each other into simple polygons. The rings are
// written into a quadtree as weighted directed pieces: a piece run again the same way gains
// weight, a piece run the other way loses it, so opposite runs cancel. Clipping then peels closed
// cycles off the weighted graph.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PSO/CompGeom_PSO_Handles.h"

#include <memory>

namespace CompGeom::PolygonSetOps
{

class PolygonClipper
{
public:
    explicit PolygonClipper(const doubleComparer& comparer);
    ~PolygonClipper();
    PolygonClipper(const PolygonClipper&) = delete;
    PolygonClipper& operator=(const PolygonClipper&) = delete;

    void append(const polygon& ring);
    void appendLine(CompGeom::PMQT::BlackNode* a, CompGeom::PMQT::BlackNode* b);
    // For two vertices whose piece crosses nothing.
    void insertLineInTree(CompGeom::PMQT::BlackNode* a, CompGeom::PMQT::BlackNode* b, int weight);
    // Fills list with simple polygons and consumes the tree; false on an open or dangling input.
    bool clip(polygonList& list);

    const CompGeom::PMQT::Tree* tree() const { return m_tree.get(); }
    const doubleComparer& comparer() const { return *m_comparer; }

    static void print(const polygon& p, int precision);
    static void print(const polygonList& list, int precision);

private:
    void splitWeighted(CompGeom::PMQT::LineInfo* ln, CompGeom::PMQT::BlackNode* at);
    void changeWeight(CompGeom::PMQT::LineInfo* ln, int delta);
    CompGeom::PMQT::BlackNode* insertPoint(const xy& p, bool* isNew);
    void reportDangling(const CompGeom::PMQT::LineInfo* lic) const;
    void reportBadIndex(std::size_t foundIndex, const CompGeom::PMQT::LineInfo* lic,
                        const CompGeom::PMQT::LineInfo* next, const CompGeom::PMQT::BlackNode* pnt,
                        const std::vector<CompGeom::PMQT::BlackNode*>& points) const;

    const doubleComparer* m_comparer;
    std::unique_ptr<CompGeom::PMQT::Tree> m_tree;
};

// The weight of a clipper piece.
int& pieceWeight(CompGeom::PMQT::LineInfo* ln);

} // namespace CompGeom::PolygonSetOps
