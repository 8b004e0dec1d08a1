// An ordered collection of quadtrees, such as the epochs of applied coverage waiting for their delay.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <list>
#include <ostream>

namespace CompGeom::PMQT
{

// An owning, ordered list of trees; no tree is in it twice.
class Forest
{
public:
    using List = std::list<Tree*>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    Forest() = default;
    virtual ~Forest();
    Forest(const Forest&) = delete;
    Forest& operator=(const Forest&) = delete;

    virtual void print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                       const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                       const TreeDataPrinter* treePrinter) const;

    void push_front(Tree* tree);
    void push_back(Tree* tree);
    iterator insert(iterator position, Tree* tree);
    iterator erase(iterator position);
    iterator find(const Tree* tree);
    void pop_front();
    void moveTo(Forest* other);
    void clear();
    bool validate(std::ostream& os) const;

    iterator begin() { return m_trees.begin(); }
    iterator end() { return m_trees.end(); }
    const_iterator begin() const { return m_trees.begin(); }
    const_iterator end() const { return m_trees.end(); }
    Tree* front() const { return m_trees.empty() ? nullptr : m_trees.front(); }
    unsigned int size() const { return m_size; }
    bool empty() const { return m_size == 0; }

private:
    List m_trees;
    unsigned int m_size = 0;
};

} // namespace CompGeom::PMQT
