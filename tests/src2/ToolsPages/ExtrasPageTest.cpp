// The extras: the units converter's conversions both ways, its lists per quantity, the shared
// keypad, and the calculator button; both areas as the tools tab builds them.
#include "ToolsPagesFixture.h"

#include "Widgets/CalculatorWidget.h"
#include "Widgets/NumericKeypadWidget.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewConsole.h"
#include "ToolsPages/ToolsViewConsoleWifi.h"
#include "ToolsPages/ToolsViewMisc.h"
#include "ToolsPages/ToolsViewMiscExtras.h"
#include "ToolsPages/ToolsViewMiscExtras_MainPage.h"
#include "ToolsPages/ToolsViewMiscExtras_UnitsConverter.h"

#include <QLabel>
#include <QStackedLayout>

namespace ExtrasPageTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Builds the extras area on its own, without the tools tab, and keeps the two pages at hand. Tests
// drive the pages by emitting the buttons' signals and read the results back from the displays.
class Extras : public ToolsTest::Fixture
{
protected:
    // The order matters: start() sets the display first, so that the screen width and height used
    // for the resize belong to it, and the area is built after the default locale is in place.
    void build(const QLocale& locale = QLocale::c(), Geometry::DisplayTypes display = Geometry::QVGA)
    {
        start(display);
        // Numbers on the page follow this default. The C locale shows 5280 without a group
        // separator, while the United States locale used for the conversion cases shows 1000 as
        // "1,000".
        QLocale::setDefault(locale);
        area = std::make_unique<ToolsViewMiscExtras>(nullptr, nullptr);
        area->resize(Geometry::screenWidth(), Geometry::screenHeight());
        area->show();
        main = qobject_cast<ToolsViewMiscExtras_MainPage*>(area->getPage(0));
        conv = qobject_cast<ToolsViewMiscExtras_UnitsConverter*>(area->getPage(1));
        ASSERT_NE(main, nullptr);
        ASSERT_NE(conv, nullptr);
    }
    static QStringList texts(QComboBox* combo)
    {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    // Chooses by the shown text, so a test doesn't depend on row numbers. Choosing the text that
    // is already current changes no index, so the combo reports no change. The assert leaves only
    // this helper and needs it to return void.
    static void pick(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    QString from() const { return conv->fromValueDisplay()->text(); }
    QString to() const { return conv->toValueDisplay()->text(); }
    // Opening the keypad through this side's button is what ties the next entry to the from value;
    // enter() then types and accepts. Without the opening, an accepted entry changes neither side.
    void enterFrom(const QString& text)
    {
        emit conv->fromKeyboardButton()->takeAction(0);
        enter(conv->keypad(), text);
    }
    void enterTo(const QString& text)
    {
        emit conv->toKeyboardButton()->takeAction(0);
        enter(conv->keypad(), text);
    }

    std::unique_ptr<ToolsViewMiscExtras> area;
    // Both pointers refer to pages of the current area, so they are good only as long as it lives;
    // build() sets them together with it.
    ToolsViewMiscExtras_MainPage* main = nullptr;
    ToolsViewMiscExtras_UnitsConverter* conv = nullptr;
};

// One row of the conversion table: the quantity and units to pick, an optional entry, and the
// exact text each side must show afterwards, group separators and rounding included.
struct ConversionCase
{
    const char* name;
    const char* type;
    const char* fromUnit;
    const char* toUnit;
    // Tells which side the entry is typed on; the other side is then the computed one. It has no
    // effect when entry is null.
    bool enterOnToSide;
    // Null means nothing is typed, so the starting value of 1 on the from side is what gets
    // converted.
    const char* entry;
    const char* fromShown;
    const char* toShown;
};

class ExtrasConversion : public Extras, public ::testing::WithParamInterface<ConversionCase>
{
};
} // namespace

TEST_F(Extras, StartsWithAreaAcresToAcresAndOne)
{
    build();
    EXPECT_EQ(texts(conv->typeCombo()), (QStringList{"Area", "Length", "Volume"}));
    EXPECT_EQ(conv->typeCombo()->currentData().toInt(), 0);
    // The item data is not the row: Volume stands in row 2 but carries 3. Code that needs the
    // quantity has to read the data.
    EXPECT_EQ(conv->typeCombo()->itemData(2).toInt(), 3);
    EXPECT_EQ(conv->fromUnitsCombo()->currentText(), "acres");
    EXPECT_EQ(conv->toUnitsCombo()->currentText(), "acres");
    EXPECT_EQ(from(), "1");
    EXPECT_EQ(to(), "1");
    EXPECT_EQ(conv->fromLabel()->text(), "From:");
    EXPECT_EQ(conv->toLabel()->text(), "To:");
    EXPECT_EQ(main->title(), "Extras");
    EXPECT_EQ(conv->title(), "Units Converter");
}

TEST_F(Extras, UnitListsPerQuantity)
{
    build();
    pick(conv->typeCombo(), "Length");
    EXPECT_EQ(texts(conv->fromUnitsCombo()), (QStringList{"feet", "inches", "meters", "miles"}));
    // The two length lists differ in order: here miles come before meters. A row number taken from
    // one list therefore picks another unit in the other.
    EXPECT_EQ(texts(conv->toUnitsCombo()), (QStringList{"feet", "inches", "miles", "meters"}));
    // Row 2 of this list is miles, whose unit number is 3.
    EXPECT_EQ(conv->toUnitsCombo()->itemData(2).toInt(), 3);
    pick(conv->typeCombo(), "Volume");
    const QStringList volumes{"gallons (UK)", "gallons (US)", "liters",    "ounce (UK)",
                              "ounce (US)",   "pint (US)",    "quart (UK)", "quart (US)"};
    EXPECT_EQ(texts(conv->fromUnitsCombo()), volumes);
    EXPECT_EQ(texts(conv->toUnitsCombo()), volumes);
    // Unit numbers in the order of the rows. The rows are sorted by their text, so the numbers
    // jump: row 0, gallons (UK), carries 6 and row 2, liters, carries 5.
    const int volumeUnits[] = {6, 7, 5, 1, 0, 2, 3, 4};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(conv->fromUnitsCombo()->itemData(i).toInt(), volumeUnits[i]) << i;
}

TEST_P(ExtrasConversion, ShowsTheConvertedValue)
{
    const ConversionCase& c = GetParam();
    build(QLocale(QLocale::English, QLocale::UnitedStates));
    // The type must be picked first, because it refills both unit lists; units picked before it
    // would be lost to the reset.
    pick(conv->typeCombo(), c.type);
    pick(conv->fromUnitsCombo(), c.fromUnit);
    pick(conv->toUnitsCombo(), c.toUnit);
    if (c.entry)
    {
        // The side typed on keeps its entry and the other is computed. With 1 hectare on the to
        // side, the from side shows 1 / 0.40469 = 2.47103 acres.
        if (c.enterOnToSide)
            enterTo(c.entry);
        else
            enterFrom(c.entry);
    }
    EXPECT_EQ(from(), c.fromShown);
    EXPECT_EQ(to(), c.toShown);
}

// Results show six significant digits. One mile gives 1,609.35 meters, but 1000 miles give
// 1,609,350, which has seven digits before the decimal point and so switches to the exponent form.
// The case names become part of the test names and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Units, ExtrasConversion,
    ::testing::Values(ConversionCase{"acreToHectare", "Area", "acres", "hectares", false, nullptr, "1", "0.40469"},
                      ConversionCase{"hectareToAcre", "Area", "acres", "hectares", true, "1", "2.47103", "1"},
                      ConversionCase{"usGallonToLiter", "Volume", "gallons (US)", "liters", false, "1", "1", "3.78541"},
                      ConversionCase{"mileToMeter", "Length", "miles", "meters", false, "1", "1", "1,609.35"},
                      ConversionCase{"meterToFoot", "Length", "meters", "feet", false, "1", "1", "3.28083"},
                      ConversionCase{"thousandMiles", "Length", "miles", "meters", false, "1000", "1,000",
                                     "1.60935e+06"},
                      ConversionCase{"squareMeters", "Area", "hectares", "square meters", false, "2.5", "2.5",
                                     "25,000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Extras, ANewUnitRecomputesItsOwnSide)
{
    build();
    pick(conv->typeCombo(), "Volume");
    pick(conv->fromUnitsCombo(), "gallons (US)");
    pick(conv->toUnitsCombo(), "liters");
    enterFrom("1");
    ASSERT_EQ(to(), "3.78541");
    // The to value stays; the from value becomes 3.78541 times the reverse of 4.54609.
    pick(conv->fromUnitsCombo(), "gallons (UK)");
    EXPECT_EQ(to(), "3.78541");
    // 3.78541 / 4.54609 = 0.832674: the from side is worked back from the to value, not kept at
    // the 1 that was typed.
    EXPECT_EQ(from(), "0.832674");
    // Compares the stored number and not its text, so it also catches a value that was rounded to
    // the six digits shown.
    EXPECT_DOUBLE_EQ(conv->fromValue(), 3.78541 * (1.0 / 4.54609));
}

TEST_F(Extras, ChangingTheTypeResetsBothSidesWithoutMixingUnits)
{
    build();
    pick(conv->typeCombo(), "Length");
    pick(conv->toUnitsCombo(), "miles");
    // 5280 feet make 1 mile, so both sides hold length values and the to side holds a length unit
    // when the type changes.
    enterFrom("5280");
    ASSERT_EQ(from(), "5280");
    ASSERT_EQ(to(), "1");
    // "miles" (3) is no area unit: it must never reach the area table.
    pick(conv->typeCombo(), "Area");
    EXPECT_EQ(conv->fromUnitsCombo()->currentText(), "acres");
    EXPECT_EQ(conv->toUnitsCombo()->currentText(), "acres");
    EXPECT_EQ(from(), "1");
    EXPECT_EQ(to(), "1");
    // Picking a unit after the reset shows that the from side really holds 1 again: a leftover
    // 5280 would give a far larger number than 0.40469.
    pick(conv->toUnitsCombo(), "hectares");
    EXPECT_EQ(to(), "0.40469");
}

TEST_F(Extras, OnlyTheSideOpenedLastTakesTheKeypadEntry)
{
    build(QLocale::c(), Geometry::SVGA);
    pick(conv->toUnitsCombo(), "hectares");
    // Opens the keypad for the from side and leaves it without accepting, so that side has been
    // opened but has had no entry when the to side is opened next.
    emit conv->fromKeyboardButton()->takeAction(0);
    EXPECT_TRUE(conv->keypad()->isVisible());
    // The current value is offered selected, so the first key typed replaces it.
    EXPECT_EQ(conv->keypad()->lineEdit()->selectedText(), "1");
    EXPECT_EQ(conv->keypad()->size(), Quenmark::Common::pageSizeWithSideBar());
    conv->keypad()->hide();
    enterTo("2");
    // If the earlier opening were still in force, the 2 would land on the from side as well.
    // Instead from is computed: 2 / 0.40469 = 4.94205.
    EXPECT_EQ(to(), "2");
    EXPECT_EQ(from(), "4.94205");
    EXPECT_FALSE(conv->keypad()->isVisible());
    enter(conv->keypad(), "7"); // a stray accept without a new opening changes nothing
    EXPECT_EQ(to(), "2");
}

TEST_F(Extras, CalculatorAndConverterButtons)
{
    build(QLocale::c(), Geometry::SVGA);
    EXPECT_EQ(main->calculatorButton()->text(), "Calculator");
    EXPECT_EQ(main->unitsConverterButton()->text(), "Units Converter");
    // The second round checks that the calculator can be opened again after it was hidden, at the
    // same size.
    for (int press = 0; press < 2; ++press)
    {
        emit main->calculatorButton()->takeAction(0);
        EXPECT_TRUE(main->calculator()->isVisible()) << press;
        EXPECT_EQ(main->calculator()->size(), Quenmark::Common::pageSizeWithNarrowBar()) << press;
        main->calculator()->hide();
    }
    emit main->unitsConverterButton()->takeAction(0);
    EXPECT_EQ(area->currentIndex(), 1);
    EXPECT_EQ(area->header()->context(), "Extras->Units Converter");
    // The header's back signal leads from the converter to the area's main page, the same way the
    // operator returns.
    emit area->header()->goBack();
    EXPECT_EQ(area->currentIndex(), 0);
}

TEST_F(Extras, TheToolsTabBuildsBothAreas)
{
    // Uses start() and not build(), because here the tab must create the extras area itself; the
    // fixture's own area, main and conv stay null.
    start();
    ToolsView tab(nullptr);
    tab.resize(Geometry::screenWidth(), Geometry::screenHeight());
    tab.show();
    ToolsViewMisc* tools = tab.toolsMenu();
    emit tools->extrasButton()->takeAction(0);
    auto* extras = qobject_cast<ToolsViewMiscExtras*>(tools->extrasArea());
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(tools->menuStack()->currentWidget(), extras);
    EXPECT_EQ(extras->header()->context(), "Tools->Extras");
    extras->showPage(1);
    // Two steps back are needed from page 1: the first returns to the extras main page, the second
    // leaves the area for the top page of the tools menu.
    emit extras->header()->goBack();
    emit extras->header()->goBack();
    EXPECT_TRUE(tools->showsTopPage());

    ToolsViewConsole* console = tab.consoleMenu();
    emit console->wifiButton()->takeAction(0);
    // The WiFi area is looked up as the current widget of the console's stack, so the cast checks
    // both that the button switched the stack and that the right area came up.
    auto* wifi = qobject_cast<ToolsViewConsoleWifi*>(console->menuStack()->currentWidget());
    ASSERT_NE(wifi, nullptr);
    EXPECT_EQ(wifi->currentIndex(), 0);
    EXPECT_EQ(wifi->header()->context(), "Console->WiFi");
}

}  // namespace ExtrasPageTestFile
