/*
 * Converts access point addresses between text and six bytes, gathers the details of a network to
 * join, and decides whether they are enough to start joining. The setters store what they are
 * given without judging it; the rules are applied when ready() is asked. A raw signal number is
 * reduced to zero to five bars.
 */
#include "Platform/WLanRecords.h"

#include "Tools/SvAssert.h"

#include <cstdio>

namespace WL = LibPlatform::WLan;

namespace
{
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

WL::BssId::BssId(const std::string& bssStr)
{
    SV_ASSERT(bssStr.size() == 17);
    const bool ok = bParse(bssStr, *this);
    SV_ASSERT(ok);
}

bool WL::BssId::bParse(const std::string& bssStr, BssId& out)
{
    if (bssStr.size() != 17)
        return false;
    // Collected here first, so a bad digit in a late pair leaves the caller's address unchanged.
    uint8_t b[6];
    for (int i = 0; i < 6; ++i)
    {
        // Pairs start three characters apart: the last one, i = 5, uses indexes 15 and 16, the end
        // of the 17 characters.
        const int hi = hexDigit(bssStr[3 * i]);
        const int lo = hexDigit(bssStr[3 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        b[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    for (int i = 0; i < 6; ++i)
        out.bytes[i] = b[i];
    return true;
}

std::string WL::BssId::toString() const
{
    // Six pairs and five colons make 17 characters, plus the terminator.
    char text[18];
    std::snprintf(text, sizeof(text), "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return text;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setSsid(const char* s)
{
    // A std::string must not be built from a null pointer, so null clears the field; the other
    // text setters do the same.
    ssid = s ? s : "";
    return *this;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setPassphrase(const char* s)
{
    passphrase = s ? s : "";
    return *this;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setIdentity(const char* s)
{
    identity = s ? s : "";
    return *this;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setPassword(const char* s)
{
    password = s ? s : "";
    return *this;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setWepKey(const char* s)
{
    wepKey = s ? s : "";
    return *this;
}

WL::NetworkAssociationInfo& WL::NetworkAssociationInfo::setSecurity(int kind)
{
    security = kind;
    return *this;
}

void WL::NetworkAssociationInfo::setKeyMode(int mode)
{
    keyMode = mode;
}

bool WL::NetworkAssociationInfo::ready() const
{
    if (ssid.empty())
        return false;
    bool answer = true;
    if (isPsk() && passphrase.size() <= 2)
        answer = false;
    else if (isEap() && identity.empty())
        answer = false;
    else if (needsIdentity() && passphrase.empty())
        answer = false;
    else if (needsWepKey())
        answer = wepKey.size() > 2;

    switch (security)
    {
    case SecurityWpaPsk:
    case SecurityWpa2Psk:
        // Tighter than the length test above: a passphrase of 3 to 7 characters passes there and
        // is refused here.
        return answer && passphrase.size() >= 8 && passphrase.size() <= 64;
    case SecurityOpen:
    case SecurityWep:
        return answer;
    default:
        // No association procedure exists for the EAP kinds: never offer to connect.
        return false;
    }
}

int WL::signalBars(int signal)
{
    // Also covers -1, the value a scan record starts with.
    if (signal < 5)
        return 0;
    if (signal >= 25)
        return 5;
    // Only 5 to 24 get here: 9 gives one bar, 24 gives four.
    return signal / 5;
}
