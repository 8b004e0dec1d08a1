// Shared pieces of the PM quadtree: node kinds, the query window, the counted pointer sets, the
// matcher, handler, printer and factory interfaces, and the records the ray and nearest-segment
// searches carry down to the leaves.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"
#include "Geometry/CompGeom/DoubleComparer.h"
#include "Geometry/PMQT/CompGeom_PMQT_BlockPool.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

namespace CompGeom::PMQT
{

class Node;
class WhiteNode;
class NonWhiteNode;
class GreyNode;
class DarkNode;
class BlackNode;
class LineInfo;
class Tree;

enum NodeType
{
    WhiteNodeType = 0,
    GreyNodeType = 1,
    DarkNodeType = 2,
    BlackNodeType = 3
};

// Asks for the cache line at p ahead of use. On a tree far larger than the caches every node and
// line record a walk reads is a miss; starting those of one leaf or one node's children together
// overlaps their waits instead of paying them one after another.
inline void vPrefetch(const void* p)
{
    __builtin_prefetch(p);
}

// The fixed 1e-6 comparer of the node square tests.
const doubleComparer& sharedComparer();

// Sets of nodes and lines are ordered by this number rather than by address, so that walks,
// journals and results come out the same on every run. Inline: every node and line takes one.
inline uint64_t nextSerial()
{
    // Everything here runs on one thread (see the tree's callers).
    static uint64_t s_next = 0;
    return ++s_next;
}

// The window of the region walks and collections. Unlike an empty bounding box it starts all zero.
struct Region : CompGeom::Primitives::SBoundingBox
{
    Region() : SBoundingBox(0.0, 0.0, 0.0, 0.0) {}
    Region(double x1, double y1, double x2, double y2) : SBoundingBox(x1, y1, x2, y2) {}
    explicit Region(const SBoundingBox& b) : SBoundingBox(b) {}

    // Half-open: west and south open, east and north closed within 1e-6.
    bool holds(const xy& p) const;
    // Closed, every edge within 1e-6.
    bool holdsClosed(const xy& p) const;
    // The segment has an end inside (half-open) or crosses the window.
    bool meets(const line& l) const;
    bool meetsClosed(const line& l) const;
};

// A pointer set kept as an array sorted by the comparer. The sets of the tree's leaves and of the
// walks' answers hold a handful of elements, are filled and emptied many times per union addition
// and are mostly iterated: a sorted array does that with one block and no per-element nodes. Up to
// two elements live in the set itself, so that a leaf's usual one or two lines are read with the
// leaf and not from a block of their own elsewhere in memory. The set is two words, as a black leaf
// holds three of them and every byte of a leaf is a share of a cache miss on a large tree: inside,
// the words are the elements, null-padded at the end; once grown, the first word is the address of
// a block (marked by its low bit) that starts with the size and capacity. Inserting or erasing
// invalidates iterators, as for a vector; so does moving the set.
template <class T, class Cmp> class CountedSet
{
public:
    using iterator = T**;
    using const_iterator = T* const*;

    CountedSet() noexcept = default;
    CountedSet(const CountedSet& other) { assign(other); }
    CountedSet(CountedSet&& other) noexcept { take(other); }
    CountedSet& operator=(const CountedSet& other)
    {
        if (this != &other)
        {
            clear();
            assign(other);
        }
        return *this;
    }
    CountedSet& operator=(CountedSet&& other) noexcept
    {
        if (this != &other)
        {
            vFree();
            take(other);
        }
        return *this;
    }
    ~CountedSet() { vFree(); }

    std::pair<iterator, bool> insert(T* p)
    {
        if (p == nullptr)
            svAssertFail(Cmp::nullText(), __FILE__, __LINE__, __PRETTY_FUNCTION__);
        // Most lists are empty when an element comes, a new leaf's first of all: no compare, no
        // call.
        if (m_words[0] == nullptr)
        {
            m_words[0] = p;
            return {m_words, true};
        }
        return insertGeneral(p);
    }
    void insert(const CountedSet& other)
    {
        if (other.empty())
            return;
        if (empty())
        {
            *this = other;
            return;
        }
        CountedSet merged;
        merged.reserve(size() + other.size());
        T** last = std::set_union(begin(), end(), other.begin(), other.end(), merged.begin(), &CountedSet::less);
        merged.vSetSize(static_cast<uint32_t>(last - merged.begin()));
        *this = std::move(merged);
    }
    iterator erase(iterator it)
    {
        const uint32_t n = size();
        if (it == begin() + n)
            return it;
        std::move(it + 1, begin() + n, it);
        vSetSize(n - 1);
        return it;
    }
    std::size_t erase(const T* p)
    {
        // A leaf's lists mostly live inside: two compares, no search.
        if (!bInBlock() && p != nullptr)
        {
            if (m_words[0] == p)
            {
                m_words[0] = m_words[1];
                m_words[1] = nullptr;
                return 1;
            }
            if (m_words[1] == p)
            {
                m_words[1] = nullptr;
                return 1;
            }
            return 0;
        }
        const auto it = find(p);
        if (it == end())
            return 0;
        erase(it);
        return 1;
    }
    void erase(const CountedSet& other)
    {
        if (other.empty() || empty())
            return;
        T** out = begin();
        T** const last = end();
        const_iterator o = other.begin();
        for (T** it = begin(); it != last; ++it)
        {
            while (o != other.end() && less(*o, *it))
                ++o;
            if (o != other.end() && !less(*it, *o))
                continue;
            *out++ = *it;
        }
        vSetSize(static_cast<uint32_t>(out - begin()));
    }
    void clear() { vSetSize(0); }
    // Room for n elements in all, for a list filled all at once.
    void reserve(std::size_t n)
    {
        if (n > capacity())
            vGrow(static_cast<uint32_t>(n));
    }
    iterator find(const T* p) { return const_cast<iterator>(std::as_const(*this).find(p)); }
    const_iterator find(const T* p) const
    {
        // Every order of these sets is by a unique serial, so the element equivalent to p is p
        // itself: a short set is searched by address, which reads none of the elements.
        if (!bInBlock())
        {
            if (p != nullptr && m_words[0] == p)
                return m_words;
            if (p != nullptr && m_words[1] == p)
                return m_words + 1;
            return end();
        }
        if (size() < kScanBelow)
            return std::find(begin(), end(), p);
        T* key = const_cast<T*>(p);
        const auto it = std::lower_bound(begin(), end(), key, &CountedSet::less);
        return it != end() && !less(key, *it) ? it : end();
    }
    bool contains(const T* p) const { return find(p) != end(); }
    T* first() const { return empty() ? nullptr : *begin(); }

    iterator begin() { return bInBlock() ? block()->elements() : m_words; }
    iterator end() { return begin() + size(); }
    const_iterator begin() const { return bInBlock() ? block()->elements() : m_words; }
    const_iterator end() const { return begin() + size(); }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator<const_iterator>(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator<const_iterator>(begin()); }
    uint32_t size() const
    {
        return bInBlock() ? block()->size : iInsideSize();
    }
    bool empty() const { return bInBlock() ? block()->size == 0 : m_words[0] == nullptr; }

    static void intersection(const CountedSet& a, const CountedSet& b, CountedSet& out)
    {
        for (T* p : a)
            if (b.contains(p))
                out.insert(p);
    }
    // Elements of a absent from b; with symmetric set, also those of b absent from a.
    static void difference(const CountedSet& a, const CountedSet& b, CountedSet& out, bool symmetric)
    {
        for (T* p : a)
            if (!b.contains(p))
                out.insert(p);
        if (symmetric)
            for (T* p : b)
                if (!a.contains(p))
                    out.insert(p);
    }

private:
    static constexpr std::size_t kScanBelow = 16;
    static constexpr uint32_t kInline = 2;

    // The grown form: size and capacity, then the elements.
    struct Block
    {
        uint32_t size;
        uint32_t capacity;
        T** elements() { return reinterpret_cast<T**>(this + 1); }
        static std::size_t bytes(uint32_t capacity) { return sizeof(Block) + capacity * sizeof(T*); }
    };
    static_assert(sizeof(Block) == sizeof(T*));

    static bool less(const T* a, const T* b) { return Cmp()(a, b); }

    // Every insertion but the first into a set inside; kept out of line so that the callers take
    // the first one's few instructions in place.
    [[gnu::noinline]] std::pair<iterator, bool> insertGeneral(T* p)
    {
        // Inside, a second element needs one compare.
        if (!bInBlock())
        {
            if (m_words[1] == nullptr)
            {
                if (less(m_words[0], p))
                {
                    m_words[1] = p;
                    return {m_words + 1, true};
                }
                if (!less(p, m_words[0]))
                    return {m_words, false};
                m_words[1] = m_words[0];
                m_words[0] = p;
                return {m_words, true};
            }
        }
        const uint32_t n = size();
        // Elements mostly arrive in creation order: try the end first.
        if (n == 0 || less(begin()[n - 1], p))
            return {insertAt(n, p), true};
        const auto it = std::lower_bound(begin(), end(), p, &CountedSet::less);
        if (it != end() && !less(p, *it))
            return {it, false};
        return {insertAt(static_cast<uint32_t>(it - begin()), p), true};
    }

    uint32_t iInsideSize() const
    {
        return static_cast<uint32_t>(m_words[0] != nullptr) + static_cast<uint32_t>(m_words[1] != nullptr);
    }
    bool bInBlock() const { return (reinterpret_cast<std::uintptr_t>(m_words[0]) & 1u) != 0; }
    Block* block() const
    {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(m_words[0]) & ~std::uintptr_t(1));
    }
    uint32_t capacity() const { return bInBlock() ? block()->capacity : kInline; }
    // Inside, the slots past the size are cleared: that is how the size is kept.
    void vSetSize(uint32_t n)
    {
        if (bInBlock())
            block()->size = n;
        else
            for (uint32_t i = n; i < kInline; ++i)
                m_words[i] = nullptr;
    }

    iterator insertAt(uint32_t index, T* p)
    {
        const uint32_t n = size();
        if (n == capacity())
            vGrow(2 * n);
        T** at = begin() + index;
        std::move_backward(at, begin() + n, begin() + n + 1);
        *at = p;
        if (bInBlock())
            block()->size = n + 1;
        return at;
    }
    void vGrow(uint32_t capacity)
    {
        const uint32_t n = size();
        Block* b = static_cast<Block*>(BlockPool::allocate(Block::bytes(capacity)));
        b->size = n;
        b->capacity = capacity;
        std::copy(begin(), end(), b->elements());
        vRelease();
        m_words[0] = reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(b) | 1u);
        m_words[1] = nullptr;
    }
    void vRelease() noexcept
    {
        if (bInBlock())
            BlockPool::release(block(), Block::bytes(block()->capacity));
    }
    void vFree() noexcept
    {
        vRelease();
        m_words[0] = nullptr;
        m_words[1] = nullptr;
    }
    // Into an empty set.
    void assign(const CountedSet& other)
    {
        reserve(other.size());
        std::copy(other.begin(), other.end(), begin());
        vSetSize(other.size());
    }
    // Into a set holding no block; other is left empty.
    void take(CountedSet& other) noexcept
    {
        m_words[0] = other.m_words[0];
        m_words[1] = other.m_words[1];
        other.m_words[0] = nullptr;
        other.m_words[1] = nullptr;
    }

    T* m_words[kInline] = {nullptr, nullptr};
};

// Comparers. The base ones order by creation serial (see nextSerial).
class LineInfoComparer
{
public:
    virtual ~LineInfoComparer() = default;
    virtual bool operator()(const LineInfo* const& a, const LineInfo* const& b) const;
    static const char* nullText() { return "ln != __null"; }
};

class LineInfoPointersComparer : public LineInfoComparer
{
};

class LineInfoCoordinatesComparer : public LineInfoComparer
{
public:
    bool operator()(const LineInfo* const& a, const LineInfo* const& b) const override;
};

class BlackNodeComparer
{
public:
    virtual ~BlackNodeComparer() = default;
    virtual bool operator()(const BlackNode* const& a, const BlackNode* const& b) const;
    static const char* nullText() { return "node != __null"; }
};

class BlackNodePointersComparer : public BlackNodeComparer
{
};

class BlackNodeCoordinatesComparer : public BlackNodeComparer
{
public:
    bool operator()(const BlackNode* const& a, const BlackNode* const& b) const override;
};

struct DarkNodeComparer
{
    bool operator()(const DarkNode* const& a, const DarkNode* const& b) const;
    static const char* nullText() { return "node != __null"; }
};

struct GreyNodeComparer
{
    bool operator()(const GreyNode* const& a, const GreyNode* const& b) const;
    static const char* nullText() { return "node != __null"; }
};

using LineInfoSet = CountedSet<LineInfo, LineInfoComparer>;
using BlackNodeSet = CountedSet<BlackNode, BlackNodeComparer>;
using DarkNodeSet = CountedSet<DarkNode, DarkNodeComparer>;
using GreyNodeSet = CountedSet<GreyNode, GreyNodeComparer>;

// Filters: the base classes accept everything.
class LineInfoMatcher
{
public:
    virtual ~LineInfoMatcher() = default;
    virtual bool isMatch(const LineInfo* /*ln*/) const { return true; }
};

class BlackNodeMatcher
{
public:
    virtual ~BlackNodeMatcher() = default;
    virtual bool isMatch(const BlackNode* /*node*/) const { return true; }
};

// Visitors: returning false stops the walk.
class LineInfoHandler
{
public:
    virtual ~LineInfoHandler() = default;
    virtual bool process(const LineInfo* ln) = 0;
};

class BlackNodeHandler
{
public:
    virtual ~BlackNodeHandler() = default;
    virtual bool process(const BlackNode* node) = 0;
};

// Printers of attached values: true when they printed the value themselves.
class BlackNodeDataPrinter
{
public:
    virtual ~BlackNodeDataPrinter() = default;
    virtual bool print(std::ostream& os, const BlackNode* node) const = 0;
};

class LineInfoDataPrinter
{
public:
    virtual ~LineInfoDataPrinter() = default;
    virtual bool print(std::ostream& os, const LineInfo* ln) const = 0;
};

class TreeDataPrinter
{
public:
    virtual ~TreeDataPrinter() = default;
    virtual bool print(std::ostream& os, const Tree* tree) const = 0;
};

// Side of p against the directed segment; |cross| <= 1e-9 is on it.
CompGeom::Primitives::ESide eSideOfLine(const xy& p, const line& l);

// Applies the precision rule shared by every print: -1 means 15, >= 0 switches to fixed notation
// with that precision; below -1 the stream is left alone. Restores the precision on destruction.
class PrecisionScope
{
public:
    PrecisionScope(std::ostream& os, int precision);
    ~PrecisionScope();
    PrecisionScope(const PrecisionScope&) = delete;
    PrecisionScope& operator=(const PrecisionScope&) = delete;

private:
    std::ostream& m_os;
    std::streamsize m_old;
    bool m_changed;
};

// Prints a value held by a node, line or tree: numbers as the stream prints them, bool as
// True/False, any other type as the given unknown text.
template <class T> void printDataValue(std::ostream& os, const T& v, const char* unknown)
{
    if constexpr (std::is_same_v<T, bool>)
        os << (v ? "True" : "False");
    else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double>)
        os << v;
    else
        os << unknown;
}

// Search records handed to every leaf on the way.
struct NearestLineArgs
{
    NearestLineArgs(const doubleComparer& cmp, const xy& point, double cutoffDist2, const LineInfoMatcher* matcher);
    NearestLineArgs(const xy& point, double cutoffDist2, const LineInfoMatcher* matcher);

    void update(const LineInfo* ln);
    LineInfo* result() const;

    const doubleComparer* m_comparer;
    bool m_onLineFirst;
    xy m_point;
    const LineInfoMatcher* m_matcher;
    double m_bestDist2;
    LineInfo* m_bestLine = nullptr;
    BlackNode* m_bestPoint = nullptr;
    bool m_foundOnLine = false;

private:
    void vTakeLine(LineInfo* ln, double d);
};

// The direction of a ray search from a point: towards smaller x or towards smaller y. The two are
// mirror images; one search serves both.
enum class ERay
{
    West,
    South
};

// The coordinate a ray runs along and the one across it.
inline double dAlong(ERay ray, const xy& p)
{
    return ray == ERay::West ? p.x : p.y;
}
inline double dAcross(ERay ray, const xy& p)
{
    return ray == ERay::West ? p.y : p.x;
}

struct FirstLineArgs
{
    FirstLineArgs(ERay ray, const xy& point, const LineInfoMatcher* matcher);

    void update(const LineInfo* ln);
    LineInfo* result() const;
    bool hasHit() const { return m_bestLine != nullptr || m_bestPoint != nullptr; }

    ERay m_ray;
    xy m_point;
    const LineInfoMatcher* m_matcher;
    double m_best; // the best hit's coordinate along the ray
    LineInfo* m_bestLine = nullptr;
    BlackNode* m_bestPoint = nullptr;
};

struct FirstLeftLineArgs : FirstLineArgs
{
    FirstLeftLineArgs(const xy& point, const LineInfoMatcher* matcher) : FirstLineArgs(ERay::West, point, matcher) {}
};

struct FirstDownLineArgs : FirstLineArgs
{
    FirstDownLineArgs(const xy& point, const LineInfoMatcher* matcher) : FirstLineArgs(ERay::South, point, matcher)
    {
    }
};

// Lines through a point.
class CloseLineInfoMatcher : public LineInfoMatcher
{
public:
    CloseLineInfoMatcher(const doubleComparer& cmp, const xy& point) : m_comparer(&cmp), m_point(point) {}
    bool isMatch(const LineInfo* ln) const override;

private:
    const doubleComparer* m_comparer;
    xy m_point;
};

// Every line but those of a set.
class LineIgnoreMatcher : public LineInfoMatcher
{
public:
    explicit LineIgnoreMatcher(const LineInfoSet* ignored) : m_ignored(ignored) {}
    bool isMatch(const LineInfo* ln) const override;

private:
    const LineInfoSet* m_ignored;
};

// Signed area of the rings of the segments it is run over (shoelace terms).
class AreaCalculator : public LineInfoHandler
{
public:
    explicit AreaCalculator(double initial = 0.0) : m_area(initial) {}
    void add(const xy& a, const xy& b) { m_area += (a.x * b.y - b.x * a.y) / 2.0; }
    bool process(const LineInfo* ln) override;

    double m_area;
};

// Stops at the first vertex inside the triangle.
class PointInsideTriangleHandle : public BlackNodeHandler
{
public:
    PointInsideTriangleHandle(const xy& a, const xy& b, const xy& c, bool skipCorners)
        : m_skipCorners(skipCorners), m_a(a), m_b(b), m_c(c)
    {
    }
    bool process(const BlackNode* node) override;

    bool m_skipCorners;
    xy m_a;
    xy m_b;
    xy m_c;
    BlackNode* m_found = nullptr;
};

} // namespace CompGeom::PMQT
