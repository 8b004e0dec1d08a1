#include "Geometry/PSO/CompGeom_PSO_NearLines.h"

#include "Geometry/PMQT/CompGeom_PMQT_BlackNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_DarkNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_GreyNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <algorithm>

namespace CompGeom::PolygonSetOps
{

using namespace CompGeom::PMQT;

void gatherLinesNear(const Tree& tree, double minX, double minY, double maxX, double maxY,
                     std::vector<LineInfo*>& out)
{
    out.clear();
    const Node* root = tree.root();
    if (root == nullptr || root->nodeType() == WhiteNodeType)
        return;
    // A quadrant's square comes from its parent's, to within rounding; the callers' boxes carry
    // their own pad, so the test need not be tolerant.
    const auto meets = [&](const xy& sw, double w)
    { return !(sw.x > maxX || sw.x + w < minX || sw.y > maxY || sw.y + w < minY); };
    const auto* top = static_cast<const NonWhiteNode*>(root);
    if (!meets(top->southWest(), top->width()))
        return;
    // Depth first with an explicit stack: no virtual call per node and none for empty quadrants.
    // The stack's block is kept for the thread's next gathering.
    thread_local std::vector<const NonWhiteNode*> stack;
    stack.assign(1, top);
    const auto take = [&](const LineInfoSet& lines) { out.insert(out.end(), lines.begin(), lines.end()); };
    while (!stack.empty())
    {
        const NonWhiteNode* n = stack.back();
        stack.pop_back();
        switch (n->nodeType())
        {
        case GreyNodeType:
        {
            const auto* g = static_cast<const GreyNode*>(n);
            const double w = g->width() / 2.0;
            for (int i = 0; i < 4; ++i)
                if (g->childType(i) != WhiteNodeType && meets(g->childSouthWest(i), w))
                    stack.push_back(static_cast<const NonWhiteNode*>(g->child(i)));
            break;
        }
        case BlackNodeType:
        {
            const auto* b = static_cast<const BlackNode*>(n);
            take(b->startingLines());
            take(b->endingLines());
            take(b->passingLines());
            break;
        }
        case DarkNodeType:
            take(static_cast<const DarkNode*>(n)->passingLines());
            break;
        default:
            break;
        }
    }
    // A line passing several leaves is filed in each.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace CompGeom::PolygonSetOps
