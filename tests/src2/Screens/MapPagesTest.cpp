// The three map pages: zoom steps and their settings, the render delay on the vehicle's speed,
// dragging the field review map, which page's camera the shared scene draws through, the pages
// without OpenGL, and their pictures after a short drive.
#include "../../src1/Model/ModelTestSupport.h"

#include "Common/ScreenMetrics.h"
#include "Common/ScreenScaling.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVBufferQGL.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVControlRTP.h"
#include "MapView/CMVViewFRP.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"
#include "QtConfig/SettingsManager.h"
#include "Screens/FieldReviewGraphicsWidget.h"
#include "Screens/FieldReviewView.h"
#include "Screens/PerspectiveGraphicsWidget.h"
#include "Screens/PerspectiveView.h"
#include "Screens/RateControlRxView.h"
#include "Screens/RxGraphicsWidget.h"
#include "ShotDir.h"
#include "TestEnv.h"

#include <QApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace MapPagesTestFile {

using MapView::CMVBufferQGL;
using MapView::Driver;

namespace
{

// Shared base of the suites here. The set-up sits in start() rather than in SetUp(), because the
// display and the presence of OpenGL differ from test to test. A test must call start() before it
// makes a widget or touches the settings.
class MapPages : public ::testing::Test
{
protected:
    // Prepares one run in a fixed order: environment, fresh services, application, command line,
    // then the map driver's options. The defaults give the small display with OpenGL on.
    void start(const char* display = "qvga", bool openGL = true)
    {
        setenv("SV_DISPLAY", display, 1);
        // Must be set before the QApplication is built, because Qt picks its platform plugin in
        // that constructor. With "offscreen" no window system is needed.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        app = std::make_unique<QApplication>(m_argc, m_argv);
        QStringList args{"quenmark"};
        if (!openGL)
            args << "--no-ogl";
        // The parser gets its own argument list, separate from the argv handed to QApplication, so
        // "--no-ogl" reaches it as if typed by the user.
        ASSERT_TRUE(QMArgumentParser::parser()->parse(args));
        if (openGL)
            Driver::SetOptions({true, 0x2A});
    }

    static CMVBufferQGL* bufferOf(MapView::CMVBaseControl* control)
    {
        return control ? dynamic_cast<CMVBufferQGL*>(control->GetBuffer()) : nullptr;
    }

    // Buffers made for a widget tree: the map's drawing surfaces.
    static int buffersUnder(QWidget* widget)
    {
        // The search goes through the whole tree below the widget but leaves out the widget
        // itself. Each successful cast adds one, since the comparison yields true or false.
        int n = 0;
        for (QObject* o : widget->findChildren<QObject*>())
            n += dynamic_cast<CMVBufferQGL*>(o) != nullptr;
        return n;
    }

    // Gives -1 when the key is absent. That lies outside the zoom range of 0 to 1, so a missing
    // entry cannot pass for a stored level.
    static float settingOnDisk(const char* key)
    {
        QSettings file(ConfigSettings::manager()->fileName(), QSettings::IniFormat);
        return file.value(key, -1.0f).toFloat();
    }

    std::unique_ptr<QApplication> app;

private:
    // QApplication keeps a reference to the argument count and the argument vector for its whole
    // life, so they are members of the fixture and not locals of start().
    int m_argc = 1;
    // A writable array, because argv takes char* and a string literal is const.
    char m_arg0[16] = "test_Screens";
    char* m_argv[2] = {m_arg0, nullptr};
};

// What the zoom table needs of one kind of map page.
struct ZoomCase
{
    const char* name;
    // Makes a page without a parent; the caller owns it.
    std::function<QWidget*()> make;
    // Reads the level from the map control itself, so the tests compare what is drawn with what
    // the page announces.
    std::function<float(QWidget*)> level;
    // Size of one zoom step. Zooming in subtracts it: from 0.5 a step of 0.025 leads to 0.475.
    float step;
    const char* settingKey;  // null: the page keeps no setting
    bool announcesUnchanged; // setZoomLevel emits even when the level stayed
};

// The cast is unchecked, so this reader must stay in the same table row as the lambda that makes a
// FieldReviewView. It also needs a map control, which exists only when OpenGL is on. The two
// readers below follow the same rule.
float frpLevel(QWidget* page)
{
    return static_cast<FieldReviewView*>(page)->surface()->control()->GetZoomLevel();
}

float rtpLevel(QWidget* page)
{
    return static_cast<PerspectiveView*>(page)->surface()->control()->GetZoomLevel();
}

float rxLevel(QWidget* page)
{
    return static_cast<RateControlRxView*>(page)->surface()->control()->GetZoomLevel();
}

// This table is built before main() runs, when there is no QApplication yet. The pages are
// therefore given as lambdas, which the test calls after start(); a widget made here directly
// would abort the program.
const ZoomCase kZoomCases[] = {
    {"FieldReview", [] { return new FieldReviewView(nullptr); }, frpLevel, 0.025f, "FieldReviewView/zoomLevel", false},
    {"Perspective", [] { return new PerspectiveView(nullptr); }, rtpLevel, 0.02f, "PerspectiveView/zoomLevel", true},
    {"RateControlMap", [] { return new RateControlRxView(nullptr); }, rxLevel, 0.025f, nullptr, false},
};

class MapPageZoom : public MapPages, public ::testing::WithParamInterface<ZoomCase>
{
};

// Calls the slot by name, because the table hands out plain QWidget pointers and the pages share
// no other type here. A misspelt or missing slot makes invokeMethod return false and fails the
// test. The function returns void because ASSERT_TRUE needs that.
void call(QWidget* page, const char* slot)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(page, slot));
}

// Q_ARG must name exactly the slot's parameter type, so the value is passed as float and not as
// double.
void setLevel(QWidget* page, float value)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "setZoomLevel", Q_ARG(float, value)));
}

TEST_P(MapPageZoom, StepsActOnlyOnScreenAndTheAnnouncedLevelStaysInRange)
{
    const ZoomCase& c = GetParam();
    start();
    std::unique_ptr<QWidget> page(c.make());
    QSignalSpy spy(page.get(), SIGNAL(zoomLevelChanged(float)));
    // The -1 stands for "nothing announced" and cannot equal a valid level.
    const auto lastAnnounced = [&] { return spy.isEmpty() ? -1.0f : spy.last().at(0).toFloat(); };
    // Call this only when the row has a setting key. As a lambda it does no lookup until then, so
    // the row with a null key can share the code.
    const auto stored = [&] { return ConfigSettings::setting(c.settingKey)->variant().toFloat(); };

    setLevel(page.get(), 0.5f);
    // Drops what the preparing call announced, so that the count below belongs to the key press
    // alone.
    spy.clear();
    // A hidden page ignores the zoom keys.
    call(page.get(), "zoomIn");
    EXPECT_EQ(c.level(page.get()), 0.5f);
    EXPECT_TRUE(spy.isEmpty());

    page->show();
    call(page.get(), "zoomIn");
    // The level falls when zooming in: 0.475 for the two plan maps and 0.48 for the perspective.
    // This value is computed, so a few units of rounding are allowed. The checks below are exact,
    // because the same float has to arrive everywhere.
    EXPECT_FLOAT_EQ(c.level(page.get()), 0.5f - c.step);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastAnnounced(), c.level(page.get()));
    if (c.settingKey)
    {
        EXPECT_EQ(stored(), c.level(page.get()));
    }

    // At the ends a step changes nothing and says nothing.
    setLevel(page.get(), 0.0f);
    spy.clear();
    call(page.get(), "zoomIn");
    EXPECT_EQ(c.level(page.get()), 0.0f);
    EXPECT_TRUE(spy.isEmpty());

    // A level past the end is announced as the level that took effect, which the setting accepts.
    setLevel(page.get(), 1.5f);
    EXPECT_EQ(c.level(page.get()), 1.0f);
    // The count runs on from the clear at the lower end: 1 after the request for 1.5, still 1
    // after zoomOut at the upper limit, then 2 or 1 after 1.0 is set again, depending on whether
    // the page announces unchanged levels.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastAnnounced(), 1.0f);
    if (c.settingKey)
    {
        EXPECT_EQ(stored(), 1.0f);
    }
    call(page.get(), "zoomOut");
    EXPECT_EQ(spy.count(), 1);
    setLevel(page.get(), 1.0f);
    EXPECT_EQ(spy.count(), c.announcesUnchanged ? 2 : 1);

    // Setting a level works on a hidden page too.
    page->hide();
    // From here on the page is hidden: the direct call is expected to set 0.25 and announce it,
    // while the zoomOut after it must leave 0.25 alone.
    spy.clear();
    setLevel(page.get(), 0.25f);
    EXPECT_EQ(c.level(page.get()), 0.25f);
    EXPECT_EQ(lastAnnounced(), 0.25f);
    call(page.get(), "zoomOut");
    EXPECT_EQ(c.level(page.get()), 0.25f);
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, MapPageZoom, ::testing::ValuesIn(kZoomCases),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(MapPages, ZoomLevelsSurviveARestart)
{
    start();
    // Stored before the page is made, because the page takes its opening level from the setting
    // when it is constructed.
    ConfigSettings::PerspectiveView::zoomLevel()->setValue(0.3f);
    auto review = std::make_unique<FieldReviewView>(nullptr);
    auto perspective = std::make_unique<PerspectiveView>(nullptr);
    // Opened at the stored level (the field review's default, the perspective's stored one).
    EXPECT_EQ(review->surface()->control()->GetZoomLevel(), 0.5f);
    EXPECT_EQ(perspective->surface()->control()->GetZoomLevel(), 0.3f);

    review->show();
    // Two steps of 0.025 take the review from 0.5 to 0.45. The single zoomOut below takes the
    // perspective from 0.3 to 0.32. Each page must be visible at its own step, or the step would
    // be ignored.
    review->zoomIn();
    review->zoomIn();
    review->hide();
    perspective->show();
    perspective->zoomOut();
    // Copied now, since the controls go away with their pages before the comparison at the end.
    const float reviewLevel = review->surface()->control()->GetZoomLevel();
    const float perspectiveLevel = perspective->surface()->control()->GetZoomLevel();
    EXPECT_FLOAT_EQ(reviewLevel, 0.45f);
    EXPECT_FLOAT_EQ(perspectiveLevel, 0.32f);
    // On disk at once, not only at the next commit.
    EXPECT_FLOAT_EQ(settingOnDisk("FieldReviewView/zoomLevel"), reviewLevel);
    EXPECT_FLOAT_EQ(settingOnDisk("PerspectiveView/zoomLevel"), perspectiveLevel);

    // The restart is played by destroying the pages and making new ones within the same process,
    // so the settings are the only way for the levels to reach the second pair.
    review.reset();
    perspective.reset();
    FieldReviewView review2(nullptr);
    PerspectiveView perspective2(nullptr);
    EXPECT_EQ(review2.surface()->control()->GetZoomLevel(), reviewLevel);
    EXPECT_EQ(perspective2.surface()->control()->GetZoomLevel(), perspectiveLevel);
}

TEST_F(MapPages, WithoutOpenGLThereIsNoMapAndNothingIsStored)
{
    // The map driver is never made: without OpenGL it would stop the program.
    start("qvga", false);
    FieldReviewView review(nullptr);
    PerspectiveView perspective(nullptr);
    RateControlRxView rx(nullptr);
    // Without OpenGL the review and the perspective still have a surface, but one with no control
    // behind it. The rate control map has no surface at all, so code using these pages must check
    // at different depths.
    EXPECT_EQ(review.surface()->control(), nullptr);
    EXPECT_EQ(perspective.surface()->control(), nullptr);
    EXPECT_EQ(rx.surface(), nullptr);
    EXPECT_EQ(rx.findChild<RxGraphicsWidget*>(), nullptr);
    // The spies are made after the pages, so they record only writes caused by the calls below.
    // qOverload is needed because the changed signal has more than one signature.
    QSignalSpy reviewWrites(ConfigSettings::FieldReviewView::zoomLevel(),
                            qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    QSignalSpy perspectiveWrites(ConfigSettings::PerspectiveView::zoomLevel(),
                                 qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    for (QWidget* page : std::initializer_list<QWidget*>{&review, &perspective, &rx})
    {
        // The signal is given as text because the loop variable is a plain QWidget, whose type
        // does not declare it.
        QSignalSpy spy(page, SIGNAL(zoomLevelChanged(float)));
        page->show();
        for (const char* slot : {"zoomIn", "zoomOut", "setDelayInRenderLoopHigh", "setDelayInRenderLoopVerySlow"})
            call(page, slot);
        setLevel(page, 0.9f);
        page->hide();
        EXPECT_TRUE(spy.isEmpty()) << page->metaObject()->className();
        // Counted after the page was shown and hidden, so a buffer made late, at the first show,
        // would be caught as well.
        EXPECT_EQ(buffersUnder(page), 0) << page->metaObject()->className();
    }
    for (const char* slot : {"zoomExtents", "panUp", "panDown", "panLeft", "panRight"})
        call(&review, slot);
    // The field review answers this signal by changing its render delay. With no control there is
    // nothing to change, and the emission has to pass without harm.
    emit FieldApplicationModel::positionPart().velocityChanged(3.0, 0.0);

    EXPECT_TRUE(reviewWrites.isEmpty());
    EXPECT_TRUE(perspectiveWrites.isEmpty());
    // Both settings must still hold their default 0.5, although every page was asked for 0.9.
    EXPECT_EQ(ConfigSettings::FieldReviewView::zoomLevel()->value(), 0.5f);
    EXPECT_EQ(ConfigSettings::PerspectiveView::zoomLevel()->value(), 0.5f);
}

TEST_F(MapPages, FieldReviewRedrawsOftenOnlyWhileStanding)
{
    start();
    ModelTest::vUseDriveZone();
    // Put in place before the drive that takes it by reference, and destroyed after it because
    // locals go in reverse order.
    SvClock::ScopedFakeClock clock;
    FieldReviewView page(nullptr);
    MapView::CMVControlFRP* control = page.surface()->control();
    // A new page starts at the normal delay of 160, before a speed has been heard.
    EXPECT_EQ(control->GetDelayInRenderLoop(), 160);

    // Driving at 3 m/s, then standing.
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    drive.vDrive(20);
    EXPECT_EQ(control->GetDelayInRenderLoop(), 800);
    drive.vSetSpeed(0.0);
    drive.vDrive(20);
    EXPECT_EQ(control->GetDelayInRenderLoop(), 80);

    struct
    {
        // The speed's size counts and not its sign, and 0.1 itself still means standing: -0.05
        // gives 80, 0.11 and -2.0 give 800. NaN fails every ordered comparison and is expected to
        // land on the driving side. The closing 0.0 shows that the page recovers from it.
        double speed;
        int delay;
    } const speeds[] = {
        {0.1, 80},
        {0.11, 800},
        {-0.05, 80},
        {-2.0, 800}, // reversing
        {std::numeric_limits<double>::quiet_NaN(), 800},
        {0.0, 80},
    };
    for (const auto& s : speeds)
    {
        // Emitted directly on the model's position part, so exact border values can be tried
        // without steering a simulated vehicle to them.
        emit FieldApplicationModel::positionPart().velocityChanged(s.speed, 0.0);
        EXPECT_EQ(control->GetDelayInRenderLoop(), s.delay) << s.speed;
    }
    // A change of GPS quality asks for quick redraws whatever the speed.
    page.setDelayInRenderLoopVerySlow();
    // The delay was just set to 800, so the 80 expected here can only come from this signal.
    emit FieldApplicationModel::positionPart().gpsQualityChanged(1);
    EXPECT_EQ(control->GetDelayInRenderLoop(), 80);

    const struct
    {
        // The rows are ordered so that each expected delay differs from the one in force before
        // it, starting from 80. A setter that did nothing would therefore fail.
        void (FieldReviewView::*slot)();
        int delay;
    } setters[] = {{&FieldReviewView::setDelayInRenderLoopNormal, 160},
                 {&FieldReviewView::setDelayInRenderLoopSlow, 400},
                 {&FieldReviewView::setDelayInRenderLoopHigh, 80},
                 {&FieldReviewView::setDelayInRenderLoopVerySlow, 800}};
    for (const auto& s : setters)
    {
        (page.*s.slot)();
        EXPECT_EQ(control->GetDelayInRenderLoop(), s.delay);
    }
}

// A 400 m x 300 m field with the vehicle in its middle, the field review page on screen.
class FieldReviewDrag : public MapPages
{
protected:
    // Sets the driver's extents and position before the page is made, then fixes zoom and centre
    // so that every drag starts from the same picture. The closing Update() brings the view in
    // line with the values set just above it.
    void SetUp() override
    {
        start();
        Driver::instance().SetExtents(0, 0, 400, 300);
        Driver::instance().SetPosition(200, 150);
        page = std::make_unique<FieldReviewView>(nullptr);
        page->show();
        control = page->surface()->control();
        control->SetZoomLevel(0.5f);
        control->SetCentre(200, 150);
        control->GetFrpView()->Update();
    }

    // Where a ground point is drawn on the surface now: as the renderer places it, x to the
    // right and rows down from the top.
    QPointF pixelOf(float x, float y)
    {
        MapView::CMVViewFRP& view = *control->GetFrpView();
        // The projection must be recomputed first; otherwise a pan made since the last update
        // would not show in the result.
        view.Update();
        const float ground[2] = {x, y};
        float ndc[2] = {0, 0};
        view.ProjectXY(ground, ndc);
        // Turns normalised coordinates from -1 to 1 into pixels. In a view 320 wide, x = 0 gives
        // (0 + 1) * 0.5 * 320 = 160. The y axis is flipped, so y = 1 is row 0 and y = -1 is the
        // bottom edge.
        return {(ndc[0] + 1) * 0.5 * view.GetWidth(), (1 - ndc[1]) * 0.5 * view.GetHeight()};
    }

    QWidget* surface() { return page->surface(); }

    // Belongs to the derived class and is therefore destroyed before the application held by the
    // base, as Qt requires of widgets.
    std::unique_ptr<FieldReviewView> page;
    // Borrowed from the page's surface; it must not be used once the page is gone.
    MapView::CMVControlFRP* control = nullptr;
};

TEST_F(FieldReviewDrag, TheMapFollowsTheFingerAtTwiceItsPace)
{
    // Taken before the press, so the same ground point can be compared on both sides of the drag.
    const QPointF before = pixelOf(220, 160);
    const QPoint press(100, 80);
    const QPoint release(130, 100);
    QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_TRUE(page->surface()->isDragging());
    // The finger passes a point halfway. The total must still depend on press and release alone,
    // so the move must not be counted a second time at the release.
    QTest::mouseMove(surface(), QPoint(115, 90));
    QTest::mouseRelease(surface(), Qt::LeftButton, Qt::NoModifier, release);
    EXPECT_FALSE(page->surface()->isDragging());

    // A ground point moves the way the finger went, twice as far.
    const QPointF after = pixelOf(220, 160);
    // The finger went 30 to the right and 20 down, so the point must move 60 and 40 pixels. Half a
    // pixel is left for rounding.
    EXPECT_NEAR(after.x() - before.x(), 2.0 * (release.x() - press.x()), 0.5);
    EXPECT_NEAR(after.y() - before.y(), 2.0 * (release.y() - press.y()), 0.5);
}

TEST_F(FieldReviewDrag, TapsDoNotMoveAndDragsStopAtTheFieldsEdge)
{
    const QPoint at(100, 80);
    // Press and release at the same spot give a travel of zero, so the centre must stay exactly
    // where SetUp put it.
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(control->GetCentreX(), 200.0f);
    EXPECT_EQ(control->GetCentreY(), 150.0f);

    // From the top right corner to the bottom left, a few screens' worth: the centre stops on the
    // field's east and north edges.
    QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, QPoint(surface()->width() - 1, 0));
    // Pulling the map to the left and down moves the centre east and north, towards the upper ends
    // of the extents, 400 and 300.
    QTest::mouseMove(surface(), QPoint(surface()->width() / 2, surface()->height() / 2));
    QTest::mouseRelease(surface(), Qt::LeftButton, Qt::NoModifier, QPoint(0, surface()->height() - 1));
    EXPECT_EQ(control->GetCentreX(), 400.0f);
    EXPECT_EQ(control->GetCentreY(), 300.0f);

    // Hiding ends a drag: moves after it no longer pan.
    control->SetCentre(200, 150);
    // Left without a release on purpose: hiding the page has to end the drag by itself.
    QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    page->hide();
    EXPECT_FALSE(page->surface()->isDragging());
}

TEST_F(FieldReviewDrag, PanStepsAndZoomToTheField)
{
    // Read from the control rather than written as a number. One key press moves the centre by
    // 0.33 of this step.
    const float step = control->GetPanStepX();
    page->panRight();
    EXPECT_NEAR(control->GetCentreX(), 200 + 0.33f * step, 1e-3);
    page->panUp();
    EXPECT_GT(control->GetCentreY(), 150.0f);
    page->panLeft();
    page->panDown();
    // Left and down undo right and up, so the centre must be back at its start. The small
    // tolerance covers float rounding.
    EXPECT_NEAR(control->GetCentreX(), 200.0f, 1e-3);
    EXPECT_NEAR(control->GetCentreY(), 150.0f, 1e-3);

    // Zoom to the field: whole field around the vehicle, announced once.
    QSignalSpy spy(page.get(), &FieldReviewView::zoomLevelChanged);
    // Away from the field's middle at 200, 150, so that centring on the vehicle can be told from
    // centring on the field.
    Driver::instance().SetPosition(120, 90);
    page->zoomExtents();
    EXPECT_EQ(control->GetZoomLevel(), 1.0f);
    EXPECT_EQ(control->GetCentreX(), 120.0f);
    EXPECT_EQ(control->GetCentreY(), 90.0f);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toFloat(), 1.0f);
    // The level is already 1.0, so a second request must not be announced again.
    page->zoomExtents();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MapPages, TheSceneDrawsThroughTheCurrentTabsCamera)
{
    start();
    QTabWidget tabs;
    // Made without a parent; addTab below hands each page to the tab widget, which deletes it.
    auto* perspective = new PerspectiveView(nullptr);
    auto* review = new FieldReviewView(nullptr);
    auto* rx = new RateControlRxView(nullptr);
    // A plain page without a map stands first, so the scene starts, and later ends, with no camera
    // at all.
    tabs.addTab(new QWidget, "home");
    tabs.addTab(perspective, "perspective");
    tabs.addTab(review, "review");
    tabs.addTab(rx, "rx");
    tabs.show();
    Driver& scene = Driver::instance();
    EXPECT_EQ(scene.GetView(), nullptr);

    const struct
    {
        int tab;
        // Null stands for the page without a map, where the scene must have neither view nor
        // buffer.
        MapView::CMVBaseControl* control;
    } order[] = {{1, perspective->surface()->control()}, {2, review->surface()->control()},
                 {3, rx->surface()->control()},          {2, review->surface()->control()},
                 {1, perspective->surface()->control()}, {0, nullptr}};
    // The order comes back to the review and the perspective, so a page must take the scene every
    // time it is shown and not just the first time. A page being left must not wipe out what its
    // successor has set, and the last step checks that the scene is let go.
    for (const auto& o : order)
    {
        tabs.setCurrentIndex(o.tab);
        EXPECT_EQ(scene.GetView(), o.control ? o.control->GetView() : nullptr) << o.tab;
        EXPECT_EQ(scene.GetBuffer(), o.control ? o.control->GetBuffer() : nullptr) << o.tab;
    }
}

// Share of pixels close to the colour (0-255 per channel).
double share(const QImage& image, int r, int g, int b)
{
    // Each channel may be off by up to 12, which lets slightly blended pixels count. An image
    // without pixels gives 0 / 0, a NaN that fails the callers' comparisons, so an empty picture
    // cannot pass unnoticed.
    long hits = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            hits += std::abs(c.red() - r) <= 12 && std::abs(c.green() - g) <= 12 && std::abs(c.blue() - b) <= 12;
        }
    // Multiplied as double, so a large image cannot overflow an int.
    return static_cast<double>(hits) / (static_cast<double>(image.width()) * image.height());
}

class MapPageShots : public MapPages, public ::testing::WithParamInterface<const char*>
{
};

// Waits until the page's map has shown a new frame, then takes the page as the operator sees it.
QImage shoot(QWidget* page, MapView::CMVBaseControl* control, const QString& name)
{
    CMVBufferQGL* buffer = dynamic_cast<CMVBufferQGL*>(control->GetBuffer());
    // The function returns a value, so ASSERT_NE cannot be used. The failure is recorded here and
    // an empty image is returned.
    EXPECT_NE(buffer, nullptr);
    if (!buffer)
        return {};
    // Read before show(), so that a frame drawn because of show() already counts as new.
    const int shown = buffer->GetShownFrameCount();
    page->show();
    EXPECT_TRUE(TestEnv::bEventually(
        [&]
        {
            // Frames arrive through the event loop, so it has to be run inside the wait. Requiring
            // that no frame is pending keeps the picture from being taken between two frames.
            QCoreApplication::processEvents();
            return buffer->GetShownFrameCount() > shown && !buffer->IsFramePending();
        }))
        << name.toStdString();
    const QImage image = page->grab().toImage();
    EXPECT_TRUE(image.save(TestShots::dir("Screens") + "/" + name + ".png")) << name.toStdString();
    // Hidden again so that the next page has the shared scene to itself.
    page->hide();
    return image;
}

TEST_P(MapPageShots, PagesShowTheAppliedStripOfAShortDrive)
{
    const QString display = GetParam();
    start(GetParam());
    ModelTest::vUseDriveZone();
    SvClock::ScopedFakeClock clock;
    ModelTest::JournalDrain drain;
    FieldApplicationModel::Model& m = FieldApplicationModel::model();
    // Five equal widths of 3.6576 m add up to the guidance width of 18.288 m, so neighbouring
    // passes lie edge to edge.
    ModelTest::vSetBoom(std::vector<double>(5, 18.288 / 5));
    m.boomPart().setGuidanceWidth(18.288);
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);
    // The result is not used: the call makes the map driver ahead of the pages and the drive.
    Driver::instance();

    // The pages exist during the drive but stay hidden until their pictures are taken, so they
    // must show ground covered while they were off screen.
    FieldReviewView review(nullptr);
    PerspectiveView perspective(nullptr);
    RateControlRxView rx(nullptr);

    // North for 150 m, turn about, and back south for 45 m beside the first pass.
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    // 500 steps for 150 m make 0.3 m a step, or a tenth of a second at 3 m/s. The 60 steps between
    // the two quarter turns cover 18 m, close to the boom's width, which puts the way back beside
    // the first pass.
    drive.vDrive(500);
    drive.vTurn(std::numbers::pi / 2);
    drive.vDrive(60);
    drive.vTurn(std::numbers::pi / 2);
    drive.vDrive(150);
    drive.vSetSpeed(0.0);
    drive.vDrive(3);
    // Level 1.0 shows the whole field. Both plan maps need the same level for the comparison at
    // the end, and setting it works although they are hidden.
    review.setZoomLevel(1.0f);
    rx.setZoomLevel(1.0f);

    const QImage reviewShot = shoot(&review, review.surface()->control(), "field_review_" + display);
    const QImage perspectiveShot = shoot(&perspective, perspective.surface()->control(), "perspective_" + display);
    const QImage rxShot = shoot(&rx, rx.surface()->control(), "rate_control_map_" + display);

    EXPECT_EQ(reviewShot.size(), QSize(Quenmark::Common::baseScreenSize()));
    // Leaves out the band at the top, whose height is then given by mapArea.top().
    const QRect mapArea(Quenmark::Common::scaledSize0x30(), Quenmark::Common::pageSize());
    // Applied ground is drawn in the fill colour (0.15, 0.25, 1.0); the band above the map is
    // left to the page header.
    for (const QImage* shot : {&reviewShot, &perspectiveShot, &rxShot})
    {
        // The fill colour times 255 is 38.25, 63.75 and 255, hence 38, 64 and 255. More than one
        // percent of the map must show it, while the band above must not have a single such pixel.
        EXPECT_GT(share(shot->copy(mapArea), 38, 64, 255), 0.01);
        EXPECT_EQ(share(shot->copy(0, 0, shot->width(), mapArea.top()), 38, 64, 255), 0.0);
    }
    // The plan maps show the whole field alike.
    EXPECT_NEAR(share(reviewShot, 38, 64, 255), share(rxShot, 38, 64, 255), 0.002);
}

// Each name is used twice: as the display that start() selects and as the ending of the picture
// files, such as field_review_qvga.png, so the two runs do not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Displays, MapPageShots, ::testing::Values("qvga", "svga"));

} // namespace

}  // namespace MapPagesTestFile
