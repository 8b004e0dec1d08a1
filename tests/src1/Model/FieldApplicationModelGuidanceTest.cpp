// Guidance patterns and marks of the field application model: the marked points and their signals,
// aborting, nudging, switching between guidelines, the guideline and circle data, and guidance
// along the recorded curve and pivot drives once a curve or circle is marked on them.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "ModelTestSupport.h"

#include "../../src0/Guidance/DriveReplay.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuideCurvedAB.h"
#include "AgData/CGuideNextRow.h"
#include "AgData/CGuideline.h"
#include "Guidance/CGuidance.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace FieldApplicationModelGuidanceTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;
using ModelTest::SignalRecorder;
using ModelTest::StraightDrive;

namespace
{

constexpr time_t kJune12 = 1718150400; // 2024-06-12 00:00 UTC
constexpr double kNorth = 0.0;
// Bearings are radians clockwise from north, so pi/2 points along growing easting and pi along
// falling northing.
constexpr double kEast = std::numbers::pi / 2.0;

class ModelGuidance : public ::testing::Test
{
protected:
    void SetUp() override { ModelTest::vUseDriveZone(); }

    // The names of the recorder's signals that concern marking, in order.
    static std::vector<std::string> marks(const SignalRecorder& rec)
    {
        // Signals that come with each fix or with other parts of the model are left out, so a test
        // can compare the whole filtered list exactly. A new marking signal has to be added here,
        // or tests using marks() will not notice it.
        static const std::vector<std::string> kMarks{"guidelinePointMarked", "straightABMarked",   "curvedABMarked",
                                                     "nextRowMarked",        "circleMarked",       "markGuidelineAborted",
                                                     "straightABGuidelineMoved", "curvedABGuidelineMoved",
                                                     "straightABGuidelineChanged", "curvedABGuidelineChanged",
                                                     "circleGuidelineChanged"};
        std::vector<std::string> out;
        // Order and repeats are kept: marking a line by azimuth must show guidelinePointMarked
        // twice, once for each end.
        for (const std::string& n : rec.names)
            if (std::find(kMarks.begin(), kMarks.end(), n) != kMarks.end())
                out.push_back(n);
        return out;
    }

    SvClock::ScopedFakeClock clock;
};

// For guidelinePointMarked, whose second argument is the point. QVariant gives a
// default-constructed value when the type does not fit, so using this on another signal's
// arguments yields an empty position rather than an error.
CPosition pointOf(const QList<QVariant>& args)
{
    return args.at(1).value<CPosition>();
}

// The first argument of the same signal tells which end was marked, PointA or PointB.
FieldApplicationModel::GuidelinePoint whichOf(const QList<QVariant>& args)
{
    return args.at(0).value<FieldApplicationModel::GuidelinePoint>();
}

TEST_F(ModelGuidance, PatternChangeIsSignalledOncePerNewPattern)
{
    Model& m = model();
    QSignalSpy spy(&m, &Model::guidancePatternChanged);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
    // Four calls but three signals: setting the curve pattern a second time changes nothing and
    // stays silent.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).value<Guidance::EGuidePattern>(), Guidance::I_PATTERN_CURVE_AB);
    EXPECT_EQ(spy.at(1).at(0).value<Guidance::EGuidePattern>(), Guidance::I_PATTERN_NONE);
    EXPECT_EQ(m.guidancePart().currentGuidancePattern(), Guidance::I_PATTERN_NEXTROW);
    // Without a pattern there is nothing to guide by or to collect.
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_NONE);
    EXPECT_FALSE(m.guidancePart().haveGuideline());
    EXPECT_FALSE(m.guidancePart().collectingAnyGuideline());
    EXPECT_EQ(m.guidancePart().crossTrack(m.positionPart().position(2)), 0.0);
}

TEST_F(ModelGuidance, WrongPatternsStopTheProgram)
{
    // In this style gtest starts the test program anew for each death check and runs this test up
    // to the statement, instead of forking a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Model& m = model();
    // The failing call runs in the child process, so the pattern of the model here is not touched
    // by it. The expected text is a regular expression matched against the assertion's output,
    // hence the escaped bars and brackets.
    EXPECT_DEATH(m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_HEADLAND),
                 "newPattern == Guidance::I_PATTERN_AB \\|\\|");
    // A valid pattern, but the wrong one for the next four calls, so each must stop at its own
    // precondition.
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    EXPECT_DEATH(m.guidancePart().startCurvedAB(), "currentGuidancePattern\\(\\)==Guidance::I_PATTERN_CURVE_AB");
    EXPECT_DEATH(m.guidancePart().startCircle(), "currentGuidancePattern\\(\\)==Guidance::I_PATTERN_CIRCLE");
    EXPECT_DEATH(m.guidancePart().haveEnoughToDefineNextRow(),
                 "currentGuidancePattern\\(\\)==Guidance::I_PATTERN_NEXTROW");
    // Unlike its neighbours, endRow stops on the engine's question whether the row is long enough,
    // not on a comparison of the pattern. Callers ask haveEnoughToDefineNextRow first.
    EXPECT_DEATH(m.guidancePart().endRow(), "m_guidance.bHaveEnoughToDefineNextRow\\(\\)");
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
    // Aborting is for the AB, curve and circle patterns, which have a marking to give up. A next
    // row is defined in one call to endRow, and aborting under that pattern runs into the
    // assertion.
    EXPECT_DEATH(m.guidancePart().abortMarkGuideline(), "1==0");
    EXPECT_DEATH(m.guidancePart().startStraightAB(), "currentGuidancePattern\\(\\)==Guidance::I_PATTERN_AB");
    // The engine's headland and adaptive patterns are never the model's.
    EXPECT_DEATH(m.guidancePart().collectingGuideline(Guidance::I_PATTERN_ADAPTIVE), "1==0");
}

// One bearing in radians and the offset from A to B, in metres, that marking along it must give.
struct SAzimuthCase
{
    double heading;
    double dEast;
    double dNorth;
};

TEST_F(ModelGuidance, AzimuthMarkPutsBOneHundredMetresAlongTheBearing)
{
    // B lies at A plus 100 times (sin, cos) of the bearing: pi/2 gives (100, 0) and pi gives (0,
    // -100). The three cases would show swapped axes as well as a wrong sign of the northing.
    const SAzimuthCase cases[] = {{0.0, 0.0, 100.0}, {kEast, 100.0, 0.0}, {std::numbers::pi, 0.0, -100.0}};
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(5);
    for (const SAzimuthCase& c : cases)
    {
        SCOPED_TRACE(c.heading);
        // Recorder and spy are made anew for each bearing, so the counts start from zero although
        // the model keeps the lines of the earlier cases.
        SignalRecorder rec(&m);
        QSignalSpy points(&m, &Model::guidelinePointMarked);
        m.guidancePart().markStraightABAzimuth(c.heading);
        EXPECT_EQ(marks(rec), (std::vector<std::string>{"guidelinePointMarked", "guidelinePointMarked",
                                                        "straightABMarked"}));
        ASSERT_EQ(points.count(), 2);
        EXPECT_EQ(whichOf(points.at(0)), FieldApplicationModel::PointA);
        EXPECT_EQ(whichOf(points.at(1)), FieldApplicationModel::PointB);
        const CPosition a = pointOf(points.at(0));
        const CPosition b = pointOf(points.at(1));
        EXPECT_DOUBLE_EQ(a.dGetEasting(), m.positionPart().position(2).dGetEasting());
        EXPECT_DOUBLE_EQ(a.dGetNorthing(), m.positionPart().position(2).dGetNorthing());
        // A takes easting and northing from the guidance point but not its altitude, which is why
        // the two positions are compared by coordinate and not as a whole.
        EXPECT_EQ(a.fGetAltitude(), 0.0F);
        EXPECT_NEAR(b.dGetEasting() - a.dGetEasting(), c.dEast, 1e-9);
        EXPECT_NEAR(b.dGetNorthing() - a.dGetNorthing(), c.dNorth, 1e-9);
        // The engine's line runs through the same two points, and the model reads them back.
        ASSERT_NE(m.guidancePart().straightABGuidance(), nullptr);
        EXPECT_NEAR(m.guidancePart().endOfStraightABLine().dGetNorthing() -
                        m.guidancePart().startOfStraightABLine().dGetNorthing(),
                    c.dNorth, 1e-9);
        // A line marked by azimuth is complete at once: it can guide without a further fix, and no
        // marking is left open to finish or abort.
        EXPECT_TRUE(m.guidancePart().haveGuideline());
        EXPECT_FALSE(m.guidancePart().markingStraightAB());
    }
}

TEST_F(ModelGuidance, StraightABIsMarkedFromTheGuidancePointAtStartAndFinish)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(20);
    QSignalSpy points(&m, &Model::guidelinePointMarked);
    QSignalSpy marked(&m, &Model::straightABMarked);
    m.guidancePart().startStraightAB();
    // Read straight after the start with no fix between, so it must equal the signalled point
    // exactly. Another fix before this line would move the guidance point on.
    const CPosition a = m.positionPart().position(2);
    EXPECT_TRUE(m.guidancePart().markingStraightAB());
    EXPECT_TRUE(m.guidancePart().collectingGuideline(Guidance::I_PATTERN_AB));
    EXPECT_TRUE(m.guidancePart().collectingAnyGuideline());
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(pointOf(points.at(0)), a);
    EXPECT_EQ(marked.count(), 0);

    drive.vDrive(100);
    m.guidancePart().finishStraightAB();
    const CPosition b = m.positionPart().position(2);
    EXPECT_FALSE(m.guidancePart().markingStraightAB());
    EXPECT_FALSE(m.guidancePart().collectingAnyGuideline());
    ASSERT_EQ(points.count(), 2);
    EXPECT_EQ(whichOf(points.at(1)), FieldApplicationModel::PointB);
    EXPECT_EQ(pointOf(points.at(1)), b);
    EXPECT_EQ(marked.count(), 1);
    // 100 fixes at 3 m/s and ten a second are 30 m of travel.
    EXPECT_NEAR(b.dGetNorthing() - a.dGetNorthing(), 30.0, 0.5);

    // Driving on along the line: guidance on pass 0, on the line.
    drive.vDrive(20);
    EXPECT_TRUE(m.guidancePart().haveGuidance());
    EXPECT_TRUE(m.guidancePart().onGuideline(m.positionPart().position(2)));
    EXPECT_NEAR(m.guidancePart().crossTrack(m.positionPart().position(2)), 0.0, 0.05);
    EXPECT_TRUE(m.guidancePart().haveSwathNumber());
    EXPECT_EQ(m.guidancePart().swathNumber(), 0);
    // What the map draws of pass 0 and pass 1 in a window 100 m along the drive, 60 m wide.
    const Guidance::CWindow window(line(xy(ModelTest::kE0, drive.north()), xy(ModelTest::kE0, drive.north() + 100.0)),
                                   60.0, true);
    const Guidance::CPointList pass0 = m.guidancePart().guidanceGeometry(window, 0);
    const Guidance::CPointList pass1 = m.guidancePart().guidanceGeometry(window, 1);
    // An empty list would let the loops below pass without checking a single point, so both passes
    // must have some.
    ASSERT_FALSE(pass0.empty());
    ASSERT_FALSE(pass1.empty());
    for (const xy& p : pass0)
        EXPECT_NEAR(p.x, a.dGetEasting(), 0.01);
    // The magnitude is taken because the test leaves open on which side of the line pass 1 lies;
    // only its distance, one guidance width, is fixed.
    for (const xy& p : pass1)
        EXPECT_NEAR(std::fabs(p.x - a.dGetEasting()), m.boomPart().guidanceWidth(), 0.01);

    // A finish without a start keeps A from the last marking.
    drive.vDrive(30);
    m.guidancePart().finishStraightAB();
    EXPECT_EQ(m.guidancePart().startOfStraightABLine(), a);
    // Since A was marked the drive has made 100 + 20 + 30 = 150 fixes of 0.3 m each, which is 45
    // m. A finish that had moved A would give a shorter line.
    EXPECT_NEAR(m.guidancePart().endOfStraightABLine().dGetNorthing() - a.dGetNorthing(), 45.0, 0.5);
}

TEST_F(ModelGuidance, AbortEndsTheMarkingOfEachPattern)
{
    const Guidance::EGuidePattern patterns[] = {Guidance::I_PATTERN_AB, Guidance::I_PATTERN_CURVE_AB,
                                                Guidance::I_PATTERN_CIRCLE};
    Model& m = model();
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(20);
    for (Guidance::EGuidePattern p : patterns)
    {
        SCOPED_TRACE(p);
        // The pattern has to be set before its start call, because each start asserts that its own
        // pattern is the current one.
        m.guidancePart().setGuidancePattern(p);
        if (p == Guidance::I_PATTERN_AB)
            m.guidancePart().startStraightAB();
        else if (p == Guidance::I_PATTERN_CURVE_AB)
            m.guidancePart().startCurvedAB();
        else
            m.guidancePart().startCircle();
        drive.vDrive(30);
        EXPECT_TRUE(m.guidancePart().collectingGuideline(p));
        QSignalSpy aborted(&m, &Model::markGuidelineAborted);
        m.guidancePart().abortMarkGuideline();
        EXPECT_EQ(aborted.count(), 1);
        EXPECT_FALSE(m.guidancePart().collectingGuideline(p));
        EXPECT_FALSE(m.guidancePart().collectingAnyGuideline());
        // An aborted marking leaves nothing half done to guide by, although 30 fixes had been
        // collected.
        EXPECT_FALSE(m.guidancePart().haveGuideline());
    }
}

TEST_F(ModelGuidance, NudgeMovesTheStraightABOnlyAfterAPassSearchResult)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(20);
    m.guidancePart().markStraightABAzimuth(kNorth);
    const CPosition a = m.guidancePart().startOfStraightABLine();
    // No fix has been searched against the new line yet.
    QSignalSpy moved(&m, &Model::straightABGuidelineMoved);
    // The nudge works from the result of the last pass search. The line was marked after the last
    // fix, so there is no result for it yet, and the call must leave the line alone without a
    // signal.
    m.guidancePart().nudgeStraightAB();
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(m.guidancePart().startOfStraightABLine(), a);

    // The guidance point 1.5 m to the right of the line: the nudge brings the line under it.
    m.positionPart().setLateralGuidePointOffset(1.5);
    // These fixes give the pass search its first results against the new line, now with the
    // shifted guidance point.
    drive.vDrive(10);
    ASSERT_TRUE(m.guidancePart().haveGuidance());
    EXPECT_NEAR(std::fabs(m.guidancePart().crossTrack(m.positionPart().position(2))), 1.5, 0.05);
    // The outputs start from values the checks below would reject for the cross-track, the
    // direction and the applied flag, so a call that returned true without writing them would be
    // noticed.
    double pathAngle = 1.0;
    double xtrack = 0.0;
    int direction = -1;
    bool onApplied = true;
    EXPECT_TRUE(m.guidancePart().guidanceState(pathAngle, xtrack, direction, onApplied));
    // The second value is the cross-track the light bar and guidance bar show.
    EXPECT_NEAR(xtrack, 1.5, 0.3);
    EXPECT_NEAR(xtrack, std::fabs(m.guidancePart().crossTrack(m.positionPart().position(2))), 0.3);
    // Which of the two directions it is stays open here; the check only rules out the starting
    // value and the other states.
    EXPECT_TRUE(direction == Guidance::MoveToLeft || direction == Guidance::MoveToRight);
    EXPECT_FALSE(onApplied); // sections are off in manual mode: nothing applied
    m.guidancePart().nudgeStraightAB();
    EXPECT_EQ(moved.count(), 1);
    // The drive goes north, so a point to its right lies east and the line's easting grows by the
    // full 1.5 m.
    EXPECT_NEAR(m.guidancePart().startOfStraightABLine().dGetEasting() - a.dGetEasting(), 1.5, 0.05);
    // No fix has come since the nudge: the cross-track is already measured against the moved line.
    EXPECT_NEAR(m.guidancePart().crossTrack(m.positionPart().position(2)), 0.0, 0.05);
    drive.vDrive(10);
    EXPECT_TRUE(m.guidancePart().haveGuidance());
    EXPECT_NEAR(m.guidancePart().crossTrack(m.positionPart().position(2)), 0.0, 0.05);
    EXPECT_EQ(m.guidancePart().swathNumber(), 0);

    // A whole width and a half over, the nudge takes the line only to the nearest pass.
    m.positionPart().setLateralGuidePointOffset(1.5 + 1.5 * m.boomPart().guidanceWidth());
    drive.vDrive(10);
    const double before = m.guidancePart().startOfStraightABLine().dGetEasting();
    m.guidancePart().nudgeStraightAB();
    EXPECT_EQ(moved.count(), 2);
    // The line stands at offset 1.5, so the guidance point is now one and a half widths from it.
    // With a width of 10 m that is 15 m, between the passes at 10 and 20 m, and the line shifts by
    // 5 m rather than 15. Both passes are equally near, so the direction of the shift is left
    // open.
    EXPECT_NEAR(std::fabs(m.guidancePart().startOfStraightABLine().dGetEasting() - before),
                0.5 * m.boomPart().guidanceWidth(), 0.05);
}

TEST_F(ModelGuidance, SelectingAGuidelineSignalsOnlyWhenTheActiveOneChanges)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(5);
    EXPECT_FALSE(m.guidancePart().haveNextAB());
    m.guidancePart().markStraightABAzimuth(kNorth);
    const unsigned first = m.guidancePart().straightABGuidance()->uiGetID();
    // One line is not enough for a next one: there must be another to switch to. Marking the
    // second line also makes it the active one.
    EXPECT_FALSE(m.guidancePart().haveNextAB());
    m.guidancePart().markStraightABAzimuth(kEast);
    const unsigned second = m.guidancePart().straightABGuidance()->uiGetID();
    ASSERT_NE(first, second);
    EXPECT_TRUE(m.guidancePart().haveNextAB());

    QSignalSpy changed(&m, &Model::straightABGuidelineChanged);
    // Selecting the line that is already active succeeds, but nothing changes and so nothing is
    // signalled. The return value tells that the ID was found, not that the line was switched.
    EXPECT_TRUE(m.guidancePart().selectStraightAB(static_cast<int>(second)));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(m.guidancePart().selectStraightAB(static_cast<int>(first)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m.guidancePart().straightABGuidance()->uiGetID(), first);
    m.guidancePart().nextStraightAB();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m.guidancePart().straightABGuidance()->uiGetID(), second);
    // An unknown ID returns false and leaves the active line as it was, without a signal.
    EXPECT_FALSE(m.guidancePart().selectStraightAB(9999));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(m.guidancePart().straightABGuidance()->uiGetID(), second);

    // Clearing takes every straight line away.
    SignalRecorder rec(&m);
    m.guidancePart().clearGuidelineData();
    EXPECT_EQ(rec.names, (std::vector<std::string>{"guidelineDataCleared", "dataChanged"}));
    EXPECT_EQ(m.guidancePart().straightABGuidance(), nullptr);
    EXPECT_FALSE(m.guidancePart().haveGuideline());
    EXPECT_FALSE(m.guidancePart().haveNextAB());
}

TEST_F(ModelGuidance, SwitchedGuidelineAndCircleSetsBecomeTheEnginesSets)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(5);
    // A line of the model's own, running east, so that the switch has something to clear and the
    // loaded northward line cannot be mistaken for it.
    m.guidancePart().markStraightABAzimuth(kEast);

    // A stored job's set with one straight line.
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    auto line = std::make_unique<CGuideline>(0, 0);
    const CPosition a = ModelTest::fixAt(ModelTest::kE0 + 50.0, ModelTest::kN0, 0);
    const CPosition b = ModelTest::fixAt(ModelTest::kE0 + 50.0, ModelTest::kN0 + 200.0, 0);
    // The ID is how the line is recognised once it is in the engine: after the switch the active
    // straight line must have ID 7.
    line->vSetID(7);
    line->vSetBoomWidth(18.288);
    line->vAddElement(a);
    line->vAddElement(b);
    line->vSetActive(true);
    set->vAddElement(std::move(line));
    // The pointer is taken before the set is moved away. The model owns the set from the switch
    // on, and the test uses the address only to see that the very same object is in use, not a
    // copy.
    CGeoObjectSet* const loaded = set.get();

    SignalRecorder rec(&m);
    m.guidancePart().switchGuidelineData(std::move(set), false);
    // A switch is a clearing followed by a replacement, and each half ends with its own
    // dataChanged. Whoever listens to dataChanged therefore hears of the cleared state before the
    // new one.
    EXPECT_EQ(rec.names, (std::vector<std::string>{"guidelineDataCleared", "dataChanged", "guidelineDataSwitched",
                                                   "dataChanged"}));
    EXPECT_EQ(m.guidancePart().guidelines(), loaded);
    ASSERT_NE(m.guidancePart().straightABGuidance(), nullptr);
    EXPECT_EQ(m.guidancePart().straightABGuidance()->uiGetID(), 7U);
    EXPECT_EQ(m.guidancePart().startOfStraightABLine().stGetXY(), a.stGetXY());
    EXPECT_EQ(m.guidancePart().endOfStraightABLine().stGetXY(), b.stGetXY());

    auto circles = std::make_unique<CGeoObjectSet>(0, 0);
    CGeoObjectSet* const loadedCircles = circles.get();
    rec.names.clear();
    m.guidancePart().switchGuideCircleData(std::move(circles), false);
    EXPECT_EQ(rec.names, (std::vector<std::string>{"guideCircleDataCleared", "dataChanged", "guideCircleDataSwitched",
                                                   "dataChanged"}));
    EXPECT_EQ(m.guidancePart().guideCircles(), loadedCircles);
    // Until here the straight AB pattern was current, and its loaded line would count as a
    // guideline. Under the circle pattern the empty circle set decides, so there is neither a
    // guideline nor a next circle.
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    EXPECT_FALSE(m.guidancePart().haveGuideline());
    EXPECT_FALSE(m.guidancePart().haveNextCircle());
}

TEST_F(ModelGuidance, EndOfRowDefinesTheNextRowGuide)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(3);
    EXPECT_FALSE(m.guidancePart().haveEnoughToDefineNextRow());
    EXPECT_FALSE(m.guidancePart().haveGuideline());
    drive.vDrive(150);
    // After the first three fixes, less than a metre, the row was too short; by now about 46 m
    // have been driven. This is an ASSERT because endRow stops the program when there is not
    // enough of a row.
    ASSERT_TRUE(m.guidancePart().haveEnoughToDefineNextRow());

    SignalRecorder rec(&m);
    QSignalSpy points(&m, &Model::guidelinePointMarked);
    m.guidancePart().endRow();
    EXPECT_EQ(marks(rec), (std::vector<std::string>{"guidelinePointMarked", "guidelinePointMarked", "nextRowMarked"}));
    ASSERT_NE(m.guidancePart().nextRowGuidance(), nullptr);
    EXPECT_TRUE(m.guidancePart().haveGuideline());
    ASSERT_EQ(points.count(), 2);
    EXPECT_EQ(pointOf(points.at(0)), m.guidancePart().nextRowGuidance()->clGetPointA());
    EXPECT_EQ(pointOf(points.at(1)), m.guidancePart().nextRowGuidance()->clGetPointB());
    // The row just driven runs north along the drive.
    const CPosition a = pointOf(points.at(0));
    const CPosition b = pointOf(points.at(1));
    EXPECT_NEAR(a.dGetEasting(), ModelTest::kE0, 0.5);
    EXPECT_NEAR(b.dGetEasting(), ModelTest::kE0, 0.5);
    // The row may be stored in either direction, so only its length counts, not whether A or B
    // lies further north.
    EXPECT_GT(std::fabs(b.dGetNorthing() - a.dGetNorthing()), 10.0);
}

TEST_F(ModelGuidance, ReturnToPointDistanceAndBearingFromTheVehicle)
{
    Model& m = model();
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, kNorth, 3.0);
    drive.vDrive(20);
    double distance = -1.0;
    double bearing = -1.0;
    // Without a point to return to the call returns false, and callers must check that before
    // using the two outputs.
    EXPECT_FALSE(m.guidancePart().returnToPointDistanceAndBearing(distance, bearing));
    m.guidancePart().setReturnToPoint(ModelTest::fixAt(drive.east() + 30.0, drive.north(), 0));
    ASSERT_TRUE(m.guidancePart().returnToPointDistanceAndBearing(distance, bearing));
    // The point lies 30 m east of the vehicle, so the bearing is pi/2: it is counted from north
    // and leads from the vehicle to the point, not back.
    EXPECT_NEAR(distance, 30.0, 0.5);
    EXPECT_NEAR(bearing, kEast, 0.02);
}

TEST_F(ModelGuidance, CurvedEndsStayWhileNoCurveExists)
{
    Model& m = model();
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    // With no curve the ends read as default positions, which a caller can tell from real ones
    // only by asking for curvedABGuidance or haveGuideline first.
    EXPECT_EQ(m.guidancePart().endOfCurvedABLine(), CPosition());
    EXPECT_EQ(m.guidancePart().startOfCurvedABLine(), CPosition());
    EXPECT_EQ(m.guidancePart().curvedABGuidance(), nullptr);
    EXPECT_FALSE(m.guidancePart().haveNextCurvedAB());
}

// The recorded drives, fix by fix into the model's GPS slot, 10 fixes a second on the fake clock.
class DriveFeed
{
public:
    // The whole drive is read at construction. The clock is kept by reference and must outlive the
    // feed; the fixture's member does, since the feed is local to a test.
    DriveFeed(SvClock::FakeClock& clock, const std::string& name)
        : m_clock(clock), m_fixes(DriveReplay::readFixes(name, kJune12))
    {
    }
    std::size_t size() const { return m_fixes.size(); }
    void vFeed(std::size_t i)
    {
        // The clock steps before the fix goes in, so each fix arrives 100 ms after the one before.
        // An index past the end of the drive throws from at() instead of reading beyond it.
        m_clock.advance(std::chrono::milliseconds(100));
        model().updatePosition(m_fixes.at(i), 2, 138, 100, false);
    }

private:
    SvClock::FakeClock& m_clock;
    std::vector<CGPSPosition> m_fixes;
};

TEST_F(ModelGuidance, CurvedABMarkedOnTheCurveDriveGuidesTheRestOfIt)
{
    Model& m = model();
    m.boomPart().setGuidanceWidth(18.288);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CURVE_AB);
    // Past its ends the curve goes on along the heading it ended with.
    m.guidancePart().setCurvedABContinuationStyle(CGuideCurvedAB::ExtendHeading);
    DriveFeed feed(clock, "curve.nmea");
    // Guards the fixed fix numbers below, which go up to 1500, and leaves a long enough rest for
    // the passes beside the curve. A shorter recording should fail here rather than in the middle
    // of the test.
    ASSERT_GT(feed.size(), 2000U);
    QSignalSpy points(&m, &Model::guidelinePointMarked);
    QSignalSpy marked(&m, &Model::curvedABMarked);
    // Marked along the line at 60 degrees, the 80 m arc and half the northward line.
    for (std::size_t i = 0; i <= 1400; ++i)
    {
        feed.vFeed(i);
        // The start comes after fix 921 has been fed, so A is the guidance point of that fix. The
        // marking then covers fixes 921 to 1400, about 48 seconds of driving.
        if (i == 921)
        {
            m.guidancePart().startCurvedAB();
            ASSERT_EQ(points.count(), 1);
            EXPECT_EQ(pointOf(points.at(0)), m.positionPart().position(2));
        }
    }
    EXPECT_TRUE(m.guidancePart().collectingGuideline(Guidance::I_PATTERN_CURVE_AB));
    // While the curve is being collected it cannot guide; only finishCurvedAB turns the points
    // into a guideline.
    EXPECT_FALSE(m.guidancePart().haveGuideline());
    m.guidancePart().finishCurvedAB();
    EXPECT_FALSE(m.guidancePart().collectingAnyGuideline());
    EXPECT_FALSE(m.guidancePart().curveMemoryLow());
    ASSERT_EQ(marked.count(), 1);
    ASSERT_EQ(points.count(), 2);
    EXPECT_EQ(whichOf(points.at(1)), FieldApplicationModel::PointB);
    ASSERT_NE(m.guidancePart().curvedABGuidance(), nullptr);
    EXPECT_TRUE(m.guidancePart().haveGuideline());
    const CPosition end = pointOf(points.at(1));
    EXPECT_EQ(end, m.guidancePart().endOfCurvedABLine());
    // B need not be the guidance point of the last fix, so it is only required to lie within 5 m
    // of it.
    EXPECT_LT(std::hypot(end.dGetEasting() - m.positionPart().position(2).dGetEasting(),
                         end.dGetNorthing() - m.positionPart().position(2).dGetNorthing()),
              5.0);

    // On along the northward line past B: on the curve's extension, pass 0. Halfway the guidance
    // point moves 1.2 m to the right, and a nudge brings the curve under it again.
    QSignalSpy moved(&m, &Model::curvedABGuidelineMoved);
    m.guidancePart().nudgeCurvedAB(); // no fix searched against the new curve yet
    EXPECT_EQ(moved.count(), 0);
    for (std::size_t i = 1401; i <= 1500; ++i)
    {
        feed.vFeed(i);
        if (i == 1450)
        {
            m.positionPart().setLateralGuidePointOffset(1.2);
            // A new offset shows only once another fix has been handled, so one is fed here.
            // Raising i along with it makes the loop go on with fix 1452, and each recorded fix is
            // still fed once and in order.
            feed.vFeed(++i);
            EXPECT_NEAR(std::fabs(m.guidancePart().crossTrack(m.positionPart().position(2))), 1.2, 0.3);
            m.guidancePart().nudgeCurvedAB();
            EXPECT_EQ(moved.count(), 1);
        }
        ASSERT_TRUE(m.guidancePart().haveGuidance()) << "fix " << i;
        // For fix 1451 this comes after the nudge, so it also proves that the curve was brought
        // back under the guidance point. Without the nudge the 1.2 m offset would fail here.
        ASSERT_LT(std::fabs(m.guidancePart().crossTrack(m.positionPart().position(2))), 0.5) << "fix " << i;
        ASSERT_EQ(m.guidancePart().swathNumber(), 0) << "fix " << i;
    }
    // Then away from it on the 60 m arc and the last line: guidance to the nearest pass, which
    // moves over one pass at a time once the vehicle is past the guide's switch distance.
    int pass = m.guidancePart().swathNumber();
    for (std::size_t i = 1501; i < feed.size(); ++i)
    {
        feed.vFeed(i);
        ASSERT_TRUE(m.guidancePart().haveGuidance()) << "fix " << i;
        const double x = m.guidancePart().crossTrack(m.positionPart().position(2));
        // Passes meet half a width apart, at 9.144 m, but the guide holds on to the current one a
        // little longer: 0.55 widths are about 10.06 m. The margin keeps the pass number from
        // jumping to and fro near the middle.
        ASSERT_LE(std::fabs(x), 0.55 * 18.288 + 0.01) << "fix " << i;
        // Compared with the pass of the fix before, not with pass 0, so the number may wander far
        // over the drive but only one step per fix.
        ASSERT_LE(std::abs(m.guidancePart().swathNumber() - pass), 1) << "fix " << i;
        pass = m.guidancePart().swathNumber();
    }
    // The drive has to end well away from the curve; otherwise the loop above would have tested
    // few changes of pass or none.
    EXPECT_GE(pass, 5);
}

TEST_F(ModelGuidance, CircleMarkedOnThePivotDriveGuidesTheRestOfIt)
{
    Model& m = model();
    m.boomPart().setGuidanceWidth(18.288);
    m.guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    DriveFeed feed(clock, "circle.nmea");
    ASSERT_GT(feed.size(), 2400U);
    QSignalSpy marked(&m, &Model::circleMarked);
    for (std::size_t i = 0; i <= 600; ++i)
    {
        feed.vFeed(i);
        // The start follows the feeding of fix 30, so the points collected begin there. One fix
        // later the marking is open but far too short to fit a circle.
        if (i == 30)
            m.guidancePart().startCircle();
        if (i == 31)
        {
            EXPECT_TRUE(m.guidancePart().collectingGuideline(Guidance::I_PATTERN_CIRCLE));
            EXPECT_FALSE(m.guidancePart().haveEnoughToDefineCircle());
        }
    }
    // An ASSERT, since the rest of the test depends on the circle that finishCircle makes from the
    // points of fixes 30 to 600.
    ASSERT_TRUE(m.guidancePart().haveEnoughToDefineCircle());
    m.guidancePart().finishCircle();
    EXPECT_EQ(marked.count(), 1);
    EXPECT_FALSE(m.guidancePart().collectingAnyGuideline());
    EXPECT_TRUE(m.guidancePart().haveGuideline());
    ASSERT_NE(m.guidancePart().circleGuidance(), nullptr);
    double centre[3] = {};
    m.guidancePart().circleGuidance()->vGetCenter(centre);
    // Easting and northing in metres of this one recorded drive; another recording needs other
    // numbers. The metre of tolerance leaves room for fitting only part of the lap.
    EXPECT_NEAR(centre[0], 534932.196, 1.0);
    EXPECT_NEAR(centre[1], 4249163.495, 1.0);
    EXPECT_NEAR(centre[2], 100.0, 0.5);

    for (std::size_t i = 601; i < feed.size(); ++i)
    {
        feed.vFeed(i);
        ASSERT_TRUE(m.guidancePart().haveGuidance()) << "fix " << i;
        // The circle fitted to a noisy quarter lap is a few decimetres off the driven one.
        ASSERT_LT(std::fabs(m.guidancePart().crossTrack(m.positionPart().position(2))), 0.8) << "fix " << i;
        ASSERT_TRUE(m.guidancePart().haveSwathNumber()) << "fix " << i;
        // The vehicle keeps to the circle it marked, so the rest of the drive stays on pass 0 with
        // no change to a neighbour.
        ASSERT_EQ(m.guidancePart().swathNumber(), 0) << "fix " << i;
    }
}

} // namespace

}  // namespace FieldApplicationModelGuidanceTestFile
