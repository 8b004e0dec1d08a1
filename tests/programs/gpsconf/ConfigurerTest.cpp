/*
 * Checks the commands that the receiver drivers send, and how a connected receiver is recognised,
 * against a fake serial port. A test builds a driver on the port, calls a setter or a query and
 * compares what the port recorded: writes, pauses, drains, flushes and rate changes, in order.
 * Replies come from the port's responder, which sees each write and the current baud rate, or from
 * its input queue. Some constructors send commands themselves, so tests of those drivers first
 * note the number of writes or clear the events. The detection tests put a scripted receiver
 * behind the port and follow which driver kind is chosen.
 */
#include "CAutonomousCSI.h"
#include "CAutonomousNovatel.h"
#include "CAutonomousV1.h"
#include "COEMStar.h"
#include "FakeComPort.h"
#include "GpsConf.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ConfigurerTestFile {

namespace
{
using Strings = std::vector<std::string>;

// The set is ordered and free of duplicates, but the flags lose the order in which a case lists
// its numbers. Drivers that take two satellites must therefore choose by number.
PrnFlags prns(const std::set<int>& set)
{
    return GpsConf::abBuildPrnFlags(set);
}

// Choosing every satellite is a case of its own and differs from choosing none: the V1 driver
// answers the first with AUTO channels and the second by disabling SBAS.
PrnFlags allPrns()
{
    PrnFlags ab{};
    vSetAllPrnFlags(ab, true);
    return ab;
}

// The writes with their CR LF line ends taken off, for the text families.
Strings lines(const CFakeComPort& port, size_t from = 0)
{
    // A caller passes the number of writes made so far as from, which leaves out what the
    // constructor sent.
    Strings out;
    const Strings w = port.writes();
    for (size_t i = from; i < w.size(); ++i)
    {
        std::string s = w[i];
        // The size is tested first because substr throws when its start lies beyond the end. For a
        // write shorter than two characters the check fails, and the length in the next line wraps
        // to a huge value that substr cuts to what is there.
        EXPECT_TRUE(s.size() >= 2 && s.substr(s.size() - 2) == "\r\n") << s;
        out.push_back(s.substr(0, s.size() - 2));
    }
    return out;
}

// Builds binary messages from numbers, so values above 127 such as 0x91 need no cast at the call,
// and zero bytes are kept where a plain string literal would end.
std::string bytes(std::initializer_list<int> l)
{
    std::string s;
    for (int b : l)
        s.push_back(static_cast<char>(b));
    return s;
}

// The header up to the semicolon; the tests append their own field lists to it to get replies with
// too few or too many fields.
const std::string kVersionHead = "#VERSIONA,COM1,0,55.0,FINESTEERING,1690,320000.000,00000000,3681,4579;";
// Completes the reply to nine fields after the semicolon, with the model third and the firmware
// sixth. Both arguments must bring their own double quotes, which lets a test leave the closing
// one out.
std::string versionLine(const std::string& model, const std::string& firmware)
{
    return kVersionHead + "1,GPSCARD," + model + ",\"DZZ1\",\"OEMSTAR\"," + firmware +
           ",\"L6X010001RB0000\",\"2011/May/02\",\"09:34:04\"*5e1c06a0\r\n";
}
} // namespace

TEST(CsiCommands, RatesAreQuantisedToWhatTheReceiverKnows)
{
    struct Case
    {
        float fAsked;
        float fNav;
        float fSat;
    };
    // The values sit on both sides of the steps. Position messages get 5 from 3 upwards, 1 from
    // 0.6, 0.2 from 0.1 and otherwise 0, so 2.999 falls to 1 and 0.59 to 0.2. Satellite messages
    // know just 1 and 0, with the step at 0.5.
    for (const Case& c :
         {Case{10, 5, 1}, Case{3, 5, 1}, Case{2.999F, 1, 1}, Case{2.5F, 1, 1}, Case{0.6F, 1, 1}, Case{0.59F, 0.2F, 1},
          Case{0.5F, 0.2F, 1}, Case{0.49F, 0.2F, 0}, Case{0.1F, 0.2F, 0}, Case{0.099F, 0, 0}, Case{0.05F, 0, 0}})
    {
        EXPECT_EQ(CAutonomousCSI::fQuantiseNavRate(c.fAsked), c.fNav) << c.fAsked;
        EXPECT_EQ(CAutonomousCSI::fQuantiseSatRate(c.fAsked), c.fSat) << c.fAsked;
    }
}

// The rate sent depends on the switch and the frequency together. GSV set to 5 while still off
// sends 0, and GGA switched on at 0.05 also sends 0 because that rate rounds down to nothing. A
// rate of 0.2 is written ".2", without the leading zero.
TEST(CsiCommands, RateFieldOfEachMessage)
{
    struct Case
    {
        const char* pcWhat;
        std::function<void(CAutonomousCSI&)> act;
        std::string strSent;
    };
    const std::vector<Case> cases = {
        {"ZDA on at its initial 0.2", [](CAutonomousCSI& c) { c.vOutputZDA(true); }, "$JASC,GPZDA,.2"},
        {"ZDA off", [](CAutonomousCSI& c) { c.vOutputZDA(false); }, "$JASC,GPZDA,0"},
        {"GGA 2.5 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputGGA(true);
             c.vSetGGAFrequency(2.5F);
         },
         "$JASC,GPGGA,1"},
        {"GGA 10 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputGGA(true);
             c.vSetGGAFrequency(10);
         },
         "$JASC,GPGGA,5"},
        {"GGA 0.05 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputGGA(true);
             c.vSetGGAFrequency(0.05F);
         },
         "$JASC,GPGGA,0"},
        {"VTG 0.3 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputVTG(true);
             c.vSetVTGFrequency(0.3F);
         },
         "$JASC,GPVTG,.2"},
        {"GSA 0.5 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputGSA(true);
             c.vSetGSAFrequency(0.5F);
         },
         "$JASC,GPGSA,1"},
        {"GSA 0.49 on",
         [](CAutonomousCSI& c)
         {
             c.vOutputGSA(true);
             c.vSetGSAFrequency(0.49F);
         },
         "$JASC,GPGSA,0"},
        {"GSV on at its initial 1", [](CAutonomousCSI& c) { c.vOutputGSV(true); }, "$JASC,GPGSV,1"},
        {"GSV 5 off", [](CAutonomousCSI& c) { c.vSetGSVFrequency(5); }, "$JASC,GPGSV,0"},
    };
    for (const Case& c : cases)
    {
        // A new port and driver for each case, because switches and frequencies stay in the driver
        // and would leak into the next one.
        CFakeComPort port;
        CAutonomousCSI csi(&port);
        c.act(csi);
        // Each rate command is framed by line ends on both sides.
        EXPECT_EQ(port.writes().back(), "\r\n" + c.strSent + "\r\n") << c.pcWhat;
    }
}

// The source command goes out before the satellite choice, and the choice is sent even when
// corrections are off. At most two satellites are named, the lowest first: 158, 122 and 133 give
// "122,133". No choice and a choice of all both become AUTO.
TEST(CsiCommands, SbasSourceAndSatellites)
{
    struct Case
    {
        std::set<int> prns;
        bool bAll;
        bool bCorrections;
        Strings sent;
    };
    const std::vector<Case> cases = {
        {{}, false, true, {"\r\n$JDIFF,WAAS\r\n", "$JWAASPRN,,,AUTO\r\n"}},
        {{}, true, true, {"\r\n$JDIFF,WAAS\r\n", "$JWAASPRN,,,AUTO\r\n"}},
        {{135, 138}, false, true, {"\r\n$JDIFF,WAAS\r\n", "$JWAASPRN,135,138\r\n"}},
        {{131}, false, true, {"\r\n$JDIFF,WAAS\r\n", "$JWAASPRN,131\r\n"}},
        {{158, 122, 133}, false, true, {"\r\n$JDIFF,WAAS\r\n", "$JWAASPRN,122,133\r\n"}},
        {{}, false, false, {"\r\n$JDIFF,NONE\r\n", "$JWAASPRN,,,AUTO\r\n"}},
    };
    for (const Case& c : cases)
    {
        CFakeComPort port;
        CAutonomousCSI csi(&port);
        csi.vSetSbas(c.bAll ? allPrns() : prns(c.prns), c.bCorrections, true);
        EXPECT_EQ(port.writes(), c.sent);
    }
    CFakeComPort port;
    CAutonomousCSI csi(&port);
    // The two calls together leave a single write, so one of these source codes sends nothing.
    csi.vSetDiffSource(2);
    csi.vSetDiffSource(3);
    EXPECT_EQ(port.writes(), Strings{"\r\n$JDIFF,BEACON\r\n"});
}

// Counting starts at the "$>JI" header itself, so in "$>JI,1,2,3,4,5,6,7.1a,8" the eighth field is
// 7.1a. A reply with seven fields, another header or no reply at all gives an empty version.
TEST(CsiCommands, VersionIsTheEighthFieldOfTheIdentity)
{
    struct Case
    {
        std::string reply;
        std::string version;
    };
    for (const Case& c : {Case{"$>JI,1,2,3,4,5,6,7.1a,8\r\n", "7.1a"},
                          // As the last field it keeps its line end.
                          Case{"$>JI,1,2,3,4,5,6,7.1a\r\n", "7.1a\r\n"}, Case{"$>JI,1,2,3,4,5,6\r\n", ""},
                          Case{"$>JX,1,2,3,4,5,6,7,8\r\n", ""}, Case{"", ""}})
    {
        CFakeComPort port;
        port.input.push_back("noise\r\n"); // discarded before the question
        // The answer comes for the exact question and nothing else, so a changed command would
        // show up as an empty version.
        port.responder = [&](const std::string& w, long) { return w == "$JI\r\n" ? c.reply : std::string(); };
        CAutonomousCSI csi(&port);
        EXPECT_EQ(csi.strGetVersion(), c.version) << c.reply;
        // The flush has to come before the question; otherwise the waiting noise would be read as
        // the start of the reply.
        EXPECT_EQ(port.m_events.front().strKind, "flush");
    }
}

// The match must survive a split between reads ("$>JA" then "PP") and a repeated first character
// ("$$>JAPP"). A foreign character inside the sequence breaks it, be it a line feed from a
// separate read or the X in "$>JAXPP".
TEST(CsiCommands, ProbeMatchesTheAnswerAcrossReads)
{
    struct Case
    {
        std::deque<std::string> pieces;
        bool bFound;
    };
    for (const Case& c : {Case{{"$>JAPP,WAAS\r\n"}, true}, Case{{"$>JA", "PP\r\n"}, true}, Case{{"$$>JAPP\r\n"}, true},
                          Case{{"xx$>J", "\n", "APP\r\n"}, false}, Case{{"$>JAXPP\r\n"}, false}, Case{{}, false}})
    {
        CFakeComPort port;
        port.responder = [&](const std::string& w, long)
        {
            EXPECT_EQ(w, "$JAPP\r\n");
            // The pieces go into the input queue and are not returned as one reply, so that the
            // probe receives them in separate reads.
            port.input = c.pieces;
            return std::string();
        };
        const SvClock::MonoTime tStart = SvClock::now();
        EXPECT_EQ(CAutonomousCSI::bProbe(port), c.bFound) << (c.pieces.empty() ? "" : c.pieces.front());
        if (!c.bFound)
        {
            // A missing answer is accepted as such after the full waiting time of 3000 ms by
            // SvClock, so that a slow receiver is not given up early.
            EXPECT_GE(SvClock::now() - tStart, std::chrono::milliseconds(3000));
        }
    }
}

TEST(NovatelCommands, BinaryMessageFraming)
{
    const uint8_t ucOne = 64;
    const std::vector<uint8_t> m110 = CAutonomousNovatel::vecBuildMessage(110, &ucOne, 1);
    // The frame is 1, the message number, its complement to 255, the payload length, the payload
    // and a two-byte sum with the low byte first. For message 110 the complement is 145, and 1 +
    // 110 + 145 + 1 + 64 = 321 = 0x141, hence 0x41, 0x01.
    EXPECT_EQ(m110, (std::vector<uint8_t>{0x01, 0x6E, 0x91, 0x01, 0x40, 0x41, 0x01}));
    // Without payload the sum covers the header alone: 1 + 7 + 248 + 0.
    EXPECT_EQ(CAutonomousNovatel::vecBuildMessage(7, ""), (std::vector<uint8_t>{0x01, 0x07, 0xF8, 0x00, 0x00, 0x01}));
    const std::vector<uint8_t> m63 = CAutonomousNovatel::vecBuildMessage(63, "UGPS-100");
    // Four header bytes, eight of text and two of sum. The size is asserted first because the
    // lines below index up to byte 13.
    ASSERT_EQ(m63.size(), 14U);
    EXPECT_EQ(std::string(m63.begin() + 4, m63.begin() + 12), "UGPS-100");
    unsigned sum = 0;
    for (size_t i = 0; i < 12; ++i)
        sum += m63[i];
    EXPECT_EQ(m63[12] | (m63[13] << 8), static_cast<int>(sum));
}

TEST(NovatelCommands, RateCodes)
{
    struct Case
    {
        float fHz;
        const char* pcCode;
    };
    // Under 1 Hz the code is the period in whole seconds; 0 reads as off.
    for (const Case& c : {Case{5, "999"}, Case{2, "999"}, Case{1.9F, "001"}, Case{1, "001"}, Case{0.5F, "002"},
                          Case{0.3F, "003"}, Case{0.2F, "005"}, Case{0.001F, "999"}, Case{0, "000"}, Case{-1, "000"}})
        EXPECT_EQ(CAutonomousNovatel::strRateCode(c.fHz), c.pcCode) << c.fHz;
}

// A change to one message sends the rates of all five again, so the sentence must repeat what
// earlier calls set: GGA stays at 999 while GSA and ZDA are added. Setting the rate of a message
// that is off sends the sentence too, with that field still 000.
TEST(NovatelCommands, OneSentenceCarriesEveryMessage)
{
    CFakeComPort port;
    CAutonomousNovatel nov(&port);
    nov.vOutputGGA(true);
    EXPECT_EQ(port.writes().back(), "$PMCAG,005,0,GGA,999,GSA,000,GSV,000,VTG,000,ZDA,000*28\r\n");
    nov.vOutputGSA(true);
    EXPECT_EQ(port.writes().back().substr(0, 36), "$PMCAG,005,0,GGA,999,GSA,001,GSV,000");
    nov.vOutputZDA(true);    // at the initial 0.2 Hz
    nov.vSetGSVFrequency(7); // off: stays 000
    const std::string s = port.writes().back();
    EXPECT_EQ(s.substr(0, 53), "$PMCAG,005,0,GGA,999,GSA,001,GSV,000,VTG,000,ZDA,005*");
    int iSum = 0;
    // The checksum is the exclusive-or of the characters between "$" and "*", without these two.
    // The loop starts at 1 and stops before the last five characters, which are the star, two
    // digits and CR LF.
    for (size_t i = 1; i < s.size() - 5; ++i)
        iSum ^= static_cast<unsigned char>(s[i]);
    char acSum[3];
    std::snprintf(acSum, sizeof(acSum), "%02X", iSum);
    EXPECT_EQ(s.substr(s.size() - 4), std::string(acSum) + "\r\n");
    // Four calls gave four writes, so the constructor itself sends nothing.
    EXPECT_EQ(port.writes().size(), 4U);
}

// The twelve writes have a fixed order: the UGPS-100 message, then the corrections, then the two
// satellite masks. The corrections and the pair of masks each stand between two k000 sentences
// before and two k110 messages after, and both are sent twice in a row.
TEST(NovatelCommands, SbasSendsCorrectionsThenTwoMasks)
{
    const std::string k000 = "$PMCAG,000,0*58\r\n";
    const std::string k110 = bytes({1, 110, 0x91, 1, 64, 0x41, 1});
    // Removes the four header bytes and the two sum bytes, so that the cases need to list just the
    // content.
    auto payload = [](const std::string& message) { return message.substr(4, message.size() - 6); };
    struct Case
    {
        std::set<int> prns;
        bool bCorrections, bType0;
        std::string corrections;   // bytes 0, 2 and 12 of the correction payload
        std::string first, second; // the four mask bytes of each message
    };
    // The last byte listed under corrections follows both flags: 3 with corrections, 5 with type 0
    // as well, and 0 without corrections even though type 0 was asked for. The masks depend on the
    // satellites alone, so they are filled in that last case too.
    const std::vector<Case> cases = {
        {{}, true, false, bytes({2, 0, 3}), bytes({0, 0, 0, 0}), bytes({0, 0, 0, 0})},
        {{133}, true, false, bytes({2, 0, 3}), bytes({111, 129, 0, 0}), bytes({0, 0, 128, 127})},
        {{133}, true, true, bytes({140, 120, 5}), bytes({111, 129, 0, 0}), bytes({0, 0, 128, 127})},
        {{120, 137}, false, true, bytes({2, 0, 0}), bytes({127, 128, 0, 0}), bytes({0, 0, 0, 127})},
    };
    for (const Case& c : cases)
    {
        CFakeComPort port;
        CAutonomousNovatel nov(&port);
        nov.vSetSbas(prns(c.prns), c.bCorrections, c.bType0);
        const Strings w = port.writes();
        ASSERT_EQ(w.size(), 12U);
        // The right side borrows the message's own tail, so this line compares the header and text
        // but not the sum; the framing test covers the sum of this same message. The explicit
        // length of 12 belongs to the string constructor.
        EXPECT_EQ(w[0], std::string("\x01\x3F\xC0\x08UGPS-100", 12) + w[0].substr(12));
        EXPECT_EQ(w[1], k000);
        EXPECT_EQ(w[2], k000);
        const std::string corr = payload(w[3]);
        ASSERT_EQ(corr.size(), 21U);
        EXPECT_EQ(w[3].substr(0, 4), bytes({1, 83, 0xAC, 21}));
        EXPECT_EQ(std::string({corr[0], corr[2], corr[12]}), c.corrections);
        EXPECT_EQ(corr[1], 120);
        EXPECT_EQ(corr[3], 64);
        EXPECT_EQ(w[4], k110);
        EXPECT_EQ(w[5], k110);
        EXPECT_EQ(w[6], k000);
        EXPECT_EQ(w[7], k000);
        EXPECT_EQ(payload(w[8]), "UGPS-0G5" + c.first);
        EXPECT_EQ(payload(w[9]), "UGPS-0G4" + c.second);
        EXPECT_EQ(w[10], k110);
        EXPECT_EQ(w[11], k110);
    }
}

// A port at 9600 has to be moved to 19200 before the GGA log starts, while one already at 19200
// gets no COM command. Both end at 19200 with the same three commands.
TEST(V1Commands, ConstructorSwitchesASlowLineBeforeStartingGga)
{
    for (long lBaud : {9600L, 19200L})
    {
        CFakeComPort port;
        port.iSetBaudRate(lBaud);
        // Setting the rate for the test is itself recorded, so the list is emptied before the
        // constructor runs.
        port.m_events.clear();
        CAutonomousV1 v1(&port);
        Strings expected = {"UNLOG GPGGA", "LOG GPGGALONG ONTIME 0.2", "GGAQUALITY 1 WAAS 2"};
        if (lBaud == 9600)
        {
            expected.insert(expected.begin(), "COM 19200");
            // Said at the old rate, gone from the port, a pause, then the new rate.
            ASSERT_GE(port.m_events.size(), 4U);
            EXPECT_EQ(port.m_events[0].strData, "COM 19200\r\n");
            EXPECT_EQ(port.m_events[0].lBaud, 9600);
            EXPECT_EQ(port.m_events[1].strKind, "drain");
            EXPECT_EQ(port.m_events[2].strData, "100");
            EXPECT_EQ(port.m_events[3].strData, "19200");
        }
        EXPECT_EQ(lines(port), expected);
        EXPECT_EQ(port.lGetBaudRate(), 19200);
        // Every LOG command is followed by a pause and a drain.
        const auto& e = port.m_events;
        // Counted from the end: the log command, its pause of 50, the drain and finally the
        // GGAQUALITY write, which is why the log command is fourth from last.
        const size_t i = e.size() - 4;
        EXPECT_EQ(e[i].strData, "LOG GPGGALONG ONTIME 0.2\r\n");
        EXPECT_EQ(e[i + 1].strData, "50");
        EXPECT_EQ(e[i + 2].strKind, "drain");
    }
}

// The command carries a period and not a rate, so 0.2 Hz becomes 5.0 and 1 Hz becomes 1.0. Setting
// the rate of a message that is still off sends UNLOG, which explains the UNLOG before GSV is
// switched on and the one for VTG at the end.
TEST(V1Commands, LogPeriods)
{
    CFakeComPort port;
    CAutonomousV1 v1(&port);
    const size_t n = port.writes().size();
    v1.vSetZDAFrequency(0);
    v1.vOutputZDA(true);
    v1.vOutputGSA(true); // initial 1 Hz
    v1.vSetGSVFrequency(0.2F);
    v1.vOutputGSV(true);
    v1.vSetVTGFrequency(3);
    EXPECT_EQ(lines(port, n), (Strings{"UNLOG GPZDA", "LOG GPZDA ONTIME inf", "LOG GPGSA ONTIME 1.0", "UNLOG GPGSV",
                                       "LOG GPGSV ONTIME 5.0", "UNLOG GPVTG"}));
}

// Two channels serve SBAS, and the highest numbers win: of 122, 133 and 135, channel 14 gets 135
// and channel 15 gets 133. A single satellite leaves channel 15 idle. Without corrections, or with
// no satellite chosen, SBAS is disabled and no channel is assigned. This differs from the CSI
// driver, which takes the lowest numbers and treats no choice as AUTO.
TEST(V1Commands, SbasChannels)
{
    struct Case
    {
        std::set<int> prns;
        bool bAll, bCorrections, bType0;
        Strings sent;
    };
    const std::vector<Case> cases = {
        {{122, 133, 135},
         false,
         true,
         false,
         {"sbascontrol enable auto 0 none", "ASSIGN 14 135 0 500", "ASSIGN 15 133 0 500"}},
        {{131}, false, true, true, {"sbascontrol enable auto 0 zerototwo", "ASSIGN 14 131 0 500", "ASSIGN 15 IDLE"}},
        {{}, true, true, false, {"sbascontrol enable auto 0 none", "ASSIGN 14 AUTO", "ASSIGN 15 AUTO"}},
        {{131, 140}, false, false, false, {"sbascontrol disable"}},
        {{}, false, true, false, {"sbascontrol disable"}},
    };
    for (const Case& c : cases)
    {
        CFakeComPort port;
        CAutonomousV1 v1(&port);
        const size_t n = port.writes().size();
        v1.vSetSbas(c.bAll ? allPrns() : prns(c.prns), c.bCorrections, c.bType0);
        EXPECT_EQ(lines(port, n), c.sent);
    }
}

// The choice follows the V1 pattern on channels 12 and 13, with the correction source named before
// SBAS is enabled.
TEST(OemStarCommands, SbasChannelsWithTheSourceFirst)
{
    struct Case
    {
        std::set<int> prns;
        bool bCorrections, bType0;
        Strings sent;
    };
    const std::vector<Case> cases = {
        {{133, 135},
         true,
         false,
         {"psrdiffsource sbas", "sbascontrol enable auto 0 none", "ASSIGN 12 135 0 500", "ASSIGN 13 133 0 500"}},
        {{133, 135},
         true,
         true,
         {"psrdiffsource sbas", "sbascontrol enable auto 0 zerototwo", "ASSIGN 12 135 0 500", "ASSIGN 13 133 0 500"}},
        {{140},
         true,
         false,
         {"psrdiffsource sbas", "sbascontrol enable auto 0 none", "ASSIGN 12 140 0 500", "ASSIGN 13 IDLE"}},
        {{}, true, false, {"sbascontrol disable"}},
    };
    for (const Case& c : cases)
    {
        CFakeComPort port;
        COEMStar oem(&port);
        const size_t n = port.writes().size();
        // The number of events is noted as well as that of the writes, because pauses and drains
        // are events but not writes.
        const size_t e = port.m_events.size();
        oem.vSetSbas(prns(c.prns), c.bCorrections, c.bType0);
        EXPECT_EQ(lines(port, n), c.sent);
        if (c.prns.empty())
        {
            // Nothing in place of the source command, but its pause and drain all the same.
            EXPECT_EQ(port.m_events[e].strData, "50");
            EXPECT_EQ(port.m_events[e + 1].strKind, "drain");
        }
    }
}

// The version is the six characters after the quote and "L6X" in the sixth field, so
// "L6X010201RN0000" gives 010201. A shorter field gives what is left, closing quote included. The
// line must start with the VERSIONA header, possibly after a "[COM1]" prompt, and have nine
// fields: eight and ten are both refused.
TEST(OemStarCommands, VersionFromTheVersionLog)
{
    struct Case
    {
        std::string reply;
        std::string version;
    };
    for (const Case& c : {Case{versionLine("\"L1\"", "\"L6X010201RN0000\""), "010201"},
                          Case{"[COM1]" + versionLine("\"G1\"", "\"L6X010300\""), "010300"},
                          Case{versionLine("\"L1\"", "\"L6X01\""), "01\""}, Case{versionLine("\"L1\"", "\"L6X"), ""},
                          Case{kVersionHead + "1,2,3,4,5,\"L6X010201\",7,8\r\n", ""},
                          Case{kVersionHead + "1,2,3,4,5,\"L6X010201\",7,8,9,10\r\n", ""},
                          Case{"#VERSIONB;1,2,3,4,5,\"L6X010201\",7,8,9\r\n", ""}, Case{"", ""}})
    {
        CFakeComPort port;
        COEMStar oem(&port);
        // Drops what the constructor sent, so the writes counted below are the questions alone.
        port.m_events.clear();
        port.responder = [&](const std::string& w, long)
        { return w == "log versiona once\r\n" ? c.reply : std::string(); };
        EXPECT_EQ(oem.strGetVersion(), c.version) << c.reply;
        // Without a reply line the question is asked twice.
        EXPECT_EQ(port.writes().size(), COEMStar::bIsVersionLine(c.reply) ? 1U : 2U) << c.reply;
    }
}

// The driver asks for the model first and stops there when it is L1. For G1 it asks which
// configuration is in use, the first number after the semicolon, and selects another one just if
// it differs from the wanted one: 3 with GLONASS, 2 for GPS only.
TEST(OemStarCommands, ChannelConfigurationForGlonass)
{
    struct Case
    {
        const char* pcWhat;
        std::string model;
        int iInUse;
        bool bWanted;
        Strings sent;
        bool bLongPause;
    };
    const std::vector<Case> cases = {
        {"no GLONASS", "\"L1\"", 2, true, {"log versiona once"}, false},
        {"already 3", "\"G1\"", 3, true, {"log versiona once", "log chanconfiglista once"}, false},
        {"2 for 3", "\"G1\"", 2, true, {"log versiona once", "log chanconfiglista once", "selectchanconfig 3"}, true},
        {"3 for GPS only",
         "\"G1\"",
         3,
         false,
         {"log versiona once", "log chanconfiglista once", "selectchanconfig 2"},
         true},
    };
    for (const Case& c : cases)
    {
        CFakeComPort port;
        COEMStar oem(&port);
        port.m_events.clear();
        port.responder = [&](const std::string& w, long) -> std::string
        {
            // Both answers are needed to reach the selection; the second carries the case's
            // current configuration, and the selection command itself gets no reply.
            if (w == "log versiona once\r\n")
                return "[COM1]" + versionLine(c.model, "\"L6X010201\"");
            if (w == "log chanconfiglista once\r\n")
                return "#CHANCONFIGLISTA,COM1,0;" + std::to_string(c.iInUse) + ",3,1,GPSL1,14\r\n";
            return std::string();
        };
        oem.vSetGpsGlonass(c.bWanted);
        EXPECT_EQ(lines(port), c.sent) << c.pcWhat;
        // The receiver rebuilds its channels: nothing else goes out for 20 s.
        const auto& e = port.m_events;
        // The pause must be the very last event, straight after the selection command. Where
        // nothing was selected there is no such wait at the end.
        if (c.bLongPause)
        {
            ASSERT_EQ(e.back().strKind, "pause") << c.pcWhat;
            EXPECT_EQ(e.back().strData, "20000");
            EXPECT_EQ(e[e.size() - 2].strKind, "write");
        }
        else
            EXPECT_NE(e.back().strKind, "pause") << c.pcWhat;
    }
}

// A receiver on the fake port: which probes it answers, and at which rate it listens.
namespace
{
// Several flags can be set at once: a receiver that answers two probes shows which of them is
// tried first. The default fields describe a GPS-only OEM-Star with accepted firmware.
struct SReceiverScript
{
    bool bOem = false, bOemG = false, bV1 = false, bCsi = false, bNovatel = false;
    long lBaud = 19200;
    std::string oemFields = "1,GPSCARD,\"L1\",3,4,\"L6X010201\",6,7,8";
};

// The responder keeps references to the port and the script, so both must outlive its use. The
// script is also changed during detection, as a rate command moves the receiver to 19200.
void vAnswer(CFakeComPort& port, SReceiverScript& r)
{
    port.responder = [&port, &r](const std::string& w, long lBaud) -> std::string
    {
        // At the wrong rate a receiver hears nothing, so even a rate command has no effect until
        // the port has been set to the receiver's own speed.
        if (lBaud != r.lBaud)
            return std::string();
        // The two spellings differ: "COM1 19200" moves just a receiver scripted as OEM-Star, while
        // "COM 19200" moves any of them.
        if ((w == "COM1 19200\r\n" && (r.bOem || r.bOemG)) || w == "COM 19200\r\n")
            r.lBaud = 19200;
        if (w == "log versiona once\r\n" && (r.bOem || r.bOemG))
            return "#VERSIONA,COM1;" + r.oemFields + "\r\n";
        if (w == "log version once\r\n" && r.bV1)
            return "<OK\r\n";
        if (w == "$JAPP\r\n" && r.bCsi)
            return "$>JAPP\r\n";
        if (w == "$PMCAG,004,908*5D\r\n" && r.bNovatel)
            return "$PMCAG,908,1*00\r\n";
        (void)port;
        return std::string();
    };
}
} // namespace

// The order is OEM-Star, V1, CSI, Novatel, and the cases with two answering probes prove it. A
// version reply must have nine fields and the expected firmware to count as OEM-Star; with L6X02
// or eight fields the search goes on to the next kind. An OEM-Star found at 9600 is moved to
// 19200, whereas a V1 is left at 9600 and the port stays there with it.
TEST(Detection, ProbeOrderAndRates)
{
    using K = CGPSConfigurer;
    struct Case
    {
        const char* pcWhat;
        SReceiverScript r;
        K::EReceiverKind eKind;
        long lPortBaud;
    };
    SReceiverScript oem9600;
    oem9600.bOem = true;
    oem9600.lBaud = 9600;
    SReceiverScript oemG;
    oemG.bOem = true;
    oemG.oemFields = "1,GPSCARD,\"G1\",3,4,\"L6X010201\",6,7,8";
    SReceiverScript oemWrongFirmware;
    oemWrongFirmware.bOem = true;
    oemWrongFirmware.bNovatel = true;
    oemWrongFirmware.oemFields = "1,GPSCARD,\"G1\",3,4,\"L6X020201\",6,7,8";
    SReceiverScript oemEightFields;
    oemEightFields.bOem = true;
    oemEightFields.bCsi = true;
    oemEightFields.oemFields = "1,GPSCARD,\"G1\",3,4,\"L6X010201\",6,7";
    SReceiverScript v1At9600;
    v1At9600.bV1 = true;
    v1At9600.bCsi = true;
    v1At9600.lBaud = 9600;
    SReceiverScript csi;
    csi.bCsi = true;
    csi.bNovatel = true;
    SReceiverScript novatel;
    novatel.bNovatel = true;
    const std::vector<Case> cases = {
        {"OEM-Star at 9600, moved to 19200", oem9600, K::OEMStar, 19200},
        {"OEM-Star with GLONASS", oemG, K::OEMStarG, 19200},
        {"other firmware", oemWrongFirmware, K::Novatel, 19200},
        {"eight version fields", oemEightFields, K::CSI, 19200},
        {"V1 before CSI, left at 9600", v1At9600, K::V1, 9600},
        {"CSI before Novatel", csi, K::CSI, 19200},
        {"Novatel", novatel, K::Novatel, 19200},
        {"nothing", SReceiverScript{}, K::Unknown, 19200},
    };
    // Taken by value because detection changes the receiver's rate in the script, which the
    // constant list could not allow.
    for (Case c : cases)
    {
        CFakeComPort port;
        port.iSetBaudRate(19200);
        vAnswer(port, c.r);
        K::SDetection det(&port);
        EXPECT_EQ(K::eDetect(det, false), c.eKind) << c.pcWhat;
        // The kind is stored in det as well as returned, and this stored value is what makes the
        // second call below silent.
        EXPECT_EQ(det.eKind, c.eKind) << c.pcWhat;
        EXPECT_EQ(port.lGetBaudRate(), c.lPortBaud) << c.pcWhat;
        // The cached kind is given without a word to the receiver.
        port.m_events.clear();
        EXPECT_EQ(K::eDetect(det, false), c.eKind);
        EXPECT_STREQ(K::pcDetectedKindName(det), K::pcKindName(c.eKind));
        EXPECT_TRUE(port.m_events.empty()) << c.pcWhat;
    }
}

// The driver numbers do not run parallel to the kinds: 0 to 4 become 4 to 8, while 5, 6 and 7
// become 3, 2 and 1. Numbers outside the list, such as 99 and -1, are treated as Novatel in both
// the name and the driver number.
TEST(Detection, KindNamesAndConfigurers)
{
    using K = CGPSConfigurer;
    struct Case
    {
        int iKind;
        const char* pcName;
        int iDriver;
    };
    for (const Case& c : {Case{0, "Novatel", 4}, Case{1, "CSI", 5}, Case{2, "V1", 6}, Case{3, "OEM-Star", 7},
                          Case{4, "OEM-StarG", 8}, Case{5, "Other", 3}, Case{6, "Unknown", 2},
                          Case{7, "Uninitialized", 1}, Case{99, "Novatel", 4}, Case{-1, "Novatel", 4}})
    {
        EXPECT_STREQ(K::pcKindName(c.iKind), c.pcName);
        EXPECT_EQ(GpsConf::iDriverReceiverType(c.iKind), c.iDriver) << c.iKind;
    }
    CFakeComPort port;
    K::SDetection det(&port);
    // The kind is set by hand, so the driver is created without probing the port.
    det.eKind = K::Unknown;
    std::unique_ptr<K> generic = K::pclCreate(det);
    EXPECT_NE(dynamic_cast<CAutonomousGeneric*>(generic.get()), nullptr);
    // For an unknown receiver the generic driver has to keep quiet: a full configuration sends
    // nothing and the version is empty. This is checked before the other drivers are created on
    // the same port, since their constructors may write to it.
    GpsConf::vConfigureReceiver(SGpsConfOptions{}, *generic);
    EXPECT_TRUE(port.writes().empty());
    EXPECT_EQ(generic->strGetVersion(), "");
    // The GLONASS model shares its class with the plain OEM-Star; the difference lies in the kind.
    det.eKind = K::OEMStarG;
    EXPECT_NE(dynamic_cast<COEMStar*>(K::pclCreate(det).get()), nullptr);
    det.eKind = K::CSI;
    EXPECT_NE(dynamic_cast<CAutonomousCSI*>(K::pclCreate(det).get()), nullptr);
    // A kind outside the enumeration creates the Novatel driver, in line with the name and driver
    // number given for such values above.
    det.eKind = static_cast<K::EReceiverKind>(42);
    EXPECT_NE(dynamic_cast<CAutonomousNovatel*>(K::pclCreate(det).get()), nullptr);
}

}  // namespace ConfigurerTestFile
