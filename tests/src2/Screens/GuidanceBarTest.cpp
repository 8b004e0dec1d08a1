// The guidance bar: the middle text for each guidance and GPS state, driven through the model on
// a fake clock; the information boxes' texts and units per choice; the choice list and the
// settings behind it; the per-language name of the middle label; and where its parts sit.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/VorraPressureSensor.h"
#include "LibSVFamily/SvGps.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Jobs/QMDataController.h"
#include "Model/RateControlModel.h"
#include "Controllers/SystemPressureViewer.h"
#include "Widgets/InfoFormat.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuidanceBar.h"
#include "Screens/GuidanceBarWidgets.h"

#include "ShotDir.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"

#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

namespace GuidanceBarTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;
using FieldApplicationModel::positionPart;
using QMGuidanceArbitrator::arbitrator;
using namespace std::chrono_literals;
namespace GBW = GuidanceBarWidgets;

namespace
{

// Northwards at 5 m/s, ten fixes a second, with a sideways step when a test asks for one.
class Drive
{
public:
    explicit Drive(SvClock::FakeClock& clock) : m_clock(clock) {}

    // Each pass moves the fake clock and the fix time by the same 100 ms and the northing by 0.5
    // m, which gives 5 m/s. The period argument is merely handed on to the model: fixes(1, 450)
    // reports a 450 ms period, but the clock still moves 100 ms. The position is updated before it
    // is sent, so afterwards east and north hold the last fix.
    void fixes(int n, int ggaPeriodMs = 100)
    {
        for (int i = 0; i < n; ++i)
        {
            m_clock.advance(100ms);
            m_ms += 100;
            north += 0.5;
            model().updatePosition(ModelTest::fixAt(east, north, m_ms), 2, 138, ggaPeriodMs, false);
            // The wanted section state is echoed back as the reported one after each fix, since no
            // section hardware answers during a drive.
            boomPart().setReportedSectionStatus(boomPart().desiredSectionStatus());
        }
    }

    // Public so that a test can move the vehicle sideways between two calls; the whole step then
    // lands in the next single fix.
    double east = ModelTest::kE0;
    double north = ModelTest::kN0;

private:
    SvClock::FakeClock& m_clock;
    // Milliseconds carried by the fixes. It runs on across calls, so fix times keep rising
    // throughout a test.
    int m_ms = 36000000;
};

// Fixed readings whose expected texts are worked out in the InfoBoxes table. Speed is in m/s, area
// in square metres, bearing in radians and pressure in bar, while the two rates are in gallons per
// acre. Changing a number here changes the texts expected there and in the picking test.
struct FakeSources : InfoFormat::Sources
{
    double speed() const override { return speedMs; }
    double totalAppliedArea() const override { return areaM2; }
    bool haveSwathNumber() const override { return true; }
    int swathNumber() const override { return swath; }
    bool haveMoved() const override { return true; }
    double bearing() const override { return bearingDeg * 3.14159265358979323846 / 180.0; }
    double targetRate(int) const override { return 20.0; }
    double activeRate(int) const override { return 18.25; }
    bool haveSystemPressureSensor() const override { return true; }
    bool systemPressureSensorConnected() const override { return true; }
    double systemPressure() const override { return 2.0; }
    int dropSize() const override { return 4; }

    double speedMs = 10.0;
    double areaM2 = 1500.3e4;
    int swath = 3;
    double bearingDeg = 359.6;
};

class Bar : public OverlayTest::Fixture
{
public:
    // Runs before the test body, so settings written ahead of start() already meet the chosen
    // drive zone and the plain C locale.
    Bar()
    {
        ModelTest::vUseDriveZone();
        QLocale::setDefault(QLocale::c());
    }

    // Separate from the constructor so that a test can first write the settings, language or
    // sources the bar is to find when it is built. Until this has run, bar is null and middle()
    // must not be called.
    void start()
    {
        vStart(Geometry::QVGA);
        job = TestEnv::root() + "/job";
        // The directory is created before the data controller is pointed at it.
        std::filesystem::create_directories(job);
        QuenmarkDataController::dataController()->setDataDirectory(QString::fromStdString(job));
        // The window is the Qt parent and deletes the bar with itself, so no test deletes it.
        bar = new GuidanceBar(window.get());
        bar->setBarSize(Geometry::screenWidth(), Quenmark::Common::scaled50());
        // The language manager set its own locale; numbers here read without group separators.
        QLocale::setDefault(QLocale::c());
        bar->show();
    }

    void TearDown() override
    {
        // A test's FakeSources is a local of its body and has already been destroyed here, so the
        // pointer is dropped before the base class takes the widgets down.
        InfoFormat::setSources(nullptr);
        OverlayTest::Fixture::TearDown();
    }

    std::string middle()
    {
        // Invoked by name through the meta-object, so refresh has to stay a slot or invokable
        // method with that spelling. The direct connection runs it before the call returns, so the
        // text read next is current without waiting for the refresh timer.
        QMetaObject::invokeMethod(bar, "refresh", Qt::DirectConnection);
        return bar->middleLabel()->text().toStdString();
    }

    // A straight AB line northwards along the start's easting, then the vehicle at the offset.
    void lineThenOffset(double offset)
    {
        // Passes wide enough that every offset here stays on the first one.
        boomPart().setGuidanceWidth(30.0);
        guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
        drive.fixes(20);
        arbitrator()->markA();
        drive.fixes(30);
        arbitrator()->markB();
        // The step happens in one fix; the 30 fixes after it give the guidance 15 m to settle at
        // the new offset.
        drive.east += offset;
        drive.fixes(30);
        double pathAngle = 0;
        double crossTrack = 0;
        int side = 0;
        bool onApplied = false;
        // The model returns the distance without a sign and the side separately, hence the fabs
        // below. A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(guidancePart().guidanceState(pathAngle, crossTrack, side, onApplied));
        // The 5 mm tolerance is half the gap between the closest cases and their limit: 0.24 m and
        // 0.26 m lie 10 mm either side of 0.25 m, so a drive that passes here is on the intended
        // side.
        ASSERT_NEAR(crossTrack, std::fabs(offset), 0.005) << "the drive settled on its new line";
    }

    // One GGA and one ZDA through the board's GPS device, read by the console's notifier.
    void feedGga()
    {
        LibPlatformHardware::GpsNotifier* n = LibPlatformHardware::gpsNotifier();
        // ZDA carries the date and time, so it goes in ahead of the position sentence.
        for (const char* kind : {"ZDA", "GGA"})
        {
            // Reopened for each kind, so the search starts at the top of the recording wherever
            // the other sentence stands. Characters 3 to 5 hold the sentence type, after the
            // dollar sign and the two-letter talker.
            std::ifstream in(TestEnv::strBesideSource(__FILE__, "../../../data/drives/field.nmea"));
            std::string line;
            while (std::getline(in, line) && line.compare(3, 3, kind) != 0)
            {
            }
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ASSERT_TRUE(board.bInjectNmea(line)) << line;
            const int fd = SVFamily::GPS::iGetFd();
            // The test has no running event loop, so events are processed by hand until a poll
            // with zero timeout finds nothing left to read. An empty descriptor means the sentence
            // has been taken off the device.
            ASSERT_TRUE(TestEnv::bEventually(
                [&]
                {
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    pollfd p{fd, POLLIN, 0};
                    return ::poll(&p, 1, 0) == 0;
                }));
        }
        ASSERT_TRUE(n->haveGga());
    }

    // Declared ahead of drive, which is initialised with a reference to it; members are built in
    // this order and destroyed in reverse, so the clock outlives its user.
    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    Drive drive{clock};
    std::string job;
    GuidanceBar* bar = nullptr;
};

struct CrossTrackCase
{
    const char* name;
    double offset; // metres east of the line
    // In metres, also in the cases that show feet.
    float ledSpacing;
    bool metric;
    // The arrow points back towards the line: east of a northbound line is right of it, so the
    // arrow stands on the left. The blank on the other side of the number is part of the expected
    // text.
    const char* text;
};

class CrossTrack : public Bar, public testing::WithParamInterface<CrossTrackCase>
{
};

// The centre LED covers half a spacing either way, in metres whatever the units shown.
TEST_P(CrossTrack, ArrowsAndNumber)
{
    const CrossTrackCase& c = GetParam();
    start();
    // Written after start(), so these cases also show that the bar takes up a changed spacing and
    // unit at its next refresh.
    ConfigSettings::LightBar::driveSensitivity()->setValue(c.ledSpacing);
    ConfigSettings::Culture::metric()->setValue(c.metric);
    lineThenOffset(c.offset);
    EXPECT_EQ(middle(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    GuidanceBar, CrossTrack,
    testing::Values(CrossTrackCase{"OnLineMetric", 0.24, 0.5F, true, "> 0.0 <"},
                    CrossTrackCase{"OnLineFeet", 0.24, 0.5F, false, "> 0.0 <"},
                    CrossTrackCase{"OnLineOtherSide", -0.24, 0.5F, true, "> 0.0 <"},
                    CrossTrackCase{"JustOffRight", 0.26, 0.5F, true, "< 0.3 "},
                    CrossTrackCase{"JustOffLeft", -0.26, 0.5F, true, " 0.3 >"},
                    CrossTrackCase{"RightMetric", 2.5, 0.4572F, true, "< 2.5 "},
                    CrossTrackCase{"LeftMetric", -2.5, 0.4572F, true, " 2.5 >"},
                    CrossTrackCase{"TenKeepsItsDecimal", -10.0, 0.4572F, true, " 10.0 >"},
                    CrossTrackCase{"AboveTenLosesIt", 10.04, 0.4572F, true, "< 10 "},
                    CrossTrackCase{"FeetAboveTen", 3.871, 0.4572F, false, "< 13 "},
                    CrossTrackCase{"FeetBelowTen", -1.0, 0.4572F, false, " 3.3 >"}),
    [](const testing::TestParamInfo<CrossTrackCase>& info) { return std::string(info.param.name); });

struct PromptCase
{
    const char* name;
    // Brings the model into the state under test. It runs after start() and receives the fixture
    // as an argument because the lambdas in the table are created outside any test; the fixture's
    // drive is public for the same reason.
    std::function<void(Bar&)> enter;
    const char* text;
};

class Prompts : public Bar, public testing::WithParamInterface<PromptCase>
{
};

TEST_P(Prompts, MiddleTextByState)
{
    start();
    GetParam().enter(*this);
    EXPECT_EQ(middle(), GetParam().text);
}

// The return point d metres east of the vehicle's last fix.
void returnPointAt(Bar& t, double d, bool metric)
{
    ConfigSettings::Culture::metric()->setValue(metric);
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    t.drive.fixes(20);
    // The point shares the northing of the last fix, so the distance to it is exactly d. It is set
    // before the mode that steers to it.
    guidancePart().setReturnToPoint(CPosition(CDefine::UTM, xyz(t.drive.east + d, t.drive.north, 0.0), timeval{},
                                       CDefine::NOZONE, CDefine::NOQUADRANT));
    arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
}

// Distances change unit as they grow: 850 m is 2788.7 ft and shows 2789 ft, whereas 1500 m shows
// 1.5 km or, at 0.93 miles, 0.9 mi. Small and converted values keep one decimal, 850 m does not.
// Guidance to a point that was never set gives an empty text, distinct from the dashes for
// guidance switched off.
INSTANTIATE_TEST_SUITE_P(
    GuidanceBar, Prompts,
    testing::Values(
        PromptCase{"NoFixYet", [](Bar&) {}, "No GPS"},
        PromptCase{"MarkA",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                       t.drive.fixes(20);
                   },
                   "Mark A"},
        PromptCase{"MarkB",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                       t.drive.fixes(20);
                       arbitrator()->markA();
                       t.drive.fixes(5);
                   },
                   "Mark B"},
        PromptCase{"FreeformSaysNothing",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_FREEFORM);
                       t.drive.fixes(20);
                   },
                   ""},
        PromptCase{"NextRowWithoutAGuideEndsTheRow",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_NEXTROW);
                       t.drive.fixes(20);
                   },
                   "End Row"},
        PromptCase{"GuidanceOff",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                       t.drive.fixes(20);
                       arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceOff);
                   },
                   "--"},
        PromptCase{"ToPointWithoutAPoint",
                   [](Bar& t)
                   {
                       guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
                       t.drive.fixes(20);
                       arbitrator()->setGuidanceMode(QMGuidanceArbitrator::GuidanceToPoint);
                   },
                   ""},
        PromptCase{"PointHalfAMetre", [](Bar& t) { returnPointAt(t, 0.5, true); }, "0.5 m"},
        PromptCase{"Point850m", [](Bar& t) { returnPointAt(t, 850.0, true); }, "850 m"},
        PromptCase{"Point850mInFeet", [](Bar& t) { returnPointAt(t, 850.0, false); }, "2789 ft"},
        PromptCase{"Point1500m", [](Bar& t) { returnPointAt(t, 1500.0, true); }, "1.5 km"},
        PromptCase{"Point1500mInMiles", [](Bar& t) { returnPointAt(t, 1500.0, false); }, "0.9 mi"}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(Bar, SlowRecordsSaySlowGpsAndAMissingStreamSaysNoGps)
{
    start();
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.fixes(20);
    ASSERT_EQ(middle(), "Mark A");
    // Exactly 450 ms: no longer usable, not yet called slow; the last text stands.
    drive.fixes(1, 450);
    // A fresh record in the notifier is what separates slow from missing: with it, unusable GPS
    // can read as slow, and once it is stale the same state reads as no GPS.
    feedGga();
    // Shows that the text checked next really is a held one and was not produced by a GPS that
    // still counts as usable.
    ASSERT_FALSE(positionPart().haveUsableGps());
    EXPECT_EQ(middle(), "Mark A");
    // This moves the clock by just 100 ms, so the notifier's record is still fresh when the 500 ms
    // period is judged.
    drive.fixes(1, 500);
    EXPECT_EQ(middle(), "Slow GPS");
    // The notifier's record goes stale after 2 s.
    clock.advance(2500ms);
    EXPECT_EQ(middle(), "No GPS");
}

struct InfoCase
{
    const char* name;
    GBW::InfoChoices choice;
    bool metric;
    const char* value;
    const char* caption;
};

class InfoBoxes : public Bar, public testing::WithParamInterface<InfoCase>
{
};

TEST_P(InfoBoxes, ValueAndCaptionPerChoice)
{
    const InfoCase& c = GetParam();
    FakeSources sources;
    // Holds a pointer to the local above; TearDown takes it out again.
    InfoFormat::setSources(&sources);
    ConfigSettings::Culture::metric()->setValue(c.metric);
    ConfigSettings::GuidanceBar::infoLeft()->setValue(c.choice);
    ConfigSettings::GuidanceBar::infoRight()->setValue(c.choice);
    // Comes after the sources, units and choices are in place, because the labels are read below
    // without forcing a refresh.
    start();
    EXPECT_EQ(bar->leftValueLabel()->text().toStdString(), c.value);
    EXPECT_EQ(bar->leftCaptionLabel()->text().toStdString(), c.caption);
    // Both boxes may show the same choice.
    EXPECT_EQ(bar->rightValueLabel()->text(), bar->leftValueLabel()->text());
    EXPECT_EQ(bar->rightCaptionLabel()->text(), bar->leftCaptionLabel()->text());
}

// Worked from FakeSources: 10 m/s is 36.0 km/h or 22.4 mph; 15,003,000 square metres is 1500.3 ha,
// shown without its decimal; 359.6 degrees rounds to 360, which wraps to 0; 2.0 bar is 29.0 psi;
// 18.25 gal/ac times 9.354 is 170.71 L/ha. The target of 20 stays as it is in gallons.
INSTANTIATE_TEST_SUITE_P(
    GuidanceBar, InfoBoxes,
    testing::Values(InfoCase{"SpeedMetric", GBW::Speed, true, "36.0", "km/h"},
                    InfoCase{"SpeedUs", GBW::Speed, false, "22.4", "mph"},
                    InfoCase{"AreaOver1000", GBW::AppliedArea, true, "1500", "ha"},
                    InfoCase{"HeadingNearNorthIsZero", GBW::Heading, true, "0", "deg"},
                    InfoCase{"Swath", GBW::SwathNumber, true, "+3", ""},
                    InfoCase{"PressureBar", GBW::SystemPressure, true, "2.0", "bar"},
                    InfoCase{"PressurePsi", GBW::SystemPressure, false, "29", "psi"},
                    InfoCase{"DropSize", GBW::DropSize, true, "M ", ""},
                    InfoCase{"ActualRateLitres", GBW::ActualRate, true, "A:170.71", "L/ha"},
                    InfoCase{"TargetRateGallons", GBW::TargetRate, false, "T:20", "gal/ac"}),
    [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

// The caption names the unit of the rate shown, not gallons per acre whatever the product.
TEST(GuidanceBarRateUnit, FollowsTheProductUnitAndTheCulture)
{
    struct Case
    {
        QRLDevice::DCM::Units::Dimension unit;
        bool metric;
        const char* text;
    };
    // Volume and mass crossed with both cultures, so a caption that ignored either setting would
    // fail at least one row.
    const Case cases[] = {{QRLDevice::DCM::Units::Volume, true, "L/ha"},
                          {QRLDevice::DCM::Units::Volume, false, "gal/ac"},
                          {QRLDevice::DCM::Units::Mass, true, "kg/ha"},
                          {QRLDevice::DCM::Units::Mass, false, "lb/ac"}};
    for (const Case& c : cases)
    {
        ConfigSettings::RateCtrl::applicationUnits(0)->setValue(c.unit);
        ConfigSettings::Culture::metric()->setValue(c.metric);
        // Asked of the text function directly, with no bar built. Both rates belong to the same
        // product and must carry the same unit.
        EXPECT_EQ(GBW::infoTexts(GBW::ActualRate).caption.toStdString(), c.text);
        EXPECT_EQ(GBW::infoTexts(GBW::TargetRate).caption.toStdString(), c.text);
    }
}

TEST_F(Bar, PressureWithoutASensorShowsAQuestionMark)
{
    ConfigSettings::Culture::metric()->setValue(true);
    ConfigSettings::GuidanceBar::infoLeft()->setValue(GBW::SystemPressure);
    start();
    // No fake sources are installed here, so the real ones answer and report no sensor. The unit
    // is still shown, so the box remains recognisable as a pressure.
    EXPECT_EQ(bar->leftValueLabel()->text(), "?");
    EXPECT_EQ(bar->leftCaptionLabel()->text(), "bar");
    EXPECT_EQ(bar->rightCaptionLabel()->text(), "ha") << "the default right box";
}

// Every box that shows the pressure turns red while the alarm is on, and back on the next refresh.
TEST_F(Bar, PressureOutOfRangeColoursEveryPressureBox)
{
    ConfigSettings::GuidanceBar::infoLeft()->setValue(GBW::SystemPressure);
    ConfigSettings::GuidanceBar::infoRight()->setValue(GBW::SystemPressure);
    ConfigSettings::VorraDevice::pressureAlarmHigh()->setValue(4.0);
    ConfigSettings::VorraDevice::pressureAlarmLow()->setValue(1.0);
    start();
    // Emitted by hand, as no real probe runs in the test.
    emit VaxmorModules::vorraPressureSensor()->probeFinished(true, true);
    // Counts the red labels after a forced refresh, since the colour changes on refresh and not
    // with the pressure itself. The style sheet is compared as a whole string, so any other
    // spelling of the same style counts as not red.
    const auto red = [&]
    {
        QMetaObject::invokeMethod(bar, "refresh", Qt::DirectConnection);
        int n = 0;
        for (QLabel* l : {bar->leftValueLabel(), bar->leftCaptionLabel(), bar->rightValueLabel(), bar->rightCaptionLabel()})
            n += l->styleSheet() == "color: red;" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(red(), 0);
    RateControlModel::model().setSystemPressure(5.0);
    // 5.0 is above the high limit of 4.0. Checking the alarm first tells a failed alarm from a
    // failed colouring.
    ASSERT_TRUE(SystemPressure::systemPressureViewer()->alarmActive());
    EXPECT_EQ(red(), 4);
    // 2.0 lies between the limits of 1.0 and 4.0, so the alarm ends.
    RateControlModel::model().setSystemPressure(2.0);
    EXPECT_EQ(red(), 0);
}

TEST_F(Bar, PickingAChoiceShowsItAtOnceAndStoresIt)
{
    FakeSources sources;
    InfoFormat::setSources(&sources);
    ConfigSettings::Culture::metric()->setValue(true);
    start();
    // Nothing has been written to the two choices in this test, so these are the defaults.
    EXPECT_EQ(bar->leftChoice(), GBW::Speed);
    EXPECT_EQ(bar->rightChoice(), GBW::AppliedArea);

    // The button clicked decides which box the shared list answers for.
    bar->leftButton()->click();
    GBW::GuidanceBarInfoChoiceWidget* chooser = bar->chooser();
    ASSERT_TRUE(chooser->isVisible());
    chooser->button(GBW::Heading)->click();
    // Read without a refresh, so the pick itself has to update the box. The 0 is the 359.6 degree
    // bearing rounded and wrapped.
    EXPECT_EQ(bar->leftValueLabel()->text(), "0");
    EXPECT_EQ(ConfigSettings::GuidanceBar::infoLeft()->value(), GBW::Heading);
    EXPECT_EQ(ConfigSettings::GuidanceBar::infoRight()->value(), GBW::AppliedArea);
    EXPECT_TRUE(chooser->isVisible()) << "the list stays open after a pick";

    // The same list now answers for the right box only.
    bar->rightButton()->click();
    chooser->button(GBW::SwathNumber)->click();
    EXPECT_EQ(bar->rightValueLabel()->text(), "+3");
    EXPECT_EQ(bar->leftValueLabel()->text(), "0");
    EXPECT_EQ(ConfigSettings::GuidanceBar::infoRight()->value(), GBW::SwathNumber);
    // The setting's text form is the qualified enumerator name, so renaming the enumerator or its
    // namespace changes it.
    EXPECT_EQ(ConfigSettings::GuidanceBar::infoRight()->toString(GBW::SwathNumber).toStdString(),
              "GuidanceBarWidgets::SwathNumber");

    // Hiding the bar hides the list and stops the polling.
    ASSERT_TRUE(bar->refreshTimer()->isActive());
    EXPECT_EQ(bar->refreshTimer()->interval(), 500);
    bar->hide();
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_FALSE(bar->refreshTimer()->isActive());

    // A new bar reads the stored choices.
    GuidanceBar again(window.get());
    EXPECT_EQ(again.leftChoice(), GBW::Heading);
    EXPECT_EQ(again.rightChoice(), GBW::SwathNumber);
}

TEST_F(Bar, PressureChoicesAreListedOnlyWithASensor)
{
    start();
    GBW::GuidanceBarInfoChoiceWidget* chooser = bar->chooser();
    // Tests isHidden() because the list is not open yet: a child of an unshown widget is never
    // visible, but it counts as hidden only if it was hidden itself.
    const auto listed = [&]
    {
        std::vector<int> ids;
        for (QuenmarkPushButton* b : chooser->buttons())
            if (!b->isHidden())
                ids.push_back(b->iId());
        return ids;
    };
    // The vectors compare order as well as content, so moving a button in the list fails here too.
    EXPECT_EQ(listed(), (std::vector<int>{GBW::Speed, GBW::Heading, GBW::AppliedArea, GBW::ApplicationTime, GBW::Time,
                                          GBW::SwathNumber}));
    // The list follows the model straight away; it is neither rebuilt nor opened in between.
    RateControlModel::model().setHaveSystemPressureSensor(true);
    EXPECT_EQ(listed(), (std::vector<int>{GBW::Speed, GBW::Heading, GBW::AppliedArea, GBW::ApplicationTime, GBW::Time,
                                          GBW::SwathNumber, GBW::SystemPressure, GBW::DropSize}));
    EXPECT_EQ(chooser->button(GBW::DropSize)->text(), "Droplet Size");
    // An open list closes when the sensor set-up changes.
    bar->leftButton()->click();
    ASSERT_TRUE(chooser->isVisible());
    RateControlModel::model().setHaveSystemPressureSensor(false);
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(Bar, MiddleLabelIsNamedForItsLanguage)
{
    ConfigSettings::Culture::language()->setValue("de");
    start();
    EXPECT_EQ(bar->middleLabel()->objectName(), "m_barMiddle_de");
    ConfigSettings::Culture::language()->setValue("en");
    // Emitted by hand after the setting is written, so that the bar renames its label. English has
    // no suffix; the other languages append their code.
    emit QMLanguageManager::LanguageManager::instance()->languageChanged();
    EXPECT_EQ(bar->middleLabel()->objectName(), "m_barMiddle");
    ConfigSettings::Culture::language()->setValue("zh");
    emit QMLanguageManager::LanguageManager::instance()->languageChanged();
    EXPECT_EQ(bar->middleLabel()->objectName(), "m_barMiddle_zh");
}

// In German at qvga: the middle label's eight-letter words and every choice of the list fit whole.
TEST_F(Bar, GermanWordsFitTheMiddleAndTheList)
{
    ConfigSettings::Culture::language()->setValue("de");
    start();
    // Without the German file loaded, the width checks below would measure English words.
    ASSERT_EQ(QMLanguageManager::LanguageManager::instance()->currentLanguageFile(), "quenmark_de.qm");
    // Adds the two pressure choices, so the fullest list is measured: six plus two makes the eight
    // counted below.
    RateControlModel::model().setHaveSystemPressureSensor(true);
    const QFontMetrics middleFont = bar->middleLabel()->fontMetrics();
    for (const char* text : {"Slow GPS", "No GPS", "Mark A", "Mark B", "Turn Now", "End Row"})
    {
        // The context and the comment text are part of the lookup key and must match the
        // translation file exactly. On a miss Qt returns the source text, which the first check
        // below catches.
        const QString german =
            QCoreApplication::translate("GuidanceBar", text, "very limited space - no more than 8 characters");
        EXPECT_NE(german, text);
        EXPECT_LE(german.size(), 8) << german.toStdString();
        // Eight characters are no guarantee of fit, as letters differ in width, so the pixels are
        // measured with the label's own font.
        EXPECT_LE(middleFont.horizontalAdvance(german), bar->middleLabel()->width()) << german.toStdString();
    }
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    drive.fixes(20);
    EXPECT_EQ(middle(), "Punkt A");

    bar->leftButton()->click();
    GBW::GuidanceBarInfoChoiceWidget* chooser = bar->chooser();
    ASSERT_TRUE(chooser->isVisible());
    int shown = 0;
    for (QuenmarkPushButton* b : chooser->findChildren<QuenmarkPushButton*>())
    {
        // The list is open here, so visibility is the right test, unlike in the test that reads a
        // closed list.
        if (!b->isVisible())
            continue;
        ++shown;
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << b->text().toStdString();
    }
    // Guards the loop above, which would pass without measuring anything if no button were
    // visible.
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(chooser->button(GBW::Speed)->text(), "Geschwindigkeit");
    // Saved for looking at; nothing compares the picture.
    chooser->grab().save(TestShots::dir("Screens") + "/GuidanceBar_chooser_de_qvga.png");
}

TEST_F(Bar, BoxesTakeAQuarterEachAndTheMiddleHalf)
{
    start();
    // Replaces the size given by start() with fixed numbers, so the expected rectangles do not
    // depend on the screen metrics.
    bar->setBarSize(320, 50);
    EXPECT_EQ(bar->size(), QSize(320, 50));
    // A quarter of 320 is 80, so the right box starts at 240 and the middle takes the 160 between
    // them. The boxes are 40 high and leave ten pixels of the bar free below, while the middle
    // label uses the full 50.
    EXPECT_EQ(bar->leftBox()->geometry(), QRect(0, 0, 80, 40));
    // The button covers its whole box, so a press anywhere on the box reaches it.
    EXPECT_EQ(bar->leftButton()->geometry(), bar->leftBox()->geometry());
    EXPECT_EQ(bar->rightBox()->geometry(), QRect(240, 0, 80, 40));
    EXPECT_EQ(bar->rightButton()->geometry(), bar->rightBox()->geometry());
    EXPECT_EQ(bar->middleLabel()->geometry(), QRect(80, 0, 160, 50));
}

} // namespace

}  // namespace GuidanceBarTestFile
