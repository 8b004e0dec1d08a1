#include "Geometry/PMQT/CompGeom_PMQT_Forest.h"

#include "Tools/SvAssert.h"

#include <string>

namespace CompGeom::PMQT
{

Forest::~Forest()
{
    clear();
}

void Forest::print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                   const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                   const TreeDataPrinter* treePrinter) const
{
    os << prefix << (isChild ? " +-" : "") << "Forest: " << static_cast<const void*>(this) << std::endl;
    std::string next = prefix;
    if (isChild)
        next += isLast ? "   " : " | ";
    os << next << " +-Tree Count: " << m_size << std::endl;
    unsigned int i = 0;
    for (const Tree* t : m_trees)
    {
        ++i;
        if (t == nullptr)
            os << next << " +- Tree: Null" << std::endl;
        else
            t->print(os, next.c_str(), true, i == m_trees.size(), pointPrinter, linePrinter, treePrinter);
    }
}

Forest::iterator Forest::find(const Tree* tree)
{
    if (tree == nullptr)
        return m_trees.end();
    for (auto it = m_trees.begin(); it != m_trees.end(); ++it)
        if (*it == tree)
            return it;
    return m_trees.end();
}

void Forest::push_front(Tree* tree)
{
    SV_ASSERT(tree != __null);
    if (find(tree) != m_trees.end())
        return;
    m_trees.push_front(tree);
    ++m_size;
}

void Forest::push_back(Tree* tree)
{
    SV_ASSERT(tree != __null);
    if (find(tree) != m_trees.end())
        return;
    m_trees.push_back(tree);
    ++m_size;
}

Forest::iterator Forest::insert(iterator position, Tree* tree)
{
    SV_ASSERT(tree != __null);
    const iterator present = find(tree);
    if (present != m_trees.end())
        return present;
    ++m_size;
    return m_trees.insert(position, tree);
}

Forest::iterator Forest::erase(iterator position)
{
    if (position == m_trees.end())
        return position;
    SV_ASSERT(m_size > 0);
    --m_size;
    return m_trees.erase(position);
}

void Forest::pop_front()
{
    if (m_trees.empty())
        return;
    m_trees.pop_front();
    --m_size;
}

void Forest::moveTo(Forest* other)
{
    SV_ASSERT(other != __null);
    if (other == this)
        return;
    for (Tree* t : m_trees)
        other->push_back(t);
    m_trees.clear();
    m_size = 0;
}

void Forest::clear()
{
    for (Tree* t : m_trees)
        delete t;
    m_trees.clear();
    m_size = 0;
}

bool Forest::validate(std::ostream& os) const
{
    bool ok = true;
    for (const Tree* t : m_trees)
    {
        if (t == nullptr)
        {
            os << "Error: A tree in a forest should not be null but it is." << std::endl;
            ok = false;
        }
        else if (!t->validate(os))
            ok = false;
    }
    return ok;
}

} // namespace CompGeom::PMQT
