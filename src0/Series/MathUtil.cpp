/*
 * Fits a line in two passes over the points, first for the means and raw sums, then for the
 * deviations from the means, and derives slope, errors and correlation from them. A separate
 * helper moves a double along its neighbouring representable values.
 */
#include "Series/MathUtil.h"

#include <cmath>
#include <limits>

namespace MathUtil
{
SLinearFit stLinearFit(const std::vector<xy>& vPoints)
{
    SLinearFit stFit;
    const size_t uN = vPoints.size();
    if (uN == 0)
        return stFit;
    const double dN = static_cast<double>(uN);

    double dSumX = 0.0;
    double dSumY = 0.0;
    double dSumXY = 0.0;
    double dSumXX = 0.0;
    double dSumYY = 0.0;
    for (const xy& st : vPoints)
    {
        dSumX += st.x;
        dSumY += st.y;
        dSumXY += st.x * st.y;
        dSumXX += st.x * st.x;
        dSumYY += st.y * st.y;
    }
    const double dMeanX = dSumX / dN;
    const double dMeanY = dSumY / dN;
    double dSxx = 0.0;
    double dSyy = 0.0;
    double dSxy = 0.0;
    for (const xy& st : vPoints)
    {
        dSxx += (st.x - dMeanX) * (st.x - dMeanX);
        dSyy += (st.y - dMeanY) * (st.y - dMeanY);
        dSxy += (st.x - dMeanX) * (st.y - dMeanY);
    }

    // Equal x can leave a mean a rounding error off them, so Sxx alone does not show it.
    bool bOneX = true;
    for (const xy& st : vPoints)
        bOneX = bOneX && st.x == vPoints[0].x;

    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    // Two points would make the N - 2 divisor below zero in value; a single point has no spread in
    // x.
    if (uN == 2 || dSxx == 0.0 || bOneX)
    {
        stFit.dSlope = stFit.dIntercept = stFit.dStdError = stFit.dSlopeStdError = stFit.dCorrelation = dNaN;
        return stFit;
    }

    // Points (0,1), (1,3), (2,5) give Sxx 2 and Sxy 4, so slope 2 and intercept 3 - 1 * 2 = 1.
    stFit.dSlope = dSxy / dSxx;
    stFit.dIntercept = dMeanY - dMeanX * stFit.dSlope;
    // Points exactly on a line can leave a residual a rounding error below zero: that is a zero.
    double dResidual = dSyy - dSxy * stFit.dSlope;
    if (dResidual < 0.0)
        dResidual = 0.0;
    stFit.dStdError = std::sqrt(dResidual / (dN - 2.0));
    stFit.dSlopeStdError = stFit.dStdError / std::sqrt(dSxx);

    const double dD = (dN * dSumXX - dSumX * dSumX) * (dN * dSumYY - dSumY * dSumY);
    // Equal y values can bring this to zero; only the correlation is then undefined, and the slope
    // stays usable.
    if (dD == 0.0)
    {
        stFit.dCorrelation = dNaN;
    }
    else
    {
        const double dTop = dN * dSumXY - dSumX * dSumY;
        stFit.dCorrelation = std::sqrt(dTop * dTop / dD);
        // The square root drops the sign, so it is taken from the slope.
        if (stFit.dSlope < 0.0)
            stFit.dCorrelation = -stFit.dCorrelation;
    }
    return stFit;
}

double dStepUlps(double dValue, int iSteps)
{
    const double dTowards = iSteps > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    // Widened before negating, because the lowest int has no positive counterpart in int.
    long long llSteps = iSteps < 0 ? -static_cast<long long>(iSteps) : iSteps;
    for (; llSteps > 0; --llSteps)
        dValue = std::nextafter(dValue, dTowards);
    return dValue;
}
} // namespace MathUtil
