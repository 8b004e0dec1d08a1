#include "Geometry/PMQT/CompGeom_PMQT_BulkLoad.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace CompGeom::PMQT
{

namespace
{

enum
{
    NE = 0,
    NW = 1,
    SE = 2,
    SW = 3
};

// Two vertices closer than this on both axes may sit in one square at the split tolerance, where
// insertion refuses the second; the one-pass build leaves such sets to it.
constexpr double kSplitReach = 1e-5;
// Above this many points the pairs are not all compared: the points are sorted along x first.
constexpr std::size_t kPairwiseLimit = 24;

int iQuadrantOf(const xy& sw, double w, const xy& p)
{
    const double mx = sw.x + w / 2.0, my = sw.y + w / 2.0;
    const bool south = bAtOrBelowSplit(p.y, my);
    const bool west = bAtOrBelowSplit(p.x, mx);
    if (south)
        return west ? SW : SE;
    return west ? NW : NE;
}

xy stQuadrantCorner(const xy& sw, double w, int q)
{
    const double h = w / 2.0;
    switch (q)
    {
    case NE:
        return xy(sw.x + h, sw.y + h);
    case NW:
        return xy(sw.x, sw.y + h);
    case SE:
        return xy(sw.x + h, sw.y);
    default:
        return sw;
    }
}

// A node's ownership of a point as NonWhiteNode::containsPoint judges it.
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
    return CompGeom::Primitives::SBoundingBox(sw.x, sw.y, sw.x + w, sw.y + w)
        .bContains(cmp, p, CompGeom::Primitives::IntervalType::LowerOpen);
}

// NonWhiteNode::bSquareCrossesLine for a square and line well clear of its tolerance, decided
// here at a fraction of its cost: 1 crossed, 0 missed, -1 left to it. The segment crossing the
// square shrunk by four times the split margin, over more than that margin's length, is crossed
// by its clipping test too; the square lying wholly on one side of the line through s, clear of it
// by that margin, is missed by its corner test, and none of its earlier tests can call crossed a
// square clear of the whole line.
int iQuickCrossing(const xy& sw, double w, const line& s, double margin)
{
    if (!(margin > 0.0) || !(w > 16.0 * margin))
        return -1;
    const double m = 4.0 * margin;
    const double x1 = s.stP1.x, y1 = s.stP1.y;
    const double dx = s.stP2.x - x1, dy = s.stP2.y - y1;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return -1;
    double t0 = 0.0, t1 = 1.0;
    const auto clip = [&](double p, double q)
    {
        if (p == 0.0)
            return q > 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 < t1;
    };
    if (clip(-dx, x1 - (sw.x + m)) && clip(dx, sw.x + w - m - x1) && clip(-dy, y1 - (sw.y + m)) &&
        clip(dy, sw.y + w - m - y1) && (t1 - t0) * (t1 - t0) * len2 > m * m)
        return 1;
    const double m2 = m * m * len2;
    int above = 0, below = 0;
    for (const xy c : {sw, xy(sw.x + w, sw.y), xy(sw.x, sw.y + w), xy(sw.x + w, sw.y + w)})
    {
        const double cross = dx * (c.y - y1) - dy * (c.x - x1);
        if (cross * cross > m2)
        {
            above += cross > 0.0 ? 1 : 0;
            below += cross < 0.0 ? 1 : 0;
        }
    }
    return above == 4 || below == 4 ? 0 : -1;
}

bool bSquareCrossesLineQuick(const xy& sw, double w, const line& s, double margin)
{
    const int quick = iQuickCrossing(sw, w, s, margin);
    return quick >= 0 ? quick == 1 : NonWhiteNode::bSquareCrossesLine(sw, w, s);
}

bool bTooClose(const doubleComparer& cmp, const xy& a, const xy& b, bool lookUp)
{
    if (std::fabs(a.x - b.x) <= kSplitReach && std::fabs(a.y - b.y) <= kSplitReach)
        return true;
    return lookUp && cmp.equal(a, b);
}

// The work of one build, kept per thread so that its lists keep their room between builds.
struct Work
{
    std::span<const xy> points;
    std::span<const BulkLoad::Ends> lines;
    std::vector<BlackNode*>* blacks = nullptr;
    std::vector<LineInfo*> infos;
    // Each line's box, grown by the margin within which insertion's filter may still let it in.
    std::vector<std::array<double, 4>> boxes;
    // Per point, while a square is dealt out: the square's stamp and the point's quadrant.
    std::vector<unsigned> stamp;
    std::vector<unsigned char> quadrant;
    unsigned nextStamp = 0;
    // The point lists of the squares on the way down, partitioned in place.
    std::vector<unsigned> order;
    std::vector<unsigned> scratch;
    // The line lists of the squares on the way down, one after the other.
    std::vector<unsigned> dealt;
    std::vector<unsigned char> masks;
    double margin = 0.0;
    bool busy = false;
};

thread_local Work t_work;

// The node insertion leaves for the square sw, w holding the points order[first, last) and the
// lines dealt[from, to).
Node* buildSquare(Work& k, std::size_t first, std::size_t last, std::size_t from, std::size_t to, const xy& sw,
                  double w)
{
    if (first == last)
    {
        if (from == to)
            return WhiteNode::instance();
        auto* dark = new DarkNode(sw, w);
        dark->passingLines().reserve(to - from);
        for (std::size_t i = from; i < to; ++i)
            dark->passingLines().insert(k.infos[k.dealt[i]]);
        return dark;
    }
    if (last - first == 1)
    {
        const unsigned v = k.order[first];
        BlackNode* black = (*k.blacks)[v];
        black->setLocation(sw, w);
        for (std::size_t i = from; i < to; ++i)
        {
            const unsigned l = k.dealt[i];
            LineInfo* ln = k.infos[l];
            if (k.lines[l].first == v)
                black->startingLines().insert(ln);
            else if (k.lines[l].second == v)
                black->endingLines().insert(ln);
            else
                black->passingLines().insert(ln);
        }
        return black;
    }
    // Two vertices apart by more than the split reach part before the square gets that small.
    SV_ASSERT(w / 2.0 >= 1e-7);

    const unsigned stamp = ++k.nextStamp;
    for (std::size_t i = first; i < last; ++i)
    {
        const unsigned v = k.order[i];
        k.stamp[v] = stamp;
        k.quadrant[v] = static_cast<unsigned char>(iQuadrantOf(sw, w, k.points[v]));
    }
    const double h = w / 2.0;
    const double mx = sw.x + h, my = sw.y + h;
    xy corners[4];
    for (int q = 0; q < 4; ++q)
        corners[q] = stQuadrantCorner(sw, w, q);

    // Which quadrants each line reaches: those holding an end, and those it crosses. A line whose
    // ends share a quadrant goes there alone, as insertion starts at the ends' lowest shared square.
    const std::size_t n = to - from;
    // A few lines reach most squares: their quadrants are kept on the stack.
    constexpr std::size_t kOnStack = 32;
    unsigned char onStack[kOnStack];
    const std::size_t maskBase = k.masks.size();
    if (n > kOnStack)
        k.masks.resize(maskBase + n);
    unsigned char* const masks = n > kOnStack ? k.masks.data() + maskBase : onStack;
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned l = k.dealt[from + i];
        const auto [a, b] = k.lines[l];
        const int qa = k.stamp[a] == stamp ? k.quadrant[a] : -1;
        const int qb = k.stamp[b] == stamp ? k.quadrant[b] : -1;
        unsigned char mask = 0;
        if (qa >= 0 && qa == qb)
            mask = static_cast<unsigned char>(1u << qa);
        else
        {
            const auto& box = k.boxes[l];
            const bool west = box[0] <= mx, east = box[2] >= mx, south = box[1] <= my, north = box[3] >= my;
            const bool touches[4] = {north && east, north && west, south && east, south && west};
            for (int q = 0; q < 4; ++q)
                if (q == qa || q == qb ||
                    (touches[q] && bSquareCrossesLineQuick(corners[q], h, k.infos[l]->m_line, k.margin)))
                    mask = static_cast<unsigned char>(mask | (1u << q));
        }
        masks[i] = mask;
    }
    // The quadrants' lists go after every list still wanted, in the order the lines came.
    std::size_t bounds[5];
    bounds[0] = k.dealt.size();
    for (int q = 0; q < 4; ++q)
    {
        for (std::size_t i = 0; i < n; ++i)
            if ((masks[i] >> q) & 1u)
                k.dealt.push_back(k.dealt[from + i]);
        bounds[q + 1] = k.dealt.size();
    }
    if (n > kOnStack)
        k.masks.resize(maskBase);

    // The points by quadrant, each quadrant's in the order they were.
    std::size_t cut[5];
    std::size_t counts[4] = {0, 0, 0, 0};
    for (std::size_t i = first; i < last; ++i)
        ++counts[k.quadrant[k.order[i]]];
    cut[0] = first;
    bool oneQuadrant = false;
    for (int q = 0; q < 4; ++q)
    {
        cut[q + 1] = cut[q] + counts[q];
        oneQuadrant = oneQuadrant || counts[q] == last - first;
    }
    // Mostly the points of a square all lie in one quadrant, down to where a close pair parts.
    if (!oneQuadrant)
    {
        k.scratch.assign(k.order.begin() + static_cast<std::ptrdiff_t>(first),
                         k.order.begin() + static_cast<std::ptrdiff_t>(last));
        std::size_t next[4] = {cut[0], cut[1], cut[2], cut[3]};
        for (unsigned v : k.scratch)
            k.order[next[k.quadrant[v]]++] = v;
    }

    auto grey = std::make_unique<GreyNode>(sw, w);
    for (int q = 0; q < 4; ++q)
    {
        if (cut[q] == cut[q + 1] && bounds[q] == bounds[q + 1])
            continue;
        grey->setChild(q, buildSquare(k, cut[q], cut[q + 1], bounds[q], bounds[q + 1], corners[q], h));
    }
    k.dealt.resize(bounds[0]);
    return grey.release();
}

// The root square insertion ends with: the first vertex's, doubled towards each later vertex
// outside it (Tree::expandFootprint). Insertion keeps the squares it had before a doubling where
// they were, while the build works every square out from the root down; the two agree only when
// halving the doubled squares gives back the squares they were doubled from to the last bit.
// Width 0 where they do not.
std::pair<xy, double> rootSquare(std::span<const xy> points)
{
    xy sw(points[0].x - 2.0, points[0].y - 2.0);
    double w = 4.0;
    for (const xy& p : points.subspan(1))
        while (!bSquareHolds(sw, w, p))
        {
            const bool south = p.y <= sw.y + w / 2.0;
            const bool east = p.x > sw.x + w / 2.0;
            const xy grown(east ? sw.x : sw.x - w, south ? sw.y - w : sw.y);
            const xy back = stQuadrantCorner(grown, 2.0 * w, south ? (east ? NW : NE) : (east ? SW : SE));
            if (!(back == sw))
                return {sw, 0.0};
            sw = grown;
            w *= 2.0;
        }
    return {sw, w};
}

} // namespace

bool BulkLoad::bOnePass(const Tree& tree, const doubleComparer& cmp, std::span<const xy> points,
                        std::span<const Ends> lines, bool lookUp)
{
    if (points.size() < 2 || tree.m_root.get()->nodeType() != WhiteNodeType || tree.m_lineEditLimit != 0 ||
        (tree.m_deltas != nullptr && tree.m_deltas->isEnabled() && (tree.m_pointDeltas || tree.m_lineDeltas)))
        return false;
    for (const xy& p : points)
        if (!Tree::bInReplayRange(p))
            return false;
    const std::size_t n = points.size();
    if (n <= kPairwiseLimit)
    {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (bTooClose(cmp, points[i], points[j], lookUp))
                    return false;
    }
    else
    {
        // Only a plain tolerance says how far apart two points it calls equal can be.
        const double margin = cmp.clearMargin();
        if (lookUp && !(margin > 0.0))
            return false;
        const double reach = std::max(margin, kSplitReach);
        std::vector<unsigned> byX(n);
        for (unsigned i = 0; i < n; ++i)
            byX[i] = i;
        std::sort(byX.begin(), byX.end(), [&](unsigned a, unsigned b) { return points[a].x < points[b].x; });
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n && points[byX[j]].x - points[byX[i]].x <= reach; ++j)
                if (bTooClose(cmp, points[byX[i]], points[byX[j]], lookUp))
                    return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto [a, b] = lines[i];
        if (a >= n || b >= n || a == b)
            return false;
    }
    // Repeats either way round, left to insertion. Few lines: compared pairwise; many: sorted.
    if (lines.size() <= kPairwiseLimit)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j)
                if (std::minmax(lines[i].first, lines[i].second) == std::minmax(lines[j].first, lines[j].second))
                    return false;
    }
    else
    {
        std::vector<Ends> keys;
        keys.reserve(lines.size());
        for (const Ends& e : lines)
            keys.emplace_back(std::min(e.first, e.second), std::max(e.first, e.second));
        std::sort(keys.begin(), keys.end());
        if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
            return false;
    }
    return true;
}

void BulkLoad::insertOneByOne(Tree& tree, const doubleComparer& cmp, std::span<const xy> points,
                              std::span<const Ends> lines, bool lookUp, const BlackNodeFactory* blackFactory,
                              const LineInfoFactory* lineFactory, std::vector<BlackNode*>& vertices,
                              std::vector<LineInfo*>* made)
{
    for (const xy& p : points)
        vertices.push_back(tree.insertPoint(cmp, p, blackFactory, lookUp).first);
    for (const auto& [a, b] : lines)
    {
        LineInfo* ln = nullptr;
        if (a < vertices.size() && b < vertices.size() && vertices[a] != nullptr && vertices[b] != nullptr)
            ln = tree.tryInsertLine(vertices[a], vertices[b], lineFactory).first;
        if (made != nullptr)
            made->push_back(ln);
    }
}

bool BulkLoad::insert(Tree& tree, const doubleComparer& cmp, std::span<const xy> points, std::span<const Ends> lines,
                      bool lookUp, const BlackNodeFactory* blackFactory, const LineInfoFactory* lineFactory,
                      std::vector<BlackNode*>& vertices, std::vector<LineInfo*>* made)
{
    static const LineInfoFactory s_plainLines;
    if (lineFactory == nullptr)
        lineFactory = &s_plainLines;
    vertices.clear();
    if (made != nullptr)
        made->clear();
    Work& k = t_work;
    const auto [sw, w] = k.busy || !bOnePass(tree, cmp, points, lines, lookUp) ? std::pair<xy, double>{xy(), 0.0}
                                                                                 : rootSquare(points);
    if (!(w > 0.0))
    {
        insertOneByOne(tree, cmp, points, lines, lookUp, blackFactory, lineFactory, vertices, made);
        return false;
    }
    k.busy = true;
    const std::size_t n = points.size();

    // The first vertex goes in as insertion puts it, which starts the tree's counts, box and edit
    // serial; the others' objects follow in their order, then the lines', so that creation serials,
    // and with them the order of every set, come out as insertion gives them.
    vertices.reserve(n);
    vertices.push_back(tree.insertPoint(cmp, points[0], blackFactory, false).first);
    SV_ASSERT(vertices[0] != __null);
    static const BlackNodeFactory s_plainPoints;
    const BlackNodeFactory* bf = blackFactory != nullptr ? blackFactory : &s_plainPoints;
    for (std::size_t i = 1; i < n; ++i)
        vertices.push_back(bf->create(xy(0.0, 0.0), 4.0, points[i]));
    k.infos.clear();
    k.infos.reserve(lines.size());
    for (const auto& [a, b] : lines)
        k.infos.push_back(lineFactory->create(vertices[a], vertices[b]));


    k.points = points;
    k.lines = lines;
    k.blacks = &vertices;
    k.margin = dClearMargin(sharedComparer());
    const double pad = 2.0 * k.margin;
    k.boxes.clear();
    k.dealt.clear();
    k.masks.clear();
    for (unsigned i = 0; i < lines.size(); ++i)
    {
        const xy& p = points[lines[i].first];
        const xy& q = points[lines[i].second];
        k.boxes.push_back({std::min(p.x, q.x) - pad, std::min(p.y, q.y) - pad, std::max(p.x, q.x) + pad,
                           std::max(p.y, q.y) + pad});
        k.dealt.push_back(i);
    }
    k.order.resize(n);
    for (unsigned i = 0; i < n; ++i)
        k.order[i] = i;
    k.stamp.assign(n, 0);
    k.quadrant.assign(n, 0);
    Node* root = buildSquare(k, 0, n, 0, k.dealt.size(), sw, w);
    // The first vertex, now a leaf under the new root, is not deleted by the swap.
    tree.setRoot(root);
    k.busy = false;

    tree.m_pointCount = static_cast<unsigned int>(n);
    tree.m_lineCount = static_cast<unsigned int>(lines.size());
    for (const xy& p : points.subspan(1))
        tree.m_region.vExpand(p);
    if (made != nullptr)
        made->assign(k.infos.begin(), k.infos.end());
    return true;
}

} // namespace CompGeom::PMQT
