// Where a descent towards a point may start: a flat grid over the squares of one depth k below the
// root that cover the vertices' box, with, per cell, the grey node whose square is that cell or
// nothing. On a tree far larger than
// the caches the top levels of a root descent are dependent memory misses; one read of the grid
// skips them. The grid is exact: grey nodes of the cells' size enter it as they are put into a
// quadrant and leave it as they are destroyed, while their tree has it active on this thread (the
// tree's updates do); a new root, a tree grown or shrunk fourfold or a vertices' box of twice the
// area only marks it stale, and it is remade at the next lookup.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace CompGeom::PMQT
{

class Directory
{
public:
    // The tree's grid while it updates its nodes on this thread.
    class Scope
    {
    public:
        explicit Scope(Directory* d);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Directory* m_previous;
    };

    // Trees below this many vertices keep no grid: their top levels stay cached.
    static constexpr unsigned kDefaultMinPoints = 2048;

    static void vNoteGrey(GreyNode* g);
    static void vForgetGrey(const GreyNode* g);

    // Forgets every entry; the next lookup remakes the grid for the tree then in place.
    void invalidate() { m_state = State::Stale; }
    void setMinPoints(unsigned n)
    {
        m_minPoints = n;
        m_state = State::Stale;
    }

    // The grey node a root descent towards p passes, as deep as the grid goes, or null.
    // The vertices' box and count choose the grid's depth and extent when it is (re)made.
    GreyNode* startFor(const Node* root, const CompGeom::Primitives::SBoundingBox& region, unsigned pointCount,
                       const xy& p) const;
    // The same for a box: the grey node whose square holds the box (grown by margin) within it.
    GreyNode* startFor(const Node* root, const CompGeom::Primitives::SBoundingBox& region, unsigned pointCount,
                       double x1, double y1, double x2, double y2, double margin) const;

    // Whether every entry is the grey node of its cell and every such node is entered.
    bool check(const Node* root, std::ostream& os) const;
    // The depth of the grid's cells below the root; 0 while there is none.
    int depth() const { return m_state == State::Ready ? m_depth : 0; }
    // The width of the cells' squares; 0 while there is no grid.
    double cellWidth() const { return m_state == State::Ready ? m_cellWidth : 0.0; }

private:
    enum class State
    {
        Stale,
        Ready,
        Off
    };
    void refresh(const Node* root, const CompGeom::Primitives::SBoundingBox& region, unsigned pointCount) const;
    void enter(GreyNode* g);
    void remove(const GreyNode* g);
    // The cell of a grey node of the cells' size, or -1.
    long cellOfGrey(const GreyNode* g) const;
    long cellOfPoint(double x, double y) const;
    void fill(GreyNode* g, int depth) const;

    mutable State m_state = State::Stale;
    mutable int m_depth = 0;
    // The grid's first column and row among the depth's squares, and its size.
    mutable long m_column0 = 0;
    mutable long m_row0 = 0;
    mutable long m_columns = 0;
    mutable long m_rows = 0;
    mutable xy m_southWest;
    mutable double m_rootWidth = 0.0;
    mutable double m_cellWidth = 0.0;
    mutable unsigned m_madeFor = 0;
    mutable double m_madeForArea = 0.0;
    mutable std::vector<GreyNode*> m_cells;
    unsigned m_minPoints = kDefaultMinPoints;
};

} // namespace CompGeom::PMQT
