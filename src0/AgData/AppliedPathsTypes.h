// Implement layouts known to the applied-path makers.
#pragma once

namespace AppliedPaths
{
enum BoomType
{
    StraightType = 0,
    SpreaderType = 1,
    StaggeredType = 2
};

enum SpreaderSetup
{
    OEMSetup = 0,
    DefaultSetup = 1
};
} // namespace AppliedPaths
