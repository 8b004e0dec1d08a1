// The claimer in this process, on an in-process board: a raw endpoint plays the other devices.
#include "AddressClaimer.h"

#include "CanProcess.h"
#include "LibSVFamily/SvCan.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <gtest/gtest.h>

#include <linux/can.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace AddressClaimerTestFile {

namespace CAN = SVFamily::CAN;

namespace
{
// The mark is a standard 11-bit identifier. The claimer's frames carry CAN_EFF_FLAG in bit 31 of
// can_id, so comparing the whole can_id cannot confuse one of them with the mark.
constexpr uint32_t kMark = 0x7FF;

// NAMEs from the standard's layout: manufacturer 2047 in bits 21-31, the ECU instance in bits
// 32-34, function 23 in bits 40-47.
constexpr uint64_t kName0 = 0x00001700FFE00000ULL;
constexpr uint64_t kName1 = 0x00001701FFE00000ULL;

// The data must fit the eight bytes of can_frame, as the copy takes its length from the vector. An
// extended identifier needs CAN_EFF_FLAG in id; without it the frame goes out as a standard one.
can_frame frame(uint32_t id, std::vector<uint8_t> data)
{
    can_frame f{};
    f.can_id = id;
    f.can_dlc = static_cast<uint8_t>(data.size());
    std::memcpy(f.data, data.data(), data.size());
    return f;
}

// The NAME travels lowest byte first: kName0 becomes 00 00 E0 FF 00 17 00 00. The source address
// fills the low byte of the identifier, so 0xC0 gives 0x18EEFFC0.
can_frame claim(uint8_t source, uint64_t name)
{
    std::vector<uint8_t> d(8);
    for (int i = 0; i < 8; ++i)
        d[static_cast<size_t>(i)] = static_cast<uint8_t>(name >> (8 * i));
    return frame(CAN_EFF_FLAG | 0x18EEFF00u | source, d);
}

// The reverse of claim(): starting at byte 7 leaves byte 0 in the lowest bits. It reads eight
// bytes whatever can_dlc says, so a caller that cares about the length checks it separately.
uint64_t nameOf(const can_frame& f)
{
    uint64_t n = 0;
    for (int i = 7; i >= 0; --i)
        n = (n << 8) | f.data[i];
    return n;
}

// Two endpoints share one board: the process-wide one behind CAN::, which the claimer sends on,
// and m_peer, which plays the rest of the bus. The claimer keeps its lost flags for the length of
// one test, since each test gets a new fixture.
class AddressClaimerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(CAN::iGetFd(), -1);
        m_peer = m_board.iAttachCan();
        // Both endpoints must be attached before a test sends, or the first claims could go out
        // with no peer there to receive them.
        ASSERT_TRUE(TestEnv::bEventually([&] { return m_board.iCanEndpoints() >= 2; }));
    }
    void TearDown() override { close(m_peer); }

    // The peer's frame reaches the claimer, which handles it when it is for it.
    void vDeliver(const can_frame& f)
    {
        ASSERT_EQ(write(m_peer, &f, sizeof(f)), static_cast<ssize_t>(sizeof(f)));
        pollfd p{CAN::iGetFd(), POLLIN, 0};
        // The poll takes nothing from the endpoint; it makes sure the frame has arrived, so a
        // false from bReceiveForUs means it was rejected and not that it was late.
        ASSERT_EQ(poll(&p, 1, CanTest::kWaitMs), 1);
        CAddressClaimer::SFrame got;
        if (m_claimer.bReceiveForUs(got))
            m_claimer.vHandle(got);
    }

    // Everything the claimer sent since the last call: a mark sent after it closes the list.
    std::vector<can_frame> sent()
    {
        const uint8_t none = 0;
        // The mark follows the claimer's frames through the same endpoint, so reading up to it
        // shows that nothing more was sent. A test expecting silence therefore needs no time-out
        // to pass.
        EXPECT_TRUE(CAN::bSend(kMark, &none, 1, 0, -1));
        std::vector<can_frame> out;
        for (;;)
        {
            pollfd p{m_peer, POLLIN, 0};
            can_frame f{};
            // The poll comes first so that the read cannot block. A failed read returns -1, which
            // turns into a huge unsigned number beside sizeof and so counts as a wrong length too.
            if (poll(&p, 1, CanTest::kWaitMs) != 1 || read(m_peer, &f, sizeof(f)) != sizeof(f))
            {
                ADD_FAILURE() << "the mark never came";
                return out;
            }
            if (f.can_id == kMark)
                return out;
            out.push_back(f);
        }
    }

    std::vector<uint32_t> sentIds()
    {
        std::vector<uint32_t> ids;
        // The mask drops the flag bits, so 0x98EEFFC0 on the socket compares as 0x18EEFFC0.
        for (const can_frame& f : sent())
            ids.push_back(f.can_id & CAN_EFF_MASK);
        return ids;
    }

    BoardSim::CSimBoard m_board;
    int m_peer = -1;
    CAddressClaimer m_claimer;
};
} // namespace

TEST_F(AddressClaimerTest, ClaimsBothAddressesWithNamesDifferingInTheEcuInstance)
{
    m_claimer.vClaimAll();
    const std::vector<can_frame> f = sent();
    ASSERT_EQ(f.size(), 2u);
    // Address 192 (0xC0) is claimed before 208 (0xD0), and the checks rely on that order.
    EXPECT_EQ(f[0].can_id, CAN_EFF_FLAG | 0x18EEFFC0u);
    EXPECT_EQ(f[1].can_id, CAN_EFF_FLAG | 0x18EEFFD0u);
    EXPECT_EQ(f[0].can_dlc, 8);
    EXPECT_EQ(nameOf(f[0]), kName0);
    EXPECT_EQ(nameOf(f[1]), kName1);
    EXPECT_EQ(m_claimer.uiName(0), kName0);
}

TEST_F(AddressClaimerTest, AnswersRequestsForTheClaimAddressedToItOrToAll)
{
    struct Case
    {
        const char* what;
        can_frame request;
        bool answered;
    };
    // In 0x18EAFFF9 the byte FF is the destination and F9 the sender. The data names the wanted
    // group lowest byte first, so 00 EE 00 is 0x00EE00 and 00 EE 01 is 0x1EE00. Three bytes are
    // the least that count; extra ones are ignored.
    const Case cases[] = {
        {"to all", frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEE, 0x00}), true},
        {"to 192", frame(CAN_EFF_FLAG | 0x18EAC0F9, {0x00, 0xEE, 0x00}), true},
        {"to 208", frame(CAN_EFF_FLAG | 0x18EAD0F9, {0x00, 0xEE, 0x00}), true},
        {"eight bytes", frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEE, 0x00, 1, 2, 3, 4, 5}), true},
        {"to another node", frame(CAN_EFF_FLAG | 0x18EA80F9, {0x00, 0xEE, 0x00}), false},
        {"another group", frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEF, 0x00}), false},
        {"group 0x1EE00", frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEE, 0x01}), false},
        {"standard frame", frame(0x0EA, {0x00, 0xEE, 0x00}), false},
        {"too short", frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEE}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vDeliver(c.request);
        // A request to one of the two addresses is still answered with both claims.
        const std::vector<uint32_t> expected =
            c.answered ? std::vector<uint32_t>{0x18EEFFC0, 0x18EEFFD0} : std::vector<uint32_t>{};
        EXPECT_EQ(sentIds(), expected);
    }
}

TEST_F(AddressClaimerTest, DefendsAgainstLowerPriorityNamesAndYieldsToOthers)
{
    struct Case
    {
        const char* what;
        can_frame other;
        std::vector<uint32_t> answer;
        bool lost0, lost1;
    };
    // The order matters, because one claimer goes through all the cases and a lost address stays
    // lost. Entry 0 gives up on the equal NAME, so the higher NAME it fought off in the first case
    // gets no answer afterwards.
    const Case cases[] = {
        {"higher NAME at 192", claim(0xC0, kName0 + 1), {0x18EEFFC0}, false, false},
        // Compared signed, this NAME would be negative and win.
        {"self-configurable NAME at 192", claim(0xC0, 0x8000000000000000ULL), {0x18EEFFC0}, false, false},
        {"higher NAME at 208", claim(0xD0, kName1 + 0x100000000ULL), {0x18EEFFD0}, false, false},
        {"claim at another address", claim(0x80, 0), {}, false, false},
        {"short claim at 192", frame(CAN_EFF_FLAG | 0x18EEFFC0, {0, 0, 0, 0}), {}, false, false},
        {"equal NAME at 192", claim(0xC0, kName0), {0x18EEFFFE}, true, false},
        {"192 is not defended again", claim(0xC0, kName0 + 1), {}, true, false},
        {"lower NAME at 208", claim(0xD0, kName1 - 1), {0x18EEFFFE}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        vDeliver(c.other);
        const std::vector<can_frame> f = sent();
        std::vector<uint32_t> ids;
        for (const can_frame& x : f)
            ids.push_back(x.can_id & CAN_EFF_MASK);
        EXPECT_EQ(ids, c.answer);
        // Both flags are checked in each case, so losing one address is seen to leave the other
        // alone.
        EXPECT_EQ(m_claimer.entry(0).lost, c.lost0);
        EXPECT_EQ(m_claimer.entry(1).lost, c.lost1);
    }
    // Lost entries answer requests from the null address, each with its own NAME.
    vDeliver(frame(CAN_EFF_FLAG | 0x18EAFFF9, {0x00, 0xEE, 0x00}));
    const std::vector<can_frame> f = sent();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].can_id & CAN_EFF_MASK, 0x18EEFFFEu);
    EXPECT_EQ(nameOf(f[0]), kName0);
    EXPECT_EQ(f[1].can_id & CAN_EFF_MASK, 0x18EEFFFEu);
    EXPECT_EQ(nameOf(f[1]), kName1);
}

}  // namespace AddressClaimerTestFile
