// An ordered collection of quadtrees, such as the epochs of applied coverage waiting for their delay.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <ostream>
#include <type_traits>

namespace CompGeom::PMQT
{

// An owning, ordered list of trees. Walking it yields plain tree pointers: readers only borrow.
class Forest
{
    using List = std::list<std::unique_ptr<Tree>>;

    template <class ListIt, class T> class Iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        Iterator() = default;
        explicit Iterator(ListIt it) : m_it(it) {}
        // A mutable position serves where a read-only one is asked for.
        template <class OtherIt, class U, class = std::enable_if_t<std::is_convertible_v<OtherIt, ListIt>>>
        Iterator(const Iterator<OtherIt, U>& other) : m_it(other.base())
        {
        }

        T* operator*() const { return m_it->get(); }
        Iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++m_it;
            return old;
        }
        Iterator& operator--()
        {
            --m_it;
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator old = *this;
            --m_it;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_it == other.m_it; }
        ListIt base() const { return m_it; }

    private:
        ListIt m_it{};
    };

public:
    using iterator = Iterator<List::iterator, Tree>;
    using const_iterator = Iterator<List::const_iterator, const Tree>;

    Forest() = default;
    virtual ~Forest() = default;
    Forest(const Forest&) = delete;
    Forest& operator=(const Forest&) = delete;

    virtual void print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                       const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                       const TreeDataPrinter* treePrinter) const;

    // The forest takes the tree over; null is refused.
    void push_front(std::unique_ptr<Tree> tree);
    void push_back(std::unique_ptr<Tree> tree);
    iterator insert(const_iterator position, std::unique_ptr<Tree> tree);
    // Destroys the tree at position.
    iterator erase(const_iterator position);
    // Hands the first tree back to the caller; null when empty.
    std::unique_ptr<Tree> pop_front();
    iterator find(const Tree* tree);
    const_iterator find(const Tree* tree) const;
    // Appends every tree to other, in order, and leaves this forest empty.
    void moveTo(Forest* other);
    void clear() { m_trees.clear(); }
    bool validate(std::ostream& os) const;

    iterator begin() { return iterator(m_trees.begin()); }
    iterator end() { return iterator(m_trees.end()); }
    const_iterator begin() const { return const_iterator(m_trees.begin()); }
    const_iterator end() const { return const_iterator(m_trees.end()); }
    Tree* front() { return m_trees.empty() ? nullptr : m_trees.front().get(); }
    const Tree* front() const { return m_trees.empty() ? nullptr : m_trees.front().get(); }
    unsigned int size() const { return static_cast<unsigned int>(m_trees.size()); }
    bool empty() const { return m_trees.empty(); }

private:
    List m_trees;
};

} // namespace CompGeom::PMQT
