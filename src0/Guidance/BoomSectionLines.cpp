/*
 * Turns a position, a heading and a boom layout into one line per section. Widths are first made
 * into running shares of their sum and a CPosition into plane coordinates; the overload taking an
 * xy and fractions then does the work. It places the whole boom with stBoomLine, cuts it at the
 * shares and moves each piece back by its own backset. Nothing is kept between calls.
 */
#include "Guidance/BoomSectionLines.h"

#include "Geodetic/CPosition.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"
#include "Tools/SvAssert.h"

#include <cmath>
#include <numbers>

namespace Guidance
{

line stBoomLine(const xy& p, double dHeading, double dWidth, double dBackset)
{
    // r points to the right of the heading. With p at the origin, heading 0 (east), width 6 and
    // backset 2, the centre is (-2, 0) and the line runs from (-2, 3) to (-2, -3).
    const xy centre = p - xy(std::cos(dHeading), std::sin(dHeading)) * dBackset;
    const xy r = xy(std::sin(dHeading), -std::cos(dHeading)) * (dWidth / 2.0);
    return line(centre - r, centre + r);
}

std::vector<line> stSectionLines(const xy& p, double dHeading, double dBackset, double dWidth,
                                 const std::vector<float>& fractions, const std::vector<double>& sectionBacksets)
{
    const size_t n = fractions.size();
    // Backsets beyond the number of sections are ignored.
    SV_ASSERT(sectionBacksets.size() >= n);
    std::vector<line> result(n);
    if (n == 0)
        return result;
    const line boom = stBoomLine(p, dHeading, dWidth, dBackset);
    const xy d = boom.stP2 - boom.stP1;
    const double dBack = dHeading + std::numbers::pi;
    // stPolarOffset's sum with the angle's sine and cosine taken once for all sections: this runs
    // for every fix and every decision.
    const double dBackCos = std::cos(dBack);
    const double dBackSin = std::sin(dBack);
    auto back = [&](const xy& q, size_t i)
    { return q + xy(sectionBacksets[i] * dBackCos, sectionBacksets[i] * dBackSin); };

    if (n == 1)
    {
        // A single section spans the whole boom, whatever its fraction says.
        const xy s = back(boom.stP1, 0);
        result[0] = line(s, s + d);
        return result;
    }
    const xy s0 = back(boom.stP1, 0);
    result[0] = line(s0, s0 + d * fractions[0]);
    for (size_t i = 1; i < n; ++i)
    {
        // On an 8 m boom with fractions 0.25, 0.5 and 1, section 1 starts 2 m from the left end
        // and is 2 m wide. The last section takes what is left, so float rounding cannot leave it
        // short of the boom's end.
        const double dPrev = fractions[i - 1];
        const xy s = back(boom.stP1 + d * dPrev, i);
        const double dShare = i == n - 1 ? 1.0 - dPrev : fractions[i] - dPrev;
        result[i] = line(s, s + d * dShare);
    }
    return result;
}

std::vector<line> stSectionLines(const CPosition& clPos, double dHeading, double dBackset, double dWidth,
                                 const std::vector<float>& fractions, const std::vector<double>& sectionBacksets)
{
    return stSectionLines(clPos.stGetXY(), dHeading, dBackset, dWidth, fractions, sectionBacksets);
}

std::vector<line> stSectionLinesFromWidths(const xy& p, double dHeading, double dBackset,
                                           const std::vector<float>& widths, const std::vector<double>& sectionBacksets)
{
    double dTotal = 0.0;
    for (float w : widths)
        dTotal += w;
    std::vector<float> fractions(widths.size(), 0.0F);
    double dSum = 0.0;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        // Widths 2, 2 and 4 give fractions 0.25, 0.5 and 1.
        dSum += widths[i];
        // A boom of no width has all its sections at one point; 0/0 would give NaN lines.
        fractions[i] = dTotal != 0.0 ? static_cast<float>(dSum / dTotal) : 0.0F;
    }
    return stSectionLines(p, dHeading, dBackset, dTotal, fractions, sectionBacksets);
}

std::vector<line> stSectionLinesFromWidths(const CPosition& clPos, double dHeading, double dBackset,
                                           const std::vector<float>& widths, const std::vector<double>& sectionBacksets)
{
    return stSectionLinesFromWidths(clPos.stGetXY(), dHeading, dBackset, widths, sectionBacksets);
}

} // namespace Guidance
