#include "MapBinding/GuidanceModeListener.h"

#include <algorithm>
#include <vector>

namespace MapView
{

namespace
{

std::vector<IGuidanceModeListener*>& listeners()
{
    static std::vector<IGuidanceModeListener*> s_listeners;
    return s_listeners;
}

} // namespace

void IGuidanceModeListener::add(IGuidanceModeListener* listener)
{
    auto& all = listeners();
    if (std::find(all.begin(), all.end(), listener) == all.end())
        all.push_back(listener);
}

void IGuidanceModeListener::remove(IGuidanceModeListener* listener)
{
    auto& all = listeners();
    all.erase(std::remove(all.begin(), all.end(), listener), all.end());
}

void IGuidanceModeListener::notifyAll(bool toPoint)
{
    // A copy: a listener may remove itself while being told.
    const std::vector<IGuidanceModeListener*> all = listeners();
    for (IGuidanceModeListener* l : all)
        l->guideToPointChanged(toPoint);
}

} // namespace MapView
