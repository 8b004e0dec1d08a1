// Helpers of the path maker and store tests: epochs to feed in, areas and vertices of epoch trees.
#pragma once

#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <memory>
#include <utility>
#include <vector>

namespace AppliedPathTest
{

// Shoelace sum over the directed border lines: the covered area of closed rings.
inline double dArea(const CompGeom::PMQT::Tree* tree)
{
    double twice = 0.0;
    for (auto it = tree->linesBegin(); it != tree->linesEnd(); ++it)
    {
        const line l = *it;
        twice += l.stP1.x * l.stP2.y - l.stP2.x * l.stP1.y;
    }
    return twice / 2.0;
}

inline std::vector<xy> vertices(const CompGeom::PMQT::Tree* tree)
{
    std::vector<xy> out;
    for (auto it = tree->linesBegin(); it != tree->linesEnd(); ++it)
        out.push_back((*it).stP1);
    return out;
}

inline bool hasVertexNear(const CompGeom::PMQT::Tree* tree, const xy& p, double tol = 1e-6)
{
    for (const xy& v : vertices(tree))
        if (std::abs(v.x - p.x) <= tol && std::abs(v.y - p.y) <= tol)
            return true;
    return false;
}

// The lines of an epoch in the tree's own order, and its vertices in theirs: equal only for trees
// grown the same way.
inline std::pair<std::vector<line>, std::vector<xy>> treeOrder(const CompGeom::PMQT::Tree* tree)
{
    std::pair<std::vector<line>, std::vector<xy>> out;
    for (auto it = tree->linesBegin(); it != tree->linesEnd(); ++it)
        out.first.push_back(*it);
    for (auto it = tree->firstPoint(); it != tree->pointsEnd(); ++it)
        out.second.push_back(*it);
    return out;
}

using TreePtr = std::unique_ptr<CompGeom::PMQT::Tree>;

// A closed counter-clockwise rectangle as an epoch.
inline TreePtr rectangle(double x0, double y0, double x1, double y1)
{
    auto t = std::make_unique<CompGeom::PMQT::Tree>();
    const xy p[4] = {xy(x0, y0), xy(x1, y0), xy(x1, y1), xy(x0, y1)};
    for (int i = 0; i < 4; ++i)
        t->tryInsertLine(defaultDoubleComparer(), line(p[i], p[(i + 1) % 4]));
    return t;
}

} // namespace AppliedPathTest
