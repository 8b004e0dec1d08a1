/*
 * Pins the limits of the wireless records. Readiness and signal bars are checked from tables whose
 * rows sit around the limits. Address text is checked through both ways in: the parser, which
 * reports bad text by returning false, and the constructor, which asserts.
 */
#include "Platform/WLanRecords.h"

#include <gtest/gtest.h>

namespace WL = LibPlatform::WLan;

TEST(WLanRecords, ReadyByKind)
{
    struct Case
    {
        int security, keyMode;
        const char *ssid, *passphrase, *wepKey;
        bool ready;
    };
    // The rows below keep raw pointers into these two strings, so both must outlive the table.
    const std::string p64(64, 'a'), p65(65, 'a');
    // A WPA2 passphrase needs 8 to 64 characters, so 7 and 65 fail. Key mode 2 makes an open
    // network depend on its WEP key.
    const Case cases[] = {
        {WL::SecurityWpa2Psk, 1, "net", "1234567", "", false},
        {WL::SecurityWpa2Psk, 1, "net", "12345678", "", true},
        {WL::SecurityWpa2Psk, 1, "net", p64.c_str(), "", true},
        {WL::SecurityWpa2Psk, 1, "net", p65.c_str(), "", false},
        {WL::SecurityWpa2Psk, 1, "", "12345678", "", false},
        {WL::SecurityWpaPsk, 1, "net", "12", "", false},
        {WL::SecurityOpen, 1, "net", "", "", true},
        {WL::SecurityOpen, 2, "net", "", "ab", false}, // a WEP network as the scan reports it
        {WL::SecurityOpen, 2, "net", "", "abc", true},
        {WL::SecurityWep, 1, "net", "", "ab", false},
        {WL::SecurityWep, 1, "net", "", "abcde", true},
        {WL::SecurityWpa2Eap, 1, "net", "secret", "", false},
    };
    for (const Case& c : cases)
    {
        WL::NetworkAssociationInfo info;
        info.setSsid(c.ssid).setPassphrase(c.passphrase).setWepKey(c.wepKey).setSecurity(c.security);
        info.setKeyMode(c.keyMode);
        EXPECT_EQ(info.ready(), c.ready) << c.security << " " << c.keyMode << " '" << c.passphrase << "'";
    }
}

TEST(WLanRecords, BssIdTextForms)
{
    const WL::BssId id("0A:1b:C2:03:ff:00");
    EXPECT_EQ(id.toString(), "0a:1b:c2:03:ff:00");
    EXPECT_EQ(id.bytes[0], 0x0A);
    EXPECT_EQ(id.bytes[5], 0x00);
    EXPECT_EQ(WL::BssId().toString(), "00:00:00:00:00:00");

    // Starts as a good address, so that a refused parse which wrote to it would show.
    WL::BssId out = id;
    for (const char* bad : {"0a:1b:c2:03:ff:0", "0a:1b:c2:03:ff:000", "", "0a:1b:c2:03:fg:00"})
    {
        EXPECT_FALSE(WL::BssId::bParse(bad, out)) << bad;
        EXPECT_EQ(out, id);
    }
}

TEST(WLanRecordsDeathTest, BssIdConstructorWantsSeventeenCharacters)
{
    EXPECT_DEATH(WL::BssId("0a:1b:c2"), "bssStr.size\\(\\) == 17");
}

TEST(WLanRecords, SignalBars)
{
    // Five units make one bar: 19 gives 3, 24 gives 4. Negative signals give 0 and 60 stays at 5.
    const std::pair<int, int> cases[] = {{-1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 3}, {24, 4}, {25, 5}, {60, 5}};
    for (const auto& [signal, bars] : cases)
        EXPECT_EQ(WL::signalBars(signal), bars) << signal;
}
