// The access points a simulated WLAN sees: a few of each security kind the console tells apart,
// scripted into a supplicant stand-in as its scan results and their BSS records.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace SimServices
{
class CTestSupplicant;

struct SAccessPoint
{
    std::string bssid;
    int frequency = 2412; // MHz
    int level = -50;      // dBm
    std::string flags;    // as the supplicant prints them, e.g. "[WPA2-PSK-CCMP][ESS]"
    std::string ssid;
};

// Open, WEP, WPA-PSK, WPA2-PSK and WPA2-EAP networks, two or three of each, at varied strengths.
const std::vector<SAccessPoint>& fieldAccessPoints();

// Answers SCAN, SCAN_RESULTS, BSS <bssid>, ADD_NETWORK and STATUS (not associated) for the given
// access points.
void vScriptAccessPoints(CTestSupplicant& supplicant, const std::vector<SAccessPoint>& points);

// Follows the console's join procedure on a scripted supplicant: once network 0 is enabled with the
// ssid of one of the points, STATUS reports that point as joined; removing network 0 leaves it. Keys
// are not checked: the stand-in has none to hold them against.
class CJoinFollower
{
public:
    CJoinFollower(CTestSupplicant& supplicant, const std::vector<SAccessPoint>& points);
    // Looks at the commands that arrived since the last call.
    void vPoll();
    const std::string& joinedSsid() const { return m_joined; }

private:
    CTestSupplicant& m_supplicant;
    const std::vector<SAccessPoint>& m_points;
    std::size_t m_seen = 0;
    std::string m_pendingSsid;
    std::string m_joined;
};
} // namespace SimServices
