// The tree's structure and updates. Queries, walks, iterators and plots are in
// CompGeom_PMQT_TreeQueries.cpp.
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"
#include "Geometry/PMQT/CompGeom_PMQT_Prefetch.h"

#include "Tools/Diagnostics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace CompGeom::PMQT
{

using CompGeom::Primitives::SBoundingBox;
namespace CD = CompGeom::Deltas;

namespace
{
enum
{
    kQuadNE = 0,
    kQuadNW = 1,
    kQuadSE = 2,
    kQuadSW = 3
};

// The coordinates a tree holds. At 1e9 neighbouring doubles are 1.2e-7 apart, well inside the
// split tolerance; far beyond it the squares' corners round off their own points, and a line
// between two ordinary points may then cross no leaf at all. UTM coordinates moved into any zone
// stay below 1e8.
constexpr double kLargestCoordinate = 1e9;
// Below this half width every point of a square lies within the 1e-6 centre-line tolerance, so
// two vertices in it can never be told apart by a split.
constexpr double kSmallestHalfWidth = 1e-6;
// Three times that with room for rounding at kLargestCoordinate: vertices farther apart than this
// along an axis always part before the squares get that small.
constexpr double kSurelyParted = 1e-5;

bool bUsable(const xy& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kLargestCoordinate &&
           std::fabs(p.y) <= kLargestCoordinate;
}

// The quadrant a grey node of that square would route p to (GreyNode::childIndexFor).
int iQuadrant(const xy& sw, double w, const xy& p)
{
    const double mx = sw.x + w / 2.0, my = sw.y + w / 2.0;
    const bool south = bAtOrBelowSplit(p.y, my);
    const bool west = bAtOrBelowSplit(p.x, mx);
    if (south)
        return west ? kQuadSW : kQuadSE;
    return west ? kQuadNW : kQuadNE;
}

xy stChildCorner(const xy& sw, double w, int q)
{
    const double h = w / 2.0;
    switch (q)
    {
    case kQuadNE:
        return xy(sw.x + h, sw.y + h);
    case kQuadNW:
        return xy(sw.x, sw.y + h);
    case kQuadSE:
        return xy(sw.x + h, sw.y);
    default:
        return sw;
    }
}

// -1 when a comes first in the walk of square (sw, w), 1 when b does, 0 when no split keeps them
// apart.
int iWalkOrder(xy sw, double w, const xy& a, const xy& b)
{
    while (w / 2.0 >= kSmallestHalfWidth)
    {
        const int qa = iQuadrant(sw, w, a);
        const int qb = iQuadrant(sw, w, b);
        if (qa != qb)
            return qa < qb ? -1 : 1;
        sw = stChildCorner(sw, w, qa);
        w /= 2.0;
    }
    return 0;
}

// The square twice as wide that a root of square (sw, w) grows into towards p; returns the
// quadrant the old root takes in it.
int iGrowTowards(xy& sw, double& w, const xy& p)
{
    const bool south = p.y <= sw.y + w / 2.0;
    const bool east = p.x > sw.x + w / 2.0;
    int index = 0;
    if (south && east)
    {
        sw = xy(sw.x, sw.y - w);
        index = kQuadNW;
    }
    else if (south)
    {
        sw = xy(sw.x - w, sw.y - w);
        index = kQuadNE;
    }
    else if (east)
        index = kQuadSW;
    else
    {
        sw = xy(sw.x - w, sw.y);
        index = kQuadSE;
    }
    w = 2.0 * w;
    return index;
}

const BlackNodeFactory& defaultBlackNodeFactory()
{
    static const BlackNodeFactory s_factory;
    return s_factory;
}

const LineInfoFactory& defaultLineInfoFactory()
{
    static const LineInfoFactory s_factory;
    return s_factory;
}

const char* szBool(bool b)
{
    return b ? "True" : "False";
}

// One count for every tree, so that a tree made where a dropped one lived never repeats its value.
uint64_t nextEdit()
{
    static uint64_t s_edits = 0;
    return ++s_edits;
}

// A stored frame's lines and their vertices by index: vertices in the order insertion would
// have made them, lines in record order.
struct BulkFrame
{
    std::vector<xy> points;
    std::vector<std::pair<unsigned, unsigned>> lines;
    // Each line's box, grown as the insertion's child filter grows it.
    std::vector<std::array<double, 4>> boxes;
    std::vector<BlackNode*> blacks;
    std::vector<LineInfo*> infos;
    // Per vertex, while one square is dealt out: the square's stamp and the vertex's quadrant.
    std::vector<unsigned> stamp;
    std::vector<unsigned char> quadrant;
    unsigned nextStamp = 0;
    // The line lists of the squares on the way down, one after the other.
    std::vector<unsigned> dealt;
    std::vector<unsigned> scratch;
    // Per depth, the quadrants' lists while they are dealt (kept, to keep their room).
    std::vector<std::array<std::vector<unsigned>, 4>> levels;
};

// Open addressing over a power of two: the frame's vertices by exact coordinates, and its lines by
// their pair of ends, with no block per entry.
class ExactIndex
{
public:
    explicit ExactIndex(std::size_t expected)
    {
        std::size_t n = 64;
        while (n < 2 * expected)
            n *= 2;
        m_keys.assign(n, {0, 0});
        m_values.assign(n, kEmpty);
    }
    // The value stored under the key, or value newly stored there.
    unsigned findOrAdd(std::uint64_t a, std::uint64_t b, unsigned value)
    {
        if (2 * (m_count + 1) > m_keys.size())
            grow();
        std::size_t i = slot(a, b);
        while (m_values[i] != kEmpty)
        {
            if (m_keys[i].first == a && m_keys[i].second == b)
                return m_values[i];
            i = (i + 1) & (m_keys.size() - 1);
        }
        m_keys[i] = {a, b};
        m_values[i] = value;
        ++m_count;
        return value;
    }

private:
    static constexpr unsigned kEmpty = ~0U;
    std::size_t slot(std::uint64_t a, std::uint64_t b) const
    {
        const std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL);
        return static_cast<std::size_t>(h ^ (h >> 29)) & (m_keys.size() - 1);
    }
    void grow()
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> keys;
        std::vector<unsigned> values;
        keys.swap(m_keys);
        values.swap(m_values);
        m_keys.assign(2 * keys.size(), {0, 0});
        m_values.assign(2 * keys.size(), kEmpty);
        m_count = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (values[i] != kEmpty)
                findOrAdd(keys[i].first, keys[i].second, values[i]);
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_keys;
    std::vector<unsigned> m_values;
    std::size_t m_count = 0;
};

// + 0.0 folds -0 into 0, which compare equal.
std::uint64_t uBits(double v)
{
    return std::bit_cast<std::uint64_t>(v + 0.0);
}

// Splits [first, last) by the quadrant each vertex goes to; cut receives the five bounds.
void partitionByQuadrant(BulkFrame& f, unsigned* first, unsigned* last, unsigned* cut[5])
{
    std::size_t counts[4] = {0, 0, 0, 0};
    for (unsigned* it = first; it != last; ++it)
        ++counts[f.quadrant[*it]];
    cut[0] = first;
    for (int q = 0; q < 4; ++q)
        cut[q + 1] = cut[q] + counts[q];
    f.scratch.assign(first, last);
    unsigned* next[4] = {cut[0], cut[1], cut[2], cut[3]};
    for (unsigned i : f.scratch)
        *next[f.quadrant[i]]++ = i;
}

// Whether splits can part every two vertices of the square before the tolerance stops them (the
// test insertion makes one vertex at a time).
bool bSeparable(BulkFrame& f, unsigned* first, unsigned* last, const xy& sw, double w)
{
    if (last - first < 2)
        return true;
    if (w / 2.0 < kSmallestHalfWidth)
        return false;
    for (unsigned* it = first; it != last; ++it)
        f.quadrant[*it] = static_cast<unsigned char>(iQuadrant(sw, w, f.points[*it]));
    unsigned* cut[5];
    partitionByQuadrant(f, first, last, cut);
    for (int q = 0; q < 4; ++q)
        if (!bSeparable(f, cut[q], cut[q + 1], stChildCorner(sw, w, q), w / 2.0))
            return false;
    return true;
}

// Two vertices so close that insertion's lookup would call them one.
bool bAnyTooClose(const std::vector<xy>& pts)
{
    constexpr double kReach = 1e-5;
    // Sorted as copies: the sort then walks memory in order rather than through an index.
    std::vector<xy> sorted(pts);
    std::sort(sorted.begin(), sorted.end(), [](const xy& a, const xy& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].x - sorted[i].x <= kReach; ++j)
            if (std::fabs(sorted[j].y - sorted[i].y) <= kReach)
                return true;
    return false;
}

// The node insertion leaves for the square, whose lines are f.dealt[from, to): a line reaches a
// quadrant it crosses or that holds one of its ends, as a leaf's split deals them out.
Node* buildSquare(BulkFrame& f, unsigned* first, unsigned* last, std::size_t from, std::size_t to, const xy& sw,
                  double w, std::size_t depth)
{
    if (first == last)
    {
        if (from == to)
            return WhiteNode::instance();
        auto* dark = new DarkNode(sw, w);
        dark->passingLines().reserve(to - from);
        for (std::size_t k = from; k < to; ++k)
            dark->passingLines().insert(f.infos[f.dealt[k]]);
        return dark;
    }
    if (last - first == 1)
    {
        BlackNode* black = f.blacks[*first];
        black->setLocation(sw, w);
        std::size_t starting = 0, ending = 0;
        for (std::size_t k = from; k < to; ++k)
        {
            const auto [a, b] = f.lines[f.dealt[k]];
            starting += a == *first ? 1 : 0;
            ending += b == *first ? 1 : 0;
        }
        black->startingLines().reserve(starting);
        black->endingLines().reserve(ending);
        black->passingLines().reserve(to - from - starting - ending);
        for (std::size_t k = from; k < to; ++k)
        {
            LineInfo* ln = f.infos[f.dealt[k]];
            if (ln->m_node1 == black)
                black->startingLines().insert(ln);
            else if (ln->m_node2 == black)
                black->endingLines().insert(ln);
            else
                black->passingLines().insert(ln);
        }
        return black;
    }
    auto grey = std::make_unique<GreyNode>(sw, w);
    const unsigned stamp = ++f.nextStamp;
    for (unsigned* it = first; it != last; ++it)
    {
        f.stamp[*it] = stamp;
        f.quadrant[*it] = static_cast<unsigned char>(grey->childIndexFor(f.points[*it]));
    }
    const double h = w / 2.0;
    const double mx = sw.x + h, my = sw.y + h;
    xy corners[4];
    for (int q = 0; q < 4; ++q)
        corners[q] = grey->childSouthWest(q);
    // One pass over the lines: the grown box rules out most quadrants before the exact test.
    std::array<std::vector<unsigned>, 4>& lists = f.levels[depth];
    for (unsigned l : std::span(f.dealt).subspan(from, to - from))
    {
        const auto [a, b] = f.lines[l];
        const int qa = f.stamp[a] == stamp ? f.quadrant[a] : -1;
        const int qb = f.stamp[b] == stamp ? f.quadrant[b] : -1;
        if (qa >= 0 && qa == qb)
        {
            // Above its ends' lowest shared square a line is filed without a test, as insertion
            // starts there.
            lists[qa].push_back(l);
            continue;
        }
        // Its ends part here: this is their lowest shared square, kept for the line's removal.
        if (qa >= 0 && qb >= 0)
            f.infos[l]->m_ancestor = grey.get();
        const auto& box = f.boxes[l];
        const bool west = box[0] <= mx, east = box[2] >= mx, south = box[1] <= my, north = box[3] >= my;
        const bool touches[4] = {north && east, north && west, south && east, south && west};
        for (int q = 0; q < 4; ++q)
            if (q == qa || q == qb ||
                (touches[q] && NonWhiteNode::bSquareCrossesLine(corners[q], h, f.infos[l]->m_line)))
                lists[q].push_back(l);
    }
    // The quadrants' lists go after every list still wanted, and go again once built.
    std::size_t bounds[5];
    bounds[0] = f.dealt.size();
    for (int q = 0; q < 4; ++q)
    {
        f.dealt.insert(f.dealt.end(), lists[q].begin(), lists[q].end());
        lists[q].clear();
        bounds[q + 1] = f.dealt.size();
    }
    unsigned* cut[5];
    partitionByQuadrant(f, first, last, cut);
    for (int q = 0; q < 4; ++q)
    {
        Node* c = buildSquare(f, cut[q], cut[q + 1], bounds[q], bounds[q + 1], corners[q], h, depth + 1);
        if (c != WhiteNode::instance())
            grey->setChild(q, c);
    }
    f.dealt.resize(bounds[0]);
    return grey.release();
}
} // namespace

Tree::Tree() : m_region(0.0, 0.0, 0.0, 0.0), m_editSerial(nextEdit()) {}

Tree::~Tree() = default;

bool Tree::setRoot(Node* node)
{
    SV_ASSERT(node != __null);
    if (node == m_root.get())
        return false;
    m_directory.invalidate();
    // The old root stays alive when the new one has taken it in as a child.
    m_root.replace(node, nullptr);
    if (node->nodeType() != WhiteNodeType)
        static_cast<NonWhiteNode*>(node)->setParent(nullptr);
    return true;
}

void Tree::recordClear()
{
    if (m_deltas == nullptr)
        return;
    if (m_pointDeltas && m_lineDeltas)
        m_deltas->recordClearAll();
    else if (m_pointDeltas)
        m_deltas->recordClearPoints();
    else if (m_lineDeltas)
        m_deltas->recordClearLines();
}

void Tree::clear()
{
    if (m_root.get()->nodeType() == WhiteNodeType)
        return;
    m_directory.invalidate();
    m_root.destroy();
    m_pointCount = 0;
    m_lineCount = 0;
    m_listWidth = 0.0;
    m_previousNearestPoint = nullptr;
    m_previousNearestLine = nullptr;
    m_editSerial = nextEdit();
    forgetLineEdits();
    recordClear();
}

void Tree::setFootprint(const xy& centre, double width)
{
    if (m_root.get()->nodeType() == WhiteNodeType)
        return;
    m_directory.invalidate();
    m_root.destroy();
    m_root.replace(new GreyNode(xy(centre.x - width / 2.0, centre.y - width / 2.0), width), nullptr);
    m_listWidth = 0.0;
    m_pointCount = 0;
    m_lineCount = 0;
    m_previousNearestPoint = nullptr;
    m_previousNearestLine = nullptr;
    m_editSerial = nextEdit();
    forgetLineEdits();
    recordClear();
}

void Tree::setFirstLeafSquare(const xy& sw, double w)
{
    m_firstLeafCorner = sw;
    m_firstLeafWidth = w;
}

namespace
{
// NonWhiteNode::containsPoint for a square no node holds.
bool bSquareHolds(const xy& sw, double w, const xy& p)
{
    const doubleComparer& cmp = sharedComparer();
    const double margin = dClearMargin(cmp);
    if (margin > 0.0)
    {
        const auto within = [&](double v, double lo, double hi)
        { return (lo < v && v < hi) || (std::fabs(v - hi) <= margin && cmp.equal(v, hi)); };
        return within(p.x, sw.x, sw.x + w) && within(p.y, sw.y, sw.y + w);
    }
    return SBoundingBox(sw.x, sw.y, sw.x + w, sw.y + w)
        .bContains(cmp, p, CompGeom::Primitives::IntervalType::LowerOpen);
}
} // namespace

const std::vector<BlackNode*>& Tree::listedVertices() const
{
    std::vector<BlackNode*>& out = m_listed;
    if (m_listedSerial == m_editSerial)
        return out;
    m_listedSerial = m_editSerial;
    out.clear();
    out.reserve(m_pointCount);
    struct Lister : BlackNodeHandler
    {
        explicit Lister(std::vector<BlackNode*>& to) : list(to) {}
        bool process(const BlackNode* v) override
        {
            list.push_back(const_cast<BlackNode*>(v));
            return true;
        }
        std::vector<BlackNode*>& list;
    };
    Lister lister(out);
    foreachPoint(&lister);
    if (!bListsOffShape())
        return out;
    // The walk of the usual tree lists the vertices by their quadrants from its root down. A
    // listed tree is small: an insertion sort.
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        BlackNode* v = out[i];
        std::size_t j = i;
        for (; j > 0 && iWalkOrder(m_listCorner, m_listWidth, v->point(), out[j - 1]->point()) < 0; --j)
            out[j] = out[j - 1];
        out[j] = v;
    }
    return out;
}

void Tree::listVertices(std::vector<BlackNode*>& out) const
{
    const std::vector<BlackNode*>& listed = listedVertices();
    out.assign(listed.begin(), listed.end());
}

void Tree::listLines(std::vector<LineInfo*>& out) const
{
    out.clear();
    out.reserve(m_lineCount);
    for (const BlackNode* v : listedVertices())
        for (LineInfo* ln : v->startingLines())
            out.push_back(ln);
}

NonWhiteNode* Tree::expandFootprint(NonWhiteNode* node, const xy& p)
{
    // Nearly every vertex lands strictly inside the root's square, which the square holds whatever
    // the tolerance on its upper edges.
    const xy& corner = node->southWest();
    const double width = node->width();
    if (p.x > corner.x && p.x < corner.x + width && p.y > corner.y && p.y < corner.y + width)
        return node;
    // A leaf at the root would fold back out of each new grey node at once, taking its square:
    // its square grows in place instead.
    if (node->nodeType() != GreyNodeType)
    {
        while (!node->containsPoint(p))
        {
            xy sw = node->southWest();
            double w = node->width();
            iGrowTowards(sw, w, p);
            node->setLocation(sw, w);
        }
        return node;
    }
    while (!node->containsPoint(p))
    {
        xy sw = node->southWest();
        double w = node->width();
        const int index = iGrowTowards(sw, w, p);
        auto grey = std::make_unique<GreyNode>(sw, w);
        grey->setChild(index, node);
        Node* replacement = grey->coalesce();
        // The root's slot takes the new grey node, or a lone leaf that made it needless.
        if (replacement == grey.get())
            grey.release();
        SV_ASSERT(replacement->nodeType() != WhiteNodeType);
        setRoot(replacement);
        node = static_cast<NonWhiteNode*>(replacement);
    }
    return node;
}

bool Tree::canSeparate(const xy& p, GreyNode*& way) const
{
    Node* n = m_root.get();
    way = nullptr;
    if (GreyNode* g = m_directory.startFor(n, m_region, m_pointCount, p))
        n = g;
    while (n->nodeType() == GreyNodeType)
    {
        way = static_cast<GreyNode*>(n);
        n = way->child(way->childIndexFor(p));
    }
    if (n->nodeType() != BlackNodeType)
        return true;
    const BlackNode* b = static_cast<const BlackNode*>(n);
    // Both points lie in the leaf's square and then in one quadrant at every level below: if the
    // walk ends unparted they share a square under twice the smallest half width, wider only by
    // the split tolerance and rounding. Points farther apart along an axis always part.
    if (std::fabs(p.x - b->point().x) > kSurelyParted || std::fabs(p.y - b->point().y) > kSurelyParted)
        return true;
    xy sw = b->southWest();
    double w = b->width();
    while (w / 2.0 >= kSmallestHalfWidth)
    {
        const int qb = iQuadrant(sw, w, b->point());
        if (qb != iQuadrant(sw, w, p))
            return true;
        sw = stChildCorner(sw, w, qb);
        w /= 2.0;
    }
    return false;
}

BlackNode* Tree::vertexTooCloseTo(const xy& p) const
{
    if (m_pointCount == 0 || !bUsable(p))
        return nullptr;
    GreyNode* way = nullptr;
    if (canSeparate(p, way))
        return nullptr;
    Node* leaf = way != nullptr ? way->child(way->childIndexFor(p)) : m_root.get();
    return leaf->nodeType() == BlackNodeType ? static_cast<BlackNode*>(leaf) : nullptr;
}

std::pair<BlackNode*, bool> Tree::tryInsertPoint(const doubleComparer& cmp, const xy& p,
                                                 const BlackNodeFactory* factory)
{
    return insertPoint(cmp, p, factory, true);
}

BlackNode* Tree::tryInsertAbsentPoint(const doubleComparer& cmp, const xy& p)
{
    return insertPoint(cmp, p, nullptr, false).first;
}

std::pair<BlackNode*, bool> Tree::insertPoint(const doubleComparer& cmp, const xy& p, const BlackNodeFactory* factory,
                                              bool lookUp)
{
    if (!bUsable(p))
    {
        Diagnostics::console() << Diagnostics::ERR << "Quadtree refused a point with coordinates " << p.x << ", " << p.y
                               << std::endl;
        return {nullptr, false};
    }
    if (lookUp)
        if (BlackNode* existing = findPoint(cmp, p))
            return {existing, false};
    const Directory::Scope scope(&m_directory);

    // The lowest grey node on p's way down, found by the check below.
    GreyNode* way = nullptr;
    if (m_root.get()->nodeType() != WhiteNodeType)
    {
        expandFootprint(static_cast<NonWhiteNode*>(m_root.get()), p);
        // Two vertices the caller's comparer keeps apart but that lie within the split tolerance
        // of each other would halve the square for ever.
        if (!canSeparate(p, way))
        {
            Diagnostics::console() << Diagnostics::ERR << "Quadtree refused a point too close to a vertex: " << p.x
                                   << ", " << p.y << std::endl;
            return {nullptr, false};
        }
    }

    if (factory == nullptr)
        factory = &defaultBlackNodeFactory();
    BlackNode* node = factory->create(xy(0.0, 0.0), 4.0, p);
    if (m_root.get()->nodeType() != WhiteNodeType && bListsOffShape())
        while (!bSquareHolds(m_listCorner, m_listWidth, p))
            iGrowTowards(m_listCorner, m_listWidth, p);
    if (m_root.get()->nodeType() == WhiteNodeType)
    {
        node->setLocation(xy(p.x - 2.0, p.y - 2.0), 4.0);
        m_listWidth = 0.0;
        if (m_firstLeafWidth > 0.0)
        {
            m_listCorner = node->southWest();
            m_listWidth = node->width();
            node->setLocation(m_firstLeafCorner, m_firstLeafWidth);
            m_firstLeafWidth = 0.0;
        }
        setRoot(node);
        SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    }
    else if (way != nullptr)
        // The way down from the root passes that node, and a node given a vertex stays grey:
        // nothing above it changes, so the descent is not made twice.
        replaceNode(way, way->insertPoint(node));
    else
        setRoot(static_cast<NonWhiteNode*>(m_root.get())->insertPoint(node));

    if (m_editLog != nullptr)
        m_editLog->push_back({Edit::AddPoint, line(p, p)});
    if (m_deltas != nullptr && m_pointDeltas)
        m_deltas->recordAddPoint(p);
    if (m_pointCount == 0)
        m_region = SBoundingBox(p, p);
    else
        m_region.vExpand(p);
    ++m_pointCount;
    m_editSerial = nextEdit();
    return {node, true};
}

BlackNode* Tree::tryInsertPoint(const doubleComparer& cmp, const xy& p)
{
    return tryInsertPoint(cmp, p, nullptr).first;
}

std::pair<LineInfo*, bool> Tree::tryInsertLine(BlackNode* startPoint, BlackNode* endPoint,
                                               const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    SV_ASSERT(startPoint != __null);
    SV_ASSERT(endPoint != __null);
    if (startPoint == endPoint)
        return {nullptr, false};
    if (LineInfo* existing = startPoint->lineTo(endPoint))
        return {existing, false};
    return {insertNewLine(startPoint, endPoint, lineFactory), true};
}

LineInfo* Tree::tryInsertLine(BlackNode* startPoint, BlackNode* endPoint)
{
    return tryInsertLine(startPoint, endPoint, &defaultLineInfoFactory()).first;
}

std::pair<LineInfo*, bool> Tree::tryInsertLine(const doubleComparer& cmp, const line& s,
                                               const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    const auto first = tryInsertPoint(cmp, s.stP1, nullptr);
    const auto second = tryInsertPoint(cmp, s.stP2, nullptr);
    if (first.first == nullptr || second.first == nullptr || first.first == second.first)
        return {nullptr, false};
    if (!first.second && !second.second)
        if (LineInfo* existing = first.first->lineTo(second.first))
            return {existing, false};
    return {insertNewLine(first.first, second.first, lineFactory), true};
}

LineInfo* Tree::tryInsertLine(const doubleComparer& cmp, const line& s)
{
    return tryInsertLine(cmp, s, &defaultLineInfoFactory()).first;
}

LineInfo* Tree::insertNewLine(BlackNode* startPoint, BlackNode* endPoint, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(startPoint != __null);
    SV_ASSERT(endPoint != __null);
    SV_ASSERT(lineFactory != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    LineInfo* ln = lineFactory->create(startPoint, endPoint);
    const Directory::Scope scope(&m_directory);
    GreyNode* ancestor = startPoint->commonAncestor(endPoint);
    if (ancestor == nullptr)
    {
        SV_ASSERT(startPoint->root() == m_root.get());
        SV_ASSERT(endPoint->root() == m_root.get());
        SV_ASSERT(ancestor != __null);
    }
    ln->m_ancestor = ancestor;
    replaceNode(ancestor, ancestor->insertLine(ln));
    // Counted before journaling: a journal over its limit throws, and the line is in the tree.
    ++m_lineCount;
    m_editSerial = nextEdit();
    noteLineEdit(ln->m_line);
    if (m_editLog != nullptr)
        m_editLog->push_back({Edit::AddLine, ln->m_line});
    if (m_deltas != nullptr && m_lineDeltas)
        m_deltas->recordAddLine(ln->m_line);
    return ln;
}

void Tree::replaceNode(Node* old, Node* replacement)
{
    while (replacement != old)
    {
        GreyNode* parent = static_cast<NonWhiteNode*>(old)->parent();
        if (parent == nullptr)
        {
            setRoot(replacement);
            return;
        }
        parent->setChild(parent->indexOf(old), replacement);
        Node* merged = parent->coalesce();
        old = parent;
        replacement = merged;
    }
}

void Tree::updateRegionAfterRemoval(const xy& p)
{
    if (m_pointCount == 0)
    {
        m_region = SBoundingBox(0.0, 0.0, 0.0, 0.0);
        return;
    }
    if (m_region.maxX <= p.x)
        m_region.maxX = m_root.get()->extremeCoordinate(true, true, m_region.minX);
    if (m_region.minX >= p.x)
        m_region.minX = m_root.get()->extremeCoordinate(true, false, m_region.maxX);
    if (m_region.maxY <= p.y)
        m_region.maxY = m_root.get()->extremeCoordinate(false, true, m_region.minY);
    if (m_region.minY >= p.y)
        m_region.minY = m_root.get()->extremeCoordinate(false, false, m_region.maxY);
}

void Tree::forgetPoint(BlackNode* point)
{
    // Detached already: this is its last owner.
    const std::unique_ptr<BlackNode> gone(point);
    if (m_previousNearestPoint == point)
        m_previousNearestPoint = nullptr;
    if (m_editLog != nullptr)
        m_editLog->push_back({Edit::RemovePoint, line(point->point(), point->point())});
    if (m_deltas != nullptr && m_pointDeltas)
        m_deltas->recordRemovePoint(point->point());
    --m_pointCount;
    if (m_pointCount == 0)
        m_listWidth = 0.0;
    m_editSerial = nextEdit();
    const xy p = point->point();
    updateRegionAfterRemoval(p);
}

void Tree::removePoint(BlackNode* point)
{
    SV_ASSERT(point != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    SV_ASSERT(point->isOrphan());
    const Directory::Scope scope(&m_directory);
    if (point == m_root.get())
    {
        m_directory.invalidate();
        // The vertex is detached, not deleted: forgetPoint disposes of it below.
        m_root.release();
        m_root.replace(point->replacement(true), nullptr);
        SV_ASSERT(m_root.get()->nodeType() == WhiteNodeType);
    }
    else
    {
        GreyNode* parent = point->parent();
        SV_ASSERT(parent != __null);
        const int index = parent->indexOf(point);
        parent->setChild(index, point->replacement(true));
        replaceNode(parent, parent->coalesce());
    }
    forgetPoint(point);
}

namespace
{
// Some 250 bytes of records a vertex: about a megabyte, half a core's second-level cache.
constexpr unsigned kFetchWaysFrom = 4096;
} // namespace

void Tree::removeLine(LineInfo* ln, bool removeOrphans)
{
    SV_ASSERT(ln != __null);
    SV_ASSERT(m_root.get()->nodeType() != WhiteNodeType);
    const Directory::Scope scope(&m_directory);
    if (m_previousNearestLine == ln)
        m_previousNearestLine = nullptr;
    if (m_editLog != nullptr)
        m_editLog->push_back({Edit::RemoveLine, ln->m_line});
    if (m_deltas != nullptr && m_lineDeltas)
        m_deltas->recordRemoveLine(ln->m_line);
    BlackNode* ends[2] = {ln->m_node1, ln->m_node2};
    GreyNode* ancestor = ln->m_ancestor;
    // The shared node and the two leaves are asked for together; the leaves' line lists are read
    // last, after the way down.
    if (ancestor != nullptr)
        vPrefetchNode(ancestor, GreyNodeType);
    for (const BlackNode* v : ends)
        vPrefetchNode(v, BlackNodeType);
    if (ancestor == nullptr)
        ancestor = ends[0]->commonAncestor(ends[1]);
    SV_ASSERT(ancestor != __null);
    // A small tree's records stay in the caches: there the walk would only add instructions.
    if (m_pointCount >= kFetchWaysFrom)
        ancestor->fetchLineWays(ln);
    // Should the shared node fold once the line is out, its parent is read next.
    if (GreyNode* above = ancestor->parent())
        vPrefetchNode(above, GreyNodeType);
    replaceNode(ancestor, ancestor->removeLine(ln, removeOrphans));
    const line removed = ln->m_line;
    // Out of its start vertex's list, which owned it.
    const std::unique_ptr<LineInfo> gone(ln);
    if (removeOrphans)
        for (BlackNode* v : ends)
            if (v != m_root.get() && v->parent() == nullptr && v->isOrphan())
                forgetPoint(v);
    --m_lineCount;
    m_editSerial = nextEdit();
    noteLineEdit(removed);
}

void Tree::keepLineEdits(std::size_t count)
{
    if (count == m_lineEditLimit)
        return;
    m_lineEditLimit = count;
    forgetLineEdits();
}

void Tree::forgetLineEdits()
{
    m_lineEdits.clear();
    m_lineEditsFrom = m_editSerial;
}

void Tree::noteLineEdit(const line& s)
{
    if (m_lineEditLimit == 0)
        return;
    m_lineEdits.emplace_back(m_editSerial, SBoundingBox(s.stP1, s.stP2));
    if (m_lineEdits.size() > m_lineEditLimit)
    {
        m_lineEditsFrom = m_lineEdits.front().first;
        m_lineEdits.pop_front();
    }
}

bool Tree::linesEditedSince(uint64_t since, SBoundingBox& box) const
{
    if (m_lineEditLimit == 0 || since < m_lineEditsFrom)
        return false;
    bool any = false;
    for (auto it = m_lineEdits.rbegin(); it != m_lineEdits.rend() && it->first > since; ++it)
    {
        if (any)
        {
            box.vExpand(xy(it->second.minX, it->second.minY));
            box.vExpand(xy(it->second.maxX, it->second.maxY));
        }
        else
            box = it->second;
        any = true;
    }
    if (!any)
        box = SBoundingBox(0.0, 0.0, 0.0, 0.0);
    return true;
}

int Tree::removeOrphans()
{
    if (m_pointCount == 0)
        return 0;
    if (m_previousNearestPoint != nullptr && m_previousNearestPoint->isOrphan())
        m_previousNearestPoint = nullptr;
    int count = 0;
    const Directory::Scope scope(&m_directory);
    setRoot(m_root.get()->removeOrphans(count));
    m_pointCount -= static_cast<unsigned int>(count);
    if (count > 0)
        m_editSerial = nextEdit();
    return count;
}

void Tree::processDeltas(const doubleComparer& cmp, CD::Deltas* deltas, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(deltas != __null);
    const bool wasEnabled = deltas->isEnabled();
    deltas->setEnabled(false);
    for (const CD::DeltaEntry* e : *deltas)
    {
        switch (e->type())
        {
        case CD::AddPoint:
            tryInsertPoint(cmp, static_cast<const CD::DeltaPointEntry*>(e)->point(), nullptr);
            break;
        case CD::RemovePoint:
        {
            BlackNode* v = findPoint(cmp, static_cast<const CD::DeltaPointEntry*>(e)->point());
            // A stored journal may name a vertex that still has segments; it stays, as a missing one would.
            if (v != nullptr && v->isOrphan())
                removePoint(v);
            break;
        }
        case CD::AddLine:
            tryInsertLine(cmp, static_cast<const CD::DeltaLineEntry*>(e)->segment(), lineFactory);
            break;
        case CD::RemoveLine:
            if (LineInfo* ln = findLine(cmp, static_cast<const CD::DeltaLineEntry*>(e)->segment(), false))
                removeLine(ln, false);
            break;
        case CD::ClearPoints:
        case CD::ClearLines:
        case CD::ClearAll:
            clear();
            break;
        default:
            break;
        }
    }
    deltas->setEnabled(wasEnabled);
}

void Tree::processDeltas(const doubleComparer& cmp, CD::Deltas* deltas)
{
    processDeltas(cmp, deltas, &defaultLineInfoFactory());
}

bool Tree::bInReplayRange(const xy& p)
{
    return bUsable(p);
}

bool Tree::replayLines(const CD::Deltas& deltas, const LineInfoFactory* lineFactory)
{
    SV_ASSERT(lineFactory != __null);
    // The journal holds the coordinates of the vertices as they were: a wider tolerance would snap
    // a line onto a neighbouring vertex that was never its end. The split tolerance itself must
    // stay, as a vertex within it of a square's centre line is filed on the south-west side.
    const doubleComparer& exact = sharedComparer();
    auto from = deltas.begin();
    if (m_root.get()->nodeType() == WhiteNodeType)
    {
        // A key frame's lines never cross and rarely repeat: built top-down in one pass rather
        // than searched into place one by one.
        auto run = from;
        for (; run != deltas.end(); ++run)
        {
            const CD::DeltaEntry* e = *run;
            const CD::EntryType t = e->type();
            if (t == CD::RemoveLine || t == CD::ClearPoints || t == CD::ClearLines || t == CD::ClearAll)
                break;
            if (t == CD::AddLine)
            {
                const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
                if (!bInReplayRange(s.stP1) || !bInReplayRange(s.stP2))
                    return false;
            }
            else if ((t == CD::AddPoint || t == CD::RemovePoint) &&
                     !bInReplayRange(static_cast<const CD::DeltaPointEntry*>(e)->point()))
                return false;
        }
        if (bulkLoadLines(from, run, lineFactory))
            from = run;
    }
    for (; from != deltas.end(); ++from)
    {
        const CD::DeltaEntry* e = *from;
        switch (e->type())
        {
        case CD::AddLine:
        {
            const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
            if (!bInReplayRange(s.stP1) || !bInReplayRange(s.stP2))
                return false;
            if (tryInsertLine(exact, s, lineFactory).first == nullptr)
            {
                removeOrphans();
                return false;
            }
            break;
        }
        case CD::RemoveLine:
        {
            const line s = static_cast<const CD::DeltaLineEntry*>(e)->segment();
            if (!bInReplayRange(s.stP1) || !bInReplayRange(s.stP2))
                return false;
            if (LineInfo* ln = findLine(exact, s, false))
                removeLine(ln, true);
            break;
        }
        case CD::AddPoint:
        case CD::RemovePoint:
            if (!bInReplayRange(static_cast<const CD::DeltaPointEntry*>(e)->point()))
                return false;
            break;
        case CD::ClearPoints:
        case CD::ClearLines:
        case CD::ClearAll:
            clear();
            break;
        default:
            break;
        }
    }
    return true;
}

bool Tree::bulkLoadLines(CD::Deltas::const_iterator first, CD::Deltas::const_iterator last,
                         const LineInfoFactory* lineFactory)
{
    SV_ASSERT(m_root.get()->nodeType() == WhiteNodeType);
    // Sized from the frame's line count, so that neither index grows while it fills.
    std::size_t lineCount = 0;
    for (auto it = first; it != last; ++it)
        lineCount += (*it)->type() == CD::AddLine ? 1 : 0;
    BulkFrame f;
    f.points.reserve(lineCount + 1);
    f.lines.reserve(lineCount);
    ExactIndex points(lineCount + 1);
    ExactIndex pairs(lineCount);
    for (auto it = first; it != last; ++it)
    {
        if ((*it)->type() != CD::AddLine)
            continue;
        const line s = static_cast<const CD::DeltaLineEntry*>(*it)->segment();
        unsigned ends[2];
        for (int k = 0; k < 2; ++k)
        {
            const xy& p = k == 0 ? s.stP1 : s.stP2;
            const auto fresh = static_cast<unsigned>(f.points.size());
            ends[k] = points.findOrAdd(uBits(p.x), uBits(p.y), fresh);
            if (ends[k] == fresh)
                f.points.push_back(p);
        }
        // Repeats and loops are left to insertion, which knows what to make of them.
        if (ends[0] == ends[1])
            return false;
        const auto fresh = static_cast<unsigned>(f.lines.size());
        if (pairs.findOrAdd(std::min(ends[0], ends[1]), std::max(ends[0], ends[1]), fresh) != fresh)
            return false;
        f.lines.emplace_back(ends[0], ends[1]);
    }
    if (f.lines.empty())
        return true;
    if (bAnyTooClose(f.points))
        return false;

    // The square insertion ends with: the first vertex's, doubled towards each vertex outside it.
    xy sw(f.points[0].x - 2.0, f.points[0].y - 2.0);
    double w = 4.0;
    for (const xy& p : f.points)
        while (!SBoundingBox(sw.x, sw.y, sw.x + w, sw.y + w)
                    .bContains(sharedComparer(), p, CompGeom::Primitives::IntervalType::LowerOpen))
        {
            const bool south = p.y <= sw.y + w / 2.0;
            const bool east = p.x > sw.x + w / 2.0;
            sw = xy(east ? sw.x : sw.x - w, south ? sw.y - w : sw.y);
            w *= 2.0;
        }
    std::vector<unsigned> order(f.points.size());
    for (unsigned i = 0; i < order.size(); ++i)
        order[i] = i;
    f.stamp.assign(f.points.size(), 0);
    f.quadrant.assign(f.points.size(), 0);
    if (!bSeparable(f, order.data(), order.data() + order.size(), sw, w))
        return false;

    // Made in insertion's order, so that creation serials, and with them every set's order, agree.
    const BlackNodeFactory& blackFactory = defaultBlackNodeFactory();
    f.blacks.reserve(f.points.size());
    for (const xy& p : f.points)
        f.blacks.push_back(blackFactory.create(xy(0.0, 0.0), 4.0, p));
    f.infos.reserve(f.lines.size());
    for (const auto& [a, b] : f.lines)
        f.infos.push_back(lineFactory->create(f.blacks[a], f.blacks[b]));
    const double pad = 2.0 * dClearMargin(sharedComparer());
    f.boxes.reserve(f.lines.size());
    f.dealt.reserve(8 * f.lines.size());
    for (unsigned i = 0; i < f.lines.size(); ++i)
    {
        const xy& p = f.points[f.lines[i].first];
        const xy& q = f.points[f.lines[i].second];
        f.boxes.push_back({std::min(p.x, q.x) - pad, std::min(p.y, q.y) - pad, std::max(p.x, q.x) + pad,
                           std::max(p.y, q.y) + pad});
        f.dealt.push_back(i);
    }
    // A square splits only while it is wider than the tolerance: this bounds the depth.
    f.levels.resize(static_cast<std::size_t>(std::max(1.0, std::ceil(std::log2(w / kSmallestHalfWidth)))) + 2);
    setRoot(buildSquare(f, order.data(), order.data() + order.size(), 0, f.dealt.size(), sw, w, 0));

    m_pointCount = static_cast<unsigned int>(f.points.size());
    m_lineCount = static_cast<unsigned int>(f.lines.size());
    m_region = SBoundingBox(f.points[0], f.points[0]);
    for (const xy& p : f.points)
        m_region.vExpand(p);
    m_editSerial = nextEdit();
    // Every line is new: a reader of the line edits redraws the whole tree, as after a clear.
    forgetLineEdits();
    if (m_deltas != nullptr && (m_pointDeltas || m_lineDeltas))
    {
        // The records insertion would have made, in its order.
        unsigned made = 0;
        for (std::size_t i = 0; i < f.lines.size(); ++i)
        {
            for (unsigned v : {f.lines[i].first, f.lines[i].second})
                if (v == made)
                {
                    if (m_pointDeltas)
                        m_deltas->recordAddPoint(f.points[v]);
                    ++made;
                }
            if (m_lineDeltas)
                m_deltas->recordAddLine(f.infos[i]->m_line);
        }
    }
    return true;
}

void Tree::print(std::ostream& os, const char* prefix, bool isChild, bool isLast,
                 const BlackNodeDataPrinter* pointPrinter, const LineInfoDataPrinter* linePrinter,
                 const TreeDataPrinter* /*treePrinter*/) const
{
    os << prefix << (isChild ? " +-" : "") << "Tree: " << static_cast<const void*>(this) << std::endl;
    std::string next = prefix;
    if (isChild)
        next += isLast ? "   " : " | ";
    os << next << " +-Region: [" << m_region.minX << ", " << m_region.minY << ", " << m_region.maxX << ", "
       << m_region.maxY << "]" << std::endl;
    if (m_deltas != nullptr)
    {
        os << next << " +-Deltas: " << static_cast<const void*>(m_deltas) << std::endl;
        os << next << " +-Point Deltas: " << szBool(m_pointDeltas) << std::endl;
        os << next << " +-Line Deltas: " << szBool(m_lineDeltas) << std::endl;
    }
    os << next << " +-Point Count: " << m_pointCount << std::endl;
    os << next << " +-Line Count: " << m_lineCount << std::endl;
    os << next << " +-Previous Nearest Point: " << static_cast<const void*>(m_previousNearestPoint) << std::endl;
    os << next << " +-Previous Nearest Line: " << static_cast<const void*>(m_previousNearestLine) << std::endl;
    m_root.get()->printNode(os, next.c_str(), true, true, pointPrinter, linePrinter);
}

void Tree::dump(std::ostream& os, const char* prefix, int precision, const BlackNodeDataPrinter* pointPrinter,
                const LineInfoDataPrinter* linePrinter, const TreeDataPrinter* treePrinter) const
{
    PrecisionScope scope(os, precision);
    print(os, prefix, false, true, pointPrinter, linePrinter, treePrinter);
}

bool Tree::validate(std::ostream& os) const
{
    if (m_root.get()->nodeType() != WhiteNodeType)
    {
        const GreyNode* parent = static_cast<const NonWhiteNode*>(m_root.get())->parent();
        if (parent != nullptr)
        {
            os << "Error: The root node's parent should be null "
               << "but it is " << static_cast<const void*>(parent) << "." << std::endl;
            m_root.get()->validate(os);
            return false;
        }
    }
    return m_root.get()->validate(os) && m_directory.check(m_root.get(), os);
}

namespace
{

// Whether the root square (sw, w) holds p: open below, closed above with the split tolerance.
// Unknown (false, with sure cleared) for a coordinate within that tolerance above the square.
bool bRootHolds(const xy& sw, double w, const xy& p, double margin, bool& sure)
{
    const auto within = [&](double v, double lo, double hi)
    {
        if (v > hi && v - hi <= margin)
            sure = false;
        return lo < v && v <= hi;
    };
    const bool inX = within(p.x, sw.x, sw.x + w);
    const bool inY = within(p.y, sw.y, sw.y + w);
    return inX && inY;
}


} // namespace

namespace
{
// The grey nodes a tree of square (sw, w) makes to part the points: one for each square below it
// that holds two or more. Beyond limit the count stops.
int iGreysToPart(const xy* const* points, std::size_t n, const xy& sw, double w, int limit)
{
    if (n < 2 || limit <= 0)
        return 0;
    if (w / 2.0 < kSmallestHalfWidth)
        return limit;
    const xy* parts[4][Tree::kInsertionOrderMaxPoints];
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i)
    {
        const int q = iQuadrant(sw, w, *points[i]);
        parts[q][counts[q]++] = points[i];
    }
    int greys = 1;
    for (int q = 0; q < 4 && greys < limit; ++q)
        greys += iGreysToPart(parts[q], counts[q], stChildCorner(sw, w, q), w / 2.0, limit - greys);
    return greys;
}
} // namespace

bool Tree::bFirstLeafSquareFor(const doubleComparer& cmp, const xy* points, std::size_t n, xy& sw, double& w)
{
    if (n < 2 || n > kInsertionOrderMaxPoints)
        return false;
    const double cmpMargin = cmp.clearMargin();
    const double splitMargin = sharedComparer().clearMargin();
    if (!(cmpMargin > 0.0) || !(splitMargin > 0.0))
        return false;
    // The vertices the insertions make: a point the comparer calls equal to one made before is
    // found, not made, by either tree; one it might call equal to two is left to the walk.
    xy vertices[kInsertionOrderMaxPoints];
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const xy& p = points[i];
        if (!bInReplayRange(p))
            return false;
        int equal = 0;
        for (std::size_t j = 0; j < count; ++j)
        {
            const double dx = std::fabs(p.x - vertices[j].x), dy = std::fabs(p.y - vertices[j].y);
            if (dx <= cmpMargin && dy <= cmpMargin && cmp.equal(p, vertices[j]))
                ++equal;
            // Points that one tree might part and the other not.
            else if (dx <= kSurelyParted && dy <= kSurelyParted)
                return false;
        }
        if (equal > 1)
            return false;
        if (equal == 0)
            vertices[count++] = p;
    }
    if (count < 2)
        return false;
    // The usual root as the insertions grow it (see bInsertionOrder): its order must be sure.
    xy usualSw(vertices[0].x - 2.0, vertices[0].y - 2.0);
    double usualW = 4.0;
    for (std::size_t k = 1; k < count; ++k)
        for (;;)
        {
            bool sure = true;
            const bool holds = bRootHolds(usualSw, usualW, vertices[k], splitMargin, sure);
            if (!sure)
                return false;
            if (holds)
                break;
            const int index = iGrowTowards(usualSw, usualW, vertices[k]);
            for (std::size_t j = 0; k > 1 && j < k; ++j)
                if (iQuadrant(usualSw, usualW, vertices[j]) != index)
                    return false;
        }
    const xy* all[kInsertionOrderMaxPoints];
    double xs[kInsertionOrderMaxPoints], ys[kInsertionOrderMaxPoints];
    for (std::size_t i = 0; i < count; ++i)
    {
        all[i] = &vertices[i];
        xs[i] = vertices[i].x;
        ys[i] = vertices[i].y;
    }
    n = count;
    std::sort(xs, xs + n);
    std::sort(ys, ys + n);
    // Splits halfway across the two narrowest gaps between neighbouring coordinates on each axis,
    // well clear of the points: one split on each axis between the points of a close pair parts
    // most small rings (a sweep's two ends, each a close pair) at once. The square's edges lie a
    // centimetre beyond the farthest point.
    constexpr double kClear = 1e-3;
    const auto narrowest = [n](const double* v, double* mid)
    {
        std::size_t found = 0;
        double gaps[2] = {0.0, 0.0};
        for (std::size_t i = 0; i + 1 < n; ++i)
        {
            const double gap = v[i + 1] - v[i];
            if (!(gap > 2.0 * kClear))
                continue;
            std::size_t at = found < 2 ? found++ : 2;
            for (; at > 0 && gaps[at - 1] > gap; --at)
                if (at < 2)
                {
                    gaps[at] = gaps[at - 1];
                    mid[at] = mid[at - 1];
                }
            if (at < 2)
            {
                gaps[at] = gap;
                mid[at] = (v[i] + v[i + 1]) / 2.0;
            }
        }
        return found;
    };
    double mxs[2], mys[2];
    const std::size_t nx = narrowest(xs, mxs), ny = narrowest(ys, mys);
    // Squares needing this many grey nodes or more are not worth the search; two is the least most
    // sweeps allow.
    constexpr int kWorthIt = 3;
    int best = kWorthIt;
    for (std::size_t a = 0; a < nx && best > 2; ++a)
        for (std::size_t b = 0; b < ny && best > 2; ++b)
        {
            const double mx = mxs[a], my = mys[b];
            double h = 0.0;
            for (std::size_t i = 0; i < n; ++i)
                h = std::max({h, std::fabs(vertices[i].x - mx), std::fabs(vertices[i].y - my)});
            h += 0.01;
            const xy corner(mx - h, my - h);
            const int greys = iGreysToPart(all, n, corner, 2.0 * h, best);
            if (greys < best)
            {
                best = greys;
                sw = corner;
                w = 2.0 * h;
            }
        }
    // Only a square that needs fewer nodes than the usual one.
    return best < kWorthIt && iGreysToPart(all, n, usualSw, usualW, best + 1) > best;
}

bool Tree::bInsertionOrder(const doubleComparer& cmp, const xy* points, std::size_t n, std::size_t* order)
{
    if (n == 0 || n > kInsertionOrderMaxPoints)
        return false;
    const double cmpMargin = cmp.clearMargin();
    const double splitMargin = sharedComparer().clearMargin();
    if (!(cmpMargin > 0.0) || !(splitMargin > 0.0))
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!bInReplayRange(points[i]))
            return false;
        // Points the comparer might call equal: the tree would hand back the first.
        for (std::size_t j = 0; j < i; ++j)
            if (std::fabs(points[i].x - points[j].x) <= cmpMargin && std::fabs(points[i].y - points[j].y) <= cmpMargin)
                return false;
    }

    // The root square as the insertions grow it: the first point's leaf (as insertPoint places
    // it), then doubled towards each point outside it. The points already placed must fall into
    // the old root's quadrant of the new one, else the tree holds them where a walk from its
    // final root would not.
    xy sw(points[0].x - 2.0, points[0].y - 2.0);
    double w = 4.0;
    for (std::size_t k = 1; k < n; ++k)
    {
        const xy& p = points[k];
        for (;;)
        {
            bool sure = true;
            const bool holds = bRootHolds(sw, w, p, splitMargin, sure);
            if (!sure)
                return false;
            if (holds)
                break;
            const int index = iGrowTowards(sw, w, p);
            // With one point the root is its leaf and moves without a descent.
            for (std::size_t j = 0; k > 1 && j < k; ++j)
                if (iQuadrant(sw, w, points[j]) != index)
                    return false;
        }
    }

    // The walk lists the points by their quadrants from the root down; the set is small enough
    // for an insertion sort.
    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t j = i;
        for (; j > 0; --j)
        {
            const int c = iWalkOrder(sw, w, points[order[j - 1]], points[i]);
            if (c == 0)
                return false;
            if (c < 0)
                break;
            order[j] = order[j - 1];
        }
        order[j] = i;
    }
    return true;
}

} // namespace CompGeom::PMQT
