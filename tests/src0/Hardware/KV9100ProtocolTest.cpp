#include "Hardware/KV9100ComPortTransport.h"
#include "Hardware/KV9100Protocol.h"
#include "Hardware/RCComPort.h"
#include "simserial/SimRateController.h"

#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <utility>
#include <vector>

namespace KV9100ProtocolTestFile {

using Bytes = std::vector<unsigned char>;

namespace
{
// The engine with its two waits recorded in place of timers; the test fires the time-outs.
class RecordingEngine : public KV9100Protocol::KV9100
{
public:
    using KV9100::KV9100;
    void startErrByteTimer(int ms) override { timers.push_back("ack" + std::to_string(ms)); }
    void stopErrByteTimer() override { timers.push_back("ack-stop"); }
    void startResponseTimer(int ms) override { timers.push_back("resp" + std::to_string(ms)); }
    void stopResponseTimer() override { timers.push_back("resp-stop"); }
    std::vector<std::string> timers;
};

struct KV9100Fixture : ::testing::Test
{
    SimSerial::SimRateController sim{HostPaths::device("/dev/ttyspi0")};
    std::unique_ptr<RCComPort> port;
    std::unique_ptr<KV9100ComPortTransport> transport;
    std::unique_ptr<RecordingEngine> engine;

    void SetUp() override
    {
        ASSERT_TRUE(sim.bOk());
        sim.answering = false;
        ::testing::internal::CaptureStdout();
        port = std::make_unique<RCComPort>(CComPort::SpiCom1);
        transport = std::make_unique<KV9100ComPortTransport>(port.get());
        engine = std::make_unique<RecordingEngine>(transport.get());
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(port->bIsOpen());
    }
    Bytes sent(size_t n) { return sim.peer().takeBytes(n, 5000); }
    // Feeds bytes from the controller and reads until the engine has handled a reply.
    void vReply(const Bytes& b) { sim.peer().vSend(b); }
    void vReadUntil(const std::function<bool()>& done)
    {
        ASSERT_TRUE(TestEnv::bEventually([&] {
            engine->readAll();
            return done();
        }));
    }
};
} // namespace

TEST_F(KV9100Fixture, RequestsAndTargetRatesOnTheWire)
{
    engine->request(287);
    EXPECT_EQ(sent(4), (Bytes{0x1F, 0x01, 0x00, 0x20}));
    EXPECT_EQ(engine->state(), KV9100Protocol::WaitErrByte);

    engine->reset();
    engine->setTargetRate(12);
    EXPECT_EQ(sent(8), (Bytes{0xD2, 0x00, 0x04, 0xE0, 0x2E, 0x00, 0x00, 0xE4}));

    engine->reset();
    engine->setTargetRate(70000); // limited to 60,000,000 = 0x03938700
    const Bytes b = sent(8);
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(Bytes(b.begin() + 3, b.begin() + 7), (Bytes{0x00, 0x87, 0x93, 0x03}));
}

TEST_F(KV9100Fixture, RepliesDecodeAndBadChecksumsAreDropped)
{
    engine->requestActiveRate();
    sent(4);
    ::testing::internal::CaptureStdout();
    vReply({0x00});
    vReply({0x01, 0x1F, 0x04, 0x00, 0x00, 0x30, 0x39, 0x8E}); // bad checksum
    vReply({0x01, 0x1F, 0x04, 0x00, 0x00, 0x30, 0x3A, 0x8E}); // 12.346, good
    vReadUntil([&] { return engine->activeRate() != 0; });
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Checksum Error\n"), std::string::npos);
    EXPECT_DOUBLE_EQ(engine->activeRate(), 12.346);
    EXPECT_EQ(engine->state(), KV9100Protocol::Idle);
    EXPECT_EQ(engine->timers, (std::vector<std::string>{"ack100", "ack-stop", "resp100", "resp-stop"}));

    engine->requestActiveRate();
    vReply({0x00, 0x01, 0x1F, 0x04, 0x00, 0x00, 0x30, 0x39, 0x8D});
    vReadUntil([&] { return engine->state() == KV9100Protocol::Idle; });
    EXPECT_DOUBLE_EQ(engine->activeRate(), 12.345);
}

TEST_F(KV9100Fixture, ZeroTakenAsAcknowledgementIsPutBackBeforeTheVersionReply)
{
    engine->requestVersion();
    vReply({0x00, 0x00, 0x5C, 0x02, 0x01, 0x2C, 0x8B});
    vReadUntil([&] { return engine->softwareRevision() != 0.0f; });
    EXPECT_FLOAT_EQ(engine->softwareRevision(), 3.00f);
    EXPECT_EQ(engine->state(), KV9100Protocol::Idle);
    EXPECT_LT(engine->secondsSinceLastReply(), 5);
}

TEST_F(KV9100Fixture, RefusalIsPrintedAndTheAckWaitRuns)
{
    engine->requestWorkWidth();
    ::testing::internal::CaptureStdout();
    // The refusal leaves the acknowledgement wait running; the 0 after it is taken as the ack.
    vReply({32, 0x00});
    vReadUntil([&] { return engine->state() == KV9100Protocol::WaitResponse; });
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Error Returned from KV9100 Device:ChecksumFailure\n"),
              std::string::npos);
    EXPECT_EQ(KV9100Protocol::KV9100::errByteName(5), "UnknownErrByte");
}

TEST_F(KV9100Fixture, OnePacketInFlightQueuedRequestsReplacedInPlace)
{
    engine->requestVersion();
    engine->requestTripHectares();
    engine->setTargetRate(5);
    engine->requestTripHectares();
    engine->setTargetRate(7);
    EXPECT_EQ(engine->queuedCount(), 2u);
    EXPECT_EQ(sent(4), (Bytes{0x5C, 0x00, 0x00, 0x5C}));

    // Ten transmissions in all, then the next queued packet goes out.
    for (int i = 0; i < 9; ++i)
    {
        engine->onErrByteTimeout();
        EXPECT_EQ(sent(4), (Bytes{0x5C, 0x00, 0x00, 0x5C})) << i;
    }
    engine->onErrByteTimeout();
    EXPECT_EQ(sent(4), (Bytes{0x20, 0x01, 0x00, 0x21}));
    EXPECT_EQ(engine->queuedCount(), 1u);

    // An acknowledged request waits for its reply; the reply sends the target rate (7, replaced).
    vReply({0x00});
    vReadUntil([&] { return engine->state() == KV9100Protocol::WaitResponse; });
    engine->onResponseTimeout(); // a lost reply is a retry
    EXPECT_EQ(sent(4), (Bytes{0x20, 0x01, 0x00, 0x21}));
    vReply({0x00, 0x01, 0x20, 0x02, 0x00, 0xFA, 0x1D});
    vReadUntil([&] { return engine->tripHectares() != 0; });
    EXPECT_FLOAT_EQ(engine->tripHectares(), 2.5f);
    const Bytes rate = sent(8);
    ASSERT_EQ(rate.size(), 8u);
    EXPECT_EQ(rate[3] | rate[4] << 8, 7000);

    // A target rate is done once acknowledged: no response wait.
    engine->timers.clear();
    vReply({0x00});
    vReadUntil([&] { return engine->state() == KV9100Protocol::Idle; });
    EXPECT_EQ(engine->timers, (std::vector<std::string>{"ack-stop"}));
}

TEST_F(KV9100Fixture, TalksToTheScriptedController)
{
    sim.answering = true;
    engine->requestVersion();
    engine->requestActiveRate();
    engine->requestImplementStatus();
    engine->requestTripTime();
    engine->requestWorkWidth();
    engine->setTargetRate(12);
    ASSERT_TRUE(TestEnv::bEventually([&] {
        sim.vService();
        engine->readAll();
        return engine->state() == KV9100Protocol::Idle && engine->queuedCount() == 0;
    }));
    EXPECT_FLOAT_EQ(engine->softwareRevision(), 3.0f);
    EXPECT_DOUBLE_EQ(engine->activeRate(), 12.345);
    EXPECT_TRUE(engine->implementStatus());
    EXPECT_EQ(engine->tripTimeMinutes(), 125);
    EXPECT_EQ(engine->workWidth(), 18);
    EXPECT_EQ(sim.lastTargetRate, 12000u);
}

namespace
{
// The controller's port whose waits run on the fake clock: an empty wait takes its whole time on
// the clock at once, and a test can have bytes arrive in the middle of one.
class ClockedPort : public RCComPort
{
public:
    ClockedPort(SvClock::FakeClock& clock, SimSerial::PtyPeer& peer)
        : RCComPort(CComPort::SpiCom1), m_clock(clock), m_peer(peer)
    {
    }
    int iReadChar(char* pcByte, long lTimeoutMs) override
    {
        waits.push_back(lTimeoutMs);
        if (arrivals.empty())
        {
            const int iRes = RCComPort::iReadChar(pcByte, 0);
            if (iRes == CComPort::I_RES_BUFFER_EMPTY)
                m_clock.advance(std::chrono::milliseconds(lTimeoutMs));
            return iRes;
        }
        // These bytes come `after` into the wait, which ends with the first of them.
        const auto [after, bytes] = arrivals.front();
        arrivals.erase(arrivals.begin());
        m_clock.advance(after);
        vSendLanded(bytes);
        return RCComPort::iReadChar(pcByte, 0);
    }
    // Sends from the controller and returns once the bytes are readable here (a pty delivers a
    // moment after the write), so an empty read means no byte is on its way.
    void vSendLanded(const Bytes& bytes)
    {
        const int before = iUnread();
        m_peer.vSend(bytes);
        ASSERT_TRUE(TestEnv::bEventually([&] { return iUnread() >= before + static_cast<int>(bytes.size()); }));
    }
    std::vector<long> waits;
    std::vector<std::pair<std::chrono::milliseconds, Bytes>> arrivals;

private:
    int iUnread() const
    {
        int n = 0;
        return ioctl(fd(), FIONREAD, &n) == 0 ? n : -1;
    }
    SvClock::FakeClock& m_clock;
    SimSerial::PtyPeer& m_peer;
};

struct KV9100ReceiveWait : ::testing::Test
{
    SvClock::ScopedFakeClock clock;
    SimSerial::SimRateController sim{HostPaths::device("/dev/ttyspi0")};
    std::unique_ptr<ClockedPort> port;
    std::unique_ptr<KV9100ComPortTransport> transport;

    void SetUp() override
    {
        ASSERT_TRUE(sim.bOk());
        sim.answering = false;
        port = std::make_unique<ClockedPort>(clock, sim.peer());
        transport = std::make_unique<KV9100ComPortTransport>(port.get());
        ASSERT_TRUE(port->bIsOpen());
    }
};
} // namespace

TEST_F(KV9100ReceiveWait, ReplyArrivingDuringTheWaitIsTaken)
{
    // The first bytes are in before the call; the rest land while it sleeps on the port.
    port->vSendLanded(Bytes{0x01, 0x1F});
    port->arrivals = {{std::chrono::milliseconds(30), Bytes{0x04, 0x00, 0x00, 0x30, 0x3A, 0x8E}}};
    KV9100Protocol::Packet p;
    ASSERT_TRUE(transport->receivePacket(p, 100));
    EXPECT_EQ(p.length, 4);
    EXPECT_EQ(p.u32Msb(3), 12346u);
    // One wait, for the whole time: the bytes already there were taken without one.
    EXPECT_EQ(port->waits, (std::vector<long>{100}));
}

TEST_F(KV9100ReceiveWait, EachWaitHasTheTimeLeftAndTheLastEndsTheReceive)
{
    const SvClock::MonoTime start = SvClock::now();
    // A reply that stops short: one byte 40 ms in, then nothing.
    port->arrivals = {{std::chrono::milliseconds(40), Bytes{0x01}}};
    KV9100Protocol::Packet p;
    EXPECT_FALSE(transport->receivePacket(p, 100));
    EXPECT_EQ(port->waits, (std::vector<long>{100, 60}));
    EXPECT_EQ(SvClock::now() - start, std::chrono::milliseconds(100));

    // The frame begun stays: its rest completes it on the next receive.
    port->waits.clear();
    port->vSendLanded(Bytes{0x1F, 0x04, 0x00, 0x00, 0x30, 0x39, 0x8D});
    ASSERT_TRUE(transport->receivePacket(p, 0));
    EXPECT_EQ(p.u32Msb(3), 12345u);
    EXPECT_TRUE(port->waits.empty());
}

TEST_F(KV9100ReceiveWait, ClosedPortEndsTheReceiveWithoutWaitingOut)
{
    port->iClose();
    KV9100Protocol::Packet p;
    const SvClock::MonoTime start = SvClock::now();
    EXPECT_FALSE(transport->receivePacket(p, 100));
    EXPECT_EQ(SvClock::now(), start);
}

}  // namespace KV9100ProtocolTestFile
