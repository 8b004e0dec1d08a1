// The WiFi pages' one way to the supplicant: whether a WLAN is there, what a scan found, the
// network joined now, and joining the one the operator set up. The records are the supplicant's
// own plain values.
#pragma once

#include "Platform/WLanRecords.h"

#include <vector>

namespace WifiController
{
using AccessPointInfo = LibPlatform::WLan::AccessPointInfo;
using NetworkAssociationInfo = LibPlatform::WLan::NetworkAssociationInfo;

bool isPresent();
std::vector<AccessPointInfo> scanResults();
// False while no network is joined; info is then left as it was.
bool status(AccessPointInfo& info);
// Asks the supplicant to join; the outcome shows in a later status().
bool associate(const NetworkAssociationInfo& network);
// 0 to 5 bars for a signal level as the supplicant reports it.
int signalBars(int signal);
} // namespace WifiController
