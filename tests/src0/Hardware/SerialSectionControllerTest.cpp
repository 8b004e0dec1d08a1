#include "Hardware/CPVAComPortTransport.h"
#include "Hardware/PalvorineController.h"
#include "Hardware/RCComPort.h"
#include "simserial/PtyPeer.h"

#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace SerialSectionControllerTestFile {

using Bytes = std::vector<unsigned char>;

namespace
{
struct SectionLink : ::testing::Test
{
    SimSerial::PtyPeer peer{HostPaths::device("/dev/ttyUSB0")};
    RCComPort port{CComPort::UsbCom1};
    std::unique_ptr<CPVAComPortTransport> transport;

    void SetUp() override
    {
        ASSERT_TRUE(peer.bOk());
        ::testing::internal::CaptureStdout();
        transport = std::make_unique<CPVAComPortTransport>(&port);
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(port.bIsOpen());
    }
    void TearDown() override
    {
        ::testing::internal::CaptureStdout();
        port.iClose();
        ::testing::internal::GetCapturedStdout();
    }
    Bytes frame(unsigned char seqFlags, const Bytes& payload)
    {
        Bytes f{0xF0, seqFlags};
        f.insert(f.end(), payload.begin(), payload.end());
        unsigned char x = 0;
        for (unsigned char c : f)
            x ^= c;
        f.push_back(x);
        f.push_back(0xF1);
        return f;
    }
};
} // namespace

TEST_F(SectionLink, FirstFrameRepeatsEveryTwoHundredMsUntilAcknowledged)
{
    SvClock::ScopedFakeClock clock;
    PalvorineProtocol::CController controller(transport.get());
    controller.vSendValue(1);
    const Bytes first{0xF0, 0x2B, 0xE2, 0x02, 0x00, 0x00, 0x00, 0x3B, 0xF1};
    EXPECT_EQ(peer.takeBytes(9, 5000), first);

    PalvorineProtocol::SPacket p;
    transport->bReceivePacket(p, 0);
    clock.advance(std::chrono::milliseconds(200)); // not more than 200 ms: no repeat yet
    transport->bReceivePacket(p, 0);
    clock.advance(std::chrono::milliseconds(1));
    transport->bReceivePacket(p, 0);
    EXPECT_EQ(peer.takeBytes(9, 5000), first);
    EXPECT_TRUE(peer.takeAvailable().empty());

    peer.vSend(Bytes{0xF0, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0x5B, 0xF1});
    ASSERT_TRUE(TestEnv::bEventually([&] { return transport->bReceivePacket(p, 0); }));
    EXPECT_FALSE(transport->bAwaitingAck());
    clock.advance(std::chrono::seconds(1));
    transport->bReceivePacket(p, 0);
    EXPECT_TRUE(peer.takeAvailable().empty());
}

TEST_F(SectionLink, DataFramesAreAcknowledgedButStatusIsNot)
{
    PalvorineProtocol::CController controller(transport.get());
    // Garbage, a frame without its end byte, then a value frame with sequence 5 (value 0x1234567).
    Bytes in{0x11, 0x22};
    const Bytes broken = frame(0x05, {0xC2, 0, 0, 0, 0});
    in.insert(in.end(), broken.begin(), broken.end() - 1);
    in.push_back(0x00);
    const std::uint32_t v = 0x1234567;
    const Bytes good = frame(0x05, {0xC2, static_cast<unsigned char>((v << 1) & 0xFF), static_cast<unsigned char>(v >> 7),
                                    static_cast<unsigned char>(v >> 15), static_cast<unsigned char>(v >> 23)});
    in.insert(in.end(), good.begin(), good.end());
    peer.vSend(in);
    ASSERT_TRUE(TestEnv::bEventually([&] { return controller.uiReportedValue() == v; }));
    EXPECT_EQ(peer.takeBytes(9, 5000), (Bytes{0xF0, 0x85, 0, 0, 0, 0, 0, 0x75, 0xF1}));

    peer.vSend(frame(0x06, {'C', 0x23, 1, 2, 3}));
    ASSERT_TRUE(TestEnv::bEventually([&] {
        controller.vProcessIncoming(0);
        return controller.iCount() != -1;
    }));
    EXPECT_EQ(controller.iCount(), 3);
    EXPECT_TRUE(peer.takeAvailable().empty()); // status is not acknowledged
}

TEST_F(SectionLink, PollSendsPercentWithoutAckAndExpectsFreshStatus)
{
    PalvorineProtocol::CController controller(transport.get());
    EXPECT_FALSE(controller.bPoll(0, 150));
    const Bytes sent = peer.takeBytes(9, 5000);
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_EQ(sent[2], 'P');
    EXPECT_EQ(sent[3], 100); // limited
    EXPECT_FALSE(transport->bAwaitingAck());

    peer.vSend(frame(0x07, {'C', 0x02, 0, 0, 0}));
    ASSERT_TRUE(TestEnv::bEventually([&] { return controller.bPoll(0, 10); }));
    // A poll with a wait and percent 0 expects a fresh status and gets none.
    EXPECT_FALSE(controller.bPollWait(100));
}

TEST(SectionTransport, SequenceNumberWraps)
{
    // A port with no device: writes fail quietly, the frames are still numbered.
    RCComPort port(CComPort::NoPort);
    ::testing::internal::CaptureStdout();
    CPVAComPortTransport t(&port);
    ::testing::internal::GetCapturedStdout();
    Bytes f{0xF0, 0, 0xE2, 0, 0, 0, 0, 0, 0xF1};
    for (int i = 0; i < 85; ++i) // 42 + 85 = 127
        t.vCopyToOutputBuffer(f);
    // The next one wraps to 0: an acknowledgement for sequence 0 clears the wait.
    t.vCopyToOutputBuffer(f);
    std::uint8_t payload[5];
    Bytes ack{0xF0, 0x80, 0, 0, 0, 0, 0, 0, 0xF1};
    ack[7] = CPVAComPortTransport::uiChkSum(ack);
    bool done = false;
    for (unsigned char b : ack)
        done = t.bProcessByte(b, payload);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.bAwaitingAck());
}

}  // namespace SerialSectionControllerTestFile
