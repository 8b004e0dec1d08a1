#include "AgData/AppliedRegionsFileLines.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace AppliedRegions
{

namespace
{

using CompGeom::PMQT::BlackNode;
using CompGeom::PMQT::BlackNodeType;
using CompGeom::PMQT::GreyNode;
using CompGeom::PMQT::GreyNodeType;
using CompGeom::PMQT::LineInfo;
using CompGeom::PMQT::Node;
using CompGeom::PMQT::NodeType;

// Only grey nodes lead to lines and only black nodes hold them; white and dark ones are skipped.
bool bMayHoldLines(NodeType type)
{
    return type == GreyNodeType || type == BlackNodeType;
}

// A large level's nodes lie all over the heap: nearly every step is a cache miss, so the next
// nodes and lines are asked for before the current ones are read.
void vCopyLines(const Node* node, std::vector<line>& out)
{
    if (node->nodeType() == BlackNodeType)
    {
        const CompGeom::PMQT::LineInfoSet& starting = static_cast<const BlackNode*>(node)->startingLines();
        for (const LineInfo* ln : starting)
            __builtin_prefetch(ln);
        for (const LineInfo* ln : starting)
            out.push_back(ln->m_line);
        return;
    }
    const auto* grey = static_cast<const GreyNode*>(node);
    const Node* children[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (bMayHoldLines(grey->childType(i)))
        {
            children[count] = grey->child(i);
            __builtin_prefetch(children[count]);
            ++count;
        }
    for (int i = 0; i < count; ++i)
        vCopyLines(children[i], out);
}

// The subtrees in walk order: grey nodes are split into their quadrants, a whole layer at a time,
// until there are at least `want` of them or only black nodes are left.
std::vector<const Node*> subtrees(const CompGeom::PMQT::Tree& tree, std::size_t want)
{
    std::vector<const Node*> out;
    const Node* root = tree.root();
    if (root == nullptr || tree.lineCount() == 0 || !bMayHoldLines(root->nodeType()))
        return out;
    out.push_back(root);
    bool split = true;
    while (split && out.size() < want)
    {
        split = false;
        std::vector<const Node*> next;
        next.reserve(out.size() * 4);
        for (const Node* n : out)
        {
            if (n->nodeType() != GreyNodeType)
            {
                next.push_back(n);
                continue;
            }
            const auto* grey = static_cast<const GreyNode*>(n);
            for (int i = 0; i < 4; ++i)
                if (bMayHoldLines(grey->childType(i)))
                    next.push_back(grey->child(i));
            split = true;
        }
        out.swap(next);
    }
    return out;
}

} // namespace

LinePieces copyTreeLines(const CompGeom::PMQT::Tree& tree, unsigned helpers, std::size_t pieces)
{
    const std::vector<const Node*> roots = subtrees(tree, helpers == 0 ? 1 : std::max<std::size_t>(pieces, 1));
    LinePieces out(roots.size());
    // Each thread takes the next subtree not yet taken, so a helper that starts late (or never)
    // leaves its share to the others.
    std::atomic<std::size_t> next{0};
    auto work = [&]
    {
        for (std::size_t i = next.fetch_add(1); i < roots.size(); i = next.fetch_add(1))
            vCopyLines(roots[i], out[i]);
    };
    std::vector<std::thread> threads;
    if (roots.size() > 1)
        for (unsigned h = 0; h < helpers; ++h)
        {
            try
            {
                threads.emplace_back(work);
            }
            catch (const std::system_error&)
            {
                break;
            }
        }
    work();
    for (std::thread& t : threads)
        t.join();
    return out;
}

unsigned copyHelpersFor(std::size_t lines)
{
    // Below this a walk takes a few milliseconds at most.
    constexpr std::size_t kAlone = 16384;
    if (lines < kAlone)
        return 0;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, 3U);
}

} // namespace AppliedRegions
