// Which way the vehicle must move to reach the guide line.
#pragma once

namespace Guidance
{

enum CrossTrackDirection
{
    MoveToLeft = 0,
    MoveAhead = 1,
    MoveToRight = 2,
    OnLine = 3
};

} // namespace Guidance
