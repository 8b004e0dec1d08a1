/*
 * Checks how CVideoSelector talks to its module, with the CAN bus replaced by a recording
 * transport and the acknowledge timer by a flag. Frames the module would send go in through vPush,
 * and what the selector answers or commands is read from sent. A test lets time run out by calling
 * vOnAckTimer itself. Input selections are sent only after a status frame has told the input
 * count, so most tests begin with one, and a {254, 4, 0} frame acknowledges a settings packet and
 * lets the next one go.
 */
#include "Hardware/VideoSelectorProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace VideoSelectorProtocolTestFile {

using VideoSelectorProtocol::CVideoSelector;

namespace
{
class CRecordingTransport : public CVideoSelectorCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int) override
    {
        // Checked on each frame sent, so a wrong identifier fails whichever test caused it.
        EXPECT_EQ(id, 0x18EFB5C0u);
        sent.emplace_back(data, data + length);
        return true;
    }
    void vPush(std::vector<uint8_t> bytes) { pushFrame(bytes.data(), static_cast<int>(bytes.size())); }
    std::vector<std::vector<uint8_t>> sent;
};

class CTestSelector : public CVideoSelector
{
public:
    using CVideoSelector::CVideoSelector;
    bool timerRunning = false;

protected:
    void vStartAckTimer(int ms) override
    {
        EXPECT_EQ(ms, 100);
        timerRunning = true;
    }
    void vStopAckTimer() override { timerRunning = false; }
};

struct VideoSelectorFixture : ::testing::Test
{
    void vEightInputs()
    {
        transport.vPush({3, 8, 0x05, 0x01});
        selector.processAll();
        // Drops the acknowledgement of the status, so tests count only their own packets.
        transport.sent.clear();
    }
    // Must stay ahead of selector, which is built with its address and destroyed before it.
    CRecordingTransport transport;
    CTestSelector selector{&transport};
};
} // namespace

TEST_F(VideoSelectorFixture, StatusIsAcknowledgedAndStored)
{
    transport.vPush({3, 8, 0x05, 0x01});
    EXPECT_EQ(selector.uiGetInputCount(), 8u);
    EXPECT_EQ(selector.usGetDetectedMask(), 0x05);
    EXPECT_EQ(selector.usGetActiveMask(), 0x01);
    EXPECT_EQ(transport.sent, (std::vector<std::vector<uint8_t>>{{254, 3, 0}}));
    // The version comes in hundredths: 205 reads "2.05", and 110 in the next frame "1.10".
    transport.vPush({1, 0, 205, 'c'});
    transport.vPush({253, 0, 110});
    std::string version, letter, second;
    EXPECT_TRUE(selector.bGetVersion(version, letter, false, false));
    EXPECT_EQ(version, "2.05");
    EXPECT_EQ(letter, "c");
    EXPECT_TRUE(selector.bGetSecondVersion(second));
    EXPECT_EQ(second, "1.10");
}

TEST_F(VideoSelectorFixture, SelectionNeedsEnoughInputs)
{
    selector.vSelectInputs({3, 5});
    selector.vSetFlipped(2, true);
    EXPECT_TRUE(transport.sent.empty());
    vEightInputs();
    selector.vSelectInputs({3, 5});
    ASSERT_EQ(transport.sent.size(), 1u);
    // Input n is bit n - 1. Of two inputs the first goes into byte 1 (3 gives 0x04) and the second
    // into byte 2 (5 gives 0x10); three inputs share byte 1, so 1, 2 and 4 give 0x0B.
    EXPECT_EQ(transport.sent[0], (std::vector<uint8_t>{4, 0x04, 0x10, 0, 0, 0}));
    transport.vPush({254, 4, 0});
    selector.vSelectInputs({1, 2, 4});
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{4, 0x0B, 0, 0, 0, 0}));
    transport.vPush({254, 4, 0});
    selector.vSetFlipped(2, true);
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{4, 0x0B, 0, 0, 0x02, 0}));
    const size_t before = transport.sent.size();
    transport.vPush({254, 4, 0});
    // Input 9 is beyond the eight reported, so nothing is sent.
    selector.vSelectInputs({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(transport.sent.size(), before);
}

TEST_F(VideoSelectorFixture, UnacknowledgedPacketIsRepeatedTenTimes)
{
    vEightInputs();
    selector.vSetShowLogo(true);
    // The first sending plus nine repeats make ten; the next expiry stops the timer instead of
    // sending.
    for (int i = 0; i < 9; ++i)
        selector.vOnAckTimer();
    EXPECT_EQ(transport.sent.size(), 10u);
    EXPECT_TRUE(selector.timerRunning);
    selector.vOnAckTimer();
    EXPECT_EQ(transport.sent.size(), 10u);
    EXPECT_FALSE(selector.timerRunning);
}

TEST_F(VideoSelectorFixture, WaitingSettingsMergeAndTheModuleEndsWithTheLatest)
{
    vEightInputs();
    selector.vSetShowLogo(true);
    // A module that never answers: many changes, one waiting packet.
    for (int i = 0; i < 1000; ++i)
        selector.vSetMirrored(1 + i % 8, i % 2 == 0);
    selector.vSelectInputs({2});
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(selector.queuedPackets(), 1u);
    transport.vPush({254, 4, 0});
    selector.processAll();
    const std::vector<uint8_t> latest = transport.sent.back();
    // Input 2 from the last call. Byte 5 shows that settings made before it were merged in, not
    // replaced.
    EXPECT_EQ(latest[1], 0x02);
    EXPECT_EQ(latest[5], 0x02);
    transport.vPush({254, 4, 0});
    selector.processAll();
    EXPECT_FALSE(selector.timerRunning);
    EXPECT_EQ(selector.queuedPackets(), 0u);
}

TEST_F(VideoSelectorFixture, NextAndPreviousInputWalkTheDetectedOnes)
{
    // 0x15 means inputs 1, 3 and 5 are detected, and 0x04 that 3 is active. Next is therefore 5
    // (0x10), skipping 4.
    transport.vPush({3, 8, 0x15, 0x04});
    selector.vActivateNextInput();
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{4, 0x10, 0, 0, 0, 0}));
    transport.vPush({254, 4, 0});
    // Makes 3 the active input again, so that the step back leads to 1 and not from 5 to 3.
    transport.vPush({3, 8, 0x15, 0x04});
    selector.vActivatePrevInput();
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{4, 0x01, 0, 0, 0, 0}));
}

}  // namespace VideoSelectorProtocolTestFile
