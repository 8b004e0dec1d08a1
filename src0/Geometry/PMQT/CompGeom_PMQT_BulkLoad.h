// Filling an empty tree with a set of vertices and lines known at once. The squares of a PM
// quadtree follow from its vertices alone (and the root square from the order they came in), so the
// tree is built top-down in one pass: a square splits while it holds two vertices, and each line is
// dealt to the quadrants it reaches. Inserting one vertex and line at a time builds the same tree
// with a descent, and often a split and a redeal of lines, per insertion.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <span>
#include <utility>
#include <vector>

namespace CompGeom::PMQT
{

class BulkLoad
{
public:
    // A line from the first to the second of two points, by their places in the point list.
    using Ends = std::pair<unsigned, unsigned>;

    // Puts the points into the tree one after the other as tryInsertPoint(cmp, p, blackFactory)
    // would (lookUp false: tryInsertAbsentPoint, no lookup), then the lines as
    // tryInsertLine(vertex of first, vertex of second, lineFactory) would, and leaves the tree,
    // its counts and the objects' creation order exactly as those insertions leave them.
    // vertices receives each point's vertex (null where the tree refused the point), lines (when
    // given) each line's object (an existing one where insertion would have handed that back, null
    // where it made none). Null factories are the plain ones.
    // True when the tree was built in one pass; false when it took the insertions themselves: a
    // tree not empty or keeping a live journal or edit boxes, points insertion would snap together,
    // refuse or be unable to split apart, a loop or a repeated line.
    static bool insert(Tree& tree, const doubleComparer& cmp, std::span<const xy> points, std::span<const Ends> lines,
                       bool lookUp, const BlackNodeFactory* blackFactory, const LineInfoFactory* lineFactory,
                       std::vector<BlackNode*>& vertices, std::vector<LineInfo*>* made);

private:
    // The set and the tree allow the one-pass build (the root square is checked apart).
    static bool bOnePass(const Tree& tree, const doubleComparer& cmp, std::span<const xy> points,
                         std::span<const Ends> lines, bool lookUp);
    static void insertOneByOne(Tree& tree, const doubleComparer& cmp, std::span<const xy> points,
                               std::span<const Ends> lines, bool lookUp, const BlackNodeFactory* blackFactory,
                               const LineInfoFactory* lineFactory, std::vector<BlackNode*>& vertices,
                               std::vector<LineInfo*>* made);
};

} // namespace CompGeom::PMQT
