/*
 * Talks to wpa_supplicant over its control socket to find the interface, list access points, read
 * the link state and join a network. Two connections are opened as a pair, one for requests and
 * one whose events a detached thread prints. Requests go out as text, and splitFields cuts the
 * line-based replies into records. Joining sends a fixed list of commands, chosen by security
 * kind, to network 0. The interface name and the outcome of opening the request connection are
 * remembered, so a failed open is tried again only by force.
 */
#include "Platform/WLanControl.h"

#include "Tools/HostPaths.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace WL = LibPlatform::WLan;

namespace
{
// None records a failed attempt. Unlike NotTried it makes later calls return nullptr at once
// instead of opening the socket again.
enum class EPortState
{
    NotTried,
    None,
    Open,
};

std::string g_interfaceName;
EPortState g_commandState = EPortState::NotTried;
wpa_ctrl* g_command = nullptr;
std::atomic<wpa_ctrl*> g_monitor{nullptr};
bool g_presenceReported = false;

// The monitor thread prints too: a line goes out in one write so the two never interleave within it.
void putLine(const std::string& line)
{
    std::cout << (line + '\n') << std::flush;
}

std::string interfacePath()
{
    return WL::strControlDirectory() + "/" + WL::firstInterfaceName();
}

[[noreturn]] void monitorThread()
{
    std::vector<char> buf(WPA_REPLY_MAX);
    for (;;)
    {
        ::usleep(1000);
        wpa_ctrl* port = WL::monitoringPort();
        // Set anew on every pass: wpa_ctrl_recv takes the room in the buffer and leaves the length
        // received, which would shrink the next read.
        size_t len = buf.size();
        if (!port || wpa_ctrl_recv(port, buf.data(), &len) < 0)
        {
            std::perror("recv");
            ::sleep(1);
            continue;
        }
        putLine("monport -> " + std::string(buf.data(), len));
    }
}

bool isHex(const std::string& s)
{
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool isPrintable(const std::string& s)
{
    for (char c : s)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// The first command's outcome does not count (network 0 may not exist yet); every later one must
// be accepted before the next is sent.
bool runProcedure(const std::vector<std::string>& commands)
{
    wpa_ctrl* port = WL::controllingPort();
    for (size_t i = 0; i < commands.size(); ++i)
    {
        const SVFamily::ECommandResult r = wpa_ctrl_command(port, commands[i]);
        // Stops at the first refusal and undoes nothing: if the psk line fails, network 0 keeps
        // its ssid but is neither enabled nor saved.
        if (i > 0 && r != SVFamily::CommandOkay)
            return false;
    }
    return true;
}
} // namespace

std::string WL::strControlDirectory()
{
    return HostPaths::device("/var/run/wpa_supplicant");
}

// Takes the first socket the directory listing yields, as wpa_supplicant names one after each
// interface, and remembers it. An empty result is not remembered, so the next call looks again.
std::string WL::firstInterfaceName()
{
    if (!g_interfaceName.empty())
        return g_interfaceName;
    DIR* dir = ::opendir(strControlDirectory().c_str());
    if (!dir)
        return g_interfaceName;
    while (const dirent* e = ::readdir(dir))
    {
        const std::string name = e->d_name;
        if (e->d_type == DT_SOCK && name != "." && name != "..")
        {
            g_interfaceName = name;
            break;
        }
    }
    ::closedir(dir);
    return g_interfaceName;
}

wpa_ctrl* WL::controllingPort(bool force)
{
    if (force)
    {
        putLine("Forcing refresh of controllingPort");
        // The replaced connection stays open: the monitor may still be using the same supplicant.
        g_commandState = EPortState::NotTried;
    }
    else if (g_commandState != EPortState::NotTried)
    {
        return g_command;
    }
    g_command = wpa_ctrl_open(interfacePath().c_str());
    // The state must be set before monitoringPort is asked, because that calls back here. It then
    // finds a decided state and returns g_command, where NotTried would open another connection.
    g_commandState = g_command ? EPortState::Open : EPortState::None;
    // A command port is kept only with a monitor port beside it; otherwise the state becomes None
    // until force is passed.
    if (g_command && !monitoringPort())
    {
        putLine("closing controllingPort()");
        wpa_ctrl_close(g_command);
        g_command = nullptr;
        g_commandState = EPortState::None;
    }
    return g_command;
}

wpa_ctrl* WL::monitoringPort()
{
    if (!g_monitor.load())
    {
        wpa_ctrl* port = wpa_ctrl_open(interfacePath().c_str());
        if (port)
        {
            // Stored before controllingPort is called for the mirrored reason: the nested
            // monitoringPort then finds a port and opens no other.
            g_monitor = port;
            if (!controllingPort())
            {
                putLine("closing monitoringPort()");
                wpa_ctrl_close(port);
                g_monitor = nullptr;
            }
            else
            {
                // Attaching asks the supplicant to send its events to this connection. As
                // g_monitor is not cleared after this point, the thread starts once.
                wpa_ctrl_attach(port);
                std::thread(monitorThread).detach();
            }
        }
    }
    putLine("Attached monitor port");
    return g_monitor.load();
}

bool WL::isPresent()
{
    const bool first = !g_presenceReported;
    if (first)
        std::cout << "Checking for 802.11... " << std::flush;
    const bool present = controllingPort() != nullptr;
    if (first)
    {
        putLine(present ? "Found 802.11" : "No 802.11 found");
        g_presenceReported = true;
    }
    return present;
}

void WL::scan()
{
    std::string reply;
    wpa_ctrl_request(controllingPort(), "SCAN", reply, nullptr);
}

void WL::reassociate()
{
    wpa_ctrl_command(controllingPort(), "REASSOCIATE");
}

// Any one character of delimiters separates, and empty fields are kept. With maxParts above 0 the
// last part takes the rest unsplit: "ssid=a=b" cut at "=" into 2 gives "ssid" and "a=b". Zero or
// less means no limit, and empty text gives no parts.
std::vector<std::string> WL::splitFields(const std::string& text, const std::string& delimiters, int maxParts)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t p = 0;
    for (;;)
    {
        if (maxParts > 0 && static_cast<int>(parts.size()) == maxParts - 1)
        {
            parts.push_back(text.substr(p));
            return parts;
        }
        const size_t d = text.find_first_of(delimiters, p);
        if (d == std::string::npos)
        {
            parts.push_back(text.substr(p));
            return parts;
        }
        parts.push_back(text.substr(p, d - p));
        p = d + 1;
    }
}

// The order decides when an access point lists several kinds: "[WPA-PSK-TKIP][WPA2-PSK-CCMP]"
// gives SecurityWpa2Psk. "[WEP]" matches none of the tests and counts as open, with
// iCipherFromFlags reporting the WEP.
int WL::iSecurityFromFlags(const std::string& flags)
{
    if (flags.find("[WPA2-EAP") != std::string::npos)
        return SecurityWpa2Eap;
    if (flags.find("[WPA-EAP") != std::string::npos)
        return SecurityWpaEap;
    if (flags.find("[WPA2-PSK") != std::string::npos)
        return SecurityWpa2Psk;
    if (flags.find("[WPA-PSK") != std::string::npos)
        return SecurityWpaPsk;
    return SecurityOpen;
}

int WL::iCipherFromFlags(const std::string& flags)
{
    if (flags.find("-CCMP") != std::string::npos)
        return CipherCcmp;
    if (flags.find("-TKIP") != std::string::npos)
        return CipherTkip;
    if (flags.find("WEP") != std::string::npos)
        return CipherWep;
    return CipherNone;
}

// Takes address and name from SCAN_RESULTS, then asks for each access point's details with its own
// BSS request. A failed first request gives an empty list, the same as no networks; a failed BSS
// request drops that one entry.
std::vector<WL::AccessPointInfo> WL::getScanResults()
{
    std::vector<AccessPointInfo> list;
    wpa_ctrl* port = controllingPort();
    std::string reply;
    if (wpa_ctrl_request(port, "SCAN_RESULTS", reply, nullptr) != 0)
        return list;
    for (const std::string& line : splitFields(reply, "\n", -1))
    {
        // The supplicant's heading line has no tabs, so it yields one field and the count drops
        // it.
        const std::vector<std::string> fields = splitFields(line, "\t", 5);
        if (fields.size() != 5)
            continue;
        BssId bssid;
        // The address comes from the supplicant: a malformed one leaves that access point out.
        if (!BssId::bParse(fields[0], bssid))
            continue;
        std::string bss;
        if (wpa_ctrl_request(port, "BSS " + bssid.toString(), bss, nullptr) != 0)
            continue;
        int noise = -1, qual = -1, level = -1;
        std::string flags;
        for (const std::string& l : splitFields(bss, "\n", -1))
        {
            const std::vector<std::string> kv = splitFields(l, "=", 2);
            if (kv.size() != 2)
                continue;
            if (kv[0] == "noise")
                noise = std::atoi(kv[1].c_str());
            else if (kv[0] == "qual")
                qual = std::atoi(kv[1].c_str());
            else if (kv[0] == "level")
                level = std::atoi(kv[1].c_str());
            else if (kv[0] == "flags")
                flags = kv[1];
        }
        AccessPointInfo ap;
        ap.bssid = bssid;
        ap.ssid = fields[4];
        // Signal above noise: level -60 with noise -95 gives 35. With noise 0 the quality figure
        // is used.
        ap.signal = noise != 0 ? level - noise : qual;
        ap.security = iSecurityFromFlags(flags);
        ap.cipher = iCipherFromFlags(flags);
        list.push_back(ap);
    }
    return list;
}

bool WL::getStatus(AccessPointInfo& info)
{
    std::string reply;
    if (wpa_ctrl_request(controllingPort(), "STATUS", reply, nullptr) != 0)
        return false;
    // Working on a copy leaves info untouched by a malformed address. Values the reply lacks stay
    // the caller's, and info is updated even when the link turns out not to be complete.
    AccessPointInfo next = info;
    bool associated = false;
    for (const std::string& line : splitFields(reply, "\n", -1))
    {
        const std::vector<std::string> kv = splitFields(line, "=", 5);
        if (kv.size() != 2)
            continue;
        if (kv[0] == "wpa_state")
            associated = kv[1] == "COMPLETED";
        else if (kv[0] == "bssid" && !BssId::bParse(kv[1], next.bssid))
            return false; // a malformed address is an error, the record stays as it was
        else if (kv[0] == "ssid")
            next.ssid = kv[1];
    }
    info = next;
    if (!associated || info.ssid.empty())
        return false;
    // The first scan entry with the same name replaces the whole record, bringing in signal,
    // security and cipher. Without a match the STATUS data stands and the result is still true.
    for (const AccessPointInfo& ap : getScanResults())
    {
        if (ap.ssid == info.ssid)
        {
            info = ap;
            break;
        }
    }
    return true;
}

bool WL::isAssociated()
{
    AccessPointInfo info;
    return getStatus(info);
}

// Hex spares the command any quoting of spaces or quotes in the name: "Ab" becomes 4162.
std::string WL::strSsidValue(const std::string& ssid)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : ssid)
    {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// An empty result means the passphrase is refused, and associateWpa2Psk then sends nothing. 64
// characters that are not all hex digits are refused, being one too long for quoted text.
std::string WL::strPskValue(const std::string& passphrase)
{
    if (passphrase.size() >= 8 && passphrase.size() <= 63 && isPrintable(passphrase))
        return "\"" + passphrase + "\"";
    // 64 hex digits are the key itself, which the supplicant takes without quotes.
    if (passphrase.size() == 64 && isHex(passphrase))
        return passphrase;
    return std::string();
}

std::string WL::strWepKeyValue(const std::string& key)
{
    if ((key.size() == 10 || key.size() == 26 || key.size() == 32) && isHex(key))
        return key;
    // A quoted text key of 5, 13 or 16 characters.
    const size_t n = key.size();
    // The lengths count the two quotes, so 5 characters give 7.
    if ((n == 7 || n == 15 || n == 18) && key.front() == '"' && key.back() == '"')
    {
        const std::string inner = key.substr(1, n - 2);
        if (isPrintable(inner) && inner.find('"') == std::string::npos)
            return key;
    }
    return std::string();
}

// True means the supplicant accepted the commands, not that the link is up; isAssociated tells
// that.
bool WL::associate(const NetworkAssociationInfo& info, bool flag)
{
    if (!info.ready())
        return false;
    // A scan reports a WEP network as open with the WEP cipher: the key it needs picks the sequence.
    if (info.needsWepKey())
        return associateWepPsk(info, flag);
    switch (info.security)
    {
    case SecurityOpen:
        return associateOpen(info, flag);
    case SecurityWep:
        return associateWepPsk(info, flag);
    case SecurityWpaPsk:
        return associateWpaPsk(info, flag);
    case SecurityWpaEap:
        return associateWpaEap(info, flag);
    case SecurityWpa2Psk:
        return associateWpa2Psk(info, flag);
    case SecurityWpa2Eap:
        return associateWpa2Eap(info, flag);
    default:
        return false;
    }
}

bool WL::associateOpen(const NetworkAssociationInfo&, bool)
{
    return false;
}

bool WL::associateWepPsk(const NetworkAssociationInfo& info, bool flag)
{
    const std::string key = strWepKeyValue(info.wepKey);
    if (!flag || key.empty())
        return false;
    // Later lines address network 0 without reading ADD_NETWORK's reply, so the list relies on the
    // new network getting the number that the removal frees.
    return runProcedure({"REMOVE_NETWORK 0", "ADD_NETWORK", "SET_NETWORK 0 ssid " + strSsidValue(info.ssid),
                         "SET_NETWORK 0 key_mgmt NONE", "SET_NETWORK 0 wep_key0 " + key,
                         "SET_NETWORK 0 wep_tx_keyidx 0", "ENABLE_NETWORK 0", "SAVE_CONFIG"});
}

bool WL::associateWpa2Psk(const NetworkAssociationInfo& info, bool flag)
{
    const std::string psk = strPskValue(info.passphrase);
    if (!flag || psk.empty())
        return false;
    // Ciphers and proto are fixed to CCMP and RSN whatever cipher info carries. Enabling follows
    // the settings, and saving comes last so the complete network is stored.
    return runProcedure({"REMOVE_NETWORK 0", "ADD_NETWORK", "SET_NETWORK 0 ssid " + strSsidValue(info.ssid),
                         "SET_NETWORK 0 key_mgmt WPA-PSK", "SET_NETWORK 0 psk " + psk, "SET_NETWORK 0 pairwise CCMP",
                         "SET_NETWORK 0 group CCMP", "SET_NETWORK 0 proto RSN", "ENABLE_NETWORK 0", "SAVE_CONFIG"});
}

// These kinds have no procedure: refused without a word to the supplicant.
bool WL::associateWpaPsk(const NetworkAssociationInfo&, bool)
{
    putLine("WPA-PSK association is not supported");
    return false;
}

bool WL::associateWpaEap(const NetworkAssociationInfo&, bool)
{
    putLine("WPA-EAP association is not supported");
    return false;
}

bool WL::associateWpa2Eap(const NetworkAssociationInfo&, bool)
{
    putLine("WPA2-EAP association is not supported");
    return false;
}

void WL::disassociate(const NetworkAssociationInfo&)
{
    putLine("disassociate is not supported");
}
