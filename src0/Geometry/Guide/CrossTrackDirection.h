// Which way the vehicle must move to reach the guide line.
#pragma once

#include <ostream>

namespace Guidance
{

enum CrossTrackDirection
{
    MoveToLeft = 0,
    MoveAhead = 1,
    MoveToRight = 2,
    OnLine = 3
};

// A headland edge has no "ahead": level with the edge is on it, and anything unknown is left.
inline CrossTrackDirection eHeadlandDirection(int iDirection)
{
    if (iDirection == MoveToRight)
        return MoveToRight;
    if (iDirection == MoveAhead || iDirection == OnLine)
        return OnLine;
    return MoveToLeft;
}

// The enumerator's name; anything else prints as "MoveToLeft".
std::ostream& operator<<(std::ostream& os, CrossTrackDirection e);

} // namespace Guidance
