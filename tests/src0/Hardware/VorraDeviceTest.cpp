/*
 * Checks VorraDevice's decoding of module reports and its queue of acknowledged commands, without
 * a bus or a running timer. Frames from the module enter through vPush; the transport records each
 * frame sent together with its wait time, and the tests call ackTimerExpired by hand. Commands are
 * held back until the module has reported a compatible protocol version, which is what vCompatible
 * arranges. After that one command is in flight at a time, and an acknowledgement of its kind, or
 * the end of its retries, releases the next.
 */
#include "Hardware/VorraDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace VorraDeviceTestFile {

using VorraProtocol::VorraDevice;

namespace
{
class CRecordingTransport : public VorraCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override
    {
        EXPECT_EQ(id, 0x18EFA2C0u);
        sent.emplace_back(data, data + length);
        // Kept in step with sent: entry i is the wait time of frame i.
        waits.push_back(waitMs);
        return true;
    }
    void vPush(std::vector<uint8_t> bytes) { pushFrame(bytes.data(), static_cast<int>(bytes.size())); }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<int> waits;
};

// The acknowledge timer as a flag the test fires by hand.
class CTestDevice : public VorraDevice
{
public:
    using VorraDevice::VorraDevice;
    bool timerRunning = false;
    int timerStarts = 0;

protected:
    void startAckTimer(int ms) override
    {
        EXPECT_EQ(ms, 100);
        timerRunning = true;
        ++timerStarts;
    }
    void stopAckTimer() override { timerRunning = false; }
};

struct VorraFixture : ::testing::Test
{
    // A module that has told its protocol version 1.12.
    void vCompatible()
    {
        transport.vPush({0xFD, 0x00, 112});
        ASSERT_TRUE(device.isCompatible(false, 0));
        // The tests that follow compare whole lists, so frames from the setup must not remain in
        // them.
        transport.sent.clear();
        transport.waits.clear();
    }
    // Declared before device, which holds its address and has to be destroyed first.
    CRecordingTransport transport;
    CTestDevice device{&transport};
};
} // namespace

TEST_F(VorraFixture, VersionReportsGiveTheTexts)
{
    std::string version, revision, protocol;
    EXPECT_FALSE(device.softwareVersion(version, revision, true, false));
    EXPECT_FALSE(device.protocolVersion(protocol, true, 0));
    // Nothing is known yet, so both queries fail, but each has sent its request with a wait of 50
    // ms.
    EXPECT_EQ(transport.sent, (std::vector<std::vector<uint8_t>>{{0x01}, {0xFD}}));
    EXPECT_EQ(transport.waits, (std::vector<int>{50, 50}));

    // 0x69 is 105 and reads "1.05"; 0x62 is the letter b.
    transport.vPush({0x01, 0x00, 0x69, 0x62});
    transport.vPush({0xFD, 0x00, 112});
    EXPECT_TRUE(device.softwareVersion(version, revision, false, false));
    EXPECT_EQ(version, "1.05");
    EXPECT_EQ(revision, "b");
    EXPECT_TRUE(device.protocolVersion(protocol, false, 0));
    // 112 is 1 and 12, and the 12 appears as the single hexadecimal digit c.
    EXPECT_EQ(protocol, "1.c");
    EXPECT_TRUE(device.isCompatible(false, 0));

    // A report without the letter byte must clear the "b" from the report before.
    transport.vPush({0x01, 0x00, 0x69});
    EXPECT_TRUE(device.softwareVersion(version, revision, false, false));
    EXPECT_EQ(revision, "");
    transport.vPush({0xFD, 0x00, 205});
    EXPECT_FALSE(device.isCompatible(false, 0));
}

TEST_F(VorraFixture, StatusReportsDecode)
{
    // Byte 1 tells which value the frame carries, and bytes 2 and 3 hold it, high byte first:
    // 0x0BB8 is 3000. Frequencies come in tenths, so 120 is 12.0. In the level masks a set bit
    // means low: 0x02 makes output 1 low and leaves 0 and 2 high. Index 9 must change nothing.
    transport.vPush({0x00, 0, 0x0B, 0xB8});
    transport.vPush({0x00, 1, 0x00, 0x05});
    transport.vPush({0x00, 2, 0x00, 120});
    transport.vPush({0x00, 3, 0x00, 11});
    transport.vPush({0x00, 4, 0x00, 0x03});
    transport.vPush({0x00, 5, 0x00, 0x02});
    transport.vPush({0x00, 9, 0xFF, 0xFF});
    EXPECT_EQ(device.analogValue(0), 3000);
    EXPECT_EQ(device.analogValue(1), 5);
    EXPECT_EQ(device.analogValue(2), 0);
    EXPECT_DOUBLE_EQ(device.inputFrequency(0), 12.0);
    EXPECT_DOUBLE_EQ(device.inputFrequency(1), 1.1);
    EXPECT_EQ(device.inputLevel(0), VorraProtocol::LevelLow);
    EXPECT_EQ(device.inputLevel(1), VorraProtocol::LevelLow);
    EXPECT_EQ(device.outputLevel(0), VorraProtocol::LevelHigh);
    EXPECT_EQ(device.outputLevel(1), VorraProtocol::LevelLow);
    EXPECT_EQ(device.outputLevel(2), VorraProtocol::LevelHigh);
    const uint8_t status[4] = {0, 3, 0, 0};
    EXPECT_EQ(VorraProtocol::statusKind(status, 4), 3);
    // A frame too short for a status gives 6 instead of its second byte, and an empty one gives
    // 255 as its message kind.
    EXPECT_EQ(VorraProtocol::statusKind(status, 3), 6);
    EXPECT_EQ(VorraProtocol::messageKind(status, 0), 255);
}

TEST_F(VorraFixture, CommandsWaitForACompatibleModule)
{
    device.setReportPeriod(0, 100);
    // Dropped; the compatibility check asked for the protocol version instead.
    EXPECT_EQ(transport.sent, (std::vector<std::vector<uint8_t>>{{0xFD}}));
    device.setForceSend(true);
    device.setReportPeriod(0, 100);
    // The period travels in steps of ten, so 100 becomes 10.
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{0x00, 0, 10}));
}

TEST_F(VorraFixture, AcknowledgeMachineQueuesRetriesAndGivesUp)
{
    vCompatible();
    // 5 is less than one step and is sent as 0; 3000 would be 300 steps and is held at 255, the
    // most a byte can carry.
    device.setReportPeriod(0, 5);
    device.setReportPeriod(1, 3000);
    device.setLevelMask2(0, VorraProtocol::LevelLow);
    // One in flight, two waiting; sends are blocking once the version is known.
    EXPECT_EQ(transport.sent, (std::vector<std::vector<uint8_t>>{{0x00, 0, 0}}));
    EXPECT_EQ(transport.waits, (std::vector<int>{-1}));
    EXPECT_EQ(device.queuedCommands(), 2);
    EXPECT_TRUE(device.timerRunning);

    // An acknowledgement of another kind changes nothing; the right one sends the next.
    transport.vPush({0xFE, 0x02, 0});
    device.processAll();
    EXPECT_EQ(transport.sent.size(), 1u);
    transport.vPush({0xFE, 0x00, 0});
    device.processAll();
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{0x00, 1, 255}));

    // No acknowledgement: ten transmissions in all, then the next command.
    for (int i = 0; i < 10; ++i)
        device.ackTimerExpired();
    EXPECT_EQ(std::count(transport.sent.begin(), transport.sent.end(), std::vector<uint8_t>{0x00, 1, 255}), 10);
    EXPECT_EQ(transport.sent.back(), (std::vector<uint8_t>{0x02, 0x01}));
    EXPECT_EQ(device.levelMask2(0), VorraProtocol::LevelLow);
    // The level mask is in flight, no longer waiting; its own acknowledgement then stops the
    // timer.
    EXPECT_EQ(device.queuedCommands(), 0);
    transport.vPush({0xFE, 0x02, 0});
    device.processAll();
    EXPECT_FALSE(device.timerRunning);
}

TEST_F(VorraFixture, TwentyCommandsWaitAtMost)
{
    vCompatible();
    for (int i = 0; i < 25; ++i)
        device.setReportPeriod(0, i * 10);
    // The first command is in flight and 24 more follow, of which 20 are kept. Commands for the
    // same index are not merged, or far fewer would be waiting.
    EXPECT_EQ(device.queuedCommands(), 20);
}

}  // namespace VorraDeviceTestFile
