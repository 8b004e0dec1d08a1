/*
 * Exercises a WLAN layer that controls wpa_supplicant through text commands on a local socket. A
 * test supplicant listens in the control directory, gives the replies a test sets up and keeps a
 * list of the commands it received, which the tests compare with the expected sequence. It
 * normally has to exist before the first call into the layer, because a failed connection attempt
 * is remembered. The tests go from connecting and single requests through scanning and joining a
 * network to the connection status; flag parsing, field splitting and key masking are checked
 * without a supplicant.
 */
#include "Platform/WLanControl.h"
#include "TestEnv.h"
#include "simservices/TestSupplicant.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace WLanControlTestFile {

namespace WL = LibPlatform::WLan;
using SimServices::CTestSupplicant;

namespace
{
class WLanControl : public ::testing::Test
{
protected:
    // The client's own socket files are created in this folder, so it must exist before a
    // connection is opened.
    void SetUp() override { std::filesystem::create_directories(strWpaLocalFolder()); }

    // The supplicant answers; the connections are opened and the monitor attached.
    CTestSupplicant& supplicant()
    {
        // Created on first use, so that a test decides when the supplicant appears; until then
        // nothing answers in the control directory.
        if (!m_sup)
            m_sup = std::make_unique<CTestSupplicant>(WL::strControlDirectory());
        return *m_sup;
    }
    // Tests pass the number of commands seen before an action, which hides earlier ones such as
    // ATTACH. A start beyond the end is limited to the size and gives an empty list.
    std::vector<std::string> commandsAfter(size_t from)
    {
        std::vector<std::string> all = supplicant().commands();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }

    std::unique_ptr<CTestSupplicant> m_sup;
};

// The reply for one access point. With a quality of 0 the expected signal is 50, which equals
// level minus noise: -45 - (-95).
const char* const WPA2_BSS = "bssid=00:11:22:33:44:55\nflags=[WPA-PSK-CCMP][WPA2-PSK-CCMP][ESS]\nlevel=-45\n"
                             "noise=-95\nqual=0\n";
} // namespace

TEST_F(WLanControl, MissingSupplicantIsReportedOnce)
{
    testing::internal::CaptureStdout();
    EXPECT_FALSE(WL::isPresent());
    // The second call must print nothing, so the captured text holds the message once.
    EXPECT_FALSE(WL::isPresent());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Checking for 802.11... No 802.11 found\n");

    // A supplicant that comes later stays unseen: the failed attempt is remembered.
    supplicant();
    EXPECT_FALSE(WL::isPresent());
    EXPECT_TRUE(WL::getScanResults().empty());
    EXPECT_FALSE(WL::isAssociated());
    WL::NetworkAssociationInfo info;
    info.setSsid("net").setSecurity(WL::SecurityWpa2Psk).setPassphrase("password1");
    EXPECT_FALSE(WL::associate(info, true));
    // Not even an ATTACH arrived, so none of the calls above tried to connect again.
    EXPECT_TRUE(supplicant().commands().empty());
    EXPECT_EQ(wpa_ctrl_command(WL::controllingPort(), "SCAN"), SVFamily::IOError);
}

TEST_F(WLanControl, ConnectsAttachesAndSurvivesAStaleLocalSocket)
{
    supplicant();
    // A file left by an earlier process with the same id.
    std::ofstream(strWpaLocalFolder() + "/wpa_ctrl_" + std::to_string(::getpid()) + "-1") << "";
    testing::internal::CaptureStdout();
    // Binding a local socket to a path that exists fails, so this succeeds only if the leftover
    // file is cleared away first.
    EXPECT_TRUE(WL::isPresent());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Checking for 802.11... ", 0), 0U) << out;
    EXPECT_NE(out.find("Found 802.11\n"), std::string::npos) << out;
    // ATTACH asks the supplicant to send its events to this connection, which the monitor needs.
    EXPECT_EQ(supplicant().commands(), std::vector<std::string>{"ATTACH"});
    EXPECT_EQ(supplicant().iAttached(), 1);
    EXPECT_EQ(WL::firstInterfaceName(), "wlan0");
}

TEST_F(WLanControl, RequestRepliesAndTheirResults)
{
    CTestSupplicant& sup = supplicant();
    sup.vReply("A", "FAIL\n");
    sup.vReply("B", "UNKNOWN COMMAND\n");
    sup.vReply("C", "");
    // The three values are the reply, whether to stay silent, and an event sent ahead of the
    // reply. Events start with a level such as <3>, which tells them apart from replies.
    sup.vOnExact("D", {"OK\n", false, "<3>CTRL-EVENT-SCAN-STARTED "});
    sup.vOnExact("E", {"", true, {}});
    wpa_ctrl* port = WL::controllingPort();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(wpa_ctrl_command(port, "A"), SVFamily::CommandFail);
    EXPECT_EQ(wpa_ctrl_command(port, "B"), SVFamily::BadCommand);
    EXPECT_EQ(wpa_ctrl_command(port, "C"), SVFamily::CommandOkay); // an empty reply
    std::string reply;
    EXPECT_EQ(wpa_ctrl_request(port, "D", reply, nullptr), 0);
    EXPECT_EQ(reply, "OK\n"); // the event before it was passed over
    testing::internal::CaptureStdout();
    EXPECT_EQ(wpa_ctrl_command(port, "E"), SVFamily::TimedOut);
    // The monitor thread may print its own lines in between.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("wpa_ctrl_command(E) -> TimedOut\n"), std::string::npos);
    // A missing connection has a result of its own, different from the 0 of a completed request.
    EXPECT_EQ(wpa_ctrl_request(nullptr, "X", reply, nullptr), -3);
    EXPECT_STREQ(SVFamily::pcCommandResultName(-1), "???");
}

TEST_F(WLanControl, ScanResults)
{
    CTestSupplicant& sup = supplicant();
    // Four entries follow the header. The first has a tab inside its name, the second an address
    // of only five bytes, the third an empty name and an address in capitals, and the fourth gets
    // no answer to its BSS query.
    sup.vOnExact("SCAN_RESULTS", {"bssid / frequency / signal level / flags / ssid\n"
                                  "00:11:22:33:44:55\t2412\t-45\t[WPA2-PSK-CCMP]\tField\tNet\n"
                                  "00:11:22:33:44\t2412\t-45\t[ESS]\tshort address\n"
                                  "AA:BB:CC:DD:EE:01\t2437\t-60\t[ESS]\t\n"
                                  "aa:bb:cc:dd:ee:02\t2437\t-60\t[ESS]\tno bss\n",
                                  false, "<3>CTRL-EVENT-BSS-ADDED 1"});
    sup.vReply("BSS 00:11:22:33:44:55", WPA2_BSS);
    // The query uses the address in lower case although the scan table gave it in capitals.
    sup.vReply("BSS aa:bb:cc:dd:ee:01", "flags=[WEP][ESS]\nqual=37\nnoise=0\nlevel=-60\n");
    sup.vOnExact("BSS aa:bb:cc:dd:ee:02", {"", true, {}});

    const std::vector<WL::AccessPointInfo> aps = WL::getScanResults();
    // The short address and the unanswered query each drop their entry without ending the scan;
    // the empty name is kept.
    ASSERT_EQ(aps.size(), 2U);
    EXPECT_EQ(aps[0].bssid.toString(), "00:11:22:33:44:55");
    EXPECT_EQ(aps[0].ssid, "Field\tNet");
    EXPECT_EQ(aps[0].security, WL::SecurityWpa2Psk);
    EXPECT_EQ(aps[0].cipher, WL::CipherCcmp);
    EXPECT_EQ(aps[0].signal, 50);
    EXPECT_EQ(WL::signalBars(aps[0].signal), 5);
    EXPECT_EQ(aps[1].ssid, "");
    // A quality other than 0 is used directly; level and noise do not enter into it.
    EXPECT_EQ(aps[1].signal, 37);
    // WEP does not show in the security value, only in the cipher, so callers need both to
    // recognise such a network.
    EXPECT_EQ(aps[1].security, WL::SecurityOpen);
    EXPECT_EQ(aps[1].cipher, WL::CipherWep);
}

TEST(WLanFlags, SecurityCipherAndSplitting)
{
    struct Case
    {
        const char* flags;
        int security, cipher;
    };
    // Where flags are mixed, one outranks the other: WPA2 beside WPA gives 4, EAP beside PSK gives
    // 5, and CCMP beside TKIP gives cipher 1. WEP gives security 0, the same as an open network,
    // but cipher 2.
    for (const Case& c : {Case{"[WPA-PSK-CCMP][WPA2-PSK-CCMP]", 4, 1}, Case{"[WPA2-PSK-CCMP][WPA2-EAP-CCMP]", 5, 1},
                          Case{"[WPA-PSK-TKIP][WPA-PSK-CCMP]", 2, 1}, Case{"[WPA-EAP-TKIP]", 3, 0}, Case{"[WEP]", 0, 2},
                          Case{"[ESS]", 0, 3}})
    {
        EXPECT_EQ(WL::iSecurityFromFlags(c.flags), c.security) << c.flags;
        EXPECT_EQ(WL::iCipherFromFlags(c.flags), c.cipher) << c.flags;
    }
    using V = std::vector<std::string>;
    // An empty text has no fields, whereas a separator at the end of a text does add an empty last
    // one. A limit of -1 means no limit.
    EXPECT_EQ(WL::splitFields("", "\n", -1), V{});
    EXPECT_EQ(WL::splitFields("a\n\nb\n", "\n", -1), (V{"a", "", "b", ""}));
    // With a limit the last field keeps the remaining separators, which is how a network name
    // containing '=' or a tab can stay whole.
    EXPECT_EQ(WL::splitFields("k=v=w", "=", 2), (V{"k", "v=w"}));
    EXPECT_EQ(WL::splitFields("a\tb\tc\td\te\tf", "\t", 5), (V{"a", "b", "c", "d", "e\tf"}));
}

TEST_F(WLanControl, ScanResultsLongerThanOneReplyAreCut)
{
    std::string text = "bssid / frequency / signal level / flags / ssid\n";
    int lines = 0;
    while (text.size() < 6000)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "02:00:00:00:00:%02x\t2412\t-50\t[ESS]\tnetwork number %03d padding\n",
                      lines & 0xff, lines);
        text += line;
        ++lines;
    }
    supplicant().vReply("SCAN_RESULTS", text);
    // The whole lines within the first 4096 bytes; a cut line has fewer than 5 fields.
    const std::string head = text.substr(0, WPA_REPLY_MAX);
    size_t complete = 0;
    for (size_t p = head.find('\n'); p != std::string::npos; p = head.find('\n', p + 1))
        ++complete;
    const size_t expected = complete - 1; // the header line
    EXPECT_EQ(WL::getScanResults().size(), expected);
    EXPECT_LT(expected, static_cast<size_t>(lines));
}

TEST_F(WLanControl, Wpa2PskAssociationSendsTheSequenceWithHiddenKey)
{
    CTestSupplicant& sup = supplicant();
    ASSERT_TRUE(WL::isPresent());
    const size_t before = sup.commands().size();
    WL::NetworkAssociationInfo info;
    // A name may hold any bytes. Quotes or a line break sent as they are could end the command
    // early and start another, so the name goes out as hex digits.
    info.setSsid("Farm \"Net\"\nSAVE_CONFIG").setSecurity(WL::SecurityWpa2Psk).setPassphrase("s3cret pass");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WL::associate(info, true));
    const std::string out = testing::internal::GetCapturedStdout();
    // Network 0 is removed before one is added, so that the settings which follow apply to a fresh
    // entry with that number. It is enabled only once it is fully set, and saved last.
    const std::vector<std::string> expected = {"REMOVE_NETWORK 0",
                                               "ADD_NETWORK",
                                               "SET_NETWORK 0 ssid " + WL::strSsidValue(info.ssid),
                                               "SET_NETWORK 0 key_mgmt WPA-PSK",
                                               "SET_NETWORK 0 psk \"s3cret pass\"",
                                               "SET_NETWORK 0 pairwise CCMP",
                                               "SET_NETWORK 0 group CCMP",
                                               "SET_NETWORK 0 proto RSN",
                                               "ENABLE_NETWORK 0",
                                               "SAVE_CONFIG"};
    EXPECT_EQ(commandsAfter(before), expected);
    // Two hex digits for each byte: 'A' is 41, 'b' is 62 and the line break 0a.
    EXPECT_EQ(WL::strSsidValue("Ab\n"), "41620a");
    EXPECT_EQ(out.find("s3cret"), std::string::npos) << out;
    EXPECT_NE(out.find("wpa_ctrl_command(SET_NETWORK 0 psk *****) -> CommandOkay"), std::string::npos) << out;

    // A raw key of 64 hex digits goes without quotes.
    const std::string raw(64, 'f');
    info.setPassphrase(raw.c_str());
    const size_t mid = sup.commands().size();
    EXPECT_TRUE(WL::associate(info, true));
    EXPECT_EQ(commandsAfter(mid).at(4), "SET_NETWORK 0 psk " + raw);
}

TEST_F(WLanControl, AssociationRefusalsSendNothing)
{
    CTestSupplicant& sup = supplicant();
    ASSERT_TRUE(WL::isPresent());
    const size_t before = sup.commands().size();
    const std::string nonHex64 = std::string(63, 'f') + "g";
    struct Case
    {
        int security, keyMode;
        std::string passphrase, wepKey;
        bool flag;
    };
    // The limits are tested from just outside: 7 characters where 8 are the minimum, and 64
    // characters of which one is not a hex digit. The later entries have a usable passphrase with
    // the flag off, an open network, and plain WPA, all of which are refused.
    const Case cases[] = {
        {WL::SecurityWpa2Psk, 1, "1234567", "", true},           // too short
        {WL::SecurityWpa2Psk, 1, "line\nSAVE_CONFIG", "", true}, // would end the command
        {WL::SecurityWpa2Psk, 1, nonHex64, "", true},
        {WL::SecurityWpa2Psk, 1, "password1", "", false},
        {WL::SecurityOpen, 1, "", "", true},
        {WL::SecurityWpaPsk, 1, "password1", "", true},
        {WL::SecurityWep, 2, "", "12345", true},             // neither hex nor quoted text
        {WL::SecurityWep, 2, "", "0123456789 ENABLE", true}, // extra words
    };
    for (const Case& c : cases)
    {
        WL::NetworkAssociationInfo info;
        info.setSsid("net").setSecurity(c.security).setPassphrase(c.passphrase.c_str()).setWepKey(c.wepKey.c_str());
        info.setKeyMode(c.keyMode);
        EXPECT_FALSE(WL::associate(info, c.flag)) << c.security << " " << c.passphrase << c.wepKey;
    }
    // An unchanged count shows that the checks come before the first command, so a refused request
    // leaves the existing network 0 in place.
    EXPECT_EQ(sup.commands().size(), before);
}

TEST_F(WLanControl, WepAssociationAndARefusedStep)
{
    CTestSupplicant& sup = supplicant();
    ASSERT_TRUE(WL::isPresent());
    sup.vReply("REMOVE_NETWORK 0", "FAIL\n"); // no network 0 yet: does not count
    WL::NetworkAssociationInfo info;
    info.setSsid("barn").setSecurity(WL::SecurityWep).setWepKey("0123456789");
    size_t before = sup.commands().size();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WL::associate(info, true));
    const std::string out = testing::internal::GetCapturedStdout();
    // 6261726e is "barn" in hex. No pairwise, group or proto settings are sent for WEP, and the
    // key goes into slot 0, which is then chosen for sending.
    EXPECT_EQ(commandsAfter(before),
              (std::vector<std::string>{"REMOVE_NETWORK 0", "ADD_NETWORK", "SET_NETWORK 0 ssid 6261726e",
                                        "SET_NETWORK 0 key_mgmt NONE", "SET_NETWORK 0 wep_key0 0123456789",
                                        "SET_NETWORK 0 wep_tx_keyidx 0", "ENABLE_NETWORK 0", "SAVE_CONFIG"}));
    EXPECT_EQ(out.find("0123456789"), std::string::npos) << out;

    info.setWepKey("\"abcde\"");
    // A refusal at the fourth step has to stop the sequence: the key is not sent, and the
    // half-configured network is neither enabled nor saved. Only the refused REMOVE_NETWORK is
    // passed over.
    sup.vReply("SET_NETWORK 0 key_mgmt NONE", "UNKNOWN COMMAND\n");
    before = sup.commands().size();
    EXPECT_FALSE(WL::associate(info, true));
    const std::vector<std::string> sent = commandsAfter(before);
    ASSERT_EQ(sent.size(), 4U);
    EXPECT_EQ(sent.back(), "SET_NETWORK 0 key_mgmt NONE");
}

TEST_F(WLanControl, AWepNetworkAsTheScanReportsItJoinsWithTheWepSequence)
{
    CTestSupplicant& sup = supplicant();
    ASSERT_TRUE(WL::isPresent());
    WL::NetworkAssociationInfo info;
    // The scan reports a WEP network as open with the WEP cipher. With that key mode the open
    // security value must lead to the WEP commands and not to a refusal.
    info.setSsid("barn").setSecurity(WL::SecurityOpen).setWepKey("0123456789");
    info.setKeyMode(WL::CipherWep);
    const size_t before = sup.commands().size();
    EXPECT_TRUE(WL::associate(info, true));
    const std::vector<std::string> sent = commandsAfter(before);
    ASSERT_EQ(sent.size(), 8U);
    EXPECT_EQ(sent.at(3), "SET_NETWORK 0 key_mgmt NONE");
    EXPECT_EQ(sent.at(4), "SET_NETWORK 0 wep_key0 0123456789");
}

TEST_F(WLanControl, Status)
{
    CTestSupplicant& sup = supplicant();
    // The first line is skipped whatever it says, so any text will do as the header.
    sup.vReply("SCAN_RESULTS", "header\n00:11:22:33:44:55\t2412\t-45\t[WPA2-PSK-CCMP]\tField\n");
    sup.vReply("BSS 00:11:22:33:44:55", WPA2_BSS);

    sup.vReply("STATUS", "bssid=00:11:22:33:44:55\nssid=Field\nwpa_state=COMPLETED\n");
    WL::AccessPointInfo info;
    EXPECT_TRUE(WL::getStatus(info));
    // The status reply holds no signal or security; both come from the scan entry with the same
    // address.
    EXPECT_EQ(info.signal, 50);
    EXPECT_EQ(info.security, WL::SecurityWpa2Psk);

    // Not in the scan: the address from the status, the rest as the record had it.
    sup.vReply("STATUS", "bssid=02:00:00:00:00:09\nssid=Other\nwpa_state=COMPLETED\n");
    WL::AccessPointInfo other;
    // A value that no reply contains, so finding it again shows that the field was left alone.
    other.signal = 7;
    EXPECT_TRUE(WL::getStatus(other));
    EXPECT_EQ(other.bssid.toString(), "02:00:00:00:00:09");
    EXPECT_EQ(other.signal, 7);

    sup.vReply("STATUS", "bssid=02:00:00:00:00:09\nssid=a=b\nwpa_state=COMPLETED\n");
    EXPECT_FALSE(WL::isAssociated());
    // An address and a name are not enough to count as associated while the state is still
    // SCANNING.
    sup.vReply("STATUS", "bssid=02:00:00:00:00:09\nssid=Field\nwpa_state=SCANNING\n");
    EXPECT_FALSE(WL::isAssociated());

    // A malformed address is an error, and the record stays as it was.
    sup.vReply("STATUS", "bssid=02:00:00:00:00:9\nssid=Field\nwpa_state=COMPLETED\n");
    // The copy holds "Other" while the reply says "Field", so a partly updated record would show
    // in the name.
    WL::AccessPointInfo kept = other;
    EXPECT_FALSE(WL::getStatus(kept));
    EXPECT_EQ(kept.ssid, "Other");
}

TEST(WLanMasking, KeyValuesNeverReachTheLog)
{
    // The mask covers everything after the variable name, so a key containing a space does not
    // leave its second word in the log.
    EXPECT_EQ(strMaskedWpaCommand("SET_NETWORK 0 psk \"abc def\""), "SET_NETWORK 0 psk *****");
    EXPECT_EQ(strMaskedWpaCommand("SET_NETWORK 0 wep_key0 0123456789"), "SET_NETWORK 0 wep_key0 *****");
    // Names are not secret and stay readable; only the values of key settings are masked.
    EXPECT_EQ(strMaskedWpaCommand("SET_NETWORK 0 ssid 6261726e"), "SET_NETWORK 0 ssid 6261726e");
    EXPECT_EQ(strMaskedWpaCommand("SAVE_CONFIG"), "SAVE_CONFIG");
}

}  // namespace WLanControlTestFile
