#include "Guidance/CWindow.h"

#include "Tools/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

namespace Guidance
{

bool CWindow::bContains(const xy& p) const
{
    using namespace CompGeom::Primitives;
    const ESide s = eSideOf(p, line(A, B));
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

} // namespace Guidance
