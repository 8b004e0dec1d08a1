// The map-view driver: the origin on a 100 m grid, layer notifications relative to it, redraws at
// each handled fix or 500 ms after the last change, the A and B marks, the guideline feed of each
// frame and the look-ahead path.
#include "../../src1/Model/ModelTestSupport.h"

#include "MapBinding/GuidanceModeListener.h"
#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVBaseLayer.h"
#include "MapView/CMVBaseView.h"
#include "MapView/IMVBaseBuffer.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "TestEnv.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace MapViewDriverTestFile {

using FieldApplicationModel::model;
using MapView::Driver;
using MapView::IGuidanceModeListener;
using ModelTest::StraightDrive;

namespace
{

// Every notification the scene forwards, as the layers see them.
class RecordingLayer : public MapView::CMVBaseLayer
{
public:
    RecordingLayer() : CMVBaseLayer("Recording", MapView::CMVBaseLayer::LayerIdFor("RecordingLayer")) {}
    void Render(MapView::CMVBaseView*, MapView::IMVBaseRenderer*) override {}
    // Left empty so that the record survives a reset of the driver: the origin test counts two
    // origins, one from before its reset and one from after.
    void Reset() override {}
    void ClearJobData() override { ++jobDataCleared; }
    void SetReturnToPointMode(bool on) override { returnToPointModes.push_back(on); }
    // Origins are collected, whereas the position below keeps only the latest value. The tests can
    // thus tell how often the origin was chosen.
    void SetOrigin(double x, double y) override { origins.push_back({x, y}); }
    void SetPosition(float x, float y) override { position = {x, y}; }
    void SetSections(const std::vector<float>& l, const SwathManager::SectionsStatus&,
                     const SwathManager::SectionsStatus&) override
    {
        sections = l;
    }
    // Appends, and only ClearGuidelines empties the list. If a frame did not clear before it fed
    // its lines, the offsets of one frame would run on into the next.
    void AddGuideline(int offset, const std::vector<float>& polyline) override
    {
        guidelines.push_back({offset, polyline});
    }
    void ClearGuidelines() override { guidelines.clear(); }
    void SetLookahead(const std::vector<float>& polyline) override { lookahead = polyline; }
    // Keeps each call, not just the last, so a test can also see marks that were shown for a
    // moment and then taken away.
    void SetABPoints(bool haveA, float ax, float ay, bool haveB, float bx, float by) override
    {
        marks.push_back({haveA, ax, ay, haveB, bx, by});
    }

    struct SMarks
    {
        bool haveA;
        float ax, ay;
        bool haveB;
        float bx, by;
    };
    std::vector<std::pair<double, double>> origins;
    std::pair<float, float> position{0, 0};
    std::vector<float> sections;
    std::vector<std::pair<int, std::vector<float>>> guidelines;
    std::vector<float> lookahead;
    std::vector<SMarks> marks;
    int jobDataCleared = 0;
    std::vector<bool> returnToPointModes;
};

// Counts the redraws the scene asks of its output buffer.
class CountingBuffer : public MapView::IMVBaseBuffer
{
public:
    void SetDelayInRenderLoop(int) override {}
    int GetDelayInRenderLoop() const override { return -1; }
    void SetScene(MapView::CMVScene* scene) override { m_scene = scene; }
    MapView::CMVScene* GetScene() const override { return m_scene; }
    void Suspend() override {}
    // Counts and draws nothing. No frame is prepared as a result of a redraw here, so a test that
    // wants the guidelines fed calls PrepareFrame itself.
    void Redraw() override { ++redraws; }
    void Paint() override {}
    void UpdateGeometry() override {}

    int redraws = 0;

private:
    MapView::CMVScene* m_scene = nullptr;
};

// Each test gets a driver with a recording layer at its input side and a counting buffer at its
// output, so both what the layers are told and how often a picture is asked for can be checked
// without drawing.
class MapDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        // The options must be in place before the first instance() call, which creates the driver
        // and ends the process if OpenGL is not allowed.
        Driver::SetOptions({true, 0x2A});
        Driver& d = Driver::instance();
        auto layer = std::make_unique<RecordingLayer>();
        // The driver takes over the layer in AddLayer, so the plain pointer is fetched first. It
        // is valid only as long as that driver lives.
        rec = layer.get();
        d.AddLayer(std::move(layer));
        d.SetBuffer(&buffer);
        model().boomPart().setPvaMode(FieldApplicationModel::AllOn);
    }
    void TearDown() override
    {
        // The driver belongs to the services and not to the fixture, so it must let go of the
        // buffer before this member is destroyed.
        Driver::instance().SetBuffer(nullptr);
        Driver::instance().SetView(nullptr);
    }

    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    // Declared after argc and argv, which QApplication refers to for its whole life, and before
    // the clock and the buffer, which are therefore destroyed first.
    QApplication app{argc, argv};
    SvClock::ScopedFakeClock clock;
    RecordingLayer* rec = nullptr;
    CountingBuffer buffer;
};

TEST_F(MapDriver, FirstUsablePositionChoosesTheOriginAndLaterOnesAreRelative)
{
    Driver& d = Driver::instance();
    EXPECT_FALSE(d.IsOriginSet());
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(30);

    ASSERT_TRUE(d.IsOriginSet());
    // Both values are multiples of 100. Layers work in floats, and near 4250200 a float can only
    // step by 0.5 m, so coordinates are handed over relative to an origin close by.
    EXPECT_EQ(d.GetOriginX(), 534900.0);
    EXPECT_EQ(d.GetOriginY(), 4250200.0);
    // Thirty positions have arrived but the origin was sent once; a new one for each fix would
    // shift everything the layers had stored.
    ASSERT_EQ(rec->origins.size(), 1U);
    EXPECT_EQ(rec->origins[0], std::make_pair(534900.0, 4250200.0));
    const CPosition antenna = model().positionPart().position(0);
    // The subtraction is done in double and only the small difference becomes a float. Converting
    // first would already have lost the centimetres.
    EXPECT_FLOAT_EQ(rec->position.first, static_cast<float>(antenna.dGetEasting() - 534900.0));
    EXPECT_FLOAT_EQ(rec->position.second, static_cast<float>(antenna.dGetNorthing() - 4250200.0));
    // The boom's sections, four floats each, near the origin.
    ASSERT_EQ(rec->sections.size(), static_cast<size_t>(4 * model().boomPart().boomSections()));
    // The bound catches a coordinate sent without the origin taken off, which would be in the
    // hundreds of thousands or millions.
    for (float v : rec->sections)
        EXPECT_LT(std::fabs(v), 200.0F);

    // A reset forgets the origin; the next position chooses it again.
    d.Reset();
    EXPECT_FALSE(d.IsOriginSet());
    drive.vDrive(1);
    EXPECT_TRUE(d.IsOriginSet());
    EXPECT_EQ(rec->origins.size(), 2U);
}

TEST_F(MapDriver, EachHandledFixRedrawsOnceAndStopsTheWaitTimer)
{
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    for (int i = 1; i <= 5; ++i)
    {
        // Without the section loop-back, which changes the model after positionHandled.
        drive.vDrive(1, StraightDrive::SOptions{}, false);
        EXPECT_EQ(buffer.redraws, i);
        // A timer still running would ask for a second picture of the same fix half a second
        // later.
        EXPECT_FALSE(Driver::instance().IsWaitTimerActive());
    }
}

TEST_F(MapDriver, ChangesWithoutAFixRedrawOnce500MsAfterTheLast)
{
    Driver& d = Driver::instance();
    // The signals are emitted by hand, so no fix is handled and the wait timer is the only way to
    // a redraw.
    emit FieldApplicationModel::boomPart().sprayWidthChanged(20.0);
    EXPECT_TRUE(d.IsWaitTimerActive());
    // The second change restarts the wait.
    emit FieldApplicationModel::positionPart().velocityChanged(2.0, 1.0);
    // Measures real time, as the Qt timer does. Five percent of 500 ms is 25, so the timer may
    // fire at 475, and the bound of 470 leaves a little more room.
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    EXPECT_EQ(buffer.redraws, 0);
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            // The timer can fire only while events are processed, and no event loop runs in this
            // test.
            QCoreApplication::processEvents();
            return buffer.redraws > 0;
        },
        std::chrono::seconds(3)));
    // Qt's coarse timers may fire up to 5 % early.
    EXPECT_GE(sinceSecond.elapsed(), 470);
    // Two changes were made but one redraw came, and the timer has stopped, so the wait does not
    // repeat itself.
    EXPECT_EQ(buffer.redraws, 1);
    EXPECT_FALSE(d.IsWaitTimerActive());
}

TEST_F(MapDriver, StraightABShowsAWhileMarkingThenBothAndAPatternChangeClearsThem)
{
    Driver& d = Driver::instance();
    model().guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(10);
    // Drops what choosing the pattern and driving have recorded, so the marks looked at next come
    // from starting the line.
    rec->marks.clear();

    model().guidancePart().startStraightAB();
    ASSERT_FALSE(rec->marks.empty());
    EXPECT_TRUE(rec->marks.back().haveA);
    EXPECT_FALSE(rec->marks.back().haveB);
    const CPosition a = model().guidancePart().startOfStraightABLine();
    EXPECT_FLOAT_EQ(rec->marks.back().ax, static_cast<float>(a.dGetEasting() - d.GetOriginX()));

    // Moves the machine on before the line is finished, so that B lies away from A and the two
    // give a line with a direction.
    drive.vDrive(100);
    model().guidancePart().finishStraightAB();
    ASSERT_TRUE(model().guidancePart().haveGuideline());
    EXPECT_TRUE(rec->marks.back().haveA);
    EXPECT_TRUE(rec->marks.back().haveB);
    const CPosition b = model().guidancePart().endOfStraightABLine();
    EXPECT_FLOAT_EQ(rec->marks.back().by, static_cast<float>(b.dGetNorthing() - d.GetOriginY()));

    // A pattern that is neither AB, curved AB nor next row clears the marks and sets none.
    rec->marks.clear();
    model().guidancePart().setGuidancePattern(Guidance::I_PATTERN_CIRCLE);
    ASSERT_FALSE(rec->marks.empty());
    // Goes through all the marks recorded since the change, so that A or B flashing up before the
    // final clear would fail as well.
    for (const auto& m : rec->marks)
    {
        EXPECT_FALSE(m.haveA);
        EXPECT_FALSE(m.haveB);
    }
}

TEST_F(MapDriver, EachFrameFeedsTheGuidelinesTheNeighboursOnlyWithin500M)
{
    Driver& d = Driver::instance();
    model().guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(10);
    model().guidancePart().startStraightAB();
    drive.vDrive(100);
    model().guidancePart().finishStraightAB();
    // A few more fixes after the line is finished give guidance the chance to work from it before
    // frames are prepared.
    drive.vDrive(5);
    ASSERT_TRUE(model().guidancePart().haveGuidance() || model().guidancePart().haveGuideline());

    // A camera held where the test puts it (the plan view would fit its distance to the extents).
    class FixedView : public MapView::CMVBaseView
    {
    public:
        FixedView() : CMVBaseView(MapView::CMVBaseView::FRP) {}
    } view;
    d.SetView(&view);
    view.SetFar(5000.0F);
    // The recorded position is already relative to the origin, which is what the view works in, so
    // it is passed on as it stands.
    view.SetLocation(rec->position.first, rec->position.second);
    // The limit includes 500 itself: there the current line and both neighbours are fed, while at
    // 501 only offset 0 remains. The last case comes closer again and shows that neighbours left
    // out in one frame return in a later one.
    struct SCase
    {
        float distance;
        std::vector<int> offsets;
    } const cases[] = {{500.0F, {0, -1, 1}}, {501.0F, {0}}, {100.0F, {0, -1, 1}}};
    for (const SCase& c : cases)
    {
        view.SetDistance(c.distance);
        view.Update();
        // Called directly in place of a paint. The view has been updated with its new distance
        // beforehand, since the choice of lines depends on it.
        d.PrepareFrame();
        std::vector<int> offsets;
        // A polyline is a flat list of x and y in turn, so the four floats asked for below are two
        // points.
        for (const auto& g : rec->guidelines)
        {
            offsets.push_back(g.first);
            // One straight run each: at least two points, relative to the origin.
            EXPECT_GE(g.second.size(), 4U);
        }
        EXPECT_EQ(offsets, c.offsets) << "distance " << c.distance;
    }
}

TEST_F(MapDriver, LookaheadStopsAtItsFirstGap)
{
    Driver& d = Driver::instance();
    StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(10);
    const double ox = d.GetOriginX(), oy = d.GetOriginY();
    // The first two segments meet at (2, 1), but the third starts at (5, 5) instead of (3, 2). The
    // path is the first start and then each end up to the gap: (1, 1), (2, 1), (3, 2).
    const Guidance::CSegmentList segments{line(xy(ox + 1, oy + 1), xy(ox + 2, oy + 1)),
                                          line(xy(ox + 2, oy + 1), xy(ox + 3, oy + 2)),
                                          line(xy(ox + 5, oy + 5), xy(ox + 6, oy + 6))};
    // The slot is called by name, and the direct connection runs it before invokeMethod returns.
    // The call gives false when the name or the argument type does not match, hence the assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(&d, "setLookahead", Qt::DirectConnection,
                                          Q_ARG(Guidance::CSegmentList, segments)));
    EXPECT_EQ(rec->lookahead, (std::vector<float>{1, 1, 2, 1, 3, 2}));

    // An empty list has to reach the layer too; otherwise the old path would stay on the map.
    ASSERT_TRUE(QMetaObject::invokeMethod(&d, "setLookahead", Qt::DirectConnection,
                                          Q_ARG(Guidance::CSegmentList, Guidance::CSegmentList{})));
    EXPECT_TRUE(rec->lookahead.empty());
}

TEST_F(MapDriver, LayersComeInTheDrawingOrderWithIdsInThatOrder)
{
    const Driver& d = Driver::instance();
    const char* const names[] = {"AppliedRegion", "FadingGrid", "ScalingGrid", "R2PShadow", "Boundary",
                                 "Guideline",     "R2PVector",  "ABPoints",    "Lookahead", "Horizon",
                                 "Compass",       "Vehicle",    "R2P",         "SpreaderBoom"};
    // The fourteen, then the test's recorder.
    ASSERT_EQ(d.GetLayerCount(), 15);
    // Each ID is a single bit given by the place in the order: AppliedRegion has 1, Boundary at
    // index 4 has 16 and SpreaderBoom at index 13 has 8192. Inserting a layer in the middle shifts
    // the bits of those after it.
    for (int i = 0; i < 14; ++i)
    {
        EXPECT_STREQ(d.GetLayer(i)->GetName(), names[i]);
        EXPECT_EQ(d.GetLayer(i)->GetId(), 1U << i) << names[i];
    }
}

TEST_F(MapDriver, JobStopClearsEveryLayersJobData)
{
    Driver::instance().jobStateChanged(false);
    EXPECT_EQ(rec->jobDataCleared, 1);
}

TEST_F(MapDriver, FreshServicesTellNoDriverThatIsGone)
{
    // The buffer is detached while this driver still exists. From the next line on, rec points to
    // a layer that went with the driver, so a second recorder is used below.
    Driver::instance().SetBuffer(nullptr);
    TestEnv::vFreshServices(); // the driver goes with the services that held it
    // Under the address checker, telling the old driver would be a use after its end.
    IGuidanceModeListener::notifyAll(true);
    // The next driver is told again, from the new services' own list.
    ModelTest::vUseDriveZone();
    Driver::SetOptions({true, 0x2A});
    Driver& fresh = Driver::instance();
    auto layer = std::make_unique<RecordingLayer>();
    RecordingLayer* seen = layer.get();
    fresh.AddLayer(std::move(layer));
    IGuidanceModeListener::notifyAll(true);
    // Exactly one entry: the notification sent while there was no driver is not delivered late to
    // the new one.
    EXPECT_EQ(seen->returnToPointModes, (std::vector<bool>{true}));
}

// Does without the fixture, whose SetUp would already have created a driver with OpenGL allowed.
TEST(MapDriverDeathTest, RefusesToExistWithoutOpenGL)
{
    // The block runs in a child process, so the refused options do not carry over into later
    // tests. The text is matched against what the child writes to its error output.
    EXPECT_DEATH(
        {
            Driver::SetOptions({false, 0x2A});
            Driver::instance();
        },
        "allowOpenGL");
}

} // namespace

}  // namespace MapViewDriverTestFile
