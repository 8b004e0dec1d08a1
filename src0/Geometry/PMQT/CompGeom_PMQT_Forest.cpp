/*
 * Trees enter by moved unique_ptr and leave by being destroyed, handed back or relinked into
 * another forest, so each has one owner throughout. Printing and validation walk the list in order
 * and delegate to each tree.
 */
#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"

#include "Tools/SvAssert.h"

#include <string>
#include <utility>

namespace CompGeom::PMQT
{

void Forest::print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                   const TreeDataPrinter* treePrinter) const
{
    os << prefix << (isChild ? " +-" : "") << "Forest: " << static_cast<const void*>(this) << std::endl;
    std::string next = prefix;
    // A last child leaves blanks below it; otherwise the bar continues down to the next sibling.
    if (isChild)
        next += isLast ? "   " : " | ";
    os << next << " +-Tree Count: " << size() << std::endl;
    unsigned int i = 0;
    for (const Tree* t : *this)
    {
        // Counted before the call, so with three trees the third sees i == 3 and is drawn as the
        // last.
        ++i;
        t->print(os, next.c_str(), true, i == m_trees.size(), pointPrinter, linePrinter, treePrinter);
    }
}

Forest::iterator Forest::find(const Tree* tree)
{
    // Linear search by address; a null argument gives end().
    for (auto it = m_trees.begin(); it != m_trees.end(); ++it)
        if (tree != nullptr && it->get() == tree)
            return iterator(it);
    return end();
}

Forest::const_iterator Forest::find(const Tree* tree) const
{
    for (auto it = m_trees.begin(); it != m_trees.end(); ++it)
        if (tree != nullptr && it->get() == tree)
            return const_iterator(it);
    return end();
}

void Forest::push_front(std::unique_ptr<Tree> tree)
{
    SV_ASSERT(tree != __null);
    m_trees.push_front(std::move(tree));
}

void Forest::push_back(std::unique_ptr<Tree> tree)
{
    SV_ASSERT(tree != __null);
    m_trees.push_back(std::move(tree));
}

Forest::iterator Forest::insert(const_iterator position, std::unique_ptr<Tree> tree)
{
    SV_ASSERT(tree != __null);
    return iterator(m_trees.insert(position.base(), std::move(tree)));
}

Forest::iterator Forest::erase(const_iterator position)
{
    // Erasing end() itself is undefined for a list, so the empty range erases nothing and just
    // turns the position into a mutable iterator.
    if (position == end())
        return iterator(m_trees.erase(position.base(), position.base()));
    return iterator(m_trees.erase(position.base()));
}

std::unique_ptr<Tree> Forest::pop_front()
{
    if (m_trees.empty())
        return nullptr;
    // Ownership must move out first, as pop_front destroys the list's element.
    std::unique_ptr<Tree> first = std::move(m_trees.front());
    m_trees.pop_front();
    return first;
}

void Forest::moveTo(Forest* other)
{
    SV_ASSERT(other != __null);
    // Splicing a list into itself is undefined.
    if (other == this)
        return;
    // Relinks the nodes without allocating; iterators to them stay valid but now belong to other.
    other->m_trees.splice(other->m_trees.end(), m_trees);
}

bool Forest::validate(std::ostream& os) const
{
    bool ok = true;
    // No early exit, so every failing tree gets to report to os.
    for (const Tree* t : *this)
        if (!t->validate(os))
            ok = false;
    return ok;
}

} // namespace CompGeom::PMQT
