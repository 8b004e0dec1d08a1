#include "FakeMotion.h"
#include "Guidance/CBoomOffsetProvider.h"
#include "Guidance/GuidePointProvider.h"
#include "Guidance/GuideSnapshot.h"
#include "Hardware/CVehicle.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ProvidersTestFile {

using namespace Guidance;

namespace
{
constexpr double kPi = std::numbers::pi;

// Counts the heading reads, so a cached answer shows as no new read.
class CountingVelocity : public FakeMotion::Velocity
{
public:
    double dGetHeading() const override
    {
        ++reads;
        return heading;
    }
    mutable int reads = 0;
};

// A vehicle driven straight north at 2 m/s for a few seconds.
void vDriveNorth(CVehicle& v)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(v.iUpdate(1000.0 + i, 4000000.0 + 2.0 * i, 500000.0, 0.0, false), 0);
    ASSERT_TRUE(v.bKnowVelocity());
}
} // namespace

TEST(GuidePointProvider, OffsetToTheRightOfTravel)
{
    FakeMotion::Velocity v;
    v.heading = 0.0; // east
    CVehicleGuidePointProvider p(&v, 2.0);
    const xy g = p.stGetGuidePoint(xy(100, 100));
    EXPECT_NEAR(g.x, 100, 1e-12);
    EXPECT_NEAR(g.y, 98, 1e-12);

    // Negative: to the left; north-bound, left is west.
    p.vSetOffset(-1.5);
    v.heading = kPi / 2;
    const xy h = p.stGetGuidePoint(xy(100, 100));
    EXPECT_NEAR(h.x, 98.5, 1e-12);
    EXPECT_NEAR(h.y, 100, 1e-12);
    EXPECT_EQ(p.dGetOffset(), -1.5);

    // Below a millimetre the offset is ignored even while moving.
    p.vSetOffset(0.0005);
    EXPECT_EQ(p.stGetGuidePoint(xy(7, 8)), xy(7, 8));
}

TEST(GuidePointProvider, CachesUntilThePointHeadingOrOffsetChanges)
{
    CountingVelocity v;
    v.heading = 0.0;
    CVehicleGuidePointProvider p(&v, 2.0);
    const xy first = p.stGetGuidePoint(xy(100, 100));
    const int readsAfterFirst = v.reads;

    // Same point and heading: the stored answer, without recomputing.
    v.heading = 0.0;
    EXPECT_EQ(p.stGetGuidePoint(xy(100, 100)), first);
    EXPECT_EQ(v.reads, readsAfterFirst + 1); // only the comparison read

    // A new heading recomputes.
    v.heading = kPi;
    const xy turned = p.stGetGuidePoint(xy(100, 100));
    EXPECT_NEAR(turned.y, 102, 1e-12);

    // A new offset recomputes at the same point and heading.
    p.vSetOffset(4.0);
    EXPECT_NEAR(p.stGetGuidePoint(xy(100, 100)).y, 104, 1e-12);
}

TEST(GuidePointProvider, AntennaPointUntilVelocityIsKnown)
{
    FakeMotion::Velocity v;
    v.known = false;
    v.heading = 0.0;
    CVehicleGuidePointProvider p(&v, 2.0);
    EXPECT_EQ(p.stGetGuidePoint(xy(10, 10)), xy(10, 10));
    // Once it is known, the same point is computed afresh.
    v.known = true;
    const xy g = p.stGetGuidePoint(xy(10, 10));
    EXPECT_NEAR(g.x, 10, 1e-12);
    EXPECT_NEAR(g.y, 8, 1e-12);
}

TEST(BoomOffsetProvider, BoomTrailsTheTravel)
{
    CVehicle::Initializer init;
    init.setBoomBackset(3.0);
    CVehicle v(init);
    CVehicleBoomOffsetProvider boom(&v);

    // Before any velocity: taken as facing east, and no stop.
    EXPECT_FALSE(boom.bKnowVelocity());
    EXPECT_NEAR(boom.dGetBoomHeading(), kPi, 1e-12);
    EXPECT_NEAR(boom.dGetBoomBearing(), 3 * kPi / 2, 1e-12);

    vDriveNorth(v);
    EXPECT_EQ(boom.dGetBoomBackset(), 3.0);
    EXPECT_NEAR(boom.dGetTravelHeading(), kPi / 2, 1e-9);
    EXPECT_NEAR(boom.dGetBoomHeading(), 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(boom.dGetBoomBearing(), kPi, 1e-9);
    const xy o = boom.stGetBoomOffset();
    EXPECT_NEAR(o.x, 0, 1e-9);
    EXPECT_NEAR(o.y, -3, 1e-9);
    EXPECT_EQ(boom.dGetBacksetAngle(), 0.0);

    v.vSetBoomBackset(0.0);
    EXPECT_EQ(boom.dGetBacksetAngle(), kPi);
}

TEST(GuideSnapshot, CompleteOnlyWithEveryFieldButTheDirection)
{
    GuideSnapshot s;
    EXPECT_FALSE(s.isInitialized(GuideSnapshot::ReturnStatus));
    EXPECT_FALSE(s.haveSnapshot());
    s.setHaveSnapshot(true);
    s.setValidDirections(true);
    s.setAngleShortestPathToGuide(0.1);
    s.setAngleReasonablePathToGuide(0.2);
    s.setCrossTrackError(3.0);
    EXPECT_FALSE(s.isInitialized(GuideSnapshot::ReturnStatus));
    s.setHeadingError(0.0);
    EXPECT_TRUE(s.isInitialized(GuideSnapshot::ReturnStatus));
    EXPECT_TRUE(s.isInitialized(GuideSnapshot::AssertOnFailure));
    EXPECT_TRUE(s.haveSnapshot());
    EXPECT_EQ(s.crossTrackError(), 3.0);

    // The reset keeps the reasonable-path angle and the direction, with their values.
    s.setCrossTrackDirection(MoveToLeft);
    s.reset();
    EXPECT_FALSE(s.haveSnapshot());
    EXPECT_FALSE(s.m_crossTrackError.bIsValid());
    EXPECT_EQ(s.m_crossTrackError.get(), 3.0);
    EXPECT_TRUE(s.m_angleReasonablePathToGuide.bIsValid());
    EXPECT_EQ(s.crossTrackDirection(), MoveToLeft);
}

TEST(GuideSnapshotDeathTest, MissingFieldsAreNamed)
{
    GuideSnapshot s;
    EXPECT_DEATH(s.isInitialized(GuideSnapshot::AssertOnFailure),
                 "severity==ReturnStatus \\|\\| m_haveSnapshot.bIsValid\\(\\)");
    s.setHaveSnapshot(true);
    s.setValidDirections(true);
    s.setAngleShortestPathToGuide(0.1);
    s.setAngleReasonablePathToGuide(0.2);
    s.setCrossTrackError(1.0);
    EXPECT_DEATH(s.isInitialized(GuideSnapshot::AssertOnFailure),
                 "severity==ReturnStatus \\|\\| m_headingError.bIsValid\\(\\)");
    EXPECT_DEATH(s.headingError(), "m_headingError.bIsValid\\(\\)");
}

}  // namespace ProvidersTestFile
