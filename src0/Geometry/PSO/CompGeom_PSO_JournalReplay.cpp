/*
 * Rebuilds a tree from a journal in two stages: the leading line additions in bulk, all vertices
 * before the first line, then the remaining entries through Tree::replayLines. The split keeps the
 * journal's order, since nothing after the first removal or clear is moved ahead of it.
 */
#include "Geometry/PSO/CompGeom_PSO_JournalReplay.h"

#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"
#include "Tools/SvAssert.h"

#include <vector>

namespace CompGeom::PolygonSetOps
{

namespace CD = CompGeom::Deltas;
using PMQT::BlackNode;
using PMQT::Tree;

bool bReplayJournal(Tree& tree, const CD::Deltas& deltas, const PMQT::LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    // The leading additions: up to the first entry that takes something away.
    std::vector<line> added;
    // For add, add, remove, add, rest stops at the third entry: two lines are built in bulk and
    // the last two entries are replayed. A range failure in this loop returns before the tree is
    // touched.
    auto rest = deltas.begin();
    for (; rest != deltas.end(); ++rest)
    {
        const CD::DeltaEntry* e = *rest;
        const CD::EntryType t = e->type();
        if (t == CD::RemoveLine || t == CD::ClearPoints || t == CD::ClearLines || t == CD::ClearAll)
            break;
        if (t == CD::AddLine)
        {
            const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
            if (!Tree::bInReplayRange(s.stP1) || !Tree::bInReplayRange(s.stP2))
                return false;
            added.push_back(s);
        }
        else if ((t == CD::AddPoint || t == CD::RemovePoint) &&
                 !Tree::bInReplayRange(static_cast<const CD::DeltaPointEntry*>(e)->point()))
            return false;
    }

    // The vertices in the order the entry-by-entry replay meets them, with its comparer, so each
    // line finds the same vertices.
    const doubleComparer& exact = PMQT::sharedComparer();
    std::vector<BlackNode*> ends;
    ends.reserve(2 * added.size());
    for (const line& s : added)
    {
        BlackNode* a = tree.tryInsertPoint(exact, s.stP1, nullptr).first;
        BlackNode* b = tree.tryInsertPoint(exact, s.stP2, nullptr).first;
        // Equal pointers mean both ends found the same vertex, which leaves no line to insert.
        if (a == nullptr || b == nullptr || a == b)
        {
            // No line has been inserted yet, so the vertices added above are still without lines.
            tree.removeOrphans();
            return false;
        }
        ends.push_back(a);
        ends.push_back(b);
    }
    for (std::size_t i = 0; i < ends.size(); i += 2)
        tree.tryInsertLine(ends[i], ends[i + 1], lineFactory);
    if (rest == deltas.end())
        return true;

    CD::Deltas tail;
    tail.setEnabled(true);
    for (auto it = rest; it != deltas.end(); ++it)
        tail.addEntry((*it)->clone());
    return tree.replayLines(tail, lineFactory);
}

} // namespace CompGeom::PolygonSetOps
