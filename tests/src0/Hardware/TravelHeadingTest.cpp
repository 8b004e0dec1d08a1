// The heading over distance travelled: the way the vehicle faces, through a receiver's noise,
// turns, reversals with and without the machine's reverse signal, and jumps.
#include "Hardware/TravelHeading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace TravelHeadingTestFile {

namespace
{

constexpr double kPi = std::numbers::pi;

double off(double a, double b)
{
    return std::fabs(std::remainder(a - b, 2.0 * kPi));
}

// A receiver's error: a drift of a few centimetres and a centimetre from fix to fix.
class Receiver
{
public:
    explicit Receiver(unsigned seed) : m_random(seed) {}
    xy operator()(const xy& truth)
    {
        std::normal_distribution<double> fix(0.0, 0.01);
        std::normal_distribution<double> walk(0.0, 0.002);
        m_drift.x = std::clamp(m_drift.x + walk(m_random), -0.08, 0.08);
        m_drift.y = std::clamp(m_drift.y + walk(m_random), -0.08, 0.08);
        return xy(truth.x + m_drift.x + fix(m_random), truth.y + m_drift.y + fix(m_random));
    }

private:
    std::mt19937 m_random;
    xy m_drift;
};

} // namespace

TEST(TravelHeading, AStraightNoisyPassAtWalkingPaceReadsWithinTwoDegrees)
{
    for (const double step : {0.1, 0.3, 0.8})
    {
        TravelHeading t;
        Receiver rx(7);
        const double h = 0.4;
        double worst = 0.0;
        for (int i = 0; i * step < 60.0; ++i)
        {
            t.update(rx(xy(i * step * std::cos(h), i * step * std::sin(h))), false);
            if (i * step > TravelHeading::kBase)
            {
                ASSERT_TRUE(t.known());
                worst = std::max(worst, off(t.heading(), h));
                EXPECT_EQ(t.sense(), 1);
            }
        }
        EXPECT_LT(worst, 2.0 * kPi / 180.0) << "step " << step;
    }
}

namespace
{

// Driven along an arc of radius R (left for turn 1, right for -1) from heading 0 over the given
// angle, one fix every step metres: the heading's worst error once the track is past from metres.
double worstOnArc(double radius, double turn, double step, double angle, double from, unsigned seed)
{
    TravelHeading t;
    Receiver rx(seed);
    double worst = 0.0;
    for (double s = 0.0; s < angle * radius; s += step)
    {
        const double a = s / radius;
        t.update(rx(xy(radius * std::sin(a), turn * radius * (1.0 - std::cos(a)))), false);
        if (s > from)
            worst = std::max(worst, off(t.heading(), turn * a));
    }
    return worst;
}

} // namespace

TEST(TravelHeading, OnATightTurnItReadsTheTangentNotTheChord)
{
    // A 2 m chord lags a turn of radius R by 1/R rad: 0.33 rad at 3 m.
    for (const double radius : {3.0, 4.0, 6.0, 20.0})
        for (const double turn : {1.0, -1.0})
            EXPECT_LT(worstOnArc(radius, turn, 0.1, 1.5 * kPi, 4.0, 11), 0.1)
                << "radius " << radius << " turn " << turn;
}

TEST(TravelHeading, BetweenSparseFixesAGentleTurnIsLedToo)
{
    // 5 m between fixes (10 m/s at 2 Hz): the chord is one step and lags a turn of radius R by
    // 2.5/R rad, 0.06 rad at 40 m, although the turn is gentler than a 2 m chord needs led.
    for (const double radius : {40.0, 60.0})
        EXPECT_LT(worstOnArc(radius, 1.0, 5.0, 0.5 * kPi, 15.0, 13), 0.01) << "radius " << radius;
}

TEST(TravelHeading, BackingUpWithoutTheReverseSignalKeepsTheWayTheVehicleFaces)
{
    struct Case
    {
        const char* name;
        double step;
        double back;
    } cases[] = {{"AtAWalk", 0.1, 3.0}, {"At3", 0.3, 20.0}, {"AtASprint", 1.0, 3.0}};
    for (const Case& c : cases)
    {
        TravelHeading t;
        Receiver rx(3);
        double x = 0.0;
        for (; x < 10.0; x += c.step)
            t.update(rx(xy(x, 0.0)), false);
        const double turningPoint = x - c.step;
        double firstBack = -1.0;
        for (x = turningPoint - c.step; x > turningPoint - c.back - 1e-9; x -= c.step)
        {
            t.update(rx(xy(x, 0.0)), false);
            EXPECT_LT(off(t.heading(), 0.0), 0.035) << c.name << " at " << x;
            if (t.sense() < 0 && firstBack < 0.0)
                firstBack = turningPoint - x;
        }
        EXPECT_GT(firstBack, 0.0) << c.name;
        EXPECT_LE(firstBack, TravelHeading::kReverseDistance + c.step + 0.05) << c.name;
        // Forward again along the same line.
        const double back = x + c.step;
        for (x = back + c.step; x < back + 5.0; x += c.step)
            t.update(rx(xy(x, 0.0)), false);
        EXPECT_EQ(t.sense(), 1) << c.name;
        EXPECT_LT(off(t.heading(), 0.0), 0.035) << c.name;
    }
}

TEST(TravelHeading, AOneFixStepBackIsNoiseUntilItGoesFurther)
{
    // 101 fixes 0.1 m apart heading east, then one fix 0.1 m back.
    TravelHeading t;
    for (int i = 0; i <= 100; ++i)
        t.update(xy(0.1 * i, 0.0), false);
    t.update(xy(9.9, 0.0), false);
    EXPECT_EQ(t.sense(), 1);
    EXPECT_NEAR(t.heading(), 0.0, 1e-9);
    for (int i = 2; i <= 5; ++i)
        t.update(xy(10.0 - 0.1 * i, 0.0), false);
    EXPECT_EQ(t.sense(), -1);
    EXPECT_NEAR(t.heading(), 0.0, 1e-9);
}

TEST(TravelHeading, TheMachinesReverseSignalDecidesWhileItIsSet)
{
    TravelHeading t;
    for (int i = 0; i <= 20; ++i)
        t.update(xy(0.0, 0.1 * i), true);
    EXPECT_EQ(t.sense(), -1);
    EXPECT_NEAR(t.heading(), -kPi / 2.0, 1e-9) << "travelling north in reverse faces south";
    // The signal drops: the vehicle drives on south, the way it faces.
    for (int i = 19; i >= 0; --i)
        t.update(xy(0.0, 0.1 * i), false);
    EXPECT_EQ(t.sense(), 1);
    EXPECT_NEAR(t.heading(), -kPi / 2.0, 1e-9);
    // The signal comes on while travel goes on south: the vehicle backs up south, so it faces
    // north; travel against the way it was thought to face does not overrule the signal.
    for (int i = -1; i >= -30; --i)
        t.update(xy(0.0, 0.1 * i), true);
    EXPECT_EQ(t.sense(), -1);
    EXPECT_NEAR(t.heading(), kPi / 2.0, 1e-6);
}

TEST(TravelHeading, IntoATightTurnFromAPassTheHeadingKeepsUp)
{
    // 10 m straight east, then a quarter turn: on the turn's first metres the turn measured over
    // the last few metres is still the straight's, and a chord alone lags by about 1/R rad. Held
    // at half that on average; a heading taken from the track's own bend kept up better but its
    // noise swung the boom's ends enough to add double coverage on every headland turn.
    for (const double radius : {3.0, 4.0, 6.0})
    {
        double sum = 0.0;
        int count = 0;
        for (unsigned seed = 1; seed <= 10; ++seed)
        {
            TravelHeading t;
            Receiver rx(seed);
            const double step = 0.1;
            for (double x = 0.0; x < 10.0; x += step)
                t.update(rx(xy(x, 0.0)), false);
            for (double s = step; s < 0.5 * kPi * radius; s += step)
            {
                const double a = s / radius;
                t.update(rx(xy(10.0 + radius * std::sin(a), radius * (1.0 - std::cos(a)))), false);
                sum += off(t.heading(), a);
                ++count;
            }
        }
        EXPECT_LT(sum / count, 0.5 / radius) << "radius " << radius;
    }
}

TEST(TravelHeading, AJumpBackWithinOneFixIsNoReversalTheHeadingIsLearntAnew)
{
    // 1 m a fix east, then 3.5 m back and on west: no vehicle turns round within one fix.
    TravelHeading t;
    for (int i = 0; i <= 10; ++i)
        t.update(xy(1.0 * i, 0.0), false);
    for (int i = 0; i <= 10; ++i)
        t.update(xy(6.5 - 1.0 * i, 0.0), false);
    EXPECT_EQ(t.sense(), 1);
    EXPECT_NEAR(std::fabs(t.heading()), kPi, 1e-6);
}

TEST(TravelHeading, AJumpAsideRestartsTheMeasureAndKeepsTheHeading)
{
    TravelHeading t;
    for (int i = 0; i <= 50; ++i)
        t.update(xy(0.1 * i, 0.0), false);
    t.update(xy(5.1, 6.0), false);
    EXPECT_NEAR(t.heading(), 0.0, 1e-9);
    for (int i = 2; i <= 30; ++i)
        t.update(xy(5.0 + 0.1 * i, 6.0), false);
    EXPECT_NEAR(t.heading(), 0.0, 1e-6);
    EXPECT_EQ(t.sense(), 1);

    t.reset();
    EXPECT_FALSE(t.known());
    t.update(xy(0.0, 0.0), false);
    t.update(xy(0.2, 0.0), false);
    EXPECT_FALSE(t.known()) << "0.2 m tells no heading";
    t.update(xy(0.6, 0.0), false);
    EXPECT_TRUE(t.known());
}

namespace
{

// The heading's and the curve's errors against the truth, summed over the stretches asked for.
struct SErrors
{
    double heading = 0.0;
    double atFix = 0.0;
    double curve = 0.0;
    double curveAtFix = 0.0;
    double worstAtFix = 0.0;
    void add(const TravelHeading& t, double heading, double curve)
    {
        this->heading += off(t.heading(), heading);
        atFix += off(t.headingAtFix(), heading);
        worstAtFix = std::max(worstAtFix, off(t.headingAtFix(), heading));
        this->curve += std::fabs(t.curvature() - curve);
        curveAtFix += std::fabs(t.curvatureAtFix() - curve);
    }
};

} // namespace

TEST(TravelHeadingAtFix, FollowsATurnsStartAndEndWhereTheLedChordRunsOn)
{
    // 10 m east, a quarter turn, 10 m on: the first 3 m of the turn and of the straight after it.
    for (const double radius : {3.0, 4.0, 6.0})
        for (const double step : {0.1, 0.3})
        {
            SErrors into;
            SErrors out;
            for (unsigned seed = 1; seed <= 10; ++seed)
            {
                TravelHeading t;
                Receiver rx(seed);
                for (double x = 0.0; x < 10.0; x += step)
                    t.update(rx(xy(x, 0.0)), false);
                for (double s = step; s < 0.5 * kPi * radius; s += step)
                {
                    const double a = s / radius;
                    t.update(rx(xy(10.0 + radius * std::sin(a), radius * (1.0 - std::cos(a)))), false);
                    if (s < 3.0)
                        into.add(t, a, 1.0 / radius);
                }
                for (double s = step; s < 3.0; s += step)
                {
                    t.update(rx(xy(10.0 + radius, radius + s)), false);
                    out.add(t, 0.5 * kPi, 0.0);
                }
            }
            const std::string name = "radius " + std::to_string(radius) + " step " + std::to_string(step);
            // Half to three quarters of the led chord's error, less the wider the turn.
            EXPECT_LT(into.atFix, 0.8 * into.heading) << name;
            EXPECT_LT(out.atFix, 0.8 * out.heading) << name;
            EXPECT_LT(into.curveAtFix, 0.9 * into.curve) << name;
            EXPECT_LT(out.curveAtFix, 0.8 * out.curve) << name;
        }
}

TEST(TravelHeadingAtFix, OnANoisyStraightItIsNoNoisierThanTheLedChord)
{
    for (const double step : {0.1, 0.3, 0.8})
    {
        TravelHeading t;
        Receiver rx(5);
        SErrors e;
        for (int i = 0; i * step < 60.0; ++i)
        {
            t.update(rx(xy(i * step, 0.0)), false);
            if (i * step > TravelHeading::kBase)
                e.add(t, 0.0, 0.0);
        }
        EXPECT_LT(e.worstAtFix, 2.0 * kPi / 180.0) << "step " << step;
        EXPECT_LT(e.atFix, 1.1 * e.heading) << "step " << step;
        EXPECT_EQ(e.curveAtFix, 0.0) << "step " << step;
    }
}

} // namespace TravelHeadingTestFile
