#include "SpeedDistanceState.h"
#include "Speedd.h"

#include "GpsFixes.h"
#include "PythonOracle.h"
#include "Tools/SvClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace SpeedDistanceStateTestFile {

namespace GPS = SVFamily::GPS;
using namespace std::chrono_literals;

namespace
{
// The GPS device's records as the driver stamps them: arrival on the (fake) wall clock.
class Records
{
public:
    explicit Records(SvClock::FakeClock& clock) : m_clock(clock) {}

    // A fix east of the start, at the fix time t (seconds after 12:00 UTC).
    GPS::SGGA gga(double east, double t, int quality = 2) const
    {
        return GpsFixes::stFixEast(m_clock.wall(), east, t, quality);
    }
    GPS::SVTG vtg(double speed, bool valid = true) const
    {
        GPS::SVTG v{};
        v.ucValid = valid ? 1 : 0;
        v.stArrival = SVFamily::stToTimeval32(m_clock.wall());
        v.dSpeed = speed;
        return v;
    }
    void vAdvance(std::chrono::milliseconds d) { m_clock.advance(d); }

private:
    SvClock::FakeClock& m_clock;
};

class SpeedDistanceStateTest : public testing::Test
{
protected:
    SvClock::ScopedFakeClock m_clock;
    Records m_rec{m_clock};
};
} // namespace

TEST_F(SpeedDistanceStateTest, NothingIsValidBeforeTheFirstRecords)
{
    CSpeedDistanceState s;
    EXPECT_FALSE(s.bSpeedValid());
    EXPECT_FALSE(s.bDistanceValid());
    // Records marked invalid change nothing.
    GPS::SGGA g = m_rec.gga(0, 0);
    g.ucValid = 0;
    s.vUpdate(g, m_rec.vtg(1.0, false));
    EXPECT_FALSE(s.bSpeedValid());
    EXPECT_FALSE(s.vehicle().bKnowVelocity());
}

TEST_F(SpeedDistanceStateTest, AFreshVelocityRecordGivesTheSpeedCutBelowTheCutoff)
{
    struct Case
    {
        double speed, cutoff, expected;
    };
    for (const Case& c :
         {Case{1.0, CSpeedDistanceState::kDefaultMinSpeed, 1.0}, Case{0.2, CSpeedDistanceState::kDefaultMinSpeed, 0.0},
          Case{0.22352, CSpeedDistanceState::kDefaultMinSpeed, 0.22352}, Case{0.4, 0.5, 0.0}, Case{0.4, 0.0, 0.4}})
    {
        SCOPED_TRACE(c.speed);
        CSpeedDistanceState s;
        s.vSetCutoff(c.cutoff);
        s.vUpdate(m_rec.gga(0, 0, 0), m_rec.vtg(c.speed));
        EXPECT_TRUE(s.bSpeedValid());
        EXPECT_EQ(s.dSpeed(), c.expected);
        // 1.99 s later still fresh, at 2.0 s stale: with no fix behind it the speed is not valid.
        m_rec.vAdvance(1990ms);
        EXPECT_TRUE(s.bSpeedValid());
        m_rec.vAdvance(10ms);
        EXPECT_FALSE(s.bSpeedValid());
    }
}

TEST_F(SpeedDistanceStateTest, FixesFeedTheModelAndTheDistanceThatIsNeverReset)
{
    CSpeedDistanceState s;
    const GPS::SVTG none = m_rec.vtg(0, false);
    // Two metres a second east, ten fixes a second.
    GPS::SGGA last{};
    for (int i = 0; i <= 20; ++i)
    {
        last = m_rec.gga(0.2 * i, 0.1 * i);
        s.vUpdate(last, none);
        if (i == 0)
        {
            EXPECT_FALSE(s.bDistanceValid());
        }
        m_rec.vAdvance(100ms);
    }
    ASSERT_TRUE(s.vehicle().bKnowVelocity());
    EXPECT_TRUE(s.bSpeedValid());
    EXPECT_NEAR(s.dSpeed(), 2.0, 0.01);
    EXPECT_TRUE(s.bDistanceValid());
    EXPECT_NEAR(s.dDistance(), 4.0, 0.01);

    // The same record again, and a record without a fix: neither moves the model.
    s.vUpdate(last, none);
    GPS::SGGA noFix = m_rec.gga(10.0, 2.1, 0);
    s.vUpdate(noFix, none);
    EXPECT_NEAR(s.dDistance(), 4.0, 0.01);
    EXPECT_NEAR(s.dSpeed(), 2.0, 0.01);

    // A stale fix: the speed is no longer valid, the distance stays valid and kept.
    m_rec.vAdvance(2000ms);
    EXPECT_FALSE(s.bSpeedValid());
    EXPECT_TRUE(s.bDistanceValid());
    // The track starts again after a gap (the model forgets its velocity); the distance goes on.
    for (int i = 0; i <= 5; ++i)
    {
        s.vUpdate(m_rec.gga(100.0 + 0.2 * i, 60.0 + 0.1 * i), none);
        m_rec.vAdvance(100ms);
    }
    EXPECT_TRUE(s.bDistanceValid());
    EXPECT_GT(s.dDistance(), 4.0);
    // Reversing is not a speed on this frame.
    EXPECT_GE(s.dSpeed(), 0.0);
}

TEST(SpeeddFrame, FieldsInMillimetresWithTheirMarkers)
{
    struct Case
    {
        bool speedValid;
        double speed;
        bool distanceValid;
        double distance;
        unsigned speedField;
        unsigned long distanceField;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {false, 1.0, false, 1.0, 0xFFFF, 0xFFFFFFFF},
        {true, 1.0, true, 0.0, 1000, 0},
        {true, 0.0, true, 12.3456, 0, 12345},
        {true, 65.534, true, 1.0, 65534, 1000},
        // Beyond the field the speed stays at its top: wrapping would read as a crawl, and 0xFFFF
        // is the marker of no speed.
        {true, 65.535, true, 1.0, 0xFFFE, 1000},
        {true, 65.536, true, 1.0, 0xFFFE, 1000},
        {true, 150.0, true, 1.0, 0xFFFE, 1000},
        {true, -1.0, true, -5.0, 0, 0},
        {true, nan, true, nan, 0, 0},
        {true, 1.0, true, 5e6, 1000, 0xFFFFFFFF},
    };
    std::vector<std::string> args;
    std::string ours;
    for (const Case& c : cases)
    {
        const auto f = Speedd::aFrame(c.speedValid, c.speed, c.distanceValid, c.distance);
        char hex[15];
        for (size_t i = 0; i < f.size(); ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", f[i]);
        ours += std::string(hex) + "\n";
        args.push_back(std::to_string(c.speedField) + ":" + std::to_string(c.distanceField));
    }
    const PythonOracle::SResult r = PythonOracle::runScript("import sys, struct\n"
                                                            "for a in sys.argv[1:]:\n"
                                                            "    s, d = (int(x) for x in a.split(':'))\n"
                                                            "    print(struct.pack('<BHL', 10, s, d).hex())\n",
                                                            args);
    ASSERT_TRUE(r.bOk());
    EXPECT_EQ(ours, r.text);
}

TEST(SpeeddOptions, MinimumOperatingSpeedMustBeOneTheModelTakes)
{
    for (double v : {0.051, 0.22352, 0.99})
        EXPECT_TRUE(CSpeedDistanceState::bMinOperatingSpeedOk(v)) << v;
    for (double v : {0.0, 0.05, 1.0, 2.5, -0.3, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(CSpeedDistanceState::bMinOperatingSpeedOk(v)) << v;
    SvClock::ScopedFakeClock clock;
    CSpeedDistanceState s;
    EXPECT_FALSE(s.bSetMinOperatingSpeed(1.5));
    EXPECT_EQ(s.vehicle().stGetPhysProperties().dMinOpSpeed, CSpeedDistanceState::kDefaultMinSpeed);
    EXPECT_TRUE(s.bSetMinOperatingSpeed(0.5));
    EXPECT_EQ(s.vehicle().stGetPhysProperties().dMinOpSpeed, 0.5);
}

}  // namespace SpeedDistanceStateTestFile
