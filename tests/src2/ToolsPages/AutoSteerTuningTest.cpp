// The steering settings page (coarse, fine, deadband, lookahead) and the options page: every step
// is one write, a value shown is never written back, and the help gives the catalogue's ranges.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_Calibration.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_Options.h"

#include <QSignalSpy>

namespace AutoSteerTuningTestFile {

using namespace ToolsViewWidgets;

namespace
{
using Page = ToolsViewConfigAutoSteer_Calibration;

// Fixture for the steering settings page. Tests press the editors' buttons or write the settings
// directly, then compare the box, the setting and the number of change signals. The page is a
// member here, so it is destroyed before the base fixture it was started on.
class Tuning : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        page = std::make_unique<Page>(nullptr);
        page->show();
    }
    // Presses the up button once per step through its signal instead of setting the value, so the
    // limits and the write of each press come into play. The box must be one of the two setting
    // spin boxes, as the second cast is used without a check.
    static void up(QAbstractSpinBox* box, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            if (auto* d = qobject_cast<SettingDoubleSpinBox*>(box))
                emit d->upButton()->takeAction(0);
            else
                emit qobject_cast<SettingSpinBox*>(box)->upButton()->takeAction(0);
        }
    }

    std::unique_ptr<Page> page;
};

struct MapCase
{
    int from;
    int to;
};
} // namespace

TEST(SteerDeadband, MapsBothWaysAndFallsToTheNarrowestOutsideTheTable)
{
    // Inside the table the deadband is 10 - sensitivity, so 0 gives 10 and 9 gives 1.
    // Sensitivities run from 0 to 9; -1 and 10 lie outside and give deadband 1.
    const MapCase deadbands[] = {{0, 10}, {1, 9}, {5, 5}, {8, 2}, {9, 1}, {-1, 1}, {10, 1}};
    for (const MapCase& c : deadbands)
        EXPECT_EQ(Page::deadbandForSensitivity(c.from), c.to) << c.from;
    // The way back is 10 - deadband for 1 to 10. Outside that, 0 and 11 both give sensitivity 9,
    // which is deadband 1 again, the narrowest.
    const MapCase sensitivities[] = {{10, 0}, {9, 1}, {2, 8}, {1, 9}, {0, 9}, {11, 9}};
    for (const MapCase& c : sensitivities)
        EXPECT_EQ(Page::sensitivityForDeadband(c.from), c.to) << c.from;
}

TEST_F(Tuning, EditorsTakeTheCatalogueRangesAndBuildingWritesNothing)
{
    start();
    // The spies must exist before the page does, or a write made while it is being built would go
    // unseen. That is why this test does not use build().
    QSignalSpy gain(ConfigSettings::AutoSteer::valveGain(),
                    qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    QSignalSpy sensitivity(ConfigSettings::AutoSteer::sensitivity(),
                           qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed));
    page = std::make_unique<Page>(nullptr);
    EXPECT_TRUE(gain.isEmpty());
    EXPECT_TRUE(sensitivity.isEmpty());

    EXPECT_EQ(page->coarseSpinBox()->minimum(), 1.0);
    EXPECT_EQ(page->coarseSpinBox()->maximum(), 100.0);
    EXPECT_EQ(page->coarseSpinBox()->value(), 25.0);
    EXPECT_EQ(page->fineSpinBox()->maximum(), 100.0);
    EXPECT_EQ(page->lookAheadSpinBox()->minimum(), 0.0);
    EXPECT_EQ(page->lookAheadSpinBox()->maximum(), 10.0);
    EXPECT_EQ(page->lookAheadSpinBox()->text(), "4.0 sec");
    EXPECT_EQ(page->deadbandSpinBox()->minimum(), 1);
    EXPECT_EQ(page->deadbandSpinBox()->maximum(), 10);
    EXPECT_EQ(page->deadbandSpinBox()->value(), 1); // the default sensitivity 9
    EXPECT_EQ(page->helpButton(0)->text(), "Coarse Steering Adjustment");
    EXPECT_EQ(page->helpButton(3)->text(), "Lookahead");
}

TEST_F(Tuning, EachStepIsOneWrite)
{
    build();
    auto* gain = ConfigSettings::AutoSteer::valveGain();
    QSignalSpy writes(gain, qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
    up(page->coarseSpinBox());
    // The new value comes back to the box from the setting; a second signal here would mean that
    // this echo had been written again.
    ASSERT_EQ(writes.count(), 1);
    // The setting holds a float and the box a double, so the same step is compared with 25.1f here
    // and with 25.1 in the box.
    EXPECT_EQ(gain->value(), 25.1f);
    EXPECT_EQ(page->coarseSpinBox()->value(), 25.1);

    up(page->fineSpinBox(), 3);
    // Three presses of 0.1 lead from 25.0 to 25.3; the two on the lookahead lead from 4.0 to 4.2.
    EXPECT_EQ(ConfigSettings::AutoSteer::aggressiveness()->value(), 25.3f);
    up(page->lookAheadSpinBox(), 2);
    EXPECT_EQ(ConfigSettings::AutoSteer::lookAhead()->value(), 4.2f);
    EXPECT_EQ(services.tones, 0);
}

TEST_F(Tuning, DeadbandUpToTenWritesSensitivityZeroAndStops)
{
    build();
    auto* sensitivity = ConfigSettings::AutoSteer::sensitivity();
    QSignalSpy writes(sensitivity, qOverload<int>(&ConfigSettings::SettingsValueRangeInt::changed));
    up(page->deadbandSpinBox(), 12);
    // The deadband starts at 1 and reaches 10 after nine presses; the other three change nothing
    // and write nothing. The first press shows deadband 2, which is stored as 10 - 2 = 8.
    EXPECT_EQ(writes.count(), 9);
    EXPECT_EQ(writes.first().at(0).toInt(), 8);
    EXPECT_EQ(sensitivity->value(), 0);
    EXPECT_EQ(page->deadbandSpinBox()->value(), 10);

    // Written elsewhere: 9 shows deadband 1, never 0.
    sensitivity->setValue(9);
    EXPECT_EQ(page->deadbandSpinBox()->value(), 1);
}

TEST_F(Tuning, ValueFromElsewhereIsShownButNeverWrittenBack)
{
    build();
    struct Echo
    {
        ConfigSettings::SettingsValueRangeFloat* setting;
        QDoubleSpinBox* box;
    };
    // Each setting is paired with the box that shows it, so the same check runs on all three.
    const Echo echoes[] = {{ConfigSettings::AutoSteer::valveGain(), page->coarseSpinBox()},
                           {ConfigSettings::AutoSteer::aggressiveness(), page->fineSpinBox()},
                           {ConfigSettings::AutoSteer::lookAhead(), page->lookAheadSpinBox()}};
    for (const Echo& e : echoes)
    {
        QSignalSpy writes(e.setting, qOverload<float>(&ConfigSettings::SettingsValueRangeFloat::changed));
        e.setting->setValue(7.04f); // a machine profile's value with more digits than the box shows
        // The box keeps one decimal and shows 7.04 as 7.0. The setting must still hold 7.04, and
        // the single signal is the one from setValue above; a second would be the box storing its
        // rounded 7.0.
        EXPECT_EQ(e.box->value(), 7.0);
        EXPECT_EQ(e.setting->value(), 7.04f);
        EXPECT_EQ(writes.count(), 1);
    }
}

TEST_F(Tuning, HelpGivesTheRanges)
{
    build();
    // Fixes the decimal point in the help text, whatever the locale of the machine that runs the
    // test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct HelpCase
    {
        int topic;
        const char* header;
        const char* ending;
    };
    // Topics 0 to 3 are the four rows. Topic 7 belongs to no row and gets the coarse adjustment's
    // text, which pins down the fallback.
    const HelpCase cases[] = {
        {0, "Coarse Steering Adjustment", "Range is 1.0 through 100.0."},
        {1, "Fine Steering Adjustment", "Range is 1.0 through 100.0."},
        {2, "Deadband", "Range is 1 through 10."},
        {3, "Lookahead", "Range is 0.0 through 10.0 seconds."},
        {7, "Coarse Steering Adjustment", "Range is 1.0 through 100.0."},
    };
    for (const HelpCase& c : cases)
    {
        // Emptied in each round so that entry 0 is the message of this topic.
        services.shown.clear();
        // Called by name through the meta-object, so showHelp must stay a slot or invokable and
        // keep its int argument. If the call finds no match, nothing is shown and the size check
        // below fails.
        QMetaObject::invokeMethod(page.get(), "showHelp", Q_ARG(int, c.topic));
        ASSERT_EQ(services.shown.size(), 1);
        // A shown message is recorded as kind|header|text, so part 1 is the header and part 2 the
        // body.
        const QStringList parts = services.shown[0].split('|');
        EXPECT_EQ(parts[1], c.header) << c.topic;
        EXPECT_TRUE(parts[2].endsWith(c.ending)) << parts[2].toStdString();
    }
    // The labels carry their topic.
    services.shown.clear();
    emit page->helpButton(2)->takeAction(2);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_TRUE(services.shown[0].startsWith("info|Deadband|"));
}

TEST_F(Tuning, SensorTypeChoiceWritesAndFollows)
{
    start();
    ToolsViewConfigAutoSteer_Options options(nullptr);
    SettingComboBox* combo = options.sensorTypeComboBox();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Magnetic");
    EXPECT_EQ(combo->itemText(1), "Pressure Sensor");
    EXPECT_EQ(combo->currentIndex(), 0);

    auto* type = ConfigSettings::AutoSteer::steerWheelSensorType();
    // Choosing an entry writes the setting and sounds one tone.
    combo->setCurrentIndex(1);
    EXPECT_EQ(type->value(), DCSensor);
    EXPECT_EQ(type->toString(type->value()), "DCSensor");
    EXPECT_EQ(services.tones, 1);

    // Set up after the choice above, so it counts only the change made from elsewhere. That one
    // moves the combo box without a second write and without another tone.
    QSignalSpy writes(type, qOverload<ESteeringWheelSensorType_t>(
                                &ConfigSettings::SettingsValueEnumESteeringWheelSensorType_t::changed));
    type->setValue(PulsedSensor);
    EXPECT_EQ(combo->currentText(), "Magnetic");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(services.tones, 1);

    emit options.helpButton()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown[0], "info|Steering Wheel Sensor|Selects the type of sensor being used to monitor the "
                                 "steering wheel.");
}

}  // namespace AutoSteerTuningTestFile
