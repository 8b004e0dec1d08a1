#include "Geometry/PSO/CompGeom_PSO_RingCleaner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <utility>

namespace CompGeom::PolygonSetOps
{

namespace
{

// Twice the signed area, about the first point: fixes carry UTM coordinates.
double ringTwiceArea(const std::vector<xy>& r)
{
    if (r.empty())
        return 0.0;
    const xy o = r.front();
    double twice = 0.0;
    for (std::size_t i = 1; i + 1 < r.size(); ++i)
        twice += (r[i].x - o.x) * (r[i + 1].y - o.y) - (r[i + 1].x - o.x) * (r[i].y - o.y);
    return twice;
}

// The farthest two points apart; beyond a few points the diagonal of their box, which is no less.
double ringExtent(const std::vector<xy>& r)
{
    double far2 = 0.0;
    if (r.size() <= 16)
    {
        for (std::size_t i = 0; i < r.size(); ++i)
            for (std::size_t j = i + 1; j < r.size(); ++j)
                far2 = std::max(far2, (r[i].x - r[j].x) * (r[i].x - r[j].x) + (r[i].y - r[j].y) * (r[i].y - r[j].y));
        return std::sqrt(far2);
    }
    const auto [minX, maxX] = std::minmax_element(r.begin(), r.end(), [](const xy& a, const xy& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(r.begin(), r.end(), [](const xy& a, const xy& b) { return a.y < b.y; });
    return std::hypot(maxX->x - minX->x, maxY->y - minY->y);
}

// Equal neighbours, the last and the first included, become the first of them.
void mergeNeighbours(const doubleComparer& cmp, std::vector<xy>& r)
{
    std::vector<xy> kept;
    kept.reserve(r.size());
    for (const xy& p : r)
        if (kept.empty() || !cmp.equal(kept.back(), p))
            kept.push_back(p);
    while (kept.size() > 1 && cmp.equal(kept.back(), kept.front()))
        kept.pop_back();
    r = std::move(kept);
}

// Two points of the ring the comparer calls equal, i before j; false when all are apart. With a
// clear margin only the points that close along x are compared.
bool findEqualPair(const doubleComparer& cmp, const std::vector<xy>& r, std::size_t& i, std::size_t& j)
{
    const std::size_t n = r.size();
    const double margin = cmp.clearMargin();
    if (!(margin > 0.0))
    {
        for (i = 0; i < n; ++i)
            for (j = i + 1; j < n; ++j)
                if (cmp.equal(r[i], r[j]))
                    return true;
        return false;
    }
    std::vector<std::size_t> byX(n);
    std::iota(byX.begin(), byX.end(), std::size_t{0});
    std::sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return r[a].x < r[b].x; });
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n && !(r[byX[b]].x - r[byX[a]].x > margin); ++b)
            if (cmp.equal(r[byX[a]], r[byX[b]]))
            {
                i = std::min(byX[a], byX[b]);
                j = std::max(byX[a], byX[b]);
                return true;
            }
    return false;
}

} // namespace

bool bRingPointsApart(const doubleComparer& cmp, const std::vector<xy>& ring)
{
    std::size_t i = 0, j = 0;
    return !findEqualPair(cmp, ring, i, j);
}

std::vector<std::vector<xy>> cleanRing(const doubleComparer& cmp, const std::vector<xy>& ring)
{
    const double tolerance = cmp.clearMargin() / 2.0;
    std::vector<std::vector<xy>> out;
    std::vector<std::vector<xy>> work{ring};
    while (!work.empty())
    {
        std::vector<xy> r = std::move(work.back());
        work.pop_back();
        mergeNeighbours(cmp, r);
        if (r.size() < 3)
            continue;
        std::size_t i = 0, j = 0;
        if (findEqualPair(cmp, r, i, j))
        {
            // Neighbours are merged, so the ring touches itself here: a piece either side, both
            // through the same point.
            std::vector<xy> first(r.begin() + static_cast<std::ptrdiff_t>(i), r.begin() + static_cast<std::ptrdiff_t>(j));
            std::vector<xy> second(r.begin() + static_cast<std::ptrdiff_t>(j), r.end());
            second.front() = r[i];
            second.insert(second.end(), r.begin(), r.begin() + static_cast<std::ptrdiff_t>(i));
            work.push_back(std::move(first));
            work.push_back(std::move(second));
            continue;
        }
        double twice = ringTwiceArea(r);
        if (twice < 0.0)
        {
            std::reverse(r.begin(), r.end());
            twice = -twice;
        }
        // Thinner than the tolerance everywhere: the union would snap it away.
        if (std::fabs(twice) <= tolerance * ringExtent(r))
            continue;
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace CompGeom::PolygonSetOps
