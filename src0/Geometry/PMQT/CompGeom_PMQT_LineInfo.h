// One directed segment of the PM quadtree, joining two vertices (black leaves). It is owned by its
// first vertex and referenced by the second and by every leaf whose square it crosses.
#pragma once

#include "Geometry/PMQT/CompGeom_PMQT_Tools.h"

#include <ostream>

namespace CompGeom::PMQT
{

class LineInfo
{
public:
    LineInfo(BlackNode* first, BlackNode* second);
    virtual ~LineInfo() = default;
    LineInfo(const LineInfo&) = delete;
    LineInfo& operator=(const LineInfo&) = delete;

    static void* operator new(std::size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BlockPool::release(p, size); }

    virtual void print(std::ostream& os, const char* prefix, int precision, const LineInfoDataPrinter* printer) const;
    virtual void printNode(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                           const LineInfoDataPrinter* printer) const;
    virtual bool validate(std::ostream& os) const;
    virtual bool hasData() const { return false; }

    const line& getLine() const { return m_line; }
    BlackNode* node(bool first) const { return first ? m_node1 : m_node2; }
    uint64_t serial() const { return m_serial; }

    // The lines that continue this one: at the end, those leaving the end vertex; at the start,
    // those arriving at the start vertex.
    const LineInfoSet& connectedLines(bool atEnd) const;
    LineInfo* connectedLineAt(bool atEnd) const;
    // The successor along a ring; preferRight traces the face to the right of the line.
    LineInfo* nextLine(bool atEnd, const LineInfoMatcher* matcher, bool preferRight) const;
    LineInfo* nextLine(bool atEnd, bool preferRight) const { return nextLine(atEnd, nullptr, preferRight); }

    line m_line;
    BlackNode* m_node1;
    BlackNode* m_node2;
    // The lowest grey node above both vertices, set as the tree files the line (null until then).
    // It stays that node while the line lives: a grey node above two vertices never folds, and
    // splits happen below it. A removal starts there without climbing from the two leaves.
    GreyNode* m_ancestor = nullptr;

protected:
    virtual void printData(std::ostream&, const LineInfoDataPrinter*) const {}

private:
    uint64_t m_serial;
};

template <class T> class LineInfoWithData : public LineInfo
{
public:
    LineInfoWithData(BlackNode* first, BlackNode* second, const T& value) : LineInfo(first, second), m_data(value) {}
    bool hasData() const override { return true; }
    T& data() { return m_data; }
    const T& data() const { return m_data; }

protected:
    void printData(std::ostream& os, const LineInfoDataPrinter* printer) const override
    {
        os << " [";
        if (printer == nullptr || !printer->print(os, this))
            printDataValue(os, m_data, "?");
        os << "]";
    }

private:
    T m_data;
};

class LineInfoFactory
{
public:
    virtual ~LineInfoFactory() = default;
    virtual LineInfo* create(BlackNode* first, BlackNode* second) const { return new LineInfo(first, second); }
};

template <class T> class LineInfoWithDataFactory : public LineInfoFactory
{
public:
    explicit LineInfoWithDataFactory(const T& defaultData) : m_defaultData(defaultData) {}
    LineInfo* create(BlackNode* first, BlackNode* second) const override
    {
        return new LineInfoWithData<T>(first, second, m_defaultData);
    }

    T m_defaultData;
};

} // namespace CompGeom::PMQT
