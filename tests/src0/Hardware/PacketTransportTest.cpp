#include "Hardware/PacketTransport.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{
class CQueue : public PacketTransport::CanQueue<0x18EFA2C0u, 4>
{
public:
    bool sendCanFrame(uint32_t, const uint8_t*, int, int) override { return true; }
};
} // namespace

// A reader thread pushes while the engine waits: the wait ends with the frame, long before its
// time is up (a missed wake-up would run into the ten seconds and fail).
TEST(PacketTransportWait, FramePushedFromAnotherThreadEndsTheWait)
{
    CQueue q;
    const uint8_t bytes[] = {7, 8};
    std::thread reader([&] { q.pushFrame(bytes, 2); });
    PacketTransport::Packet p;
    const bool got = q.getPacket(p, 10000);
    reader.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(p.data[0], 7);
    EXPECT_EQ(p.data[1], 8);
    EXPECT_EQ(p.data[2], '0');
}

TEST(PacketTransportWait, DeadlineWaitSeesQueuedPacketsAndNothingAfterItsTime)
{
    SvClock::ScopedFakeClock clock;
    CQueue q;
    const uint8_t byte = 1;
    q.pushFrame(&byte, 1);
    EXPECT_TRUE(q.hasPacketBefore(clock.monotonic() + std::chrono::milliseconds(1)));
    // Past the deadline nothing is taken, not even a pending packet.
    EXPECT_FALSE(q.hasPacketBefore(clock.monotonic()));
    PacketTransport::Packet p;
    EXPECT_TRUE(q.getPacket(p, 0));
    EXPECT_FALSE(q.hasPacketBefore(clock.monotonic() - std::chrono::milliseconds(5)));
}
