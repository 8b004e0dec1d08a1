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

using Vertices = std::vector<const BlackNode*, MappedAllocator<const BlackNode*>>;

// Only grey nodes lead to lines and only black nodes hold them; white and dark ones are skipped.
bool bMayHoldLines(NodeType type)
{
    return type == GreyNodeType || type == BlackNodeType;
}

// The vertices below a node in walk order. Only grey nodes are read: a vertex's node is known as
// black from its parent, so it is not touched here.
void vCollectVertices(const Node* node, Vertices& out)
{
    if (node->nodeType() == BlackNodeType)
    {
        out.push_back(static_cast<const BlackNode*>(node));
        return;
    }
    const auto* grey = static_cast<const GreyNode*>(node);
    const Node* greys[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (grey->childType(i) == GreyNodeType)
        {
            greys[count] = grey->child(i);
            __builtin_prefetch(greys[count]);
            ++count;
        }
    count = 0;
    for (int i = 0; i < 4; ++i)
    {
        const NodeType type = grey->childType(i);
        if (type == BlackNodeType)
            out.push_back(static_cast<const BlackNode*>(grey->child(i)));
        else if (type == GreyNodeType)
            vCollectVertices(greys[count++], out);
    }
}

// A large level's nodes and lines lie all over the heap, so nearly every read is a cache miss. The
// vertices are read in a pipeline instead: a vertex's node is asked for well ahead, its list of
// lines a little later, the lines themselves just before they are copied.
void vCopyLines(const Node* node, LinePiece& out)
{
    Vertices vertices;
    vCollectVertices(node, vertices);
    constexpr std::size_t kStep = 6;
    const std::size_t n = vertices.size();
    // A level's vertices start about one line each: grown by doubling, the copy would hold up to
    // twice its size until the key frame is written.
    out.reserve(out.size() + n + n / 16 + 8);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i + 3 * kStep < n)
            __builtin_prefetch(vertices[i + 3 * kStep]);
        if (i + 2 * kStep < n)
        {
            const CompGeom::PMQT::LineInfoSet& later = vertices[i + 2 * kStep]->startingLines();
            if (!later.empty())
                __builtin_prefetch(&*later.begin());
        }
        if (i + kStep < n)
            for (const LineInfo* ln : vertices[i + kStep]->startingLines())
                __builtin_prefetch(ln);
        for (const LineInfo* ln : vertices[i]->startingLines())
            out.push_back(ln->m_line);
    }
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
    // Below this one thread walks the level in about 2 ms on a desktop.
    constexpr std::size_t kAlone = 8192;
    if (lines < kAlone)
        return 0;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min(cores - 1, 3U);
}

} // namespace AppliedRegions
