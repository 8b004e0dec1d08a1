/*
 * Answers geometric questions about a four-cornered window straight from its public corners, with
 * nothing cached, so moving a corner takes effect at once.
 */
#include "Guidance/CWindow.h"

#include "Tools/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <cmath>

namespace Guidance
{

bool CWindow::bContains(const xy& p) const
{
    using namespace CompGeom::Primitives;
    const ESide s = eSideOf(p, line(A, B));
    // Without this exit, a window collapsed onto one line would contain the points of that line.
    if (s == Same)
        return false;
    return eSideOf(p, line(B, C)) == s && eSideOf(p, line(C, D)) == s && eSideOf(p, line(D, A)) == s;
}

const xy& CWindow::stCorner(int i) const
{
    SV_ASSERT(i >= 0 && i < 4);
    switch (i)
    {
    case 0:
        return A;
    case 1:
        return B;
    case 2:
        return C;
    default:
        return D;
    }
}

double CWindow::dLength() const
{
    return CompGeom::Primitives::dDistance(A, B);
}

double CWindow::dDepth() const
{
    return CompGeom::Primitives::dDistance(B, C);
}

double CWindow::dDiagonal() const
{
    // This takes the corner at B as a right angle: sides 3 and 4 give 5.
    return std::hypot(dLength(), dDepth());
}

CompGeom::Primitives::SBoundingBox CWindow::stBoundingBox() const
{
    CompGeom::Primitives::SBoundingBox box;
    for (const xy* p : {&A, &B, &C, &D})
        box.vExpand(*p);
    return box;
}

} // namespace Guidance
