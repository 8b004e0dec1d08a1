#include "simservices/SimAccessPoints.h"

#include "simservices/TestSupplicant.h"

namespace SimServices
{
const std::vector<SAccessPoint>& fieldAccessPoints()
{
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
        results += p.bssid + '\t' + std::to_string(p.frequency) + '\t' + std::to_string(p.level) + '\t' + p.flags +
                   '\t' + p.ssid + '\n';
        // A noise floor of -95 dBm: the console shows level above noise.
        supplicant.vReply("BSS " + p.bssid, "bssid=" + p.bssid + "\nfreq=" + std::to_string(p.frequency) +
                                                "\nqual=0\nnoise=-95\nlevel=" + std::to_string(p.level) +
                                                "\nflags=" + p.flags + "\nssid=" + p.ssid + "\n");
    }
    supplicant.vReply("SCAN_RESULTS", results);
    supplicant.vReply("SCAN", "OK\n");
    supplicant.vReply("STATUS", "wpa_state=DISCONNECTED\naddress=02:00:00:00:00:99\n");
    supplicant.vReply("PING", "PONG\n");
    // The new network's number, as the supplicant answers; every other command is accepted.
    supplicant.vReply("ADD_NETWORK", "0\n");
}
} // namespace SimServices
