// The boom as a row of section lines across the direction of travel, each from its section's left
// end to its right end, in metres of the working zone. Section 0 is the leftmost.
#pragma once

#include "Geometry/CompGeom/CompGeom_Primitives.h"

#include <vector>

class CPosition;

namespace Guidance
{

// The whole boom, dBackset metres behind p along dHeading (math angle), left end first.
line stBoomLine(const xy& p, double dHeading, double dWidth, double dBackset);

// fractions[i]: share of the width from the boom's left end to the right end of section i.
// sectionBacksets[i]: how much further back section i lies (staggered booms). The last section
// always reaches the boom's right end. An empty layout gives no lines.
std::vector<line> stSectionLines(const CPosition& clPos, double dHeading, double dBackset, double dWidth,
                                 const std::vector<float>& fractions, const std::vector<double>& sectionBacksets);
std::vector<line> stSectionLines(const xy& p, double dHeading, double dBackset, double dWidth,
                                 const std::vector<float>& fractions, const std::vector<double>& sectionBacksets);

// The same from the sections' widths; the boom's width is their sum.
std::vector<line> stSectionLinesFromWidths(const CPosition& clPos, double dHeading, double dBackset,
                                           const std::vector<float>& widths,
                                           const std::vector<double>& sectionBacksets);
std::vector<line> stSectionLinesFromWidths(const xy& p, double dHeading, double dBackset,
                                           const std::vector<float>& widths,
                                           const std::vector<double>& sectionBacksets);

} // namespace Guidance
