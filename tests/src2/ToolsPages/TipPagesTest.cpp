// The nozzle tip area: series and capacity lists from the tip catalogue, the droplet size monitor
// behind its agreement, and tips put into presets and made current.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/RateSettings.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewConfigTip.h"
#include "ToolsPages/ToolsViewConfigTip_Capacity.h"
#include "ToolsPages/ToolsViewConfigTip_Presets.h"
#include "ToolsPages/ToolsViewConfigTip_Series.h"

#include <QLabel>
#include <QStackedLayout>

namespace TipPagesTestFile {

using namespace ToolsViewWidgets;

namespace
{
// Moves through the tip area's three pages and checks the lists, the presets and the stored tip
// settings against the tip catalogue. build() makes the area and fetches its pages as plain
// pointers that stay valid while the area lives. The path under test runs from a preset's change
// button to a series, then to a tip, and back to the presets with that tip stored. Choosing
// Enabled for the monitor opens an agreement query, which query() finds and answer() closes.
// Buttons carry their series or tip number as their id, and press() sends it along.
class Tips : public ToolsTest::Fixture
{
protected:
    void build()
    {
        // A test may call start() earlier to keep its output apart, so it is not repeated here.
        if (!app)
            start();
        area = std::make_unique<ToolsViewConfigTip>(nullptr, nullptr);
        area->show();
        presets = qobject_cast<ToolsViewConfigTip_Presets*>(area->getPage(0));
        series = qobject_cast<ToolsViewConfigTip_Series*>(area->getPage(1));
        capacity = qobject_cast<ToolsViewConfigTip_Capacity*>(area->getPage(2));
        // Each cast gives null if a page has another type or place, and the test would then fail
        // here and not at a later use.
        ASSERT_TRUE(presets && series && capacity);
    }
    void TearDown() override
    {
        // The widgets go before the base class takes down what they run on. Left to the
        // destructor, the area would outlive Fixture::TearDown().
        area.reset();
        Fixture::TearDown();
    }
    static QList<QuenmarkPushButton*> buttonsOf(QWidget* w)
    {
        return w->findChildren<QuenmarkPushButton*>();
    }
    QuenmarkPushButton* seriesButton(int s) const
    {
        for (QuenmarkPushButton* b : buttonsOf(series))
            if (b->iId() == s)
                return b;
        return nullptr;
    }
    // The tip buttons of the list now shown on the capacity page.
    QList<QuenmarkPushButton*> shownTips() const { return buttonsOf(capacity->seriesStack()->currentWidget()); }
    static void press(QuenmarkPushButton* b) { emit b->takeAction(b->iId()); }
    // Gives null when nothing is on show, and also when the overlay on show is not a query.
    static CPopupQuery* query() { return qobject_cast<CPopupQuery*>(COverlayManager::pclGetInstance()->pclGetCurrent()); }
    static void answer(int index)
    {
        CPopupQuery* q = query();
        // As a failed ASSERT ends just this helper, a caller that needs the query for later lines
        // has to check it as well.
        ASSERT_NE(q, nullptr);
        QuenmarkPushButton* button = q->pclGetForm()->pclGetButton(index);
        emit button->Released(button->iId());
        QApplication::processEvents();
    }
    void choose(const QString& text)
    {
        SettingComboBox* combo = presets->enableDsmCombo();
        combo->setCurrentIndex(combo->findText(text));
    }
    // The widgets that follow the monitor setting: the current tip's caption and label, and three
    // for each of five presets, so 2 + 5 x 3 = 17. The combo box is left out because it must stay
    // usable to turn the monitor on.
    QList<QWidget*> seventeen() const
    {
        QList<QWidget*> out{presets->currentTipCaption(), presets->currentTipLabel()};
        for (int r = 0; r < 5; ++r)
            out << presets->presetCaption(r) << presets->presetButton(r) << presets->changeButton(r);
        return out;
    }
    int enabledCount() const
    {
        int n = 0;
        for (QWidget* w : seventeen())
            n += w->isEnabled() ? 1 : 0;
        return n;
    }
    // Takes a tip's index in the catalogue, which is also the id of its button, and gives the name
    // that the settings store.
    static QString name(int tip)
    {
        VaxmorTipTable::VaxmorTipInfo info{};
        VaxmorTipTable::getTipInfo(info, tip);
        return QString::fromLatin1(info.stTip.pacName);
    }

    std::unique_ptr<ToolsViewConfigTip> area;
    ToolsViewConfigTip_Presets* presets = nullptr;
    ToolsViewConfigTip_Series* series = nullptr;
    ToolsViewConfigTip_Capacity* capacity = nullptr;
};
} // namespace

TEST_F(Tips, SeriesListAndEachSeriesTipsFromTheCatalogue)
{
    // Started outside the capture, so that the log holds nothing but what building the area prints
    // and can be compared as a whole.
    start();
    testing::internal::CaptureStdout();
    build();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "Preloading tip images.\n");
    EXPECT_EQ(area->currentIndex(), 0);

    const QList<QuenmarkPushButton*> all = buttonsOf(series);
    ASSERT_EQ(all.size(), 25);
    // With 25 buttons in all and one found for every number from 1 to 25, no series is missing or
    // doubled.
    for (int s = 1; s <= 25; ++s)
    {
        QuenmarkPushButton* b = seriesButton(s);
        ASSERT_NE(b, nullptr) << s;
        EXPECT_EQ(b->text(), QtDropSizeWidget::tipDescriptionText(s));
        EXPECT_FALSE(b->icon().isNull()) << s;
    }
    EXPECT_EQ(series->promptLabel()->text(), "Select Tip Series:");

    // Series 13 comes up twice with another in between, to show that returning to a series gives
    // the same list again, without repeated or left-over tips.
    for (int s : {1, 13, 25, 13})
    {
        area->showPage(ToolsViewConfigTip::SeriesPageId);
        press(seriesButton(s));
        EXPECT_EQ(area->getPage(area->currentIndex()), capacity);
        QStringList expected;
        // The expected names are gathered in catalogue order, and the comparison below demands
        // that same order from the buttons.
        for (int t = 0; t < VaxmorTipTable::I_TIP_COUNT; ++t)
        {
            VaxmorTipTable::VaxmorTipInfo info{};
            VaxmorTipTable::getTipInfo(info, t);
            if (info.iSeries == s)
                expected << name(t);
        }
        QStringList shown;
        for (QuenmarkPushButton* b : shownTips())
            shown << b->text();
        EXPECT_EQ(shown, expected) << s;
        // Back leads to the series page, and from there to the presets.
        area->retreatToPreviousPage();
        EXPECT_EQ(area->getPage(area->currentIndex()), series);
        // This second step back returns to the presets, so every round starts from the same page.
        area->retreatToPreviousPage();
    }
    EXPECT_EQ(capacity->promptLabel()->text(), "Select Tip Capacity:");
}

TEST_F(Tips, MonitorIsEnabledOnlyAfterTheAgreementIsAccepted)
{
    build();
    EXPECT_EQ(presets->enableDsmCombo()->currentText(), "Disabled");
    // With the monitor off all 17 widgets are disabled, although the texts they show are still
    // filled in.
    EXPECT_EQ(enabledCount(), 0);
    EXPECT_EQ(presets->currentTipLabel()->text(), "--");
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(presets->presetButton(r)->text(), "--");
    EXPECT_EQ(presets->presetCaption(3)->text(), "Tip Preset 4");

    choose("Enabled");
    ASSERT_NE(query(), nullptr);
    EXPECT_TRUE(query()->pclGetForm()->text().startsWith("The information presented herein"));
    EXPECT_EQ(query()->pclGetForm()->pclGetButton(0)->text(), "Accept");
    EXPECT_EQ(query()->pclGetForm()->pclGetButton(1)->text(), "Decline");
    // Choosing Enabled stores nothing yet; acceptance is written when the query is answered.
    EXPECT_FALSE(ConfigSettings::TipInfo::dsmEulaAccepted()->value());
    // Decline puts the combo box back to Disabled, and that change must not open another query.
    answer(1);
    EXPECT_EQ(presets->enableDsmCombo()->currentText(), "Disabled");
    EXPECT_FALSE(ConfigSettings::TipInfo::dsmEulaAccepted()->value());
    EXPECT_EQ(enabledCount(), 0);
    EXPECT_EQ(query(), nullptr);

    choose("Enabled");
    answer(0);
    EXPECT_TRUE(ConfigSettings::TipInfo::dsmEulaAccepted()->value());
    // All 17 are enabled, including presets that hold no tip. The rule is stricter after a tip is
    // stored, as a later test shows.
    EXPECT_EQ(enabledCount(), 17);
    EXPECT_TRUE(presets->enableDsmCombo()->isEnabled());

    // A language change refills the choice without asking again.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(presets, &change);
    EXPECT_EQ(presets->enableDsmCombo()->currentText(), "Enabled");
    EXPECT_EQ(query(), nullptr);

    // Turning the monitor off needs no answer and withdraws the stored acceptance, which is why
    // the next Enabled asks again.
    choose("Disabled");
    EXPECT_EQ(query(), nullptr);
    EXPECT_FALSE(ConfigSettings::TipInfo::dsmEulaAccepted()->value());
    EXPECT_EQ(enabledCount(), 0);
    choose("Enabled");
    EXPECT_NE(query(), nullptr); // asked again
}

TEST_F(Tips, PlusPutsTheChosenTipIntoThePresetAndMakesItCurrent)
{
    // Stored before build(), so the monitor opens enabled without the agreement query getting in
    // the way.
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(true);
    build();
    // The preset to fill is chosen here and has to be remembered across the series and capacity
    // pages until a tip is pressed.
    press(presets->changeButton(3));
    EXPECT_EQ(area->getPage(area->currentIndex()), series);
    press(seriesButton(7));
    const QList<QuenmarkPushButton*> tips = shownTips();
    // The second tip is used below, so the list must have at least two entries.
    ASSERT_GE(tips.size(), 2);
    QuenmarkPushButton* chosen = tips.at(1);
    const int tip = chosen->iId();
    press(chosen);

    EXPECT_EQ(ConfigSettings::TipInfo::tipPreset(3)->value(), name(tip));
    EXPECT_EQ(ConfigSettings::TipInfo::currentTip()->value(), name(tip));
    EXPECT_EQ(presets->presetButton(3)->text(), name(tip));
    EXPECT_TRUE(presets->presetButton(3)->styleSheet().startsWith("background-color: rgb("));
    EXPECT_EQ(presets->currentTipLabel()->text(), name(tip));
    EXPECT_EQ(area->currentIndex(), 0);
    // The way back is cleared as well, so a step back from the presets does not lead into the
    // finished choice.
    EXPECT_TRUE(area->history().isEmpty());
    // Only presets holding a known tip stay enabled after a store.
    EXPECT_TRUE(presets->presetButton(3)->isEnabled());
    // Preset 0 was left empty, so storing a tip in preset 3 disables it.
    EXPECT_FALSE(presets->presetButton(0)->isEnabled());
}

TEST_F(Tips, PresetsMakeTheirTipCurrentAndUnknownNamesAreErased)
{
    ConfigSettings::TipInfo::dsmEulaAccepted()->setValue(true);
    // Three stored names are set up before the page opens: a known one, an unknown one in a preset
    // and an unknown one as the current tip.
    ConfigSettings::TipInfo::tipPreset(0)->setValue(name(5));
    ConfigSettings::TipInfo::tipPreset(1)->setValue("NoSuchTip-99");
    ConfigSettings::TipInfo::currentTip()->setValue("Retired-01");
    build();
    // The list holds catalogue indexes, with -1 for a preset without a known tip.
    EXPECT_EQ(presets->presetTips(), (QList<int>{5, -1, -1, -1, -1}));
    // The unknown name is removed from the setting itself, not merely hidden on the button.
    EXPECT_EQ(ConfigSettings::TipInfo::tipPreset(1)->value(), "");
    EXPECT_EQ(presets->presetButton(1)->text(), "--");
    // An unknown current tip shows "--" but stays stored.
    EXPECT_EQ(presets->currentTipLabel()->text(), "--");
    EXPECT_EQ(ConfigSettings::TipInfo::currentTip()->value(), "Retired-01");
    // With the monitor on, even "--" presets are enabled, and touching one changes nothing.
    EXPECT_TRUE(presets->presetButton(1)->isEnabled());
    press(presets->presetButton(1));
    EXPECT_EQ(ConfigSettings::TipInfo::currentTip()->value(), "Retired-01");

    press(presets->presetButton(0));
    // Pressing a filled preset replaces the unknown name that was kept until now, and the label
    // shows the new tip at once.
    EXPECT_EQ(ConfigSettings::TipInfo::currentTip()->value(), name(5));
    EXPECT_EQ(presets->currentTipLabel()->text(), name(5));
    EXPECT_TRUE(presets->currentTipLabel()->isEnabled());

    // The captions act as help buttons; each press adds one message, in the order pressed.
    press(presets->presetCaption(2));
    press(presets->dsmCaption());
    ASSERT_EQ(services.shown.size(), 2);
    EXPECT_EQ(services.shown.at(0), "info|Tip Presets|Tip presets allow saving of up to five tips for quick recall.");
    EXPECT_TRUE(services.shown.at(1).startsWith("info|Droplet Size Monitor|When a Pressure Sensor is present"));
}

}  // namespace TipPagesTestFile
