// The curved AB algorithm: its table of curves, the collection, the per-fix snapshot, segments and
// bookmarks.
#include "AlgorithmTestSupport.h"
#include "FakeMotion.h"
#include "Guidance/Guidance_CurvedAB.h"
#include "Geometry/CompGeom/CompGeom_Measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace CurvedABTestFile {

using AlgorithmTest::at;
using Guidance::Algorithm;
using Guidance::CurvedAB;
using BM = Guidance::Algorithm::GuidePointBookMark;

namespace
{
constexpr double kPi = std::numbers::pi;

struct CurvedFixture : public ::testing::Test
{
    // The algorithm gets pointers to two fakes, so a test that changes guidePoint or velocity
    // steers what the next fix computes without touching ab.
    CurvedFixture() : ab(&guidePoint, &velocity)
    {
        // Headings count anticlockwise from east, so pi/2 is travel due north.
        velocity.heading = kPi / 2.0;
        velocity.speed = 3.0;
        ab.setGuidanceWidth(10.0);
    }

    // A curve through the points, every one kept.
    int iRecord(const std::vector<xy>& points)
    {
        // No check that the curve may finish is made here, so the points handed in must end at
        // least a metre from where they start.
        ab.startCollectingGuide(0.0);
        for (const xy& p : points)
            ab.newPosition(at(p.x, p.y));
        // The return value is the id of the finished curve, which the tests pass on to
        // setCurrentGuide(), walk() and pclGuide().
        return ab.finishCollectingGuide();
    }

    // Collects what the iterators yield so that a whole walk can be compared with the recorded
    // points at once. Guide 0 is allowed too and walks the curve still being collected.
    std::vector<xy> walk(int iGuideId, bool bBackwards) const
    {
        std::vector<xy> out;
        if (bBackwards)
            for (Algorithm::ReverseGuidePointIterator it = ab.guidePointsRBegin(iGuideId);
                 !(it == ab.guidePointsREnd(iGuideId)); ++it)
                out.push_back(*it);
        else
            for (Algorithm::GuidePointIterator it = ab.guidePointsBegin(iGuideId); !(it == ab.guidePointsEnd(iGuideId));
                 ++it)
                out.push_back(*it);
        return out;
    }

    AlgorithmTest::ShiftedGuidePoint guidePoint;
    FakeMotion::Velocity velocity;
    // Declared last because it is built from the addresses of the two members above; they exist
    // before it and are destroyed after it.
    CurvedAB ab;
};

// A path north with a bend to the north-east half way.
const std::vector<xy> kBentPath{xy(0, 0), xy(0, 20), xy(0, 40), xy(10, 60), xy(20, 80)};
} // namespace

TEST_F(CurvedFixture, NewAlgorithmHasNothing)
{
    EXPECT_EQ(ab.guideCount(), 0);
    EXPECT_FALSE(ab.collectingGuide());
    EXPECT_EQ(ab.firstGuideId(), 0);
    EXPECT_EQ(ab.currentGuideId(), -1);
    // Entry 0 is the place for the curve being collected and exists from the start, so the table
    // has one entry while guideCount() is 0. Finished curves take ids from 1.
    EXPECT_EQ(ab.uiTableSize(), 1u);
    EXPECT_TRUE(ab.guidesBegin() == ab.guidesEnd());
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox());
    EXPECT_STREQ(ab.guideName(0), "");
    EXPECT_EQ(ab.intProperty(), -1);
    // Nothing reads the feature answers, so they have no behaviour to drive; the whole fixed table,
    // asked through the interface, is what each kind must give.
    const Algorithm& kind = ab;
    EXPECT_EQ((std::array<bool, 7>{kind.hasFeature1(), kind.hasFeature2(), kind.hasFeature3(), kind.hasFeature4(),
                                   kind.hasFeature5(), kind.hasFeature6(), kind.hasFeature7()}),
              (std::array<bool, 7>{true, true, true, false, false, true, true}));
}

TEST_F(CurvedFixture, CollectingAndNumberingCurves)
{
    // The shift shows which positions pass through the guide point provider: those come out 0.5 m
    // further east, the others unchanged.
    guidePoint.shift = xy(0.5, 0.0);
    ab.startCollectingGuide(at(-7, -7), 0.0); // taken as it is
    EXPECT_TRUE(ab.collectingGuide());
    const CGuideCurvedAB* c = ab.pclGuide(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->dGetBoomWidth(), 10.0);
    // The test reads the number from the name and compares later ones relative to it, so it does
    // not depend on how many curves were started before.
    const int iFirstNumber = std::atoi(c->pcGetName());
    EXPECT_GE(iFirstNumber, 1);
    EXPECT_EQ(c->uiGetID(), static_cast<unsigned>(iFirstNumber));
    for (const xy& p : kBentPath)
        ab.newPosition(at(p.x, p.y)); // through the guide point provider
    EXPECT_EQ(c->uiGetPosCount(), 6u);
    // 20 from the path plus the shift of 0.5. The count of 6 above is the starting position plus
    // the five of the path.
    EXPECT_EQ(c->pclLastPosition()->stGetXY(), xy(20.5, 80));
    EXPECT_EQ(ab.finishCollectingGuide(), 1);
    EXPECT_FALSE(ab.collectingGuide());
    EXPECT_EQ(ab.guideCount(), 1);
    EXPECT_EQ(ab.currentGuideId(), -1);
    // Finishing moves the same object from entry 0 to entry 1, so a pointer taken during
    // collection still refers to the curve.
    EXPECT_EQ(ab.pclGuide(1), c);
    EXPECT_EQ(c->eGetState(), CGeoData::I_DATA_CLOSED);

    // Starting again while collecting drops the first curve; every start takes a new number.
    ab.setGuidanceWidth(6.0);
    // The width set just before is taken up by the new curve at its start; guide 1 was started
    // with 10.
    ab.startCollectingGuide(0.0);
    ab.startCollectingGuide(0.0);
    // Entry 0 and guide 1 only: the dropped curve leaves no entry behind.
    EXPECT_EQ(ab.uiTableSize(), 2u);
    EXPECT_EQ(ab.pclGuide(0)->dGetBoomWidth(), 6.0);
    ab.newPosition(at(0, 0));
    // The closing position is taken as it is, like the one given at the start. The shift is still
    // 0.5, yet the curve ends at exactly (30, 0).
    EXPECT_EQ(ab.finishCollectingGuide(at(30, 0)), 2);
    EXPECT_EQ(ab.pclGuide(2)->pclLastPosition()->stGetXY(), xy(30, 0));
    // The dropped start used up a number: with a first number of 7, the dropped curve had 8 and
    // this one has 9, although its id is 2.
    EXPECT_STREQ(ab.guideName(2), std::to_string(iFirstNumber + 2).c_str());
    EXPECT_EQ(ab.guideCount(), 2);

    // Without an id, setGuideName() and guideName() act on the current guide, so guide 1 must keep
    // its number as its name. Naming an id that has no curve changes nothing that can be read
    // back.
    ab.setCurrentGuide(2);
    ab.setGuideName("headland");
    EXPECT_STREQ(ab.guideName(), "headland");
    EXPECT_STREQ(ab.guideName(1), std::to_string(iFirstNumber).c_str());
    ab.setGuideName("x", 9);
    EXPECT_STREQ(ab.guideName(9), "");
}

// The measure is |dx| + |dy| between the first and the last position, not the length travelled.
// The last case drives out to (5, 5) and back to (0.5, 0.4), which gives 0.9 and is refused.
TEST_F(CurvedFixture, FinishingNeedsAMetreOfManhattanDistance)
{
    struct
    {
        std::vector<xy> points;
        bool canFinish;
    } cases[] = {
        {{xy(0, 0)}, false},
        {{xy(0, 0), xy(0.6, 0.3)}, false}, // 0.9
        {{xy(0, 0), xy(0.6, 0.5)}, true},  // 1.1
        {{xy(0, 0), xy(-0.6, -0.5)}, true},
        {{xy(0, 0), xy(5, 5), xy(0.5, 0.4)}, false}, // only the ends count
    };
    EXPECT_FALSE(ab.canFinishCollectingGuide());
    for (const auto& c : cases)
    {
        // The previous case is left unfinished on purpose; starting again discards its points, so
        // the cases do not mix.
        ab.startCollectingGuide(0.0);
        for (const xy& p : c.points)
            ab.newPosition(at(p.x, p.y));
        EXPECT_EQ(ab.canFinishCollectingGuide(), c.canFinish) << c.points.back().x << " " << c.points.back().y;
    }
}

TEST_F(CurvedFixture, DeletingGuides)
{
    iRecord(kBentPath);
    iRecord({xy(100, 0), xy(100, 50)});
    iRecord({xy(200, 0), xy(200, 50)});
    ab.deleteGuide(2);
    EXPECT_EQ(ab.nextGuideId(1), 3);
    // The gap left by guide 2 is not filled: with guide 3 still there, the next id is 4.
    EXPECT_EQ(iRecord({xy(300, 0), xy(300, 50)}), 4);
    ab.setCurrentGuide(3);
    ab.deleteGuide(0); // the collection entry stays
    ab.deleteGuide(42);
    // Entries 0, 1, 3 and 4. Neither deleting the collection entry nor an unknown id may change
    // the table or the current guide.
    EXPECT_EQ(ab.uiTableSize(), 4u);
    EXPECT_EQ(ab.currentGuideId(), 3);
    ab.deleteGuide(3);
    // Deleting the current guide falls back to entry 0, not to the -1 of a new algorithm. Entry 0
    // can also be chosen by hand, while the deleted id is refused.
    EXPECT_EQ(ab.currentGuideId(), 0);
    EXPECT_FALSE(ab.setCurrentGuide(3));
    EXPECT_TRUE(ab.setCurrentGuide(0));

    ab.startCollectingGuide(0.0);
    ab.newPosition(at(1, 1));
    // Clearing also ends a collection under way, and an empty entry 0 remains. Ids then begin at 1
    // again.
    ab.deleteAllGuides();
    EXPECT_FALSE(ab.collectingGuide());
    EXPECT_EQ(ab.uiTableSize(), 1u);
    EXPECT_EQ(ab.guideCount(), 0);
    EXPECT_EQ(ab.currentGuideId(), 0);
    EXPECT_EQ(iRecord(kBentPath), 1);
}

TEST_F(CurvedFixture, SnapshotFollowsTheCurrentCurve)
{
    // Straight north, so the passes are plain meridians 10 m apart.
    iRecord({xy(0, 0), xy(0, 20), xy(0, 40), xy(0, 60)});
    ab.newPosition(at(3, 20));
    // A position alone gives no directions; a current, active guide must be set before the fix
    // arrives. The death test runs the call in a child process, so the fixture carries on
    // unharmed.
    EXPECT_DEATH(ab.crossTrack(), "alidDirections");
    ab.setCurrentGuide(1);
    ab.setActive(true);

    struct
    {
        xy p;
        double heading;
        double crossTrack;
        long pass;
        Guidance::CrossTrackDirection dir;
    } cases[] = {
        {xy(3, 20), kPi / 2.0, 3.0, 0, Guidance::MoveToLeft},  {xy(-4, 20), kPi / 2.0, 4.0, 0, Guidance::MoveToRight},
        {xy(-4, 20), kPi, 4.0, 0, Guidance::MoveToRight},      {xy(-4, 20), 0.0, 4.0, 0, Guidance::MoveAhead},
        {xy(12, 20), kPi / 2.0, 2.0, 1, Guidance::MoveToLeft}, {xy(-26, 20), kPi / 2.0, 4.0, -3, Guidance::MoveToLeft},
    };
    // Passes lie at x = 10 times the pass number, and the nearest one counts. At x = 12 that is
    // pass 1, 2 m to the left; at x = -26 it is pass -3 at x = -30, 4 m to the left. The three
    // cases at x = -4 differ only in heading: the distance stays 4, and facing east turns the
    // answer into MoveAhead.
    for (const auto& c : cases)
    {
        // The heading has to be set before the fix, because the directions are worked out when the
        // position comes in.
        velocity.heading = c.heading;
        ab.newPosition(at(c.p.x, c.p.y));
        EXPECT_NEAR(ab.crossTrack(), c.crossTrack, 1e-9) << c.p.x;
        EXPECT_EQ(ab.crossTrackDirection(), c.dir) << c.p.x << " " << c.heading;
        EXPECT_EQ(ab.directionError(), 0.0);
        EXPECT_EQ(ab.pclGuide(1)->lGetCurrentLine(), c.pass) << c.p.x;
    }

    ab.deactivate();
    // Directions of the earlier fixes must not survive: after deactivation, a new position leaves
    // none to ask for.
    ab.newPosition(at(3, 20));
    EXPECT_DEATH(ab.crossTrack(), "alidDirections");
}

TEST_F(CurvedFixture, GuideSegmentsOfAPass)
{
    const Guidance::CWindow window(xy(-50, 10), xy(50, 10), xy(50, 30), xy(-50, 30));
    // A leftover line in the list shows that the call empties it even when there is no current
    // guide.
    Guidance::CSegmentList segments{line(1, 1, 2, 2)};
    ab.guideSegments(window, segments);
    EXPECT_TRUE(segments.empty());
    iRecord(kBentPath);
    ab.setCurrentGuide(1);
    ab.guideSegments(window, segments);
    ASSERT_FALSE(segments.empty());
    // The bend starts at y = 40, above the window, so pass 0 shows only its straight part, cut at
    // the window's edges y = 10 and y = 30 and listed in the direction of the path.
    for (const line& l : segments)
    {
        EXPECT_NEAR(l.stP1.x, 0.0, 1e-9);
        EXPECT_NEAR(l.stP2.x, 0.0, 1e-9);
    }
    EXPECT_NEAR(segments.front().stP1.y, 10.0, 1e-9);
    EXPECT_NEAR(segments.back().stP2.y, 30.0, 1e-9);
    // Two passes on, to the right of the chord: shifted back, every end lies on the recorded path.
    ab.guideSegments(window, 2, segments);
    ASSERT_FALSE(segments.empty());
    const CGuideCurvedAB* c = ab.pclGuide(1);
    EXPECT_GT(c->stGetOffsetPoint(xy(0, 0), 1).x, 0.0);
    // Smallest distance from a point to the four legs of the path; n receives the nearest point
    // and is not needed.
    const auto dFromPath = [](const xy& p)
    {
        double d = 1e9;
        for (std::size_t i = 1; i < kBentPath.size(); ++i)
        {
            xy n;
            d = std::min(d, CompGeom::Primitives::dNearestPointDistance(line(kBentPath[i - 1], kBentPath[i]), p, n));
        }
        return d;
    };
    for (const line& l : segments)
        for (const xy& p : {l.stP1, l.stP2})
        {
            // Moving an end back by two passes must land on the recorded path, which checks the
            // shift without working out its coordinates here.
            EXPECT_NEAR(dFromPath(c->stGetOffsetPoint(p, -2)), 0.0, 1e-9) << p.x << " " << p.y;
            EXPECT_TRUE(p.y > 10.0 - 1e-9 && p.y < 30.0 + 1e-9) << p.y;
        }
}

TEST_F(CurvedFixture, BoundingBoxes)
{
    ab.startCollectingGuide(0.0);
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox()); // nothing collected yet
    EXPECT_EQ(ab.boundingBox(0), CompGeom::Primitives::SBoundingBox());
    ab.newPosition(at(-5, 3));
    // The arguments are the least x and y, then the greatest x and y; a single position gives a
    // box of no size.
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox(-5, 3, -5, 3));
    ab.abortCollectingGuide();
    iRecord(kBentPath);
    EXPECT_EQ(ab.boundingBox(1), CompGeom::Primitives::SBoundingBox(0, 0, 20, 80));
    ab.startCollectingGuide(0.0);
    ab.newPosition(at(-5, 3));
    // The box without an id covers finished curves and the one being collected: (-5, 3) moves the
    // left edge from 0 to -5, while the lower edge stays at 0. An unknown id gives the empty box.
    EXPECT_EQ(ab.boundingBox(), CompGeom::Primitives::SBoundingBox(-5, 0, 20, 80));
    EXPECT_EQ(ab.boundingBox(7), CompGeom::Primitives::SBoundingBox());
}

TEST_F(CurvedFixture, BookmarksWalkThePositions)
{
    iRecord(kBentPath);
    EXPECT_EQ(walk(1, false), kBentPath);
    const std::vector<xy> backwards(kBentPath.rbegin(), kBentPath.rend());
    EXPECT_EQ(walk(1, true), backwards);

    BM* b = ab.newBookmark(1, BM::AtEnd);
    EXPECT_EQ(b->location(), xy(20, 80));
    // A failed next() still moves the bookmark off the curve, though location() keeps answering
    // the last position. Further calls move it no further, so a single previous() brings it back.
    EXPECT_FALSE(b->next()); // off the curve
    EXPECT_EQ(b->location(), xy(20, 80));
    EXPECT_FALSE(b->next());
    EXPECT_TRUE(b->previous()); // from off the curve to the last position
    EXPECT_EQ(b->location(), xy(20, 80));
    BM* start = ab.newBookmark(1, BM::AtStart);
    // This step takes start off the curve, which is why it now matches the BeforeStart bookmark.
    // Off the curve counts as one place, whichever end was left.
    EXPECT_FALSE(start->previous());
    BM* before = ab.newBookmark(1, BM::BeforeStart);
    BM* past = ab.newBookmark(1, BM::PastEnd);
    EXPECT_TRUE(start->sameLocation(before));
    EXPECT_TRUE(before->sameLocation(past));
    EXPECT_FALSE(start->sameLocation(b));
    EXPECT_FALSE(start->sameLocation(nullptr));
    for (BM* p : {b, start, before, past, b})
        ab.deleteBookmark(p); // b twice: harmless

    // The curve being collected can be walked too, and an empty entry is an empty walk.
    EXPECT_TRUE(walk(0, false).empty());
    ab.startCollectingGuide(0.0);
    EXPECT_TRUE(walk(0, true).empty());
    ab.newPosition(at(1, 2));
    EXPECT_EQ(walk(0, false), std::vector<xy>{xy(1, 2)});
}

// Calls made in the wrong state must stop the program with the failed condition in the message.
// The patterns are regular expressions, hence the escaped brackets.
TEST(CurvedABDeath, ContractBreaches)
{
    AlgorithmTest::ShiftedGuidePoint g;
    FakeMotion::Velocity v;
    CurvedAB ab(&g, &v);
    EXPECT_DEATH(ab.finishCollectingGuide(), "guideInProgress\\(\\)");
    EXPECT_DEATH(ab.finishCollectingGuide(at(1, 1)), "guideInProgress\\(\\)");
    EXPECT_DEATH(ab.abortCollectingGuide(), "guideInProgress\\(\\)");
    EXPECT_DEATH(ab.newBookmark(3, BM::AtStart), "guides.find\\(iGuideId\\) != guides.end\\(\\)");
    EXPECT_DEATH(ab.crossTrackDirection(), "alidDirections");
    // The four share one signature, so a single list of member pointers can drive them.
    for (auto f :
         {&CurvedAB::haveCalculations, &CurvedAB::haveGuidance, &CurvedAB::inMidTurn, &CurvedAB::distanceToNextRow})
        EXPECT_DEATH((ab.*f)(), "Not Implemented Yet");
    EXPECT_DEATH(ab.angleShortestPathToGuide(), "Not Implemented Yet");
    EXPECT_DEATH(ab.angleForReasonableIntersect(), "Not Implemented Yet");
    EXPECT_DEATH(ab.lastGuideId(), "Not Implemented Yet");
    Guidance::CPointList points{xy(1, 1)};
    EXPECT_DEATH(ab.christmasTree({2.0}, points), "Not Implemented Yet");
    // With no current entry the points are just cleared. Once entry 0 is current, the same call
    // reaches the part that stops the program.
    ab.christmasTree(points); // no current guide entry
    EXPECT_TRUE(points.empty());
    ab.setCurrentGuide(0);
    EXPECT_DEATH(ab.christmasTree(points), "Not Implemented Yet");

    // A width of 0 is reported on standard output rather than by stopping, and the width then
    // reads 42.0.
    testing::internal::CaptureStdout();
    ab.setGuidanceWidth(0.0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("$DUDO,ERR,"), std::string::npos);
    EXPECT_EQ(ab.dGuidanceWidth(), 42.0);
    ab.startCollectingGuide(0.0);
    ab.newPosition(at(0, 0));
    ab.newPosition(at(0, 5));
    ASSERT_EQ(ab.finishCollectingGuide(), 1);
    // The bookmark needs a finished curve to stand on; the two positions 5 m apart are enough for
    // one.
    BM* b = ab.newBookmark(1, BM::AtStart);
    EXPECT_DEATH(b->beforeStart(), "Not Implemented Yet");
    EXPECT_DEATH(b->pastEnd(), "Not Implemented Yet");
    EXPECT_DEATH(b->clone(), "Not Implemented Yet");
    ab.deleteBookmark(b);
}

}  // namespace CurvedABTestFile
