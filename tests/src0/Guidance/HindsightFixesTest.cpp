// The record's heading measured from the track on both sides of a fix: against the true heading of
// tight turns, their ends, reversals and a standing vehicle, fed by the heading over distance
// travelled as the vehicle model runs it.
#include "Guidance/HindsightFixes.h"
#include "Hardware/TravelHeading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <numbers>
#include <random>
#include <vector>

namespace HindsightFixesTestFile {

namespace
{

using Guidance::HindsightFixes;

constexpr double kPi = std::numbers::pi;

double off(double a, double b)
{
    return std::fabs(std::remainder(a - b, 2.0 * kPi));
}

// A stretch driven at one speed: a straight (radius 0) or an arc (left positive), forward or back;
// unseen, the receiver reports nothing along it.
struct SLeg
{
    double length;
    double radius;
    int sense;
    bool unseen = false;
    // Metres a fix, where not the drive's own.
    double step = 0.0;
};

struct SFixOut
{
    HindsightFixes::SFix fix;
    double truth;
};

// Drives the legs at speed metres a second, 10 fixes a second, with a centimetre of noise a fix;
// the fixes carry their index in the section bits, and come out with the true heading they had.
class Drive
{
public:
    explicit Drive(double speed, unsigned seed = 20261217, double noise = 0.01)
        : m_step(speed * 0.1), m_noise(noise), m_random(seed)
    {
    }

    // The legs driven; the waiting fixes go out at the end unless more is to come.
    void vRun(const std::vector<SLeg>& legs, bool last = true)
    {
        vFix();
        for (const SLeg& leg : legs)
        {
            const double step = leg.step > 0.0 ? leg.step : m_step;
            const int n = std::max(1, static_cast<int>(std::lround(leg.length / step)));
            for (int i = 0; i < n; ++i)
            {
                const double turn = leg.radius != 0.0 ? leg.sense * step / leg.radius : 0.0;
                const double mid = m_heading + turn / 2.0;
                m_at = m_at + xy(std::cos(mid), std::sin(mid)) * (leg.sense * step);
                m_heading += turn;
                m_reverse = leg.sense < 0;
                if (leg.unseen)
                {
                    m_ms += 100;
                    if (m_gaps.empty() || m_gaps.back() != m_given)
                        m_gaps.push_back(m_given);
                }
                else
                    vFix();
            }
        }
        if (!last)
            return;
        std::vector<HindsightFixes::SFix> out;
        m_hindsight.vFlush(motion(), out);
        vTake(out);
    }

    // Stands for seconds with the receiver's noise, the reverse signal set or not.
    void vStand(double seconds, bool reverse = false)
    {
        m_reverse = reverse;
        for (int i = 0; i < static_cast<int>(seconds * 10.0); ++i)
            vFix();
    }

    const std::vector<SFixOut>& fixes() const { return m_out; }
    int given() const { return m_given; }
    // The number of fixes given before the first after each unseen stretch.
    const std::vector<int>& gaps() const { return m_gaps; }
    // The heading over distance travelled at each fix as it came.
    const std::vector<double>& measured() const { return m_measured; }

private:
    HindsightFixes::SMotion motion() const
    {
        HindsightFixes::SMotion m;
        m.dHeading = m_travel.heading();
        m.dCurvature = m_travel.curvature();
        m.iSense = m_travel.sense();
        m.bSettled = m_travel.settled();
        m.bKnown = m_travel.known();
        return m;
    }

    void vFix()
    {
        std::normal_distribution<double> noise(0.0, m_noise > 0.0 ? m_noise : 1.0);
        const xy seen = m_noise > 0.0 ? xy(m_at.x + noise(m_random), m_at.y + noise(m_random)) : m_at;
        m_travel.update(seen, m_reverse);
        m_ms += 100;
        // The engine records nothing before the vehicle's velocity is known, from the second fix.
        if (!m_moved)
        {
            m_moved = true;
            return;
        }
        m_truth.push_back(m_heading);
        m_measured.push_back(m_travel.heading());
        const SwathManager::SectionsStatus index(static_cast<std::uint32_t>(m_given));
        ++m_given;
        std::vector<HindsightFixes::SFix> out;
        m_hindsight.vAdd(seen, index, m_ms, motion(), out);
        vTake(out);
    }

    void vTake(const std::vector<HindsightFixes::SFix>& out)
    {
        for (const HindsightFixes::SFix& f : out)
        {
            const std::size_t i = f.ssStatus.getBits(0, 32);
            m_out.push_back(SFixOut{f, i < m_truth.size() ? m_truth[i] : 0.0});
        }
    }

    double m_step;
    double m_noise;
    xy m_at;
    double m_heading = 0.3;
    bool m_reverse = false;
    bool m_moved = false;
    int m_ms = 36000000;
    int m_given = 0;
    std::mt19937 m_random;
    TravelHeading m_travel;
    HindsightFixes m_hindsight;
    std::vector<SFixOut> m_out;
    std::vector<double> m_truth;
    std::vector<double> m_measured;
    std::vector<int> m_gaps;
};

struct STurnCase
{
    double radius;
    double speed;
    // At most this far off the true heading, radians, at any fix with the track on both sides.
    double within;
};

class HindsightTurn : public ::testing::TestWithParam<STurnCase>
{
};

} // namespace

TEST_P(HindsightTurn, EveryFixComesOutOnceFacingTheWayTheVehicleFaced)
{
    // 10 m straight, a quarter turn, 10 m straight: the heading measured at the fix lags the turn
    // and runs on past its end; the heading from the track around the fix does neither.
    const STurnCase c = GetParam();
    Drive drive(c.speed);
    drive.vRun({{10.0, 0.0, 1}, {c.radius * kPi / 2.0, c.radius, 1}, {10.0, 0.0, 1}});
    const std::vector<SFixOut>& out = drive.fixes();
    ASSERT_EQ(static_cast<int>(out.size()), drive.given());
    double worst = 0.0;
    double worstMeasured = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        ASSERT_EQ(out[i].fix.ssStatus.getBits(0, 32), i) << "in the order given";
        // The first and last metres have track on one side only.
        if (i * c.speed * 0.1 < 1.0 || (out.size() - i) * c.speed * 0.1 < 1.0)
            continue;
        worst = std::max(worst, off(out[i].fix.dHeading, out[i].truth));
        worstMeasured = std::max(worstMeasured, off(drive.measured()[i], out[i].truth));
    }
    std::printf("radius %.0f m at %.0f m/s: off by up to %.3f rad from the track around the fix, %.3f at the fix\n",
                c.radius, c.speed, worst, worstMeasured);
    EXPECT_LE(worst, c.within) << "the heading measured at the fix was off by up to " << worstMeasured;
    EXPECT_GT(worstMeasured, 2.0 * worst) << "the drive shows the lag it mends";
}

INSTANTIATE_TEST_SUITE_P(Turns, HindsightTurn,
                         ::testing::Values(STurnCase{3.0, 1.0, 0.06}, STurnCase{4.0, 1.0, 0.06},
                                           STurnCase{6.0, 1.0, 0.05}, STurnCase{6.0, 3.0, 0.06},
                                           STurnCase{20.0, 8.0, 0.05}),
                         [](const ::testing::TestParamInfo<STurnCase>& info)
                         {
                             return "Radius" + std::to_string(static_cast<int>(info.param.radius)) + "At" +
                                    std::to_string(static_cast<int>(info.param.speed));
                         });

TEST(Hindsight, BackingUpTheBoomFacesTheWayTheVehicleFaces)
{
    // 10 m forward, 3 m back, 10 m forward with the machine's reverse signal: no fix is placed
    // turned round, the turning points included.
    Drive drive(1.0);
    drive.vRun({{10.0, 0.0, 1}, {3.0, 0.0, -1}, {10.0, 0.0, 1}});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    for (const SFixOut& f : drive.fixes())
        EXPECT_LT(off(f.fix.dHeading, 0.3), 0.05) << f.fix.ssStatus.getBits(0, 32);
}

TEST(Hindsight, AReversalBeforeTheHeadingIsKnownTurnsNoFixRound)
{
    // 0.2 m forward, then backed up with the machine's reverse signal: the fixes before the heading
    // is known wait for it, and face the way the vehicle faces, not the way it first moved.
    Drive drive(1.0);
    drive.vRun({{0.2, 0.0, 1}, {10.0, 0.0, -1}});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    for (const SFixOut& f : drive.fixes())
        EXPECT_LT(off(f.fix.dHeading, 0.3), 0.05) << f.fix.ssStatus.getBits(0, 32);
}

TEST(Hindsight, AReversalIntoACurveBeforeTheHeadingIsKnownPlacesTheFirstFixesWhereItTurnedRound)
{
    // 0.2 m forward, then backed up along an 8 m curve: the fixes from before the reversal wait
    // until the heading is known, metres into the curve, and face the way the vehicle faced where
    // it turned round, not the way it faces then.
    Drive drive(1.0);
    drive.vRun({{0.2, 0.0, 1}, {6.0, 8.0, -1}});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    for (const SFixOut& f : drive.fixes())
        EXPECT_LT(off(f.fix.dHeading, f.truth), 0.05) << f.fix.ssStatus.getBits(0, 32);
}

TEST(Hindsight, AVehicleStandingWhereItTurnsRoundDoesNotTurnThere)
{
    // 10 m forward, standing 1 s, the reverse signal set while it stands, then backed up along a
    // 6 m curve: the fixes where it stood face the way it stood (0.15 rad off before), not the way
    // the curve behind carried back by its turn would have it face.
    Drive drive(1.0);
    drive.vRun({{10.0, 0.0, 1}}, false);
    const int moving = drive.given();
    drive.vStand(1.0);
    drive.vStand(0.5, true);
    const int standing = drive.given();
    drive.vRun({{5.0, 6.0, -1}});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    for (const SFixOut& f : drive.fixes())
    {
        const int i = static_cast<int>(f.fix.ssStatus.getBits(0, 32));
        if (i >= moving && i < standing)
        {
            EXPECT_LT(off(f.fix.dHeading, 0.3), 0.01) << i;
        }
        EXPECT_LT(off(f.fix.dHeading, f.truth), 0.05) << i;
    }
}

TEST(Hindsight, ATurnFromTheStartIsPlacedAlongTheTurn)
{
    // The heading is measured only after metres of travel; the fixes before wait and are placed
    // along the turn as it was then measured.
    Drive drive(1.0);
    drive.vRun({{4.0 * kPi / 2.0, 4.0, 1}, {5.0, 0.0, 1}});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    for (const SFixOut& f : drive.fixes())
        EXPECT_LT(off(f.fix.dHeading, f.truth), 0.09) << f.fix.ssStatus.getBits(0, 32);
}

TEST(Hindsight, AStandingVehicleIsRecordedWithinTheWait)
{
    // Forward, then standing with the receiver's noise: each fix is out within the wait, facing
    // the way the vehicle stands.
    Drive drive(1.0);
    drive.vRun({{5.0, 0.0, 1}});
    const std::size_t moving = drive.fixes().size();
    drive.vStand(6.0);
    EXPECT_LE(drive.given() - static_cast<int>(drive.fixes().size()),
              HindsightFixes::kMaxWaitMs / 100 + 1)
        << "none waits longer than the wait";
    for (std::size_t i = moving; i < drive.fixes().size(); ++i)
        EXPECT_LT(off(drive.fixes()[i].fix.dHeading, 0.3), 0.05) << i;
}

TEST(Hindsight, ATurnsEntryAndEndFollowTheBend)
{
    // 10 m straight, an arc, 10 m straight, ten receivers: within a metre of the arc's ends the
    // line through the track around a fix leans into the turn, on a 2 m radius by 0.08 rad, and
    // a wide boom's ends swing by most of a metre with it (0.041 rad root mean square on 2 m,
    // 0.027 on 3 m, before the track's bend was followed there). On a gentle arc the heading is no
    // noisier for it.
    const struct
    {
        double radius;
        double angle;
        double within; // radians, root mean square
    } cases[] = {{2.0, kPi / 6.0, 0.03}, {2.0, kPi / 2.0, 0.03}, {3.0, kPi / 6.0, 0.025},
                 {3.0, kPi / 2.0, 0.025}, {10.0, kPi / 6.0, 0.013}, {10.0, kPi / 2.0, 0.013}};
    for (const auto& c : cases)
    {
        double squares = 0.0;
        int count = 0;
        for (unsigned seed = 1; seed <= 10; ++seed)
        {
            Drive drive(1.0, seed);
            drive.vRun({{10.0, 0.0, 1}, {c.radius * c.angle, c.radius, 1}, {10.0, 0.0, 1}});
            const double entry = 10.0;
            const double end = entry + c.radius * c.angle;
            for (const SFixOut& f : drive.fixes())
            {
                // The first fix given is the second of the drive, 0.1 m in.
                const double at = 0.1 * static_cast<double>(f.fix.ssStatus.getBits(0, 32) + 1);
                if (std::fabs(at - entry) > 1.0 && std::fabs(at - end) > 1.0)
                    continue;
                const double e = off(f.fix.dHeading, f.truth);
                squares += e * e;
                ++count;
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_LT(std::sqrt(squares / count), c.within) << "radius " << c.radius << " angle " << c.angle;
    }
}

TEST(Hindsight, AStandingVehiclesNoiseDoesNotTurnTheFixBeforeTheStop)
{
    // Slowing to a stop in steps of 0.6 m, then 0.4 m: the fix before the last step has no track
    // behind it within the 0.4 m ahead, and ahead only the receiver's noise about one place where
    // the vehicle stands. A parabola through the fix and that one place turned it by up to 0.6
    // rad, and a 27 m boom's sweep with it.
    for (unsigned seed = 1; seed <= 10; ++seed)
    {
        Drive drive(6.0, seed);
        drive.vRun({{10.0, 0.0, 1}, {0.4, 0.0, 1, false, 0.4}}, false);
        // The sections stop as it stands, and what waits goes to the record.
        drive.vStand(0.3);
        drive.vRun({});
        ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
        for (const SFixOut& f : drive.fixes())
            EXPECT_LT(off(f.fix.dHeading, f.truth), 0.05)
                << "fix " << f.fix.ssStatus.getBits(0, 32) << ", seed " << seed;
    }
}

TEST(Hindsight, TheFixesBeforeAStandOutOfAnArcFaceTheWayTheTrackGoes)
{
    // Out of an 8 m arc into a crawl of 7 cm a fix, then standing, the receiver exact: the fixes
    // of the last 0.3 m before the stand go to the record with less track ahead than a window, and
    // the heading now, measured over the last 2 m of travel, still leans into the arc that ended
    // within them, by 0.09 rad. The track behind them does not. (Under a centimetre of noise the
    // parabola through it is no surer than that heading, and the heading stays.)
    Drive drive(1.0, 1, 0.0);
    drive.vRun({{10.0, 0.0, 1}, {4.0, 8.0, 1}, {1.0, 0.0, 1, false, 0.07}}, false);
    const int crawlEnd = drive.given();
    drive.vStand(3.0);
    drive.vRun({});
    ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
    int checked = 0;
    for (const SFixOut& f : drive.fixes())
    {
        const int i = static_cast<int>(f.fix.ssStatus.getBits(0, 32));
        if (i >= crawlEnd - 5 && i < crawlEnd)
        {
            EXPECT_LT(off(f.fix.dHeading, f.truth), 0.01) << "fix " << crawlEnd - i << " before the stand";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 5);
}

TEST(Hindsight, FixesBeforeAGapOnATurnFaceTheWayTheVehicleFaced)
{
    // On an arc the receiver stops for half a second: the fixes just before have no track beyond
    // them, and the line through the track behind lags the bend by half the turn across it, 0.08
    // rad on a 6.4 m radius, which swings a 30 m boom's ends by over a metre. The gap runs into an
    // arc the other way, as on an S-bend, or on along the same one.
    for (const double after : {-6.4, 6.4})
    {
        for (unsigned seed = 1; seed <= 5; ++seed)
        {
            Drive drive(2.3, seed);
            drive.vRun({{10.0, 0.0, 1}, {5.0, 6.4, 1}, {1.15, after, 1, true}, {5.0, after, 1}});
            ASSERT_EQ(drive.gaps().size(), 1U);
            const int gap = drive.gaps().front();
            ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
            for (const SFixOut& f : drive.fixes())
            {
                const int i = static_cast<int>(f.fix.ssStatus.getBits(0, 32));
                if (i >= gap - 4 && i < gap)
                {
                    EXPECT_LT(off(f.fix.dHeading, f.truth), 0.03)
                        << "fix " << gap - i << " before the gap, seed " << seed << ", after " << after;
                }
            }
        }
    }
}

TEST(Hindsight, FixesMetresApartFaceTheWayTheTrackThroughThemGoes)
{
    // Two fixes a second at 3-4 m/s leave no other fix within a metre of one: its heading was the
    // one measured now carried back by the path's turn, which after a reversal is not measured
    // yet. Backed up, standing, then forward into a 6 m curve, the first fixes after the reversal
    // were up to 0.25 rad off, and where the turn measured then was a quarter turn off, a fix was
    // placed facing backwards. The same curve from a straight, where the turn is measured, stays
    // as it was.
    struct SCase
    {
        const char* name;
        bool reversal;
        double step;
    };
    for (const SCase c : {SCase{"after a reversal", true, 1.5}, SCase{"after a reversal", true, 1.85},
                          SCase{"from a straight", false, 1.5}, SCase{"from a straight", false, 1.85}})
    {
        for (unsigned seed = 1; seed <= 5; ++seed)
        {
            Drive drive(1.0, seed);
            if (c.reversal)
            {
                drive.vRun({{10.0, 0.0, 1}, {3.0, 0.0, -1}}, false);
                drive.vStand(1.0, true);
                drive.vStand(0.5);
            }
            else
                drive.vRun({{10.0, 0.0, 1, false, c.step}}, false);
            const int from = drive.given();
            drive.vRun({{12.0, -6.0, 1, false, c.step}, {6.0, 0.0, 1, false, c.step}});
            ASSERT_EQ(static_cast<int>(drive.fixes().size()), drive.given());
            for (const SFixOut& f : drive.fixes())
            {
                const int i = static_cast<int>(f.fix.ssStatus.getBits(0, 32));
                // Within the curve: where the curve begins and ends a fix whose neighbours lie on
                // a straight and on the curve is off by the step in the turn, which no vehicle makes.
                const int inCurve = i - from;
                if (inCurve > 0 && inCurve < std::lround(12.0 / c.step))
                {
                    EXPECT_LT(off(f.fix.dHeading, f.truth), 0.06)
                        << c.name << ", fix " << i - from << " in the curve, " << c.step << " m apart, seed " << seed;
                }
            }
        }
    }
}

} // namespace HindsightFixesTestFile
