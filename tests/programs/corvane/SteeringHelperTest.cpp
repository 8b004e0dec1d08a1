#include "SteeringHelper.h"

#include "GpsFixes.h"

#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace SteeringHelperTestFile {

namespace GPS = SVFamily::GPS;
using namespace std::chrono_literals;

namespace
{
class RecordingTransport : public CantrelProtocol::CTransport
{
public:
    bool sendPacket(const CantrelProtocol::SRawPacket& p, int) override
    {
        sent.push_back(p);
        return true;
    }
    bool receivePacket(CantrelProtocol::SRawPacket&, int) override { return false; }
    std::vector<CantrelProtocol::SRawPacket> sent;
};

struct SCommand
{
    int code;
    double value;
};

// The controller's float: bytes 1..4 big-endian, value = code / 128 - 32128.
SCommand decode(const CantrelProtocol::SRawPacket& p)
{
    const uint32_t c =
        (uint32_t{p.data[1]} << 24) | (uint32_t{p.data[2]} << 16) | (uint32_t{p.data[3]} << 8) | p.data[4];
    return {p.data[0], c / 128.0 - 32128.0};
}

class SteeringHelperTest : public testing::Test
{
protected:
    // A fix east of the start at fix time t (seconds after 12:00 UTC), arrived age seconds ago.
    GPS::SGGA gga(double east, double t, int quality = 2, double age = 0.0) const
    {
        const timeval now = m_clock.wall();
        const long long us = now.tv_sec * 1000000LL + now.tv_usec - std::llround(age * 1e6);
        const timeval arrival{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
        return GpsFixes::stFixEast(arrival, east, t, quality);
    }

    // Two metres a second east, ten fixes a second, each a cycle.
    void vDrive(int fixes, int quality = 2)
    {
        for (int k = 0; k < fixes; ++k, ++m_i)
        {
            m_helper.bCycle(gga(0.2 * m_i, 0.1 * m_i, quality));
            m_clock.advance(100ms);
        }
    }

    SvClock::ScopedFakeClock m_clock;
    RecordingTransport m_transport;
    CSteeringHelper m_helper{m_transport};
    int m_i = 0;
};
} // namespace

TEST_F(SteeringHelperTest, EachNewFixSendsHeadingSpeedAndAccelerationFromTheModel)
{
    vDrive(10);
    ASSERT_EQ(m_transport.sent.size(), 30u);
    constexpr int kCodes[] = {17, 16, 18};
    for (size_t i = 0; i < m_transport.sent.size(); ++i)
    {
        EXPECT_EQ(m_transport.sent[i].length, 5);
        EXPECT_EQ(m_transport.sent[i].data[0], kCodes[i % 3]);
    }
    const SCommand heading = decode(m_transport.sent[27]);
    const SCommand speed = decode(m_transport.sent[28]);
    const SCommand acceleration = decode(m_transport.sent[29]);
    // Grid bearing: east on the ground is 0.026 rad off grid east here (11 E, 48 N in zone 32).
    EXPECT_NEAR(heading.value, std::numbers::pi / 2, 0.05);
    EXPECT_NEAR(speed.value, 2.0, 0.01);
    EXPECT_NEAR(acceleration.value, 0.0, 0.01);
    EXPECT_NEAR(heading.value, m_helper.vehicle().dGetBearing(), 0.01);
    EXPECT_FALSE(m_helper.bVelocityIsFresh());
}

TEST_F(SteeringHelperTest, RecordsThatMustNotReachTheControllerSendNothing)
{
    struct Case
    {
        const char* what;
        GPS::SGGA record;
        bool sent;
    };
    GPS::SGGA invalid = gga(0, 0);
    invalid.ucValid = 0;
    const Case cases[] = {
        {"1.9 s old", gga(0, 0, 2, 1.9), true}, {"2.0 s old", gga(0, 0, 2, 2.0), false},
        {"marked invalid", invalid, false},     {"without a fix", gga(0, 0, 0), false},
        {"single point", gga(0, 0, 1), true},   {"RTK", gga(0, 0, 4), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingTransport transport;
        CSteeringHelper helper(transport);
        EXPECT_EQ(helper.bCycle(c.record), c.sent);
        EXPECT_EQ(transport.sent.size(), c.sent ? 3u : 0u);
        // The same record once more is never used twice.
        EXPECT_FALSE(helper.bCycle(c.record));
        EXPECT_EQ(transport.sent.size(), c.sent ? 3u : 0u);
    }
}

TEST_F(SteeringHelperTest, FixesWithoutAFixKindLeaveTheModelAndTheBusAlone)
{
    vDrive(5);
    const size_t before = m_transport.sent.size();
    const double speed = m_helper.vehicle().dGetSpeed();
    vDrive(5, 0);
    EXPECT_EQ(m_transport.sent.size(), before);
    EXPECT_EQ(m_helper.vehicle().dGetSpeed(), speed);
    // Once the last used fix is 2 s old it is no longer fresh.
    EXPECT_TRUE(m_helper.bFixIsFresh());
    m_clock.advance(1600ms);
    EXPECT_FALSE(m_helper.bFixIsFresh());
}

TEST_F(SteeringHelperTest, ChangingFixKindsDoNotRestartTheModel)
{
    // Every fix goes to the model as a single-point fix: a change between single and differential
    // would otherwise restart its track each time.
    for (int k = 0; k < 10; ++k)
        vDrive(1, k % 2 ? 2 : 1);
    EXPECT_TRUE(m_helper.vehicle().bKnowVelocity());
    EXPECT_NEAR(m_helper.vehicle().dGetSpeed(), 2.0, 0.01);
}

TEST_F(SteeringHelperTest, FreshGpsVelocityTakesOverFromTheModel)
{
    vDrive(3);
    GPS::SVTG v{};
    v.ucValid = 1;
    v.stArrival = SVFamily::stToTimeval32(m_clock.wall());
    v.dSpeed = 1.0;
    v.dCourseRad = 1.0;
    // The first record only starts the interval, the second the previous speed, the third an
    // acceleration.
    for (double speed : {1.0, 1.0, 1.5})
    {
        v.stArrival = SVFamily::stToTimeval32(m_clock.wall());
        v.dSpeed = speed;
        m_helper.vHandleGpsVelocity(v);
        m_clock.advance(100ms);
    }
    EXPECT_TRUE(m_helper.bVelocityIsFresh());
    // A fix in this cycle, but the velocity is fresh: the GPS values go out.
    m_transport.sent.clear();
    EXPECT_TRUE(m_helper.bCycle(gga(0.6, 0.3)));
    ASSERT_EQ(m_transport.sent.size(), 3u);
    EXPECT_NEAR(decode(m_transport.sent[0]).value, 1.0, 0.01);
    EXPECT_NEAR(decode(m_transport.sent[1]).value, 1.5, 0.01);
    EXPECT_NEAR(decode(m_transport.sent[2]).value, 5.0, 0.01);
}

}  // namespace SteeringHelperTestFile
