// Replies of the WiFi supplicant on its control socket, as the console reads them: the scan list
// and each access point's BSS record, the status (with an event datagram arriving just before
// it), and the replies to the commands of an association. A stand-in supplicant in the sandbox
// answers from the input's parts: scan results, BSS record, status, event, command reply.
#include "FuzzSupport.h"

#include "Platform/WLanControl.h"
#include "Platform/WLanRecords.h"
#include "simservices/TestSupplicant.h"

#include <filesystem>
#include <memory>
#include <string>

namespace WL = LibPlatform::WLan;

int SvFuzz::wifiReplies(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    static std::unique_ptr<SimServices::CTestSupplicant> supplicant;
    if (!supplicant)
    {
        std::filesystem::create_directories(strWpaLocalFolder());
        supplicant = std::make_unique<SimServices::CTestSupplicant>(WL::strControlDirectory());
    }
    const std::vector<std::string_view> input = parts(view(data, size), 5);
    // A reply never starts with '<' and an event always does (the supplicant's own framing); without
    // that the client would take one for the other and every later reply would be a step behind.
    auto part = [&](std::size_t i)
    {
        std::string text = i < input.size() ? std::string(input[i]) : std::string();
        if (i == 3)
            return text.empty() || text[0] == '<' ? text : "<3>" + text;
        while (!text.empty() && text[0] == '<')
            text.erase(0, 1);
        return text;
    };

    supplicant->vReply("SCAN_RESULTS", part(0));
    supplicant->vOnPrefix("BSS ", {part(1), false, {}});
    supplicant->vOnExact("STATUS", {part(2), false, part(3)});
    const std::string reply = input.size() > 4 ? part(4) : std::string("OK\n");
    supplicant->vOnPrefix("SET_NETWORK", {reply, false, {}});
    supplicant->vOnPrefix("ENABLE_NETWORK", {reply, false, {}});
    supplicant->vOnPrefix("SELECT_NETWORK", {reply, false, {}});

    for (const WL::AccessPointInfo& ap : WL::getScanResults())
    {
        ap.bssid.toString();
        WL::signalBars(ap.signal);
        WL::strSsidValue(ap.ssid);
    }
    WL::AccessPointInfo info;
    if (WL::getStatus(info))
    {
        WL::NetworkAssociationInfo join;
        join.setSsid(info.ssid.c_str()).setSecurity(WL::SecurityWpa2Psk).setPassphrase("fieldpass1");
        WL::associate(join, true);
    }
    WL::isAssociated();
    return 0;
}
