// The steering angle sensor pages: the use-sensor choice, and the two calibrations that run in the
// steering controller, started and stopped over the bus and shown as the controller reports them.
#include "AutoSteerTestBus.h"

#include "../../src1/Model/ModelTestSupport.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Model/FieldModelPosition.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensor.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorCalibration.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust.h"
#include "Widgets/SettingWidgets.h"

#include <QLabel>
#include <QProgressBar>

#include <chrono>

namespace AutoSteerAngleSensorTestFile {

using namespace ToolsViewWidgets;
using namespace std::chrono_literals;

namespace
{
// Puts reports from the steering controller on the bus by message number. Each helper returns once
// the provider has emitted the matching signal, so a test can check the page straight afterwards.
class AngleSensor : public ToolsTest::SteerBus
{
protected:
    // A report from the controller, once the provider has passed it on.
    template <class Signal> void report(std::initializer_list<uint8_t> bytes, Signal signal)
    {
        // The spy has to exist before the report goes out, or the signal could pass uncounted and
        // the wait would fail. The signal is a template parameter because the provider's signals
        // differ in their argument types.
        QSignalSpy seen(VaxmorModules::autoSteer(), signal);
        module->vReport(bytes);
        EXPECT_TRUE(loopUntil([&] { return !seen.isEmpty(); }));
    }
    // The first byte is the message number and the second the status.
    void calStatus(uint8_t status) { report({109, status}, &VaxmorModules::AutoSteerProvider::sasCalStatusChanged); }
    void calProgress(std::initializer_list<uint8_t> bytes)
    {
        report(bytes, &VaxmorModules::AutoSteerProvider::sasCalProgressChanged);
    }
    void adjustStatus(uint8_t status)
    {
        report({86, status}, &VaxmorModules::AutoSteerProvider::sasAdjustStatusChanged);
    }
};

using Calibration = ToolsViewConfigAutoSteer_AngleSensorCalibration;

// Points count from 1 but the vector from 0, so entry 0 is point 1. isVisible() is also false
// while a parent is hidden, so the page must have been shown first.
std::vector<bool> shownBars(const Calibration& page)
{
    std::vector<bool> out;
    for (int point = 1; point <= Calibration::kPoints; ++point)
        out.push_back(page.bar(point)->isVisible());
    return out;
}
} // namespace

TEST_F(AngleSensor, ChoiceOpensTheCalibrationsAndLocksDuringAJob)
{
    startBus();
    ToolsViewConfigAutoSteer_AngleSensor page(nullptr);
    page.show();
    EXPECT_EQ(page.useSensorComboBox()->currentText(), "Disabled");
    EXPECT_FALSE(page.calibrationButton()->isEnabled());
    EXPECT_FALSE(page.onLineCalibrationButton()->isEnabled());

    // Entry 0 is the one that switches the sensor on.
    page.useSensorComboBox()->setCurrentIndex(0);
    EXPECT_TRUE(ConfigSettings::AutoSteer::useAngleSensor()->value());
    EXPECT_TRUE(page.calibrationButton()->isEnabled());
    EXPECT_TRUE(page.onLineCalibrationButton()->isEnabled());
    // Unlike the on/off choice on the main steering page, this one plays no tone.
    EXPECT_EQ(services.tones, 0);

    // The flag is set before the signal, so a slot that asks the services sees the same state as
    // one that uses the argument.
    services.job = true;
    emit services.jobStateChanged(true);
    EXPECT_FALSE(page.useSensorComboBox()->isEnabled());
    // A job locks only the choice; the way to the calibrations stays open.
    EXPECT_TRUE(page.calibrationButton()->isEnabled());
    emit services.jobStateChanged(false);
    EXPECT_TRUE(page.useSensorComboBox()->isEnabled());

    // Switched off by a loaded profile: the buttons shut and the choice shows it.
    QSignalSpy writes(ConfigSettings::AutoSteer::useAngleSensor(),
                      qOverload<bool>(&ConfigSettings::SettingsValueBool::changed));
    ConfigSettings::AutoSteer::useAngleSensor()->setValue(false);
    EXPECT_FALSE(page.calibrationButton()->isEnabled());
    EXPECT_EQ(page.useSensorComboBox()->currentText(), "Disabled");
    // The one write is the setValue() above. A second would mean that the choice, while following
    // the setting, had written it back.
    EXPECT_EQ(writes.count(), 1);

    emit page.helpButton()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(services.shown[0].startsWith("info|Steering Angle Sensor|When a Steering Angle Sensor is present"));
}

TEST_F(AngleSensor, ButtonsOpenTheCalibrationPages)
{
    startBus();
    ConfigSettings::AutoSteer::useAngleSensor()->setValue(true);
    ToolsViewConfigAutoSteer area(nullptr, nullptr);
    area.show();
    area.showPage(ToolsViewConfigAutoSteer::AngleSensorId);
    // getPage() hands out the common page type, so the cast both gives access to the buttons and
    // proves that the right page is open.
    auto* page = dynamic_cast<ToolsViewConfigAutoSteer_AngleSensor*>(area.getPage(area.currentIndex()));
    ASSERT_NE(page, nullptr);
    // The action carries the id of the page to open, and the area acts on it.
    emit page->onLineCalibrationButton()->takeAction(ToolsViewConfigAutoSteer::AngleSensorOffsetAdjustId);
    EXPECT_EQ(area.getPage(area.currentIndex())->title(), "On Line Calibration");
    // Goes back one page, so the second button is also used from the angle sensor page and not
    // from on top of the other calibration.
    area.retreatToPreviousPage();
    emit page->calibrationButton()->takeAction(ToolsViewConfigAutoSteer::AngleSensorCalibrationId);
    EXPECT_EQ(area.getPage(area.currentIndex())->title(), "Steering Angle Sensor Calibration");
}

TEST_F(AngleSensor, SensorCalibrationShowsWhatTheControllerReports)
{
    startBus();
    Calibration page(nullptr);
    page.show();
    // Before any report: labels and all bars shown, disabled and empty.
    EXPECT_EQ(page.statusLabel()->text(), "Calibration Not Started");
    EXPECT_EQ(page.qualityLabel()->text(), "Calibration Needed");
    EXPECT_TRUE(page.qualityLabel()->isVisible());
    EXPECT_EQ(shownBars(page), std::vector<bool>(10, true));
    EXPECT_FALSE(page.bar(5)->isEnabled());
    EXPECT_EQ(page.startStopButton()->text(), "Start");

    emit page.startStopButton()->takeAction(0);
    emit page.startStopButton()->takeAction(0); // twice before the controller answers: two starts
    // received() gathers everything sent under this number since the bus started, so the list
    // grows: two starts here, and a 0 is added by the stop further down. The button changes its
    // meaning only on a report, which is why the second press is a start too.
    EXPECT_EQ(received(108), (std::vector<int>{1, 1}));

    calStatus(1);
    EXPECT_EQ(page.statusLabel()->text(), "Calibration In Progress");
    EXPECT_EQ(page.startStopButton()->text(), "Stop");
    EXPECT_FALSE(page.qualityLabel()->isVisible());
    EXPECT_TRUE(page.straightLabel()->isVisible());
    // While sampling, the bars at both ends, points 1 and 10, are hidden and the eight between
    // them stay.
    EXPECT_EQ(shownBars(page), (std::vector<bool>{false, true, true, true, true, true, true, true, true, false}));

    // Counts 1, 2 | 3, 4 | 5, 6 | 7, 8 | 0, 12, point 3 now sampled.
    calProgress({110, 0x12, 0x34, 0x56, 0x78, 0x0C, 3});
    // Each byte holds two points, the odd one in the high half, and a bar shows 100 less ten for
    // each count. Byte 0x12 gives point 1 the count 1, so 90; 0x78 gives point 8 the count 8, so
    // 20; 0x0C gives point 9 the count 0, so 100, and point 10 the count 12, which is out of
    // range. Its bar stays at -1, the value of a progress bar that was never set.
    EXPECT_EQ(page.bar(1)->value(), 90);
    EXPECT_EQ(page.bar(8)->value(), 20);
    EXPECT_EQ(page.bar(9)->value(), 100);
    EXPECT_EQ(page.bar(10)->value(), -1); // a count above ten leaves the bar as it was
    // The last byte names the point being sampled, and only that bar is enabled.
    EXPECT_TRUE(page.bar(3)->isEnabled());
    EXPECT_FALSE(page.bar(2)->isEnabled());
    // Point 0 means that none is being sampled, so every bar is disabled.
    calProgress({110, 0x12, 0x34, 0x56, 0x78, 0x0C, 0});
    for (int point = 1; point <= Calibration::kPoints; ++point)
        EXPECT_FALSE(page.bar(point)->isEnabled()) << point;

    // A calibration done: the quality line says so but stays hidden while sampling.
    report({60, 1}, &VaxmorModules::AutoSteerProvider::sasCalPerformedChanged);
    // The text changes even while the label is hidden, so it is right as soon as sampling ends.
    EXPECT_EQ(page.qualityLabel()->text(), "Calibration Good");
    EXPECT_FALSE(page.qualityLabel()->isVisible());

    emit page.startStopButton()->takeAction(0);
    EXPECT_EQ(received(108), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(page.startStopButton()->text(), "Stop"); // until the controller says otherwise

    // A language or unit change shows Start until the next report.
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(page.startStopButton()->text(), "Start");
}

struct CalStatusCase
{
    uint8_t status;
    const char* text;
};

// The base fixture takes no parameter, because the plain tests above use it as well; the parameter
// is mixed in here.
class SensorCalStatus : public AngleSensor, public ::testing::WithParamInterface<CalStatusCase>
{
};

TEST_P(SensorCalStatus, EndOfSamplingHidesThePoints)
{
    startBus();
    Calibration page(nullptr);
    page.show();
    // Sampling is started first so that there are labels and bars to hide and a Stop to turn back
    // into Start. All counts are 0, which sets the bars to 100.
    calStatus(1);
    calProgress({110, 0x00, 0x00, 0x00, 0x00, 0x00, 5});
    calStatus(GetParam().status);
    EXPECT_EQ(page.statusLabel()->text(), GetParam().text);
    EXPECT_EQ(page.startStopButton()->text(), "Start");
    EXPECT_FALSE(page.leftLabel()->isVisible());
    EXPECT_FALSE(page.rightLabel()->isVisible());
    // All ten are hidden, even for status 0, although a page that has had no report shows them all
    // under the same "Not Started" text.
    EXPECT_EQ(shownBars(page), std::vector<bool>(10, false));
    EXPECT_EQ(page.bar(4)->value(), 100); // the bars keep their values
    EXPECT_TRUE(page.qualityLabel()->isVisible());
}

// Status 5 has no text of its own and leaves the line empty, yet it ends the sampling like the
// others. The status number is the case name, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(Statuses, SensorCalStatus,
                         ::testing::Values(CalStatusCase{2, "Calibration Successful"},
                                           CalStatusCase{3, "Calibration Failed -- No Sensor"},
                                           CalStatusCase{8, "Calibration Terminated"}, CalStatusCase{5, ""},
                                           CalStatusCase{0, "Calibration Not Started"}),
                         [](const auto& info) { return std::to_string(info.param.status); });

TEST_F(AngleSensor, OnLineCalibrationWaitsForASettledHeading)
{
    ModelTest::vUseDriveZone();
    // The wait for a settled heading is measured in time, so the drive moves this clock and the
    // test does not really wait ten seconds.
    SvClock::ScopedFakeClock clock;
    startBus();
    ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust page(nullptr);
    page.show();
    EXPECT_TRUE(page.startStopButton()->isEnabled()); // until the first position
    EXPECT_TRUE(page.statusLabel()->text().isEmpty());

    // Fix by fix until the model knows the heading, then 10 s to the fix and one fix more.
    ModelTest::StraightDrive drive(clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0);
    // Checks both sides of the limit: after 100 more positions the button is still shut, and the
    // next one opens it. It is run twice, so it must work from any state without a heading.
    const auto settle = [&]
    {
        // The limit of 50 positions ends the loop if the heading never comes; the assertion below
        // then reports it. That assertion leaves only this lambda, not the test.
        for (int i = 0; i < 50 && !FieldApplicationModel::model().positionPart().haveHeading(); ++i)
            drive.vDrive(1);
        ASSERT_TRUE(FieldApplicationModel::model().positionPart().haveHeading());
        drive.vDrive(100);
        EXPECT_FALSE(page.startStopButton()->isEnabled());
        drive.vDrive(1);
        EXPECT_TRUE(page.startStopButton()->isEnabled());
    };
    settle();

    // Losing the heading for one position starts the wait again.
    drive.vSetSpeed(0.0);
    for (int i = 0; i < 50 && FieldApplicationModel::model().positionPart().haveHeading(); ++i)
        drive.vDrive(1);
    ASSERT_FALSE(FieldApplicationModel::model().positionPart().haveHeading());
    EXPECT_FALSE(page.startStopButton()->isEnabled());
    drive.vSetSpeed(3.0);
    // The whole wait is needed again; time gathered before the loss does not count.
    settle();

    emit page.startStopButton()->takeAction(0);
    // The press sends 1 to start under message 85, apart from the 108 used by the other
    // calibration.
    EXPECT_EQ(received(85), (std::vector<int>{1}));
    adjustStatus(1);
    EXPECT_EQ(page.statusLabel()->text(), "Calibration In Progress");
    EXPECT_EQ(page.startStopButton()->text(), "Stop");
    EXPECT_TRUE(page.timeRemainingLabel()->isVisible());
    // The time left comes in two bytes; with the first at zero, the second gives 65 seconds.
    report({87, 0x00, 65}, &VaxmorModules::AutoSteerProvider::sasAdjustProgressChanged);
    EXPECT_EQ(page.timeRemainingLabel()->text(), "Time Remaining: 65 sec");

    // While it runs, Stop stays open whatever the heading.
    drive.vSetSpeed(0.0);
    drive.vDrive(1);
    EXPECT_TRUE(page.startStopButton()->isEnabled());
    emit page.startStopButton()->takeAction(0);
    // The same button now sends 0, since the last status reported was "in progress".
    EXPECT_EQ(received(85), (std::vector<int>{1, 0}));
}

struct AdjustCase
{
    uint8_t status;
    const char* text;
};

// Kept apart from the other status suite because the codes differ between the two calibrations: 3
// is a missing sensor there and "Not Engaged" here, and 5 has a text only here.
class OnLineStatus : public AngleSensor, public ::testing::WithParamInterface<AdjustCase>
{
};

TEST_P(OnLineStatus, EndsShowStartAndHideTheTime)
{
    startBus();
    ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust page(nullptr);
    page.show();
    // The run must be in progress first, so that there is a Stop and a remaining time for the end
    // to take away.
    adjustStatus(1);
    adjustStatus(GetParam().status);
    EXPECT_EQ(page.statusLabel()->text(), GetParam().text);
    EXPECT_EQ(page.startStopButton()->text(), "Start");
    EXPECT_FALSE(page.timeRemainingLabel()->isVisible());
}

// Status 9 is unknown to the page: the text is empty, but the page still goes back to Start and
// hides the time.
INSTANTIATE_TEST_SUITE_P(Statuses, OnLineStatus,
                         ::testing::Values(AdjustCase{0, "Calibration Not Started"},
                                           AdjustCase{2, "Calibration Successful"},
                                           AdjustCase{3, "Calibration Stopped - Not Engaged"},
                                           AdjustCase{4, "Calibration Stopped - Bad Value"},
                                           AdjustCase{5, "Calibration Terminated"}, AdjustCase{9, ""}),
                         [](const auto& info) { return std::to_string(info.param.status); });

}  // namespace AutoSteerAngleSensorTestFile
