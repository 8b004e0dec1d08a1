/*
 * Passes each call straight through to the platform's WLAN functions and keeps no state of its
 * own; associate() adds a fixed second argument of true.
 */
#include "Controllers/WifiController.h"

#include "Platform/WLanControl.h"

namespace WifiController
{
namespace WL = LibPlatform::WLan;

bool isPresent()
{
    return WL::isPresent();
}

std::vector<AccessPointInfo> scanResults()
{
    return WL::getScanResults();
}

bool status(AccessPointInfo& info)
{
    return WL::getStatus(info);
}

bool associate(const NetworkAssociationInfo& network)
{
    return WL::associate(network, true);
}

int signalBars(int signal)
{
    return WL::signalBars(signal);
}
} // namespace WifiController
