/*
 * Streams a direction as text; the names stand in enumerator order, 0 to 3, and must stay so.
 */
#include "Geometry/Guide/CrossTrackDirection.h"

#include "Tools/DebugOutput.h"

namespace Guidance
{

std::ostream& operator<<(std::ostream& os, CrossTrackDirection e)
{
    static const char* const names[] = {"MoveToLeft", "MoveAhead", "MoveToRight", "OnLine"};
    return DebugOutput::osTable(os, e, names, "MoveToLeft");
}

} // namespace Guidance
