// A directed line in normal form, so distances of many points to one line cost one division each.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

namespace Guidance
{

struct SDistPrecomputes
{
    double a = 0.0; // P1.y - P2.y
    double b = 0.0; // P2.x - P1.x
    double c = 0.0; // P1.x * P2.y - P2.x * P1.y
    double d = 0.0; // length of P1-P2

    SDistPrecomputes() = default;
    // The two points must differ.
    explicit SDistPrecomputes(const line& l);
};

SDistPrecomputes stMakePrecomputes(const line& l);
// Signed distance of p from the line, positive to the left of P1 towards P2.
double dLineValueAt(const xy& p, const SDistPrecomputes& s);

} // namespace Guidance
