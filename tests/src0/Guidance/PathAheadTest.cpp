// The boom carried ahead along the vehicle's curve: each end stays on its own circle about the
// curve's centre, forwards and backing up, and the curve read from a predicted displacement is
// the one that displacement came from.
#include "Guidance/CSwathManager.h"
#include "Guidance/SimpleTurnLocationPredictor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace PathAheadTestFile {

using PathAhead = CSwathManager::CPathAhead;

namespace
{

constexpr double kPi = std::numbers::pi;

double dDist(const xy& a, const xy& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct SCase
{
    const char* name;
    double axis;      // math angle the vehicle faces
    double curvature; // of the axis per metre along it
    double distance;  // signed along the axis
};

class PathAheadCases : public ::testing::TestWithParam<SCase>
{
};

} // namespace

// A boom 36 m wide, 2 m behind the reference, carried along: every point keeps its distance from
// the curve's centre and turns by curvature x distance about it; the boom stays square to the axis.
TEST_P(PathAheadCases, EveryPointStaysOnItsCircleAboutTheCurvesCentre)
{
    const SCase& c = GetParam();
    const xy ref(100.0, 200.0);
    const PathAhead path(ref, c.axis, c.curvature);
    const xy axis(std::cos(c.axis), std::sin(c.axis));
    const xy left(-axis.y, axis.x);
    const xy boomMiddle = ref - axis * 2.0;
    const line boom(boomMiddle + left * 18.0, boomMiddle - left * 18.0);
    const line moved = path.linesAhead({boom}, c.distance).front();
    const double turn = c.curvature * c.distance;

    // The boom keeps its length and turns with the axis.
    EXPECT_NEAR(dDist(moved.stP1, moved.stP2), 36.0, 1e-9);
    const double before = std::atan2(boom.stP2.y - boom.stP1.y, boom.stP2.x - boom.stP1.x);
    const double after = std::atan2(moved.stP2.y - moved.stP1.y, moved.stP2.x - moved.stP1.x);
    EXPECT_NEAR(std::remainder(after - before - turn, 2.0 * kPi), 0.0, 1e-9);

    // The reference travels the distance along its arc: its chord is 2/k sin(kd/2).
    const xy r = path.stAhead(ref, c.distance);
    const double chord = c.curvature == 0.0 ? std::fabs(c.distance)
                                            : std::fabs(2.0 / c.curvature * std::sin(turn / 2.0));
    EXPECT_NEAR(dDist(ref, r), chord, 1e-9);
    // Forwards it goes the way the axis points, backwards against it.
    const xy go = r - ref;
    EXPECT_GT((go.x * axis.x + go.y * axis.y) * c.distance, 0.0);

    // Turned in place of carried round: the reference goes straight, the boom turns the same.
    const line turned = path.linesTurnedAhead({boom}, c.distance).front();
    const xy straight = path.stTurnedAhead(ref, c.distance);
    EXPECT_NEAR(dDist(straight, ref + axis * c.distance), 0.0, 1e-9);
    const double turnedAngle = std::atan2(turned.stP2.y - turned.stP1.y, turned.stP2.x - turned.stP1.x);
    EXPECT_NEAR(std::remainder(turnedAngle - before - turn, 2.0 * kPi), 0.0, 1e-9);
    EXPECT_NEAR(dDist(turned.stP1, straight), dDist(boom.stP1, ref), 1e-9);

    if (c.curvature == 0.0)
        return;
    const xy centre = ref + left * (1.0 / c.curvature);
    for (const xy& p : {boom.stP1, boom.stP2, boomMiddle})
        EXPECT_NEAR(dDist(path.stAhead(p, c.distance), centre), dDist(p, centre), 1e-9);
    // The end on the curve's outside travels further than the one inside.
    const bool leftOutside = c.curvature < 0.0;
    const double leftTravel = dDist(boom.stP1, moved.stP1);
    const double rightTravel = dDist(boom.stP2, moved.stP2);
    EXPECT_GT(leftOutside ? leftTravel : rightTravel, leftOutside ? rightTravel : leftTravel);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathAheadCases,
                         ::testing::Values(SCase{"StraightForwards", 0.3, 0.0, 3.0},
                                           SCase{"StraightBackwards", 0.3, 0.0, -3.0},
                                           SCase{"LeftForwards", 1.0, 1.0 / 20.0, 4.0},
                                           SCase{"RightForwards", -2.0, -1.0 / 25.0, 4.0},
                                           // Backing up with the axis turning clockwise: the wheel
                                           // turned left, the tail swinging right.
                                           SCase{"BackingUpRight", 2.5, 1.0 / 30.0, -3.0},
                                           SCase{"BackingUpLeft", 2.5, -1.0 / 30.0, -3.0},
                                           SCase{"TightCircle", 0.0, 1.0 / 3.0, 2.0}),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

// The arc formula of the turn predictor and the chord reading agree: the curve comes back, for
// either turn and either way of travel.
TEST(PathAheadCurvature, IsReadBackFromAnArcsDisplacement)
{
    struct SArc
    {
        double axis;
        double speed; // m/s along the axis
        double radius;
        int rotation; // of the way of travel: 0 left, 1 right
    };
    for (const SArc& a : {SArc{0.4, 1.0, 20.0, 0}, SArc{0.4, 3.0, 25.0, 1}, SArc{-2.0, 8.0, 90.0, 0},
                          SArc{1.0, -1.0, 20.0, 0}, SArc{1.0, -2.0, 6.0, 1}})
    {
        const double travel = a.speed < 0.0 ? a.axis + kPi : a.axis;
        const double rate = (a.rotation == 0 ? 1.0 : -1.0) * std::fabs(a.speed) / a.radius;
        const xy move = Guidance::stArcDisplacement(a.radius, travel, a.rotation, rate, 1.0);
        // The axis turns as the way of travel does; per metre along the axis the sign flips backwards.
        const double expected = rate / a.speed;
        EXPECT_NEAR(PathAhead::dCurvatureOf(move, a.axis, a.speed, 1.0), expected, 1e-9)
            << "radius " << a.radius << " speed " << a.speed;
        // Carried by the curve read back, the reference lands where the arc put it.
        const PathAhead path(xy(0.0, 0.0), a.axis, PathAhead::dCurvatureOf(move, a.axis, a.speed, 1.0));
        const xy landed = path.stAhead(xy(0.0, 0.0), a.speed);
        EXPECT_NEAR(landed.x, move.x, 1e-9);
        EXPECT_NEAR(landed.y, move.y, 1e-9);
    }
}

TEST(PathAheadCurvature, NoCurveFromAPredictionOfAnotherWayOrFromStanding)
{
    // Backing up, a prediction along the axis goes the other way: no curve is read from it.
    EXPECT_EQ(PathAhead::dCurvatureOf(xy(1.0, 0.05), 0.0, -1.0, 1.0), 0.0);
    EXPECT_EQ(PathAhead::dCurvatureOf(xy(0.0, 0.0), 0.0, 1.0, 1.0), 0.0);
    EXPECT_EQ(PathAhead::dCurvatureOf(xy(1.0, 0.0), 0.0, 0.0, 1.0), 0.0);
    // Beyond the sharpest curve believed the carry is held to it.
    const PathAhead sharp(xy(0.0, 0.0), 0.0, 5.0);
    EXPECT_EQ(sharp.dCurvature(), PathAhead::kMaxCurvature);
    EXPECT_EQ(PathAhead(xy(0.0, 0.0), 0.0, std::nan("")).dCurvature(), 0.0);
}

} // namespace PathAheadTestFile
