/*
 * Reduces a directed segment to line coefficients and its length, then evaluates them for signed
 * distances.
 */
#include "Geometry/Guide/SDistPrecomputes.h"

#include "Tools/SvAssert.h"

#include <cmath>

namespace Guidance
{

namespace
{
SDistPrecomputes stFromPoints(double x0, double y0, double x1, double y1)
{
    SDistPrecomputes s;
    s.a = y0 - y1;
    s.b = x1 - x0;
    s.c = x0 * y1 - x1 * y0;
    s.d = std::sqrt((y1 - y0) * (y1 - y0) + (x1 - x0) * (x1 - x0));
    return s;
}
} // namespace

SDistPrecomputes::SDistPrecomputes(const line& l)
{
    SV_ASSERT(l.stP1 != l.stP2);
    *this = stFromPoints(l.stP1.x, l.stP1.y, l.stP2.x, l.stP2.y);
}

SDistPrecomputes stMakePrecomputes(const line& l)
{
    const double x0 = l.stP1.x, y0 = l.stP1.y, x1 = l.stP2.x, y1 = l.stP2.y;
    SV_ASSERT(! (x0==x1 && y0==y1));
    return stFromPoints(x0, y0, x1, y1);
}

double dLineValueAt(const xy& p, const SDistPrecomputes& s)
{
    // From (0,0) to (0,2), a = -2 and d = 2, so p = (-1,0) gives 2 / 2 = +1, on the left.
    return (s.a * p.x + s.b * p.y + s.c) / s.d;
}

} // namespace Guidance
