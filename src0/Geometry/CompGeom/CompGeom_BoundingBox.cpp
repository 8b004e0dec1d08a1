/*
 * Builds and grows axis-aligned boxes and tells how points and other boxes lie against them.
 * Overloads without a comparer compare exactly; those with one accept nearly equal coordinates,
 * chiefly on included sides. The interval type decides which sides belong to the box, and both
 * axes follow the same choice. The outcodes computed here are what the segment tests of the box
 * start from.
 */
#include "Geometry/CompGeom/CompGeom_BoundingBox.h"

#include "Geometry/CompGeom/DoubleComparer.h"
#include "Tools/SvAssert.h"

#include <algorithm>
#include <cmath>

namespace CompGeom::Primitives
{

namespace
{
// UpperOpen leaves out only the upper bound, so its lower bound still counts.
bool bLowerIncluded(IntervalType t)
{
    return t == Closed || t == UpperOpen;
}

bool bUpperIncluded(IntervalType t)
{
    return t == Closed || t == LowerOpen;
}
} // namespace

SBoundingBox::SBoundingBox(double x1, double y1, double x2, double y2)
    : minX(std::min(x1, x2)), minY(std::min(y1, y2)), maxX(std::max(x1, x2)), maxY(std::max(y1, y2))
{
}

SBoundingBox::SBoundingBox(const xy& a, const xy& b) : SBoundingBox(a.x, a.y, b.x, b.y)
{
}

// The corners are put in order first, so the margin moves each side outward: (4,4) and (0,0) with
// margin 1 give -1 to 5 on both axes.
SBoundingBox::SBoundingBox(const xy& a, const xy& b, double dMargin) : SBoundingBox(a, b)
{
    minX -= dMargin;
    minY -= dMargin;
    maxX += dMargin;
    maxY += dMargin;
}

void SBoundingBox::vExpand(const xy& p)
{
    // The stored bound is the first argument of min and max, so a NaN coordinate compares false
    // and leaves it as it was.
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void SBoundingBox::vExpand(const line& l)
{
    vExpand(l.stP1);
    vExpand(l.stP2);
}

// Rules out separation first, then lets the four sides veto containment in either direction. The
// result is told from this box: 0 to 10 against 2 to 5 on both axes vetoes only otherContains and
// gives Contains.
EBoxRelation SBoundingBox::eRelationTo(const doubleComparer& cmp, const SBoundingBox& o, IntervalType t) const
{
    if (t != Closed)
    {
        // With an open side of either kind this test is strict and exact, so boxes that merely
        // share an edge are Disjoint.
        if (!(maxX > o.minX && maxY > o.minY && minX < o.maxX && minY < o.maxY))
            return Disjoint;
    }
    else
    {
        if ((maxX < o.minX && !cmp.equal(maxX, o.minX)) || (maxY < o.minY && !cmp.equal(maxY, o.minY)) ||
            (minX > o.maxX && !cmp.equal(minX, o.maxX)) || (minY > o.maxY && !cmp.equal(minY, o.maxY)))
            return Disjoint;
    }
    bool thisContains = true;
    bool otherContains = true;
    auto lower = [&](double mine, double theirs)
    {
        if (cmp.equal(mine, theirs))
            return;
        if (mine > theirs)
            thisContains = false;
        else
            otherContains = false;
    };
    auto upper = [&](double mine, double theirs)
    {
        if (cmp.equal(mine, theirs))
            return;
        if (mine < theirs)
            thisContains = false;
        else
            otherContains = false;
    };
    lower(minX, o.minX);
    lower(minY, o.minY);
    upper(maxX, o.maxX);
    upper(maxY, o.maxY);
    if (thisContains && otherContains)
        return Equal;
    if (otherContains)
        return ContainedIn;
    if (thisContains)
        return Contains;
    return Overlapping;
}

bool SBoundingBox::bContains(const xy& p, IntervalType t) const
{
    if (bLowerIncluded(t))
    {
        if (p.x < minX || p.y < minY)
            return false;
    }
    else if (p.x <= minX || p.y <= minY)
        return false;
    if (bUpperIncluded(t))
    {
        if (p.x > maxX || p.y > maxY)
            return false;
    }
    else if (p.x >= maxX || p.y >= maxY)
        return false;
    // NaN coordinates pass every "outside" test above but are never inside.
    return !std::isnan(p.x) && !std::isnan(p.y);
}

// An excluded side is compared exactly, so a point just inside it counts as inside however close
// it is; only an included side gains the tolerance.
bool SBoundingBox::bContains(const doubleComparer& cmp, const xy& p, IntervalType t) const
{
    bool insideX = minX < p.x && p.x < maxX;
    bool insideY = minY < p.y && p.y < maxY;
    if (bLowerIncluded(t))
    {
        insideX = insideX || cmp.equal(p.x, minX);
        insideY = insideY || cmp.equal(p.y, minY);
    }
    if (bUpperIncluded(t))
    {
        insideX = insideX || cmp.equal(p.x, maxX);
        insideY = insideY || cmp.equal(p.y, maxY);
    }
    return insideX && insideY;
}

// Takes the interior plus the two edges that meet at eCorner. For NorthEast these are the north
// and east edges with their common corner; the far ends of both edges stay out.
bool SBoundingBox::bContains(const doubleComparer& cmp, const xy& p, EQuadrant eCorner) const
{
    if (minX < p.x && p.x < maxX && minY < p.y && p.y < maxY)
        return true;
    const double cx = (eCorner == NorthEast || eCorner == SouthEast) ? maxX : minX;
    const double cy = (eCorner == NorthEast || eCorner == NorthWest) ? maxY : minY;
    if (cmp.equal(p.x, cx))
        return (minY < p.y && p.y < maxY) || cmp.equal(p.y, cy);
    if (minX < p.x && p.x < maxX)
        return cmp.equal(p.y, cy);
    return false;
}

// Bits: 1 south, 2 north, 4 west, 8 east; 0 means inside. For a box from 0 to 10 on both axes,
// (-3,12) gives 4 + 2 = 6. The segment tests rely on these values.
int SBoundingBox::iOutcode(const xy& p, IntervalType t) const
{
    int code = 0;
    if (bLowerIncluded(t))
    {
        code |= p.x < minX ? 4 : 0;
        code |= p.y < minY ? 1 : 0;
    }
    else
    {
        code |= p.x <= minX ? 4 : 0;
        code |= p.y <= minY ? 1 : 0;
    }
    if (bUpperIncluded(t))
    {
        code |= p.x > maxX ? 8 : 0;
        code |= p.y > maxY ? 2 : 0;
    }
    else
    {
        code |= p.x >= maxX ? 8 : 0;
        code |= p.y >= maxY ? 2 : 0;
    }
    return code;
}

// The comparer pulls a point slightly beyond an included side back inside, while an excluded side
// stays exact.
int SBoundingBox::iOutcode(const doubleComparer& cmp, const xy& p, IntervalType t) const
{
    int code = 0;
    if (bLowerIncluded(t))
    {
        code |= (p.x < minX && !cmp.equal(p.x, minX)) ? 4 : 0;
        code |= (p.y < minY && !cmp.equal(p.y, minY)) ? 1 : 0;
    }
    else
    {
        code |= p.x <= minX ? 4 : 0;
        code |= p.y <= minY ? 1 : 0;
    }
    if (bUpperIncluded(t))
    {
        code |= (p.x > maxX && !cmp.equal(p.x, maxX)) ? 8 : 0;
        code |= (p.y > maxY && !cmp.equal(p.y, maxY)) ? 2 : 0;
    }
    else
    {
        code |= p.x >= maxX ? 8 : 0;
        code |= p.y >= maxY ? 2 : 0;
    }
    return code;
}

// Each axis adds only its overshoot, so a point inside gives 0; for a box from 0 to 10, (13,14)
// gives 9 + 16 = 25.
double SBoundingBox::dDistance2(const xy& p) const
{
    const double ex = p.x < minX ? minX - p.x : (p.x > maxX ? p.x - maxX : 0.0);
    const double ey = p.y < minY ? minY - p.y : (p.y > maxY ? p.y - maxY : 0.0);
    return ex * ex + ey * ey;
}

double SBoundingBox::dDistance2(const doubleComparer& cmp, const xy& p) const
{
    double ex = 0.0;
    double ey = 0.0;
    if (p.x < minX && !cmp.equal(p.x, minX))
        ex = minX - p.x;
    else if (p.x > maxX && !cmp.equal(p.x, maxX))
        ex = p.x - maxX;
    if (p.y < minY && !cmp.equal(p.y, minY))
        ey = minY - p.y;
    else if (p.y > maxY && !cmp.equal(p.y, maxY))
        ey = p.y - maxY;
    return ex * ex + ey * ey;
}

double SBoundingBox::dDistance(const doubleComparer& cmp, const xy& p) const
{
    return std::sqrt(dDistance2(cmp, p));
}

// Exact, and without the two corners, like the other three edge tests; bIntersects uses them to
// find a corner touching an edge.
bool SBoundingBox::bOnWestEdge(const xy& p) const
{
    return p.x == minX && minY < p.y && p.y < maxY;
}

bool SBoundingBox::bOnEastEdge(const xy& p) const
{
    return p.x == maxX && minY < p.y && p.y < maxY;
}

bool SBoundingBox::bOnNorthEdge(const xy& p) const
{
    return p.y == maxY && minX < p.x && p.x < maxX;
}

bool SBoundingBox::bOnSouthEdge(const xy& p) const
{
    return p.y == minY && minX < p.x && p.x < maxX;
}

double SBoundingBox::dLowerBoundDistance2(const line&) const
{
    SV_FAIL("Not Implemented Yet");
}

double SBoundingBox::dLowerBoundDistance2(const doubleComparer&, const line&) const
{
    SV_FAIL("Not Implemented Yet");
}

double SBoundingBox::dLowerBoundDistance(const doubleComparer&, const line&) const
{
    SV_FAIL("Not Implemented Yet");
}

} // namespace CompGeom::Primitives
