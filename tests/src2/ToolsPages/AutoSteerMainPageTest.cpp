// The steering area: its page ids, the way back to the menu, and the main page's on/off choice
// with the buttons that it and the job state open or shut.
#include "AutoSteerTestBus.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MainPage.h"
#include "ToolsPages/ToolsViewPageNew.h"

#include <QSignalSpy>

namespace AutoSteerMainPageTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Holds the whole steering area on the simulated bus. Both pointers are null until build() has
// run, so each test calls it first.
class SteerArea : public ToolsTest::SteerBus
{
protected:
    void build()
    {
        startBus();
        area = std::make_unique<ToolsViewConfigAutoSteer>(nullptr, nullptr);
        area->show();
        // Page 0 is the main page. The area keeps it; this is only a borrowed pointer, valid as
        // long as the area lives.
        main = dynamic_cast<ToolsViewConfigAutoSteer_MainPage*>(area->getPage(0));
        ASSERT_NE(main, nullptr);
    }
    QString currentTitle() const { return area->getPage(area->currentIndex())->title(); }
    // Valve Setup, Valve Test, Valve Diagnostics, Options, Steering Settings, Steering Angle Sensor.
    std::vector<bool> buttonStates() const
    {
        std::vector<bool> out;
        for (QuenmarkPushButton* b : {main->valveSetupButton(), main->valveTestButton(), main->valveDiagnosticsButton(),
                                      main->optionsButton(), main->steeringSettingsButton(), main->angleSensorButton()})
            out.push_back(b->isEnabled());
        return out;
    }
    void setJob(bool running)
    {
        // The flag goes first, so that slots asking the services and slots using the argument
        // agree.
        services.job = running;
        emit services.jobStateChanged(running);
    }

    std::unique_ptr<ToolsViewConfigAutoSteer> area;
    ToolsViewConfigAutoSteer_MainPage* main = nullptr;
};

struct IdCase
{
    int id;
    const char* title;
};
} // namespace

TEST_F(SteerArea, EveryPageIdOpensItsPageAndBackReturns)
{
    build();
    // The main page at 0 plus the ten in the table below; a new page changes this count and needs
    // a row of its own.
    EXPECT_EQ(area->pageCount(), 11);
    EXPECT_EQ(currentTitle(), "Assisted/Auto Steering");
    const IdCase cases[] = {
        {1, "Valve Setup"},
        {2, "Valve Test"},
        {3, "Steering Settings"},
        {4, "Valve Diagnostics"},
        {5, "Options"},
        {6, "Steering Angle Sensor"},
        {7, "Steering Angle Sensor Calibration"},
        {8, "On Line Calibration"},
        {9, "Minimum Duty Cycle"},
        {10, "Maximum Duty Cycle"},
    };
    for (const IdCase& c : cases)
    {
        // Each page is opened straight from the main page, so one step back must land on 0. This
        // holds for 7 and 8 too, which are otherwise reached through page 6: back follows the way
        // taken, not a fixed parent.
        ASSERT_TRUE(area->showPage(c.id)) << c.id;
        EXPECT_EQ(currentTitle(), c.title) << c.id;
        area->retreatToPreviousPage();
        EXPECT_EQ(area->currentIndex(), 0) << c.id;
    }

    // From the first page the back button leaves the area.
    QSignalSpy left(area.get(), &ToolsViewBase::goBack);
    // With no earlier page to return to, the area passes the request on through its own signal,
    // exactly once.
    emit area->header()->goBack();
    EXPECT_EQ(left.count(), 1);
}

TEST_F(SteerArea, PageButtonsOpenTheirPages)
{
    build();
    emit main->valveSetupButton()->takeAction(1);
    EXPECT_EQ(currentTitle(), "Valve Setup");
    // Returns to the main page, so the second button is used from there as well.
    area->resetStack();
    emit main->angleSensorButton()->takeAction(6);
    EXPECT_EQ(currentTitle(), "Steering Angle Sensor");
    EXPECT_EQ(main->labelButton()->text(), "Assisted/Auto Steering");
    EXPECT_TRUE(main->labelButton()->property("transparent").toBool());
}

// The expected states are in the order of buttonStates(), so a change to that order has to be made
// in every row.
struct ButtonCase
{
    const char* name;
    bool enabled;
    bool job;
    std::vector<bool> states;
};

class SteerButtons : public SteerArea, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(SteerButtons, FollowTheSettingAndTheJob)
{
    const ButtonCase& c = GetParam();
    build();
    // The setting and then the job change after the page is built, so the buttons have to follow
    // both signals and not just the state at opening.
    ConfigSettings::AutoSteer::enable()->setValue(c.enabled);
    setJob(c.job);
    EXPECT_EQ(buttonStates(), c.states);
    // The help label and the choice itself stay open in all four cases; otherwise steering, once
    // off, could not be switched on again here.
    EXPECT_TRUE(main->labelButton()->isEnabled());
    EXPECT_TRUE(main->enableComboBox()->isEnabled());
}

// A job shuts the three valve pages and Options but leaves Steering Settings and Steering Angle
// Sensor open. With steering off all six are shut, whatever the job state.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteerButtons,
    ::testing::Values(ButtonCase{"OnIdle", true, false, {true, true, true, true, true, true}},
                      ButtonCase{"OnDuringJob", true, true, {false, false, false, false, true, true}},
                      ButtonCase{"OffIdle", false, false, {false, false, false, false, false, false}},
                      ButtonCase{"OffDuringJob", false, true, {false, false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SteerArea, JobEndReopensTheValvePagesAtOnce)
{
    build();
    setJob(true);
    EXPECT_FALSE(main->valveTestButton()->isEnabled());
    setJob(false);
    // Nothing but the job signal comes between the two checks, so that signal alone must reopen
    // them. Steering is on here without being set, as it is at the start of the other tests.
    EXPECT_EQ(buttonStates(), std::vector<bool>(6, true));
}

TEST_F(SteerArea, ChoiceWritesPlaysTheToneAndLocksTheButtons)
{
    build();
    SettingComboBox* combo = main->enableComboBox();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Enabled");
    EXPECT_EQ(combo->itemText(1), "Disabled");
    EXPECT_EQ(combo->currentText(), "Enabled");

    // Entry 1 is "Disabled". A choice made on the page writes the setting, plays one tone and
    // updates the buttons in the same call, without events being run.
    combo->setCurrentIndex(1);
    EXPECT_FALSE(ConfigSettings::AutoSteer::enable()->value());
    EXPECT_EQ(services.tones, 1);
    EXPECT_EQ(buttonStates(), std::vector<bool>(6, false));

    combo->setCurrentIndex(0);
    EXPECT_TRUE(ConfigSettings::AutoSteer::enable()->value());
    EXPECT_EQ(services.tones, 2);
    EXPECT_EQ(buttonStates(), std::vector<bool>(6, true));
}

TEST_F(SteerArea, ChangeElsewhereMovesTheChoiceWithoutWritingAgain)
{
    build();
    auto* enable = ConfigSettings::AutoSteer::enable();
    // The signal is overloaded, so the version with the bool has to be picked by name.
    QSignalSpy writes(enable, qOverload<bool>(&ConfigSettings::SettingsValueBool::changed));
    enable->setValue(false); // a loaded machine profile, say
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(main->enableComboBox()->currentText(), "Disabled");
    // The tone belongs to a choice made on the page, not to a change that comes from elsewhere.
    EXPECT_EQ(services.tones, 0);
    // The buttons do not wait for the next job change to catch up with the setting.
    EXPECT_EQ(buttonStates(), std::vector<bool>(6, false));
    // A retranslation refills without writing either.
    ConfigSettings::Culture::metric()->setValue(true);
    // Refilling the entries moves the current index for a moment; were that taken for a choice, it
    // would write the setting and the count would rise.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(main->enableComboBox()->currentText(), "Disabled");
}

TEST_F(SteerArea, LabelShowsTheHelp)
{
    build();
    // The label is itself a button, and pressing it brings up the help, recorded as kind, title
    // and text with bars between them.
    emit main->labelButton()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0],
              "info|Assisted/Auto Steering|When a Steering Control Module is present, Assisted/Auto Steering can be "
              "enabled/disabled.  When \"Enabled\" is selected, calibration and setup options will be available.");
}

}  // namespace AutoSteerMainPageTestFile
