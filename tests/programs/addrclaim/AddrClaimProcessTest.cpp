// addrclaim as a process on the board daemon's bus; the trace read back with python3-can.
#include "CanProcess.h"
#include "LibSVFamily/SvCan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AddrClaimProcessTestFile {

namespace CAN = SVFamily::CAN;
using CanTest::CChild;

namespace
{
const std::vector<uint8_t> kName0{0x00, 0x00, 0xE0, 0xFF, 0x00, 0x17, 0x00, 0x00};
const std::vector<uint8_t> kName1{0x00, 0x00, 0xE0, 0xFF, 0x01, 0x17, 0x00, 0x00};
const std::vector<uint8_t> kHigher0{0x01, 0x00, 0xE0, 0xFF, 0x00, 0x17, 0x00, 0x00};
const std::vector<uint8_t> kRequest{0x00, 0xEE, 0x00};

struct SSent
{
    uint32_t id;
    std::vector<uint8_t> data;
    bool operator==(const SSent&) const = default;
};

void PrintTo(const SSent& s, std::ostream* os)
{
    *os << std::hex << s.id << "#";
    for (uint8_t b : s.data)
        *os << (b < 16 ? "0" : "") << static_cast<int>(b);
}

// The next frame on our endpoint.
SSent next()
{
    SSent s{0, std::vector<uint8_t>(8)};
    int len = 0;
    bool ext = false;
    if (!CAN::bReceive(s.id, s.data.data(), len, ext, CanTest::kWaitMs))
        return {};
    s.data.resize(static_cast<size_t>(len));
    return s;
}

void send(uint32_t id, const std::vector<uint8_t>& data)
{
    ASSERT_TRUE(CAN::bSend(id, data.data(), static_cast<int>(data.size()), 1, -1));
}
} // namespace

TEST(AddrClaimProcess, ClaimsAnswersDefendsAndGivesUpOnTheBus)
{
    CanTest::CBoard board;
    ASSERT_TRUE(board.bReady());
    // Our endpoint first: the daemon hands a program's frames to every endpoint it accepted before.
    ASSERT_NE(CAN::iGetFd(), -1);
    CChild addrclaim({SV_ADDRCLAIM, "-n", "-q"});
    ASSERT_TRUE(addrclaim.bStarted());

    const SSent claim0{0x18EEFFC0, kName0}, claim1{0x18EEFFD0, kName1};
    const SSent lost0{0x18EEFFFE, kName0};
    EXPECT_EQ(next(), claim0);
    EXPECT_EQ(next(), claim1);
    for (uint32_t id : {0x18EAFFF9u, 0x18EAC0F9u, 0x18EAD0F9u})
    {
        send(id, kRequest);
        EXPECT_EQ(next(), claim0) << std::hex << id;
        EXPECT_EQ(next(), claim1) << std::hex << id;
    }
    // Not for it: the next frame is the defence against the claim that follows.
    send(0x18EA80F9, kRequest);
    send(0x18EEFFC0, kHigher0);
    EXPECT_EQ(next(), claim0);
    send(0x18EEFFC0, kName0);
    EXPECT_EQ(next(), lost0);
    send(0x18EEFFC0, kHigher0);
    send(0x18EAFFF9, kRequest);
    EXPECT_EQ(next(), lost0);
    EXPECT_EQ(next(), claim1);
    EXPECT_TRUE(addrclaim.bStop());
    EXPECT_EQ(addrclaim.strOut(), "");

    // The whole conversation as an outside reader of the trace sees it.
    const std::vector<CanTest::SFrame> trace = CanTest::frames(board.trace());
    std::vector<SSent> seen;
    for (const CanTest::SFrame& f : trace)
    {
        EXPECT_TRUE(f.extended);
        seen.push_back({f.id, f.data});
    }
    // One line per exchange.
    // clang-format off
    const std::vector<SSent> expected{
        claim0, claim1,
        {0x18EAFFF9, kRequest}, claim0, claim1,
        {0x18EAC0F9, kRequest}, claim0, claim1,
        {0x18EAD0F9, kRequest}, claim0, claim1,
        {0x18EA80F9, kRequest},
        {0x18EEFFC0, kHigher0}, claim0,
        {0x18EEFFC0, kName0}, lost0,
        {0x18EEFFC0, kHigher0},
        {0x18EAFFF9, kRequest}, lost0, claim1};
    // clang-format on
    EXPECT_EQ(seen, expected);
}

TEST(AddrClaimProcess, OptionsAndUsage)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
    };
    const std::string usage = std::string("Usage: ") + SV_ADDRCLAIM + " [-n] [-q]\n   -n  Don't detach \n";
    for (const Case& c : {Case{{"-h"}, 0}, Case{{"-x"}, 1}, Case{{"-n", "-v"}, 1}, Case{{"-q", "-h", "extra"}, 0}})
    {
        std::vector<std::string> argv{SV_ADDRCLAIM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CChild p(argv);
        EXPECT_EQ(p.iWait(), c.status) << c.args[0];
        EXPECT_EQ(p.strErr(), usage);
        EXPECT_EQ(p.strOut(), "");
    }
}

}  // namespace AddrClaimProcessTestFile
