// The guidance engine's four-cornered window; its edges run A-B, B-C, C-D and D-A.
#pragma once

#include "Tools/CompGeom/CompGeom_BoundingBox.h"
#include "Tools/CompGeom/CompGeom_Primitives.h"

namespace Guidance
{

class CWindow
{
public:
    CWindow() = default;
    CWindow(const xy& a, const xy& b, const xy& c, const xy& d) : A(a), B(b), C(c), D(d) {}

    // Strictly inside a convex window of either winding: the same side of all four edges. A point
    // on the line of any edge is outside.
    bool bContains(const xy& p) const;
    const xy& stCorner(int i) const;
    // A-B runs along the window, B-C across it.
    double dLength() const;
    double dDepth() const;
    double dDiagonal() const;
    CompGeom::Primitives::SBoundingBox stBoundingBox() const;

    xy A;
    xy B;
    xy C;
    xy D;
};

} // namespace Guidance
