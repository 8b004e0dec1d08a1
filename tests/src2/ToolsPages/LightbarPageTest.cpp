// The light bar page: brightness steps, display mode and the LED spacing in the unit system.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/NumericSettingRow.h"
#include "ToolsPages/ToolsViewConfigLightbar_MainPage.h"

#include <QLabel>
#include <QSignalSpy>

namespace LightbarPageTestFile {

using ToolsViewWidgets::ToolsViewConfigLightbar_MainPage;

namespace
{
// Checks the light bar page on its own, without the tools tab around it. build() starts the
// fixture and shows the page; the tests then press its controls and compare the stored settings
// with the texts on display. The LED spacing is stored in metres whatever unit is shown, so
// entries and limits are converted on the way in and out. The tone counter in services separates
// the controls that play a sound from the silent ones.
class Lightbar : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        page = std::make_unique<ToolsViewConfigLightbar_MainPage>(nullptr);
        page->show();
    }
    QString spacingText() const { return page->spacingRow()->valueLabel()->text(); }
    NumericKeypadWidget* keypad() const { return page->keypad(); }
    void openKeypad() { emit page->spacingRow()->valueLabel()->takeAction(); }

    std::unique_ptr<ToolsViewConfigLightbar_MainPage> page;
};
} // namespace

TEST_F(Lightbar, SpacingInFeetIsKeyedAndStoredInMetres)
{
    build();
    // The stored 0.4572 m divided by 0.3048 gives 1.5 ft. The row shows two decimals, while the
    // keypad opens with the plain 1.5.
    EXPECT_EQ(spacingText(), "1.50 ft");
    openKeypad();
    EXPECT_TRUE(keypad()->isVisible());
    EXPECT_EQ(keypad()->findChild<QLabel*>()->text(), "LED Spacing (ft)");
    EXPECT_EQ(keypad()->lineEdit()->text(), "1.5");

    enter(keypad(), "2");
    // 2 ft times 0.3048 is 0.6096 m; the tolerance allows for the setting's float.
    EXPECT_NEAR(ConfigSettings::LightBar::driveSensitivity()->value(), 0.6096, 1e-6);
    EXPECT_EQ(spacingText(), "2.00 ft");
    EXPECT_FALSE(keypad()->isVisible());
    EXPECT_EQ(services.tones, 0); // a keypad entry plays nothing
}

TEST_F(Lightbar, KeypadTakesTheShownEndsAndRefusesBeyond)
{
    build();
    auto* spacing = ConfigSettings::LightBar::driveSensitivity();
    openKeypad();
    // One step in the last decimal above the shown end of 9.84252. The entry is refused and the
    // old 0.4572 m stays.
    enter(keypad(), "9.84253");
    EXPECT_NEAR(spacing->value(), 0.4572, 1e-4);
    // Refused with the range in feet.
    bool told = false;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* form = qobject_cast<CFormWidget*>(w))
            told = told || form->text() == "Invalid value!  Value must be between 0.0328084 and 9.84252 feet.";
    EXPECT_TRUE(told);
    openKeypad();
    // The shown end is rounded: 9.84252 ft comes to about 3.0000001 m, a hair over the 3 m limit.
    // It must still be accepted and stored as exactly 3, or the operator could not key the limit
    // he is told.
    enter(keypad(), "9.84252");
    EXPECT_EQ(spacing->value(), 3.0f);
    openKeypad();
    enter(keypad(), "0.0328084");
    EXPECT_NEAR(spacing->value(), 0.01f, 1e-7);
    EXPECT_EQ(spacingText(), "0.03 ft");
}

TEST_F(Lightbar, UnitSystemChangesTheLabelNotTheValue)
{
    build();
    ConfigSettings::Culture::metric()->setValue(true);
    // 0.4572 m rounded to two decimals; only the text changes with the unit.
    EXPECT_EQ(spacingText(), "0.46 m");
    openKeypad();
    EXPECT_EQ(keypad()->findChild<QLabel*>()->text(), "LED Spacing (m)");
    EXPECT_NEAR(ConfigSettings::LightBar::driveSensitivity()->value(), 0.4572, 1e-4);
}

TEST_F(Lightbar, BrightnessWritesEveryStepAndModePlaysTheTone)
{
    build();
    auto* brightness = ConfigSettings::LightBar::ledBrightness();
    // changed is overloaded, so qOverload picks the signal that carries the int.
    QSignalSpy writes(brightness, qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed));
    for (int i = 0; i < 5; ++i)
        emit page->brightnessSpinBox()->upButton()->takeAction(0);
    ASSERT_EQ(writes.count(), 5);
    // Each press writes at once, 51 to 55 in order; a single write of the final value would fail
    // here.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(writes.at(i).at(0).toInt(), 51 + i);
    EXPECT_EQ(page->brightnessSpinBox()->suffix(), "%");
    EXPECT_EQ(services.tones, 0);

    SettingComboBox* mode = page->modeComboBox();
    ASSERT_EQ(mode->count(), 2);
    EXPECT_EQ(mode->currentText(), "Swath");
    mode->setCurrentIndex(1);
    EXPECT_TRUE(ConfigSettings::LightBar::driveToVehicle()->value());
    EXPECT_EQ(services.tones, 1);
    mode->setCurrentIndex(0);
    EXPECT_FALSE(ConfigSettings::LightBar::driveToVehicle()->value());

    // A refill on a unit change selects without writing.
    QSignalSpy modeWrites(ConfigSettings::LightBar::driveToVehicle(),
                          qOverload<bool>(&ConfigSettings::SettingsValueBool::changed));
    // The spy was made after the two choices above, so anything it records comes from the unit
    // change alone.
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_TRUE(modeWrites.isEmpty());
    // Still the two tones of the two mode choices; the refill adds none.
    EXPECT_EQ(services.tones, 2);
}

TEST_F(Lightbar, SpacingHelpGivesTheRangeInTheShownUnit)
{
    build();
    emit page->spacingRow()->helpButton()->takeAction(2);
    ConfigSettings::Culture::metric()->setValue(true);
    emit page->spacingRow()->helpButton()->takeAction(2);
    // One help text for each press, with the unit changed in between: the range has to be worked
    // out at the press, since 0.01 m and 0.0328084 ft are the same limit.
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_TRUE(services.shown[0].startsWith("info|LED Spacing|Sets the distance"));
    EXPECT_TRUE(services.shown[0].endsWith("Range is 0.0328084 through 9.84252 feet.")) << services.shown[0].toStdString();
    EXPECT_TRUE(services.shown[1].endsWith("Range is 0.01 through 3 meters.")) << services.shown[1].toStdString();
}

}  // namespace LightbarPageTestFile
