// The valve setup page: valve type and frequency, the duty-cycle rows that open their test pages,
// and the stop request when the page is left.
#include "AutoSteerTestBus.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewConfigAutoSteer.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_MaxDuty.h"
#include "ToolsPages/ToolsViewConfigAutoSteer_ValveSetup.h"

#include <QLabel>

namespace AutoSteerValveSetupTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Fixture for the valve setup page inside its real area, with the simulated controller on the bus.
// The area is needed because the duty-cycle rows open other pages of it, and because leaving a
// page is what sends the stop request.
class ValveSetup : public ToolsTest::SteerBus
{
protected:
    // The bus starts before the area is built, so the pages come up with a controller already
    // attached. The function must return void, because ASSERT_NE leaves it with a plain return.
    void build()
    {
        startBus();
        area = std::make_unique<ToolsViewConfigAutoSteer>(nullptr, nullptr);
        area->show();
        area->showPage(ToolsViewConfigAutoSteer::ValveSetupId);
        page = dynamic_cast<ToolsViewConfigAutoSteer_ValveSetup*>(area->getPage(area->currentIndex()));
        ASSERT_NE(page, nullptr);
    }
    QString currentTitle() const { return area->getPage(area->currentIndex())->title(); }
    // Touching the frequency label opens the keypad; the entry then goes through the keypad, so
    // its limits apply as they would to a user.
    void keyFrequency(const QString& entry)
    {
        emit page->frequencyLabel()->takeAction();
        enter(page->keypad(), entry);
    }

    std::unique_ptr<ToolsViewConfigAutoSteer> area;
    // Points to a page obtained from the area and is not deleted here; it must not be used once
    // the area is gone.
    ToolsViewConfigAutoSteer_ValveSetup* page = nullptr;
};
} // namespace

TEST_F(ValveSetup, DefaultsAreShown)
{
    build();
    EXPECT_EQ(page->valveTypeComboBox()->currentText(), "Standard/PWM");
    EXPECT_EQ(page->frequencyLabel()->text(), "175 Hz");
    EXPECT_EQ(page->minDutyLeftLabel()->text(), "20%");
    EXPECT_EQ(page->minDutyRightLabel()->text(), "20%");
    EXPECT_EQ(page->maxDutyLabel()->text(), "50%");
    const char* labels[] = {"Valve Type", "Valve Frequency", "Minimum Left Duty Cycle", "Minimum Right Duty Cycle",
                            "Maximum Duty Cycle"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(page->helpButton(row)->text(), labels[row]);
    // The order matters as well as the texts: the tests choose a valve type by its index, and
    // index 2 is Reversed Voltage.
    const QStringList types{"Standard/PWM", "Standard Voltage", "Reversed Voltage", "One-Wire PWM", "OxenVale"};
    QStringList shown;
    for (int i = 0; i < page->valveTypeComboBox()->count(); ++i)
        shown << page->valveTypeComboBox()->itemText(i);
    EXPECT_EQ(shown, types);
}

TEST_F(ValveSetup, FrequencyIsKeyedInWholeHertz)
{
    build();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto* frequency = ConfigSettings::AutoSteer::valveFrequency();
    emit page->frequencyLabel()->takeAction();
    EXPECT_TRUE(page->keypad()->isVisible());
    EXPECT_EQ(page->keypad()->findChild<QLabel*>()->text(), "Valve Frequency (Hz)");
    EXPECT_EQ(page->keypad()->lineEdit()->text(), "175");
    enter(page->keypad(), "2500.7");
    // The fraction is cut off, not rounded: 2500.7 is stored as 2500.
    EXPECT_EQ(frequency->value(), 2500);
    EXPECT_EQ(page->frequencyLabel()->text(), "2,500 Hz");
    EXPECT_EQ(services.tones, 0);

    // The keypad lets a tenth past either end through; what is stored stays within the setting.
    struct EdgeCase
    {
        const char* entry;
        int stored;
    };
    // Entries are cut to whole hertz and then held within 1 to 15000. So 0.9 would become 0 but is
    // stored as 1, 15000.1 is stored as 15000, and 14999.9 becomes 14999 instead of being rounded
    // up.
    const EdgeCase edges[] = {{"0.9", 1}, {"0.95", 1}, {"1", 1}, {"15000.1", 15000}, {"14999.9", 14999}};
    for (const EdgeCase& c : edges)
    {
        keyFrequency(c.entry);
        EXPECT_EQ(frequency->value(), c.stored) << c.entry;
    }
    // Beyond the tenth the keypad refuses and nothing is stored.
    keyFrequency("0.8");
    // Still the value of the last edge case, which shows that the refused entry left the setting
    // alone.
    EXPECT_EQ(frequency->value(), 14999);
}

TEST_F(ValveSetup, ValveTypeChoiceWritesAndFollows)
{
    build();
    auto* type = ConfigSettings::AutoSteer::valveType();
    page->valveTypeComboBox()->setCurrentIndex(2);
    EXPECT_EQ(type->value(), AnalogValveReversed);
    EXPECT_EQ(services.tones, 1);
    EXPECT_EQ(page->valveTypeComboBox()->currentText(), "Reversed Voltage");

    // Counts from here on, so the user's own choice is left out and the one signal expected below
    // is the setValue call. The combo box follows it without writing again or sounding a second
    // tone.
    QSignalSpy writes(type, qOverload<EScmValveTypes_t>(&ConfigSettings::SettingsValueEnumEScmValveTypes_t::changed));
    type->setValue(OxenValeValve);
    EXPECT_EQ(page->valveTypeComboBox()->currentText(), "OxenVale");
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(services.tones, 1);
}

TEST_F(ValveSetup, DutyRowsOpenTheirPagesAndFollowThem)
{
    build();
    // The left and right rows lead to the same page, which holds both editors. Each visit has to
    // be left again before the next row is touched.
    emit page->minDutyRightLabel()->takeAction();
    EXPECT_EQ(currentTitle(), "Minimum Duty Cycle");
    area->retreatToPreviousPage();
    emit page->minDutyLeftLabel()->takeAction();
    EXPECT_EQ(currentTitle(), "Minimum Duty Cycle");
    area->retreatToPreviousPage();

    emit page->maxDutyLabel()->takeAction();
    EXPECT_EQ(currentTitle(), "Maximum Duty Cycle");
    auto* maxPage = dynamic_cast<ToolsViewConfigAutoSteer_MaxDuty*>(area->getPage(area->currentIndex()));
    ASSERT_NE(maxPage, nullptr);
    emit maxPage->maxDutySpinBox()->upButton()->takeAction(0);
    // The setup page is not the current one now, yet its label changes: it follows the setting and
    // does not wait to be shown again. The tenth appears only when there is one, 50% becoming
    // 50.1%.
    EXPECT_EQ(page->maxDutyLabel()->text(), "50.1%");
    ConfigSettings::AutoSteer::minDutyLeft()->setValue(37.5f);
    EXPECT_EQ(page->minDutyLeftLabel()->text(), "37.5%");
}

TEST_F(ValveSetup, LeavingSendsTheStopOnce)
{
    build();
    // Opening a duty-cycle page leaves this one; going back leaves that one.
    emit page->maxDutyLabel()->takeAction();
    // valveTests() returns everything received since the bus started, so the expected list grows
    // with each step. One stop is two equal frames: twice({0}) is {0, 0}, and the three stops at
    // the end are six zeros.
    EXPECT_EQ(valveTests(), twice({0}));
    area->retreatToPreviousPage();
    EXPECT_EQ(valveTests(), twice({0, 0}));
    area->retreatToPreviousPage();
    EXPECT_EQ(currentTitle(), "Assisted/Auto Steering");
    EXPECT_EQ(valveTests(), twice({0, 0, 0}));
}

TEST_F(ValveSetup, HelpNamesTheFrequencyRange)
{
    build();
    // Needed for the comma in 15,000, which comes from the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    emit page->helpButton(1)->takeAction(1);
    emit page->helpButton(4)->takeAction(4);
    // Both messages are kept in the order of the touches: entry 0 belongs to row 1, entry 1 to row
    // 4.
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown[0],
              "info|Valve Frequency|Adjusts the frequency of the AutoSteer steering valve or actuator. Range is 1 "
              "through 15,000 Hertz.\n\nNon-Proportional 1-15 Hz: Typical 2 Hz.\nProportional: Refer to valve or "
              "actuator installation manual.\nOxenVale: 100 Hz.");
    EXPECT_EQ(services.shown[1], "info|Maximum Duty Cycle|This value adjusts the maximum amount of drive required to "
                                 "steer the vehicle.");
}

}  // namespace AutoSteerValveSetupTestFile
