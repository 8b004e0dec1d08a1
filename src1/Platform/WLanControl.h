// Joining WiFi networks through the wpa_supplicant daemon beside the console programs. One
// command connection and one event connection per process, opened on first use; a monitor thread
// prints the supplicant's events. Only network 0 of the supplicant's configuration is managed.
#pragma once

#include "Platform/WLanRecords.h"
#include "Platform/WpaCtrl.h"

#include <string>
#include <vector>

namespace LibPlatform::WLan
{
// The supplicant's control folder on the board.
std::string strControlDirectory();
std::string firstInterfaceName();

wpa_ctrl* controllingPort(bool force = false);
wpa_ctrl* monitoringPort();

bool isPresent();
void scan();
void reassociate();
std::vector<AccessPointInfo> getScanResults();
bool getStatus(AccessPointInfo& info);
bool isAssociated();

bool associate(const NetworkAssociationInfo& info, bool flag);
bool associateOpen(const NetworkAssociationInfo& info, bool flag);
bool associateWepPsk(const NetworkAssociationInfo& info, bool flag);
bool associateWpaPsk(const NetworkAssociationInfo& info, bool flag);
bool associateWpaEap(const NetworkAssociationInfo& info, bool flag);
bool associateWpa2Psk(const NetworkAssociationInfo& info, bool flag);
bool associateWpa2Eap(const NetworkAssociationInfo& info, bool flag);
void disassociate(const NetworkAssociationInfo& info);

// maxParts -1: no limit. Empty parts are kept.
std::vector<std::string> splitFields(const std::string& text, const std::string& delimiters, int maxParts);

// Security and cipher kinds from a scan's flags text.
int iSecurityFromFlags(const std::string& flags);
int iCipherFromFlags(const std::string& flags);

// Values as they go into commands: the network name hex-encoded (any bytes are safe that way),
// keys only in the forms the supplicant takes; empty when a key cannot be sent safely.
std::string strSsidValue(const std::string& ssid);
std::string strPskValue(const std::string& passphrase);
std::string strWepKeyValue(const std::string& key);
} // namespace LibPlatform::WLan
