#include "MapBinding/GuidanceModeListener.h"

#include "Tools/ServiceRoot.h"

#include <algorithm>
#include <vector>

namespace MapView
{

namespace
{

// Owned by the service root like the listeners themselves, so a fresh root starts with none.
struct Listeners
{
    std::vector<IGuidanceModeListener*> all;
};

std::vector<IGuidanceModeListener*>& listeners()
{
    return Services::service<Listeners>("MapView guidance-mode listeners").all;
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
    // Also called from teardowns, when the list may be gone or not wanted any more.
    Listeners* held = Services::Root::bExists() ? Services::Root::current().pPeek<Listeners>() : nullptr;
    if (held == nullptr)
        return;
    auto& all = held->all;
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
