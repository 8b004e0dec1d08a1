/*
 * Drives COrbanexTiltSensor and the two sentence parsers against scripted module traffic. One test
 * runs over a real port object, an RCComPort with a PtyPeer at the other end; the other sensor
 * tests use ScriptedTilt, which replaces the line traffic with in-memory lists and moves a fake
 * clock on. A command goes through iWriteLine, which records it and queues the scripted answer,
 * and the sensor then fetches that answer through iReadLine. The clock must be declared before the
 * sensor, which keeps a reference to it. The parsers are fed one character at a time and need
 * neither port nor clock.
 */
#include "Hardware/COrbanexTiltSensor.h"
#include "Hardware/RCComPort.h"
#include "Hardware/TiltSentenceParsers.h"
#include "simserial/PtyPeer.h"

#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The module scripted in-process: each command written gets the reply the table gives; every line
// read costs its 250 ms on a fake clock, so the one-second queries end without waiting.
class ScriptedTilt : public COrbanexTiltSensor
{
public:
    // The base gets no port, so a command used with this class must do its line traffic through
    // the three overrides below.
    explicit ScriptedTilt(SvClock::FakeClock& clock)
        : COrbanexTiltSensor(nullptr)
        , m_clock(clock)
    {
    }
    std::function<std::string(const std::string&)> reply;
    std::vector<std::string> written;

protected:
    int iWriteLine(const char* pcText) override
    {
        std::string s(pcText);
        written.push_back(s);
        const size_t star = s.find('*');
        // The first 6 characters are "$DUDO,", and the checksum starts at the star: "$DUDO,c,f*"
        // followed by its two digits gives "c,f", the key the reply function sees.
        const std::string cmd = s.substr(6, star - 6);
        const std::string r = reply ? reply(cmd) : std::string();
        size_t from = 0;
        // One reply may hold several lines, each queued on its own with its newline put back. A
        // newline at the very end adds no empty line, because from then equals the size and the
        // loop stops.
        while (from < r.size())
        {
            const size_t nl = r.find('\n', from);
            const size_t end = nl == std::string::npos ? r.size() : nl;
            m_pending.push_back(r.substr(from, end - from) + "\n");
            from = end + 1;
        }
        return 0;
    }
    int iReadLine(char* pcBuffer, unsigned long ulMax, unsigned long* pulRead, long timeoutMs) override
    {
        // The time passes whether or not a line is waiting, so a query loop bounded by the clock
        // ends even when the module keeps answering.
        m_clock.advance(std::chrono::milliseconds(timeoutMs));
        *pulRead = 0;
        pcBuffer[0] = 0;
        // Silence is reported as success with zero bytes read, not as an error.
        if (m_pending.empty())
            return 0;
        // One place is kept for the terminating zero, so ulMax must be at least 1. The rest of a
        // longer line is lost, since the whole entry is erased next.
        const std::string line = m_pending.front().substr(0, ulMax - 1);
        m_pending.erase(m_pending.begin());
        std::memcpy(pcBuffer, line.c_str(), line.size() + 1);
        *pulRead = line.size();
        return 0;
    }
    int iDiscardInput() override
    {
        // Answers nobody has read go too, so they cannot pass for the answer to a later command.
        m_pending.clear();
        return 0;
    }

private:
    SvClock::FakeClock& m_clock;
    std::vector<std::string> m_pending;
};

// Counts the entries that begin with s. Callers end s with the star, so "$DUDO,a*" matches that
// command whatever its checksum, but no longer command starting the same way.
size_t count(const std::vector<std::string>& v, const std::string& s)
{
    size_t n = 0;
    for (const std::string& x : v)
        n += x.rfind(s, 0) == 0 ? 1 : 0;
    return n;
}
} // namespace

TEST(TiltSensor, CommandSentenceOnTheLine)
{
    SimSerial::PtyPeer peer(HostPaths::device("/dev/ttyS1"));
    ASSERT_TRUE(peer.bOk());
    RCComPort port(CComPort::Com2);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(port.iOpen(), 0);
    ::testing::internal::GetCapturedStdout();
    COrbanexTiltSensor sensor(&port);
    EXPECT_TRUE(sensor.bSendCommand("a"));
    // The checksum is the XOR of the characters between the dollar sign and the star: "DUDO,"
    // gives 0x36, and 0x36 ^ 0x61 for the "a" is 0x57.
    const std::string want = "$DUDO,a*57\r\n";
    const std::vector<unsigned char> got = peer.takeBytes(want.size(), 5000);
    EXPECT_EQ(std::string(got.begin(), got.end()), want);

    // A reply line comes back through the port.
    peer.vSend("$DUDO,<,QV Tilt module\n");
    EXPECT_EQ(sensor.strReadLine(5000), "$DUDO,<,QV Tilt module\n");
    ::testing::internal::CaptureStdout();
    port.iClose();
    ::testing::internal::GetCapturedStdout();
}

TEST(TiltSensor, ChecksumsBelowSixteenKeepTheirLeadingZero)
{
    SvClock::ScopedFakeClock clock;
    ScriptedTilt t(clock);
    // "DUDO,7" XORs to 0x01.
    t.bSendCommand("7");
    ASSERT_EQ(t.written.size(), 1u);
    EXPECT_EQ(t.written[0], "$DUDO,7*01\r\n");
}

TEST(TiltSensor, ProbesSettleTheirStates)
{
    SvClock::ScopedFakeClock clock;
    ScriptedTilt t(clock);
    const std::map<std::string, std::string> answers = {
        {"a", "$DUDO,<,QV Tilt module 2"}, {"c,e", "$DUDO,<,Steer,1"}, {"c,f", "$DUDO,<,Tilt,0"}};
    t.reply = [&](const std::string& c) { return answers.count(c) ? answers.at(c) : std::string(); };
    EXPECT_TRUE(t.bIdentify(false));
    EXPECT_EQ(count(t.written, "$DUDO,a*"), 1u);
    EXPECT_TRUE(t.bIdentify(false)); // settled: no second ask
    EXPECT_EQ(count(t.written, "$DUDO,a*"), 1u);
    EXPECT_TRUE(t.bQuerySteer(true));
    // "Tilt,0" keeps asking for the whole second.
    EXPECT_TRUE(t.bQueryTilt(true));
    // Four asks at 250 ms a read fill the second.
    EXPECT_EQ(count(t.written, "$DUDO,c,f*"), 4u);

    // From here only "c,f" is answered; every other command meets silence. The count below goes
    // from 4 to 5, so a "Tilt,1" ends the query after a single ask.
    t.reply = [](const std::string& c) { return c == "c,f" ? std::string("$DUDO,<,Tilt,1") : std::string(); };
    EXPECT_FALSE(t.bQueryTilt(true));
    EXPECT_EQ(count(t.written, "$DUDO,c,f*"), 5u); // stopped at once
    EXPECT_FALSE(t.bIdentify(true));               // silent module: not identified
    EXPECT_EQ(t.identifyState(), 1);
}

TEST(TiltSensor, FirmwareVersions)
{
    struct Case
    {
        const char* reply;
        bool ok;
        const char* version;
        const char* letter;
    };
    // A single decimal is filled up to two, and a letter after the number is split off. In the
    // failing cases both texts must come back empty, which is why they start as "old" below.
    const Case cases[] = {{"$DUDO,<,Firmware,2.1*3A", true, "2.10", ""},
                          {"$DUDO,<,Firmware,1.23a*3A", true, "1.23", "a"},
                          {"$DUDO,<,Firmware", false, "", ""},
                          {"$DUDO,<,Other,1.0*00", false, "", ""}};
    for (const Case& c : cases)
    {
        SvClock::ScopedFakeClock clock;
        ScriptedTilt t(clock);
        t.reply = [&](const std::string& cmd) { return cmd == "c,c" ? std::string(c.reply) : std::string(); };
        std::string v = "old", l = "old";
        EXPECT_EQ(t.bGetFirmwareText(&v, &l), c.ok) << c.reply;
        EXPECT_EQ(v, c.version);
        EXPECT_EQ(l, c.letter);
    }
}

TEST(TiltSensor, ParametersAndCalibration)
{
    SvClock::ScopedFakeClock clock;
    ScriptedTilt t(clock);
    std::map<std::string, std::string> answers = {{"c,e", "$DUDO,<,Steer,0"},
                                                  {"p,r,15", "$DUDO,<,Param #: 15  value:15000"},
                                                  {"p,r,16", "$DUDO,<,Param #: 16  value:12000"}};
    // The map is captured by reference, so changing an entry later in the test changes what the
    // module answers from then on.
    t.reply = [&](const std::string& c) {
        if (c == "p")
        {
            std::string lines;
            for (int block = 0; block < 40; block += 10)
            {
                // The block's first index is written with two digits, "00", "10", "20", "30", and
                // ten values follow it. Parameter i is 10000 + i, so a value stored in the wrong
                // place shows at once.
                lines += "$DUDO,<,Params " + std::to_string(block) + (block == 0 ? "0" : "");
                for (int i = 0; i < 10; ++i)
                    lines += " " + std::to_string(10000 + block + i);
                lines += "\n";
            }
            return lines;
        }
        return answers.count(c) ? answers.at(c) : std::string();
    };
    std::uint16_t params[40] = {};
    EXPECT_TRUE(t.bReadParams(params));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(params[i], 10000 + i);

    // Tilt-only module: two positions, averaged.
    EXPECT_TRUE(t.bStartCalibration());
    EXPECT_EQ(t.calibrationStep(), 1);
    EXPECT_EQ(t.params()[15], 15000);
    // The second position. The averages are (15000 + 15001) / 2 = 15000, the half being dropped,
    // and (12000 + 12002) / 2 = 12001.
    answers["p,r,15"] = "$DUDO,<,Param #: 15  value:15001";
    answers["p,r,16"] = "$DUDO,<,Param #: 16  value:12002";
    // Only what the finishing step sends is to be counted.
    t.written.clear();
    EXPECT_TRUE(t.bFinishCalibration());
    EXPECT_EQ(count(t.written, "$DUDO,p,u,15,15000*"), 1u);
    EXPECT_EQ(count(t.written, "$DUDO,p,u,16,12001*"), 1u);
    EXPECT_EQ(count(t.written, "$DUDO,x*"), 1u);
    EXPECT_EQ(t.calibrationStep(), 0);

    // Values outside 10001..19999 are never written.
    answers["p,r,15"] = "$DUDO,<,Param #: 15  value:25000";
    // The finish after a refused start is refused as well, although parameter 16 still reads
    // 12002, which is within range.
    EXPECT_FALSE(t.bStartCalibration());
    EXPECT_FALSE(t.bFinishCalibration());
}

TEST(TiltSensor, SettingCommands)
{
    SvClock::ScopedFakeClock clock;
    ScriptedTilt t(clock);
    t.vSetMD(1, 2, 3.14159f);
    // A value of 2 leaves no command in the list expected below, while 3 gives "m,l,3,,".
    t.vSetML(2);
    t.vSetML(3);
    t.vSetVehicleType(COrbanexTiltSensor::SkidSteering);
    t.vEnableCorrections(false, COrbanexTiltSensor::ConsoleTypeUnknown);
    t.vSetULength(2.0, true);
    std::vector<std::string> cmds;
    for (const std::string& w : t.written)
        cmds.push_back(w.substr(6, w.find('*') - 6));
    EXPECT_EQ(cmds, (std::vector<std::string>{"m,d,1,2,3.14", "m,l,3,,", "m,m,2,,", "e,-,,,", "f,-,,,", "u,,0,78", "x"}));
}

TEST(TiltSensor, SentenceParsers)
{
    // Returns how many complete sentences the parser reported over the whole text.
    auto feed = [](auto& parser, const std::string& s) {
        int n = 0;
        for (char c : s)
            n += parser.bFeed(c) ? 1 : 0;
        return n;
    };
    // Builds a sentence with a correct checksum, so that a refusal further down can only be due to
    // the body.
    auto sentence = [](const std::string& body) {
        unsigned char x = 0;
        for (char c : body)
            x ^= static_cast<unsigned char>(c);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", x);
        return "$" + body + "*" + hex + "\r\n";
    };
    STiltSentenceParser tilt;
    const std::string good = sentence("DUDO,<,N,-1.25,E,3.5");
    std::string bad = good;
    // Counted from the end come the newline, the carriage return and then the second checksum
    // digit, which is changed to a digit it surely was not.
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    // Stray characters and a sentence cut short come first; the good sentence after them must
    // still be taken.
    EXPECT_EQ(feed(tilt, "xx$DU" + bad), 0);
    EXPECT_EQ(feed(tilt, good), 1);
    EXPECT_DOUBLE_EQ(tilt.dN, -1.25);
    EXPECT_DOUBLE_EQ(tilt.dE, 3.5);
    EXPECT_EQ(feed(tilt, sentence("DUDO,<,N,1-2,E,3")), 0);

    SStatusSentenceParser status;
    // The dollar sign of the second sentence has to restart the parser in the middle of the first.
    EXPECT_EQ(feed(status, "$DUDO,<,STAT" + sentence("DUDO,<,STATUS,1234")), 1);
    EXPECT_EQ(status.ulStatus, 1234u);
    EXPECT_EQ(feed(status, sentence("DUDO,<,STATUS,12a")), 0);
}
