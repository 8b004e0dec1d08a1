/*
 * Plays a radio neighbourhood for a test supplicant: it scripts scan, detail and status replies
 * from a list of access points, then acts out a join by following the commands the supplicant
 * recorded. Scripting comes first, since it sets the status to disconnected and would undo a join
 * already shown. After that the status changes only when the follower is polled, so whoever drives
 * it must keep polling while the console connects.
 */
#include "simservices/SimAccessPoints.h"

#include "simservices/TestSupplicant.h"

namespace SimServices
{
namespace
{
const char* const kDisconnected = "wpa_state=DISCONNECTED\naddress=02:00:00:00:00:99\n";

// The console writes an ssid as hex digits; a quoted ssid is taken as it stands.
std::string ssidOf(const std::string& value)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    // Malformed hex yields an empty name, which vPoll never matches to an access point.
    if (value.size() % 2 != 0)
        return {};
    std::string out;
    for (std::size_t i = 0; i < value.size(); i += 2)
    {
        const auto nibble = [](char c) -> int
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        const int hi = nibble(value[i]);
        const int lo = nibble(value[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        // Each pair of digits is one byte: 4f6c64 becomes "Old", its first byte being 4 * 16 + 15
        // = 79.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}
} // namespace

const std::vector<SAccessPoint>& fieldAccessPoints()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries range over open, WEP, WPA, WPA2, mixed and enterprise networks, with
    // levels from -38 to -83.
    static const std::vector<SAccessPoint> points = {
        {"02:00:00:00:01:01", 2412, -41, "[ESS]", "Farm Guest"},
        {"02:00:00:00:01:02", 2462, -78, "[ESS]", "Grain Elevator"},
        {"02:00:00:00:02:01", 2437, -55, "[WEP][ESS]", "Machine Shed"},
        {"02:00:00:00:02:02", 2422, -83, "[WEP][ESS]", "Old Barn"},
        {"02:00:00:00:03:01", 2442, -62, "[WPA-PSK-TKIP][ESS]", "Pump House"},
        {"02:00:00:00:03:02", 2417, -70, "[WPA-PSK-CCMP][ESS]", "Silo North"},
        {"02:00:00:00:04:01", 2412, -38, "[WPA2-PSK-CCMP][ESS]", "Field Office"},
        {"02:00:00:00:04:02", 2452, -66, "[WPA2-PSK-CCMP][WPS][ESS]", "Workshop"},
        {"02:00:00:00:04:03", 2457, -74, "[WPA-PSK-TKIP][WPA2-PSK-CCMP][ESS]", "Yard Camera"},
        {"02:00:00:00:05:01", 2427, -59, "[WPA2-EAP-CCMP][ESS]", "Co-op Staff"},
        {"02:00:00:00:05:02", 2447, -80, "[WPA-EAP-TKIP][ESS]", "Dealer Service"},
    };
    return points;
}

void vScriptAccessPoints(CTestSupplicant& supplicant, const std::vector<SAccessPoint>& points)
{
    std::string results = "bssid / frequency / signal level / flags / ssid\n";
    for (const SAccessPoint& p : points)
    {
        // Tabs separate the fields because names such as "Farm Guest" contain spaces.
        results += p.bssid + '\t' + std::to_string(p.frequency) + '\t' + std::to_string(p.level) + '\t' + p.flags +
                   '\t' + p.ssid + '\n';
        // A noise floor of -95 dBm: the console shows level above noise.
        supplicant.vReply("BSS " + p.bssid, "bssid=" + p.bssid + "\nfreq=" + std::to_string(p.frequency) +
                                                "\nqual=0\nnoise=-95\nlevel=" + std::to_string(p.level) +
                                                "\nflags=" + p.flags + "\nssid=" + p.ssid + "\n");
    }
    supplicant.vReply("SCAN_RESULTS", results);
    // The results are scripted already, so a scan has nothing to wait for.
    supplicant.vReply("SCAN", "OK\n");
    supplicant.vReply("STATUS", kDisconnected);
    supplicant.vReply("PING", "PONG\n");
    // The new network's number, as the supplicant answers; every other command is accepted.
    supplicant.vReply("ADD_NETWORK", "0\n");
}

CJoinFollower::CJoinFollower(CTestSupplicant& supplicant, const std::vector<SAccessPoint>& points)
    : m_supplicant(supplicant), m_points(points)
{
}

void CJoinFollower::vPoll()
{
    // The full command list comes back on each call; m_seen remembers how far earlier polls got,
    // so each command is acted on once and in order.
    const std::vector<std::string> all = m_supplicant.commands();
    // The number 0 matches the scripted ADD_NETWORK answer, and the trailing space leaves just the
    // value after the prefix.
    static const std::string kSsid = "SET_NETWORK 0 ssid ";
    for (; m_seen < all.size(); ++m_seen)
    {
        const std::string& c = all[m_seen];
        if (c.rfind(kSsid, 0) == 0)
            m_pendingSsid = ssidOf(c.substr(kSsid.size()));
        else if (c == "REMOVE_NETWORK 0")
        {
            // Forgetting the name as well means a later enable joins nothing until an ssid is set
            // again.
            m_pendingSsid.clear();
            m_joined.clear();
            m_supplicant.vReply("STATUS", kDisconnected);
        }
        else if (c == "ENABLE_NETWORK 0")
            for (const SAccessPoint& p : m_points)
                if (!m_pendingSsid.empty() && p.ssid == m_pendingSsid)
                {
                    // Reached when the network is enabled after its ssid was set. The name alone
                    // decides: other settings, such as a key, are not looked at, and an unknown
                    // name leaves the status as it was.
                    m_joined = p.ssid;
                    m_supplicant.vReply("STATUS", "bssid=" + p.bssid + "\nfreq=" + std::to_string(p.frequency) +
                                                      "\nssid=" + p.ssid +
                                                      "\nid=0\nmode=station\nwpa_state=COMPLETED\n"
                                                      "ip_address=192.168.7.23\naddress=02:00:00:00:00:99\n");
                    // The first access point with the name wins, should the list hold it twice.
                    break;
                }
    }
}
} // namespace SimServices
