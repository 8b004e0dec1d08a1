// Small numeric helpers: a least-squares straight line through points, and stepping a double by
// representable values.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <vector>

namespace MathUtil
{
struct SLinearFit
{
    double dSlope = 0.0;
    double dIntercept = 0.0;
    double dStdError = 0.0;      // standard error of the estimate
    double dSlopeStdError = 0.0; // standard error of the slope
    double dCorrelation = 0.0;   // with the sign of the slope

    double dYAt(double dX) const { return dIntercept + dX * dSlope; }
    // Divides by the slope: infinite or NaN for a flat line.
    double dXAt(double dY) const { return (dY - dIntercept) / dSlope; }
};

// y on x. No points: all zero; two points, or all x equal: all NaN.
SLinearFit stLinearFit(const std::vector<xy>& vPoints);

// iSteps representable doubles up (towards the largest double) or down (towards the lowest).
double dStepUlps(double dValue, int iSteps);
} // namespace MathUtil
