// The WiFi value types: a network to join, an access point seen in a scan or the current
// association, the access point's hardware address, and the signal's bar count.
#pragma once

#include <cstdint>
#include <string>

namespace LibPlatform::WLan
{
enum SecurityKind : int
{
    SecurityOpen = 0,
    SecurityWep = 1,
    SecurityWpaPsk = 2,
    SecurityWpaEap = 3,
    SecurityWpa2Psk = 4,
    SecurityWpa2Eap = 5,
};

enum CipherKind : int
{
    CipherTkip = 0,
    CipherCcmp = 1,
    CipherWep = 2,
    CipherNone = 3,
};

class BssId
{
public:
    BssId() = default;
    // From "xx:xx:xx:xx:xx:xx"; only for texts known to have that form.
    explicit BssId(const std::string& bssStr);
    // The same for text from outside: false (and the address unchanged) unless it has that form.
    static bool bParse(const std::string& bssStr, BssId& out);
    std::string toString() const;
    bool operator==(const BssId&) const = default;

    uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};
};

class NetworkAssociationInfo
{
public:
    NetworkAssociationInfo& setSsid(const char* s);
    NetworkAssociationInfo& setPassphrase(const char* s);
    NetworkAssociationInfo& setIdentity(const char* s);
    NetworkAssociationInfo& setPassword(const char* s);
    NetworkAssociationInfo& setWepKey(const char* s);
    NetworkAssociationInfo& setSecurity(int kind);
    void setKeyMode(int mode);

    bool isPsk() const { return security == SecurityWpaPsk || security == SecurityWpa2Psk; }
    bool isEap() const { return security == SecurityWpaEap || security == SecurityWpa2Eap; }
    bool needsIdentity() const { return isEap(); }
    bool needsWepKey() const { return security == SecurityWep || keyMode == CipherWep; }
    bool ready() const;

    std::string ssid;
    int security = SecurityOpen;
    int keyMode = CipherCcmp;
    std::string passphrase;
    std::string identity;
    std::string password;
    std::string wepKey;
};

struct AccessPointInfo
{
    BssId bssid;
    std::string ssid;
    int signal = -1;
    int security = SecurityOpen;
    int cipher = CipherNone;
};

int signalBars(int signal);
} // namespace LibPlatform::WLan
