// The guide patterns the guidance engine follows.
#pragma once

namespace Guidance
{
enum EGuidePattern
{
    I_PATTERN_NONE = -1,
    I_PATTERN_AB = 0,
    I_PATTERN_FREEFORM = 1,
    I_PATTERN_CIRCLE = 3,
    I_PATTERN_CURVE_AB = 4,
    I_PATTERN_HEADLAND = 6,
    I_PATTERN_ADAPTIVE = 7,
    I_PATTERN_NEXTROW = 8
};
} // namespace Guidance
