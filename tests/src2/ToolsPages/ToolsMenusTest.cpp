// The tools tab and its menus: categories, which configuration areas may be opened for which
// modules, where the buttons sit, and that every visit starts at a menu's buttons.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewConfigRateControl.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "ToolsPages/ToolsViewConsole.h"
#include "ToolsPages/ToolsViewManagement.h"
#include "ToolsPages/ToolsViewMisc.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QStackedLayout>
#include <QStackedWidget>

namespace ToolsMenusTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Drives the real tools tab against fake module states. A test sets fields of the fake services,
// calls build(), and then touches buttons or emits probe signals. It reads the outcome from button
// states, the current page of a menu's stack and the header path. The helpers raise the buttons'
// own takeAction, so no mouse events or screen positions are involved.
class Tab : public ToolsTest::Fixture
{
protected:
    // start() has to come first: it creates the QApplication that widgets need and installs the
    // fake services. Tests that change the wlan or standard flags do so before calling this.
    void build()
    {
        start();
        tab = std::make_unique<ToolsView>(nullptr);
        tab->resize(Geometry::screenWidth(), Geometry::screenHeight());
        tab->show();
    }
    ToolsViewConfiguration* config() const { return tab->configurationMenu(); }
    // The id must belong to a button in the bar's group. An unknown id gives a null button, which
    // is dereferenced here. The id is also passed on as the argument of takeAction.
    void touchCategory(int id)
    {
        emit qobject_cast<QuenmarkPushButton*>(tab->buttonBar()->buttonGroup()->button(id))->takeAction(id);
    }
    // Returns an empty string for an empty cell and for a cell whose item is not a button, so a
    // test can ask for a button that should be absent.
    static QString cellText(ToolsViewMenuBase* menu, int row, int column)
    {
        QLayoutItem* item = menu->buttonGrid()->gridLayout()->itemAtPosition(row, column);
        auto* button = item ? qobject_cast<QAbstractButton*>(item->widget()) : nullptr;
        return button ? button->text() : QString();
    }
    // Raises takeAction directly, so this helper does not look at whether the button is enabled or
    // on the shown menu. The button must be a QuenmarkPushButton, or the cast gives null.
    static void press(QAbstractButton* button) { emit qobject_cast<QuenmarkPushButton*>(button)->takeAction(0); }

    // Declared in the derived fixture, so it is destroyed before the base's QApplication. That
    // happens after TearDown(), when the fake services are already uninstalled.
    std::unique_ptr<ToolsView> tab;
};

// One reported state of the steering module, followed by the two button states expected from it.
struct ModuleCase
{
    const char* name;
    // Used for both arguments of the probe signal, found and compatible.
    bool compatible;
    int kind;
    bool autoSteer;
    bool tilt;
};

// Adds the parameter to Tab, so that the TEST_P body can use build() and config().
class SteeringModules : public Tab, public ::testing::WithParamInterface<ModuleCase>
{
};
} // namespace

TEST_P(SteeringModules, EnableSteeringAndTiltAreas)
{
    const ModuleCase& c = GetParam();
    build();
    // The fields are set before the signal is emitted, so a handler that queries the services sees
    // the same result as the signal's arguments carry.
    services.autoSteerOk = c.compatible;
    services.autoSteerKind = c.kind;
    emit services.autoSteerProbeFinished(c.compatible, c.compatible);
    EXPECT_EQ(config()->autoSteerButton()->isEnabled(), c.autoSteer) << c.name;
    EXPECT_EQ(config()->tiltButton()->isEnabled(), c.tilt) << c.name;
}

// Kind 1 opens both areas and kind 2 opens tilt alone. The last case repeats kind 1 without
// compatibility and expects both closed, so the kind by itself is not enough. The names become
// part of the test names, where gtest accepts letters, digits and underscores and wants no
// duplicates.
INSTANTIATE_TEST_SUITE_P(Menu, SteeringModules,
                         ::testing::Values(ModuleCase{"none", false, 0, false, false},
                                           ModuleCase{"kind1", true, 1, true, true},
                                           ModuleCase{"kind2", true, 2, false, true},
                                           ModuleCase{"incompatible", false, 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tab, OtherButtonsFollowTheirModulesAndSignals)
{
    build();
    // The fake reports no modules by default, so these three start disabled, while the implement
    // and rate control buttons are enabled without one.
    EXPECT_FALSE(config()->videoButton()->isEnabled());
    EXPECT_FALSE(config()->sensorsButton()->isEnabled());
    EXPECT_FALSE(config()->tipButton()->isEnabled());
    EXPECT_TRUE(config()->implementButton()->isEnabled());
    EXPECT_TRUE(config()->rateControlButton()->isEnabled());

    services.videoSignal = true; // the console's own input: read at the next selector probe
    // Changing the field emits nothing, so the button keeps its old state until the probe signal
    // below.
    EXPECT_FALSE(config()->videoButton()->isEnabled());
    emit services.cameraSelectorProbeFinished(false, false);
    EXPECT_TRUE(config()->videoButton()->isEnabled());
    // The other way to enable video: no signal at the console but a selector that was found. The
    // probe reports it as incompatible, and the button is still expected to be enabled.
    services.videoSignal = false;
    services.selectorFound = true;
    emit services.cameraSelectorProbeFinished(true, false);
    EXPECT_TRUE(config()->videoButton()->isEnabled());

    services.ioModuleOk = true;
    emit services.ioModuleProbeFinished(true, true);
    EXPECT_TRUE(config()->sensorsButton()->isEnabled());
    // Found but not compatible: unlike the video selector, the module's presence alone does not
    // keep the button enabled.
    services.ioModuleOk = false;
    emit services.ioModuleProbeFinished(true, false);
    EXPECT_FALSE(config()->sensorsButton()->isEnabled());

    services.pressureSensor = true;
    emit services.systemPressureSensorChanged(true);
    EXPECT_TRUE(config()->tipButton()->isEnabled());
    services.pressureSensor = false;
    emit services.systemPressureSensorChanged(false);
    EXPECT_FALSE(config()->tipButton()->isEnabled());
}

TEST_F(Tab, ConfigurationGridPutsRateControlLast)
{
    build();
    const QStringList expected{"Implement", "Lightbar", "Assisted/Auto Steering", "Tilt Correction", "GPS", "Video",
                               "Sensors",   "Droplet Size Monitor", "Third-party Rate Control"};
    // Entries fill the grid row by row in two columns: index 3 is row 1, column 1, and index 8,
    // the last, is row 4, column 0.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cellText(config(), i / 2, i % 2), expected.at(i)) << i;
}

TEST_F(Tab, WithoutTheLightBarHardwareItsButtonIsLeftOut)
{
    // Set before build(), since the expected order below is that of a grid laid out without the
    // light bar.
    services.standard = false;
    build();
    // The later entries close the gap: steering moves from index 2 (row 1, column 0) to index 1
    // (row 0, column 1).
    const QStringList expected{"Implement", "Assisted/Auto Steering", "Tilt Correction", "GPS", "Video", "Sensors",
                               "Droplet Size Monitor", "Third-party Rate Control"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cellText(config(), i / 2, i % 2), expected.at(i)) << i;
    // The button object still exists and is merely hidden, so the accessor stays usable.
    EXPECT_TRUE(config()->lightbarButton()->isHidden());
}

TEST_F(Tab, StartsAtTheConfigurationButtons)
{
    build();
    EXPECT_EQ(tab->menuStack()->currentIndex(), 0);
    EXPECT_TRUE(config()->showsTopPage());
    EXPECT_EQ(config()->header()->context(), "Configuration");
    const auto buttons = tab->buttonBar()->buttonGroup()->buttons();
    // Compares the property with the id test, so it checks both that button 0 is highlighted and
    // that the others are not.
    for (QAbstractButton* b : buttons)
        EXPECT_EQ(b->property("highlighted").toBool(), tab->buttonBar()->buttonGroup()->id(b) == 0);
}

TEST_F(Tab, TouchingACategoryReturnsEveryMenuToItsButtons)
{
    build();
    press(config()->lightbarButton());
    EXPECT_EQ(config()->menuStack()->currentWidget(), config()->lightbarArea());
    touchCategory(1);
    EXPECT_EQ(tab->menuStack()->currentIndex(), 1);
    // Opens something in the three other menus as well, although only the data menu is in front,
    // so the reset below has work to do in the hidden ones too.
    press(tab->dataMenu()->optionsButton());
    press(tab->consoleMenu()->aboutButton());
    press(tab->toolsMenu()->extrasButton());
    // Confirms that the press really left the buttons. Without this, the check after the next
    // touch could pass with nothing having happened.
    EXPECT_FALSE(tab->dataMenu()->showsTopPage());

    touchCategory(1); // the shown category too
    EXPECT_EQ(tab->menuStack()->currentIndex(), 1);
    // The list type is spelled out because the menus are of different classes and have to be
    // converted to the common base pointer.
    for (ToolsViewMenuBase* menu : std::initializer_list<ToolsViewMenuBase*>{
             config(), tab->dataMenu(), tab->consoleMenu(), tab->toolsMenu()})
        EXPECT_TRUE(menu->showsTopPage()) << menu->metaObject()->className();
    for (QAbstractButton* b : tab->buttonBar()->buttonGroup()->buttons())
        EXPECT_EQ(b->property("highlighted").toBool(), tab->buttonBar()->buttonGroup()->id(b) == 1);
}

TEST_F(Tab, AnAreaOpensAtItsFirstPageAndItsBackReturnsToTheMenu)
{
    services.ioModuleOk = true;
    build();
    ToolsViewBase* sensors = config()->sensorsArea();
    press(config()->sensorsButton());
    // Moves one page deeper, so that the later checks can tell a fresh opening from a resumed one.
    ASSERT_TRUE(sensors->showPage(1));
    EXPECT_EQ(sensors->header()->context(), "Config->Sensors->Pressure Sensor");

    touchCategory(0); // leaves the area deep inside
    press(config()->sensorsButton());
    // Page 1 was showing when the category was touched. Reopening has to give page 0, and the
    // header path must have lost its last part.
    EXPECT_EQ(sensors->currentIndex(), 0);
    EXPECT_EQ(sensors->header()->context(), "Config->Sensors");
    // On the area's first page there is no earlier page to return to, so the header's back leads
    // out to the menu.
    emit sensors->header()->goBack();
    EXPECT_TRUE(config()->showsTopPage());

    // Rate control sits in the menu's stack as a page of its own, so a single back from its header
    // returns to the buttons.
    press(config()->rateControlButton());
    EXPECT_EQ(config()->menuStack()->currentWidget(), config()->rateControlPage());
    emit config()->rateControlPage()->header()->goBack();
    EXPECT_TRUE(config()->showsTopPage());
}

TEST_F(Tab, JobModeSwapsTheReportButtons)
{
    build();
    ToolsViewManagement* data = tab->dataMenu();
    EXPECT_TRUE(data->jobButton()->isEnabled());
    EXPECT_FALSE(data->reportsMultiJobButton()->isHidden());
    EXPECT_TRUE(data->reportsSingleJobButton()->isHidden());
    // Changed while the tab is alive: the buttons have to follow the setting without being
    // rebuilt.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    EXPECT_FALSE(data->jobButton()->isEnabled());
    EXPECT_TRUE(data->reportsMultiJobButton()->isHidden());
    EXPECT_FALSE(data->reportsSingleJobButton()->isHidden());

    touchCategory(1);
    press(data->reportsSingleJobButton());
    // The single job button opens the area at page 1. Back then leads straight to the menu and not
    // to page 0, which was never visited.
    EXPECT_EQ(data->reportsArea()->currentIndex(), 1);
    emit data->reportsArea()->header()->goBack();
    EXPECT_TRUE(data->showsTopPage());
}

TEST_F(Tab, WithoutWlanTheConsoleMenuHasNoWifiButton)
{
    services.wlan = false;
    build();
    // An empty string from cellText() means that no button with a caption is in that cell.
    EXPECT_EQ(cellText(tab->consoleMenu(), 3, 0), QString());
    EXPECT_TRUE(tab->consoleMenu()->wifiButton()->isHidden());
    // A button in another cell keeps its place when the Wi-Fi button is left out.
    EXPECT_EQ(cellText(tab->consoleMenu(), 1, 1), "Demo Mode");
}

}  // namespace ToolsMenusTestFile
