// A tree's points and lines as plain lists, for the debug writer and the validators, which walk
// them while they may change what the iterators would follow.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <vector>

namespace CompGeom::PolygonSetOps::DebugTrees
{

inline std::vector<PMQT::BlackNode*> pointsOf(const PMQT::Tree* tree)
{
    std::vector<PMQT::BlackNode*> out;
    for (auto it = tree->firstPoint(); it != tree->pointsEnd(); ++it)
        out.push_back(it.node());
    return out;
}

inline std::vector<PMQT::LineInfo*> linesOf(const PMQT::Tree* tree)
{
    std::vector<PMQT::LineInfo*> out;
    for (auto it = tree->linesBegin(); it != tree->linesEnd(); ++it)
        out.push_back(it.lineInfo());
    return out;
}

} // namespace CompGeom::PolygonSetOps::DebugTrees
