/*
 * Supplies the order comparers inherit: equal settles ties first, then exact values rank the rest,
 * x before y; also holds one shared 1e-6 instance.
 */
#include "Geometry/CompGeom/DoubleComparer.h"

int doubleComparer::compare(double a, double b) const
{
    if (equal(a, b))
        return 0;
    return a < b ? -1 : 1;
}

int doubleComparer::compare(const xy& a, const xy& b) const
{
    if (equal(a, b))
        return 0;
    if (a.x == b.x)
        return a.y < b.y ? -1 : 1;
    return a.x < b.x ? -1 : 1;
}

const doubleComparer& defaultDoubleComparer()
{
    static const epsilonDoubleComparer s_cmp(1e-6);
    return s_cmp;
}
