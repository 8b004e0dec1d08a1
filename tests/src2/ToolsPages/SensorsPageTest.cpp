// The pressure sensor page: values in bar or psi, the keypad's limits and the alarm cross-check.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewConfigSensors.h"
#include "ToolsPages/ToolsViewConfigSensors_MainPage.h"
#include "ToolsPages/ToolsViewConfigSensors_PressureSensor.h"

#include <QLabel>

namespace SensorsPageTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Drives the pressure sensor page through its own widgets and checks both the label texts and the
// stored settings. A test calls build() first, because the row helpers read through the page it
// makes. It then uses key() to open a row's keypad and enter a number in the shown unit. The
// settings hold bar whichever unit is shown, so an entry in psi is converted before it is compared
// or stored. Refusals and help texts are read back from services.shown.
class Sensors : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        page = std::make_unique<ToolsViewConfigSensors_PressureSensor>(nullptr);
        page->show();
    }
    static QString text(NumericSettingRow* row) { return row->valueLabel()->text(); }
    // Opens the row's keypad and enters a value in the shown unit.
    void key(NumericSettingRow* row, const QString& value)
    {
        // The rows share the page's one keypad, so this signal decides which setting the number
        // entered next will go to.
        emit row->valueLabel()->takeAction();
        enter(page->keypad(), value);
    }
    NumericSettingRow* maxRow() const { return page->maxPressureRow(); }
    NumericSettingRow* lowRow() const { return page->pressureAlarmLowRow(); }
    NumericSettingRow* highRow() const { return page->pressureAlarmHighRow(); }

    std::unique_ptr<ToolsViewConfigSensors_PressureSensor> page;
};

// An entry in services.shown is its kind and its text joined by a bar; help entries carry a title
// in between.
const char* const kLowRefused = "error|Low Pressure Alarm value may not exceed the High Pressure Alarm value!";
const char* const kHighRefused = "error|High Pressure Alarm value may not be lower than the Low Pressure Alarm value!";
} // namespace

TEST_F(Sensors, ValuesShowInPsiAndBar)
{
    build();
    // The labels round to whole psi: 10 bar is about 145.04 psi and 15 bar about 217.56 psi, shown
    // as 218.
    EXPECT_EQ(text(maxRow()), "145 psi");
    EXPECT_EQ(text(lowRow()), "0 psi");
    EXPECT_EQ(text(highRow()), "218 psi");
    // The page stays open while the unit changes, so the labels must follow the setting without
    // being rebuilt.
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(text(maxRow()), "10.0 bar");
    EXPECT_EQ(text(highRow()), "15.0 bar");
    emit highRow()->valueLabel()->takeAction();
    EXPECT_EQ(page->keypad()->findChild<QLabel*>()->text(), "High Pressure Alarm (bar)");
}

TEST_F(Sensors, LowAlarmMustStayBelowTheHighAlarm)
{
    build();
    auto* low = ConfigSettings::VorraDevice::pressureAlarmLow();
    // The high alarm is shown as 218 psi but stored as 15 bar. 218 psi is about 15.03 bar, so
    // typing the very number on the other label is still too high.
    key(lowRow(), "218");
    EXPECT_EQ(services.shown, QStringList{kLowRefused});
    EXPECT_EQ(low->value(), 0.0);
    EXPECT_EQ(text(lowRow()), "0 psi");

    key(lowRow(), "200");
    EXPECT_NEAR(low->value(), 13.79, 0.005);
    EXPECT_EQ(text(lowRow()), "200 psi");
    EXPECT_EQ(services.tones, 0);
}

TEST_F(Sensors, EqualLimitsAreRefusedBothWays)
{
    build();
    ConfigSettings::Culture::metric()->setValue(true);
    auto* low = ConfigSettings::VorraDevice::pressureAlarmLow();
    auto* high = ConfigSettings::VorraDevice::pressureAlarmHigh();
    // With the alarms at 0 and 15 bar, each entry here equals the opposite limit. Both are refused
    // and neither setting moves.
    key(highRow(), "0");
    key(lowRow(), "15");
    EXPECT_EQ(services.shown, (QStringList{kHighRefused, kLowRefused}));
    EXPECT_EQ(low->value(), 0.0);
    EXPECT_EQ(high->value(), 15.0);
    // The smallest gap is enough: 0.1 bar lies above the low alarm of 0 and is stored.
    key(highRow(), "0.1");
    EXPECT_EQ(high->value(), 0.1);
}

TEST_F(Sensors, RangeEndsShownInPsiAreAcceptedBack)
{
    build();
    // The upper end as shown in psi must come back as exactly 100 bar, so conversion rounding may
    // not push it over the limit.
    key(highRow(), "1450.38");
    EXPECT_EQ(ConfigSettings::VorraDevice::pressureAlarmHigh()->value(), 100.0);
    EXPECT_FALSE(page->keypad()->isVisible());
    key(maxRow(), "435.113"); // 29.99999 bar: inside, kept as typed
    EXPECT_NEAR(ConfigSettings::VorraDevice::maxPressure()->value(), 30.0, 1e-4);
    // The rating is not compared with the alarms.
    key(maxRow(), "1.45038");
    // A rating of 0.1 bar is far below the high alarm of 100 bar set above, yet no message
    // appears.
    EXPECT_NEAR(ConfigSettings::VorraDevice::maxPressure()->value(), 0.1, 1e-6);
    EXPECT_TRUE(services.shown.isEmpty());
}

TEST_F(Sensors, HelpGivesTheAlarmRange)
{
    build();
    // The help text names its range in the unit now shown, here psi, so 100 bar reads as 1450.38.
    emit lowRow()->helpButton()->takeAction(1);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0], "info|Low Pressure Alarm|Sets the low pressure point at which the alarm will sound. "
                                 "Range is 0 through 1450.38 psi.");
}

TEST_F(Sensors, TheMenuPageOpensThePressurePage)
{
    start();
    ToolsViewConfigSensors area(nullptr, nullptr);
    auto* menuPage = dynamic_cast<ToolsViewConfigSensors_MainPage*>(area.getPage(0));
    ASSERT_NE(menuPage, nullptr);
    EXPECT_EQ(menuPage->pressureSensorButton()->text(), "Pressure Sensor");
    emit menuPage->pressureSensorButton()->takeAction(1);
    EXPECT_EQ(area.currentIndex(), 1);
    // The menu page's index is kept in the history, which is what a step back would return to.
    EXPECT_EQ(area.history(), QList<int>{0});
}

}  // namespace SensorsPageTestFile
