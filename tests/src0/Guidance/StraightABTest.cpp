// The straight AB algorithm and the cursors of the algorithm interface.
#include "AlgorithmTestSupport.h"
#include "FakeMotion.h"
#include "Guidance/Guidance_AB.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace StraightABTestFile {

using AlgorithmTest::at;
using Guidance::Algorithm;
using Guidance::StraightAB;
using BM = Guidance::Algorithm::GuidePointBookMark;

namespace
{
constexpr double kPi = std::numbers::pi;

// Guides run north from the origin: the left of A->B is west, pass n lies n widths east.
struct StraightFixture : public ::testing::Test
{
    StraightFixture() : ab(&guidePoint, &velocity)
    {
        velocity.heading = kPi / 2.0;
        velocity.speed = 0.0;
    }

    int iMakeGuide(const xy& a, const xy& b)
    {
        ab.startCollectingGuide(at(a.x, a.y), 0.0);
        return ab.finishCollectingGuide(at(b.x, b.y));
    }

    // A guide from (0, 0) to (0, 100), current and followed.
    void vFollowNorthGuide()
    {
        ASSERT_EQ(iMakeGuide(xy(0, 0), xy(0, 100)), 1);
        ASSERT_TRUE(ab.setCurrentGuide(1));
        ab.setActive(true);
    }

    int iPass() const { return ab.pstGuide(ab.currentGuideId())->iCurrentPass; }

    AlgorithmTest::ShiftedGuidePoint guidePoint;
    FakeMotion::Velocity velocity;
    StraightAB ab;
};

std::vector<int> guideIds(const Algorithm& a)
{
    std::vector<int> ids;
    for (Algorithm::GuideIterator it = a.guidesBegin(); it != a.guidesEnd(); ++it)
        ids.push_back(*it);
    return ids;
}
} // namespace

TEST_F(StraightFixture, NewAlgorithmHasNothing)
{
    EXPECT_EQ(ab.currentGuideId(), -1);
    EXPECT_EQ(ab.guideCount(), 0);
    EXPECT_FALSE(ab.collectingGuide());
    EXPECT_FALSE(ab.haveCalculations());
    EXPECT_TRUE(ab.guidesBegin() == ab.guidesEnd());
    EXPECT_EQ(ab.firstGuideId(), 0);
    EXPECT_EQ(ab.lastGuideId(), 0);
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox());
    EXPECT_EQ(ab.boundingBox(1), CompGeom::Primitives::SBoundingBox());
    EXPECT_STREQ(ab.guideName(), "");
    // The end of the guide walk stays the end.
    Algorithm::GuideIterator end = ab.guidesEnd();
    ++end;
    EXPECT_TRUE(end == ab.guidesEnd());
    EXPECT_EQ(ab.nextGuideId(0), 0);
    EXPECT_EQ(ab.intProperty(), -1);
    // Nothing reads the feature answers, so they have no behaviour to drive; the whole fixed table,
    // asked through the interface, is what each kind must give.
    const Algorithm& kind = ab;
    EXPECT_EQ((std::array<bool, 7>{kind.hasFeature1(), kind.hasFeature2(), kind.hasFeature3(), kind.hasFeature4(),
                                   kind.hasFeature5(), kind.hasFeature6(), kind.hasFeature7()}),
              (std::array<bool, 7>{true, true, true, true, true, true, true}));
}

TEST_F(StraightFixture, CollectionFollowsTheGuidePoints)
{
    guidePoint.shift = xy(1.0, 0.0);
    ab.startCollectingGuide(0.5);
    EXPECT_EQ(ab.eCollectionState(), StraightAB::NeedFirst);
    EXPECT_TRUE(ab.collectingGuide());
    EXPECT_FALSE(ab.canFinishCollectingGuide());
    // A point cursor on the guide being collected is an empty walk until A is known.
    EXPECT_TRUE(ab.guidePointsBegin(0) == ab.guidePointsEnd(0));

    ab.newPosition(at(10, 20));
    EXPECT_EQ(ab.eCollectionState(), StraightAB::NeedSecond);
    {
        Algorithm::GuidePointIterator it = ab.guidePointsBegin(0);
        EXPECT_EQ(*it, xy(11, 20));
        ++it;
        EXPECT_TRUE(it == ab.guidePointsEnd(0));
    }
    ab.newPosition(at(10, 60));
    EXPECT_EQ(ab.eCollectionState(), StraightAB::HaveBoth);
    ab.newPosition(at(10, 80)); // B keeps following
    EXPECT_TRUE(ab.canFinishCollectingGuide());
    EXPECT_EQ(ab.finishCollectingGuide(), 1);
    EXPECT_EQ(ab.eCollectionState(), StraightAB::NotCollecting);
    EXPECT_EQ(ab.currentGuideId(), -1);

    const StraightAB::GuideRecord* r = ab.pstGuide(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->stBaseLine, line(11, 20, 11, 80));
    EXPECT_EQ(r->stCurrentPassLine, r->stBaseLine);
    EXPECT_EQ(r->iCurrentPass, 0);
    EXPECT_DOUBLE_EQ(r->dHeading, kPi / 2.0);
    EXPECT_STREQ(ab.guideName(1), "");

    // A position handed over directly is taken as it is.
    ab.startCollectingGuide(at(0, 0), 0.0);
    EXPECT_EQ(ab.eCollectionState(), StraightAB::NeedSecond);
    EXPECT_EQ(ab.finishCollectingGuide(at(-30, 40)), 2);
    EXPECT_EQ(ab.pstGuide(2)->stBaseLine, line(0, 0, -30, 40));
    EXPECT_DOUBLE_EQ(ab.pstGuide(2)->dHeading, std::atan2(40.0, -30.0));

    ab.startCollectingGuide(1.0);
    ab.abortCollectingGuide();
    EXPECT_FALSE(ab.collectingGuide());
    EXPECT_EQ(ab.guideCount(), 2);
}

TEST_F(StraightFixture, GuideWithBOnAIsRefused)
{
    ab.startCollectingGuide(at(5, 5), 0.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(ab.finishCollectingGuide(at(5, 5)), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("$DUDO,ERR,"), std::string::npos);
    EXPECT_EQ(ab.guideCount(), 0);
    // The collection goes on: B follows the next fixes.
    ab.newPosition(at(5, 5));
    EXPECT_EQ(ab.eCollectionState(), StraightAB::HaveBoth);
    EXPECT_FALSE(ab.canFinishCollectingGuide());
    EXPECT_EQ(ab.finishCollectingGuide(), 0);
    ab.newPosition(at(5, 50));
    EXPECT_TRUE(ab.canFinishCollectingGuide());
    EXPECT_EQ(ab.finishCollectingGuide(), 1);
}

TEST_F(StraightFixture, WidthOfZeroOrLessIsRefused)
{
    vFollowNorthGuide();
    for (double w : {0.0, -3.0, std::nan(""), HUGE_VAL})
    {
        testing::internal::CaptureStdout();
        ab.setGuidanceWidth(w);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("$DUDO,ERR,"), std::string::npos) << w;
        EXPECT_EQ(ab.dGuidanceWidth(), 10.0) << w;
    }
    // The pass search still ends.
    ab.newPosition(at(-26, 50));
    EXPECT_EQ(iPass(), -3);
    ab.setGuidanceWidth(4.0);
    EXPECT_EQ(ab.dGuidanceWidth(), 4.0);
}

TEST_F(StraightFixture, GuideIdsAndCurrentGuide)
{
    EXPECT_EQ(iMakeGuide(xy(0, 0), xy(0, 10)), 1);
    EXPECT_EQ(iMakeGuide(xy(0, 0), xy(10, 10)), 2);
    EXPECT_EQ(iMakeGuide(xy(0, 0), xy(10, 0)), 3);
    EXPECT_EQ(ab.currentGuideId(), -1);
    ab.deleteGuide(2);
    EXPECT_EQ(guideIds(ab), (std::vector<int>{1, 3}));
    EXPECT_EQ(ab.nextGuideId(1), 3);
    EXPECT_EQ(ab.nextGuideId(3), 0);
    EXPECT_EQ(iMakeGuide(xy(0, 0), xy(-10, 0)), 4);
    EXPECT_EQ(ab.firstGuideId(), 1);
    EXPECT_EQ(ab.lastGuideId(), 4);
    ab.deleteGuide(77); // names no guide
    EXPECT_EQ(ab.guideCount(), 3);

    EXPECT_FALSE(ab.setCurrentGuide(2));
    EXPECT_EQ(ab.currentGuideId(), 0);
    EXPECT_TRUE(ab.setCurrentGuide(3));
    EXPECT_EQ(ab.currentGuideId(), 3);
    ab.setGuideName("east");
    EXPECT_STREQ(ab.guideName(), "east");
    EXPECT_STREQ(ab.guideName(3), "east");
    ab.setGuideName("none", 2);
    EXPECT_STREQ(ab.guideName(2), "");
    ab.deleteGuide(3);
    EXPECT_EQ(ab.currentGuideId(), 0);
    EXPECT_TRUE(ab.setCurrentGuide(0));

    ab.startCollectingGuide(1.0);
    ab.deleteAllGuides();
    EXPECT_EQ(ab.guideCount(), 0);
    EXPECT_EQ(ab.currentGuideId(), 0);
    EXPECT_TRUE(ab.collectingGuide()); // the collection is not touched
}

TEST_F(StraightFixture, BoundingBoxesSpanTheBaseLines)
{
    iMakeGuide(xy(0, 0), xy(10, 20));
    iMakeGuide(xy(-5, 30), xy(-15, 25));
    EXPECT_EQ(ab.boundingBox(1), CompGeom::Primitives::SBoundingBox(0, 0, 10, 20));
    EXPECT_EQ(ab.boundingBox(2), CompGeom::Primitives::SBoundingBox(-15, 25, -5, 30));
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox(-15, 0, 10, 30));
    // Following a guide moves its current pass, not its box.
    ab.setCurrentGuide(1);
    ab.setActive(true);
    ab.newPosition(at(100, 0));
    EXPECT_EQ(ab.boundingBox(1), CompGeom::Primitives::SBoundingBox(0, 0, 10, 20));
}

// Width 10 on a guide running north: where the guide point lies and which pass it ends on.
struct PassCase
{
    double x;
    int pass;
    double crossTrack;
};

TEST_F(StraightFixture, PassSearchWithHysteresis)
{
    vFollowNorthGuide();
    const PassCase cases[] = {
        {-26.0, -3, 4.0},                // 26 m left: pass -3 lies 30 m left
        {0.0, 0, 0.0},    {4.9, 0, 4.9}, // within 0.55 of a width the pass stays
        {5.6, 1, 4.4},    {5.0, 1, 5.0}, // back towards pass 0: pass 1 holds up to 5.5 m away
        {4.4, 0, 4.4},    {-5.4, 0, 5.4}, {-5.6, -1, 4.4}, {1234.5, 123, 4.5},
    };
    for (const PassCase& c : cases)
    {
        ab.newPosition(at(c.x, 50));
        EXPECT_EQ(iPass(), c.pass) << c.x;
        EXPECT_NEAR(ab.crossTrack(), c.crossTrack, 1e-9) << c.x;
        const double dPassX = 10.0 * c.pass;
        EXPECT_EQ(ab.pstGuide(1)->stCurrentPassLine, line(dPassX, 0, dPassX, 100)) << c.x;
    }
}

// Heading against the direction to the nearest point of the pass, which lies west of the point.
struct DirectionCase
{
    double x;
    double heading;
    Guidance::CrossTrackDirection dir;
};

TEST_F(StraightFixture, CrossTrackDirections)
{
    vFollowNorthGuide();
    const DirectionCase cases[] = {
        {3.0, kPi / 2.0, Guidance::MoveToLeft},        // parallel, the pass on the left
        {3.0, kPi + 0.0255, Guidance::MoveAhead},      // straight at it
        {3.0, kPi - 0.025, Guidance::MoveAhead},       //
        {3.0, kPi + 0.03, Guidance::MoveToRight},      // a little to the left of it
        {3.0, 3.0 * kPi / 2.0, Guidance::MoveToRight}, // parallel the other way
        {-3.0, kPi / 2.0, Guidance::MoveToRight},      // the pass on the right
        {0.0, 1.0, Guidance::OnLine},                  //
    };
    for (const DirectionCase& c : cases)
    {
        velocity.heading = c.heading;
        ab.newPosition(at(c.x, 50));
        EXPECT_EQ(ab.crossTrackDirection(), c.dir) << c.x << " " << c.heading;
        EXPECT_EQ(ab.directionError(), 0.0);
        EXPECT_TRUE(ab.haveCalculations());
        EXPECT_TRUE(ab.haveGuidance());
    }
    velocity.heading = kPi / 2.0;
    ab.newPosition(at(3.0, 50));
    EXPECT_DOUBLE_EQ(ab.angleShortestPathToGuide(), kPi);
    ab.newPosition(at(-3.0, 120)); // beyond B: the nearest point is B itself
    EXPECT_DOUBLE_EQ(ab.angleShortestPathToGuide(), std::atan2(-20.0, 3.0));
}

TEST_F(StraightFixture, ReasonablePathAngle)
{
    vFollowNorthGuide();
    struct
    {
        double x, heading, speed, expected;
    } cases[] = {
        // Within a metre: the pass heading or its reverse, whichever is nearer the heading.
        {0.5, 1.4, 3.0, kPi / 2.0},
        {0.5, 4.8, 3.0, 3.0 * kPi / 2.0},
        {-0.9, -1.0, 3.0, 3.0 * kPi / 2.0},
        // Standing 3 m right of the pass: divisor max(0.1, 3.1).
        {3.0, kPi / 2.0, 0.0, kPi / 2.0 + std::asin(3.0 / 3.1)},
        {3.0, 3.0 * kPi / 2.0, 0.0, 3.0 * kPi / 2.0 - std::asin(3.0 / 3.1)},
        // Reversing counts as standing.
        {3.0, kPi / 2.0, -2.0, kPi / 2.0 + std::asin(3.0 / 3.1)},
        // Moving at 5 m/s: a 20 m run.
        {3.0, kPi / 2.0, 5.0, kPi / 2.0 + std::asin(3.0 / 20.0)},
        // Left of the pass it turns the other way.
        {-4.0, kPi / 2.0, 5.0, kPi / 2.0 - std::asin(4.0 / 20.0)},
        {-4.0, 3.0 * kPi / 2.0, 5.0, 3.0 * kPi / 2.0 + std::asin(4.0 / 20.0)},
    };
    for (const auto& c : cases)
    {
        velocity.heading = c.heading;
        velocity.speed = c.speed;
        ab.newPosition(at(c.x, 50));
        EXPECT_NEAR(ab.angleForReasonableIntersect(), c.expected, 1e-12) << c.x << " " << c.heading;
    }
}

TEST_F(StraightFixture, SnapshotOnlyWhileActiveWithACurrentGuide)
{
    vFollowNorthGuide();
    guidePoint.shift = xy(-2.0, 0.0);
    ab.newPosition(at(5, 50));
    EXPECT_TRUE(ab.haveCalculations());
    EXPECT_NEAR(ab.crossTrack(), 3.0, 1e-12); // from the guide point, not the antenna
    ab.deactivate();
    ab.newPosition(at(5, 50));
    EXPECT_FALSE(ab.haveCalculations());
    ab.setActive(true);
    ab.newPosition(at(5, 50));
    EXPECT_TRUE(ab.haveCalculations());
    ab.setCurrentGuide(0);
    ab.newPosition(at(5, 50));
    EXPECT_FALSE(ab.haveCalculations());
}

TEST_F(StraightFixture, GuideSegmentsOfThePasses)
{
    const Guidance::CWindow window(xy(-50, 40), xy(50, 40), xy(50, 60), xy(-50, 60));
    Guidance::CSegmentList segments{line(1, 1, 2, 2)};
    ab.guideSegments(window, segments); // no current guide
    EXPECT_TRUE(segments.empty());
    vFollowNorthGuide();
    ab.newPosition(at(12, 500)); // pass 1
    ab.guideSegments(window, segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].stP1.bIsClose(xy(10, 40)) && segments[0].stP2.bIsClose(xy(10, 60)));
    ab.guideSegments(window, -2, segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0].stP1.bIsClose(xy(-10, 40)) && segments[0].stP2.bIsClose(xy(-10, 60)));
    ab.guideSegments(window, 5, segments); // pass 6 misses the window
    EXPECT_TRUE(segments.empty());
}

TEST_F(StraightFixture, BookmarksWalkAAndB)
{
    iMakeGuide(xy(1, 2), xy(3, 4));
    BM* b = ab.newBookmark(1, BM::AtStart);
    EXPECT_EQ(b->location(), xy(1, 2));
    EXPECT_TRUE(b->next());
    EXPECT_EQ(b->location(), xy(3, 4));
    EXPECT_FALSE(b->next());
    EXPECT_TRUE(b->pastEnd());
    EXPECT_FALSE(b->next());
    EXPECT_TRUE(b->pastEnd());
    EXPECT_TRUE(b->previous());
    EXPECT_EQ(b->location(), xy(3, 4));
    EXPECT_TRUE(b->previous());
    EXPECT_FALSE(b->previous());
    EXPECT_TRUE(b->beforeStart());
    EXPECT_EQ(b->location(), xy(0, 0));
    EXPECT_TRUE(b->next());
    EXPECT_EQ(b->location(), xy(1, 2));

    BM* odd = ab.newBookmark(1, static_cast<BM::StartLocation>(9));
    EXPECT_EQ(static_cast<StraightAB::GuidePointBookMarkAb*>(odd)->iIndex(), -2);
    EXPECT_FALSE(odd->previous());
    EXPECT_TRUE(odd->beforeStart());

    // Releasing twice, or releasing nothing, is harmless.
    ab.deleteBookmark(b);
    ab.deleteBookmark(b);
    ab.deleteBookmark(nullptr);
    ab.deleteBookmark(odd);
    // One never released goes with the algorithm (the sanitizer would see a leak).
    EXPECT_NE(ab.newBookmark(1, BM::AtEnd), nullptr);

    std::vector<xy> forward, backward;
    for (Algorithm::GuidePointIterator it = ab.guidePointsBegin(1); !(it == ab.guidePointsEnd(1)); ++it)
        forward.push_back(*it);
    for (Algorithm::ReverseGuidePointIterator it = ab.guidePointsRBegin(1); !(it == ab.guidePointsREnd(1)); ++it)
        backward.push_back(*it);
    EXPECT_EQ(forward, (std::vector<xy>{xy(1, 2), xy(3, 4)}));
    EXPECT_EQ(backward, (std::vector<xy>{xy(3, 4), xy(1, 2)}));
}

TEST_F(StraightFixture, PointCursorsCompareByOwnerAndPlace)
{
    iMakeGuide(xy(0, 0), xy(0, 10));
    StraightAB other(&guidePoint, &velocity);
    other.startCollectingGuide(at(0, 0), 0.0);
    other.finishCollectingGuide(at(0, 10));

    Algorithm::GuidePointIterator a = ab.guidePointsBegin(1);
    Algorithm::GuidePointIterator b = ab.guidePointsBegin(1);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == other.guidePointsBegin(1));
    ++b;
    EXPECT_FALSE(a == b);
    // A moved cursor takes the bookmark along; each bookmark is released once (ASan watches).
    Algorithm::GuidePointIterator c = std::move(b);
    EXPECT_EQ(*c, xy(0, 10));
    a = std::move(c);
    EXPECT_EQ(*a, xy(0, 10));
}

TEST(StraightABDeath, ContractBreaches)
{
    AlgorithmTest::ShiftedGuidePoint g;
    FakeMotion::Velocity v;
    StraightAB ab(&g, &v);
    EXPECT_DEATH(ab.crossTrack(), "validDirections");
    EXPECT_DEATH(ab.angleShortestPathToGuide(), "validDirections");
    EXPECT_DEATH(ab.finishCollectingGuide(), "m_eCollectionState == HaveBoth");
    EXPECT_DEATH(ab.finishCollectingGuide(at(1, 1)), "m_eCollectionState == NeedSecond");
    EXPECT_DEATH(ab.newBookmark(5, BM::AtStart), "m_guides.find\\(iGuideId\\) != m_guides.end\\(\\)");
    EXPECT_EQ(ab.newBookmark(0, BM::AtStart), nullptr);
    EXPECT_DEATH(ab.inMidTurn(), "Not Implemented Yet");
    EXPECT_DEATH(ab.distanceToNextRow(), "Not Implemented Yet");
    Guidance::CPointList points{xy(1, 1)};
    ab.christmasTree(points);
    EXPECT_TRUE(points.empty());
    EXPECT_DEATH(ab.christmasTree({1.0}, points), "Not Implemented Yet");
    ab.startCollectingGuide(1.0);
    EXPECT_DEATH(ab.startCollectingGuide(at(0, 0), 1.0), "m_eCollectionState == NotCollecting");
    ab.abortCollectingGuide();
    ab.startCollectingGuide(at(0, 0), 1.0);
    ab.finishCollectingGuide(at(0, 5));
    BM* b = ab.newBookmark(1, BM::AtStart);
    EXPECT_DEATH(b->clone(), "Not Implemented Yet");
    EXPECT_DEATH(b->sameLocation(nullptr), "nullptr");
    ab.deleteBookmark(b);
}

}  // namespace StraightABTestFile
