// The guidance engine's four-cornered window; its edges run A-B, B-C, C-D and D-A. Laid along a
// segment, A-B is its left side in the segment's direction and C the far right corner.
#pragma once

#include "Geometry/CompGeom/CompGeom_BoundingBox.h"
#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <ostream>
#include <vector>

namespace Guidance
{

using CPointList = std::vector<xy>;

class CWindow
{
public:
    CWindow() = default;
    CWindow(const xy& a, const xy& b, const xy& c, const xy& d) : A(a), B(b), C(c), D(d) {}
    // A rectangle along l, dWidth wide: half on each side when centred, otherwise wholly to the
    // right of l.
    CWindow(const line& l, double dWidth, bool bCentred);

    // Strictly inside a convex window of either winding: the same side of all four edges. A point
    // on the line of any edge is outside.
    bool bContains(const xy& p) const;
    const xy& stCorner(int i) const;
    // A-B runs along the window, B-C across it.
    double dLength() const;
    double dDepth() const;
    double dDiagonal() const;
    // Mathematical heading from A to B.
    double dHeading() const;
    CompGeom::Primitives::SBoundingBox stBoundingBox() const;
    // Appends the ends of the part of l inside the window; with bInfinite l stands for the whole
    // line through its ends.
    void vClipAndAppend(const line& l, bool bInfinite, CPointList& list) const;

    xy A;
    xy B;
    xy C;
    xy D;
};

// 1 when p lies strictly inside the window, 0 otherwise (a point on an edge is outside).
int iInsideWindow(const CWindow& w, const xy& p);
// Appends p unless it repeats the last point of the list exactly.
void vAppendPoint(const xy& p, CPointList& list);
// Carries points from one window's frame into another's: across and along the axis, scaled by the
// ratio of the windows' widths and lengths. A source window of no width or length leaves them.
void vMapBetweenWindows(CPointList& points, const CWindow& from, const CWindow& to);
void vMapBetweenWindows(std::vector<line>& segments, const CWindow& from, const CWindow& to);

// "CWindow(A=(E=0,N=0),...)": the corners follow the stream's precision.
std::ostream& operator<<(std::ostream& os, const CWindow& w);

} // namespace Guidance
