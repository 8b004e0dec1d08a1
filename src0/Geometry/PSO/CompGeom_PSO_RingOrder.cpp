#include "Geometry/PSO/CompGeom_PSO_RingOrder.h"

#include "Geometry/PMQT/CompGeom_PMQT_NonWhiteNode.h"
#include "Geometry/PMQT/CompGeom_PMQT_Tree.h"

#include <cmath>

namespace CompGeom::PolygonSetOps
{

namespace
{

// The tree's child order (its walks go NE, NW, SE, SW) and the half width below which it can no
// longer split two vertices apart.
enum
{
    NE = 0,
    NW = 1,
    SE = 2,
    SW = 3
};
constexpr double kSmallestHalfWidth = 1e-6;

struct Square
{
    double x, y, w;
};

// The child a grey node of that square routes p to.
int iChild(const Square& s, const xy& p)
{
    const double h = s.w / 2.0;
    const bool south = PMQT::bAtOrBelowSplit(p.y, s.y + h);
    const bool west = PMQT::bAtOrBelowSplit(p.x, s.x + h);
    if (south)
        return west ? SW : SE;
    return west ? NW : NE;
}

Square child(const Square& s, int q)
{
    const double h = s.w / 2.0;
    switch (q)
    {
    case NE:
        return {s.x + h, s.y + h, h};
    case NW:
        return {s.x, s.y + h, h};
    case SE:
        return {s.x + h, s.y, h};
    default:
        return {s.x, s.y, h};
    }
}

// Whether the root square holds p: open below, closed above with the shared comparer's reach.
// Unknown (false, with sure cleared) for a coordinate within that reach above the square.
bool bHolds(const Square& s, const xy& p, double margin, bool& sure)
{
    const auto within = [&](double v, double lo, double hi)
    {
        if (v > hi && v - hi <= margin)
            sure = false;
        return lo < v && v <= hi;
    };
    const bool inX = within(p.x, s.x, s.x + s.w);
    const bool inY = within(p.y, s.y, s.y + s.w);
    return inX && inY;
}

// -1 when a comes first in the square's walk, 1 when b does, 0 when no split keeps them apart.
int iWalkOrder(Square s, const xy& a, const xy& b)
{
    while (s.w / 2.0 >= kSmallestHalfWidth)
    {
        const int qa = iChild(s, a);
        const int qb = iChild(s, b);
        if (qa != qb)
            return qa < qb ? -1 : 1;
        s = child(s, qa);
    }
    return 0;
}

} // namespace

bool bRingPointOrder(const doubleComparer& cmp, const xy* ring, std::size_t n, std::size_t* order)
{
    if (n == 0 || n > kRingOrderMaxPoints)
        return false;
    const double cmpMargin = cmp.clearMargin();
    const double splitMargin = PMQT::sharedComparer().clearMargin();
    if (!(cmpMargin > 0.0) || !(splitMargin > 0.0))
        return false;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (!PMQT::Tree::bInReplayRange(ring[i]))
            return false;
        // Points the comparer might call equal: the tree would hand back the first.
        for (std::size_t j = 0; j < i; ++j)
            if (std::fabs(ring[i].x - ring[j].x) <= cmpMargin && std::fabs(ring[i].y - ring[j].y) <= cmpMargin)
                return false;
    }

    // The root square as the insertions grow it: the first point's leaf, then doubled towards
    // each point outside it. The points already placed must fall into the old root's quadrant
    // of the new one, else the tree holds them where a walk from its final root would not.
    Square root{ring[0].x - 2.0, ring[0].y - 2.0, 4.0};
    for (std::size_t k = 1; k < n; ++k)
    {
        const xy& p = ring[k];
        for (;;)
        {
            bool sure = true;
            const bool holds = bHolds(root, p, splitMargin, sure);
            if (!sure)
                return false;
            if (holds)
                break;
            const double w = root.w;
            const bool south = p.y <= root.y + w / 2.0;
            const bool east = p.x > root.x + w / 2.0;
            Square grown{};
            int index = 0;
            if (south && east)
            {
                grown = {root.x, root.y - w, 2.0 * w};
                index = NW;
            }
            else if (south)
            {
                grown = {root.x - w, root.y - w, 2.0 * w};
                index = NE;
            }
            else if (east)
            {
                grown = {root.x, root.y, 2.0 * w};
                index = SW;
            }
            else
            {
                grown = {root.x - w, root.y, 2.0 * w};
                index = SE;
            }
            // With one point the root is its leaf and moves without a descent.
            for (std::size_t j = 0; k > 1 && j < k; ++j)
                if (iChild(grown, ring[j]) != index)
                    return false;
            root = grown;
        }
    }

    // The walk lists the points by their quadrants from the root down; the ring is small enough
    // for an insertion sort.
    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t j = i;
        for (; j > 0; --j)
        {
            const int c = iWalkOrder(root, ring[order[j - 1]], ring[i]);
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

} // namespace CompGeom::PolygonSetOps
