// The access points a simulated WLAN sees: a few of each security kind the console tells apart,
// scripted into a supplicant stand-in as its scan results and their BSS records.
#pragma once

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

// Answers SCAN, SCAN_RESULTS, BSS <bssid>, ADD_NETWORK and STATUS (not associated: joining is
// accepted but never completes) for the given access points.
void vScriptAccessPoints(CTestSupplicant& supplicant, const std::vector<SAccessPoint>& points);
} // namespace SimServices
