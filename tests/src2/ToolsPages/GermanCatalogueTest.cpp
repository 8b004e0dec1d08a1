// The console's German as it ships: the built catalogue beside the program, chosen through the
// culture setting, puts German on the pages, the keypad and the unit words.
#include "ToolsPagesFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "Widgets/CalculatorWidget.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/DisplayUnits.h"
#include "ToolsPages/ToolsViewConsoleCulture_MainPage.h"
#include "TestEnv.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>

namespace GermanCatalogueTestFile {

using QMLanguageManager::LanguageManager;
using namespace ToolsViewWidgets;

namespace
{
class German : public ToolsTest::Fixture
{
protected:
    // The console's own catalogues, and nothing else, beside the "program"; German chosen.
    void startInGerman()
    {
        start();
        const QString folder = QString::fromStdString(TestEnv::root()) + "/langs";
        QDir().mkpath(folder);
        for (const QString& file : QDir(SV_CONSOLE_QM_DIR).entryList({"quenmark_*.qm"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(QString(SV_CONSOLE_QM_DIR) + "/" + file, folder + "/" + file));
        LanguageManager::setTranslationFolderForTest(folder);
        ConfigSettings::Culture::language()->setValue("de");
        ASSERT_EQ(LanguageManager::instance()->currentLanguageFile(), "quenmark_de.qm");
    }
};

struct Visible
{
    const char* context;
    const char* source;
    const char* comment;
    const char* german;
};

// Texts from every corner the operator meets: tabs' pages, pop-ups, the status bar, the tools
// pages, the guidance bar's eight-letter words and the placeholders inside sentences.
const Visible kVisible[] = {
    {"CPopupQuery", "Cancel", nullptr, "Abbrechen"},
    {"HomeView", "Close Job", "button", "Auftrag schließen"},
    {"JobView_MultiJob", "Start Job", nullptr, "Auftrag starten"},
    {"GuidanceBar", "No GPS", "very limited space - no more than 8 characters", "Kein GPS"},
    {"GuidanceBarWidgets::GuidanceBarInfoChoiceWidget", "Total Applied Area", "button", "Behandelte Fläche"},
    {"QMBoundaryArbitrator::BoundaryArbitrator", "Area bounded = %L1 %2", "%L1 is the value, %2 is the units",
     "Umgrenzte Fläche = %L1 %2"},
    {"StatusBarWidgets::PvaStatusInfoWidget", "Number of Sections: %L1", nullptr, "Anzahl Teilbreiten: %L1"},
    {"ToolsViewWidgets::ToolsViewConfiguration", "Implement", "menu button", "Gerät"},
    {"ToolsViewWidgets::ToolsViewManagement", "Machine Settings", "menu button", "Maschinenprofile"},
    {"ToolsViewWidgets::ToolsViewConfigImplement_Standard", "Guidance Width", "setting label", "Leitlinienabstand"},
    {"LibPlatformHardware::PowerNotifier", "Please Wait", nullptr, "Bitte warten"},
    {"NumericKeypadWidget", ".", nullptr, ","},
    {"QObject", "km/h", "Abbr for kilometers per hour", "km/h"},
};

TEST_F(German, ChosenByTheCultureSettingItTranslatesWhatTheOperatorSees)
{
    startInGerman();
    LanguageManager* languages = LanguageManager::instance();
    ASSERT_EQ(languages->languageCount(), 2);
    EXPECT_EQ(languages->languageName(0), "Deutsch");
    EXPECT_EQ(languages->languageWord(0), "Sprache");
    EXPECT_EQ(QLocale().name(), "de_DE");
    for (const Visible& v : kVisible)
    {
        EXPECT_EQ(QCoreApplication::translate(v.context, v.source, v.comment), QString::fromUtf8(v.german))
            << v.context << " " << v.source;
    }
}

// The unit words come from a helper without a class of its own: their lookups must find the texts
// under the same context the catalogue files them in.
TEST_F(German, UnitWordsOfTheToolsPagesAreGerman)
{
    startInGerman();
    EXPECT_EQ(displayUnit(UnitKind::Length, false).word, QString::fromUtf8("Fuß"));
    EXPECT_EQ(displayUnit(UnitKind::ShortLength, false).word, "Zoll");
    EXPECT_EQ(displayUnit(UnitKind::Length, true).word, "Meter");
    EXPECT_EQ(displayUnit(UnitKind::Seconds, true).abbreviation, "s");
    EXPECT_EQ(displayUnit(UnitKind::Seconds, true).word, "Sekunden");
    EXPECT_EQ(displayUnit(UnitKind::Pressure, false).abbreviation, "psi");
}

TEST_F(German, APageBuiltInGermanShowsNoEnglishWord)
{
    startInGerman();
    ToolsViewConsoleCulture_MainPage page(nullptr);
    page.show();
    QStringList texts;
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty())
            texts << button->text();
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    EXPECT_TRUE(texts.contains("Einheiten")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Sprache")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Zeitzone")) << texts.join(" | ").toStdString();
    for (const char* english : {"Units", "Language", "Time Zone", "Cultural"})
        EXPECT_FALSE(texts.contains(english)) << english;
    EXPECT_EQ(page.languageCombo()->currentText(), "Deutsch");
}

// The keypad and the calculator type the German decimal comma, and the keypad reads it back.
TEST_F(German, DecimalKeysTypeTheComma)
{
    startInGerman();
    CalculatorWidget calculator("", false, false);
    QStringList captions;
    for (QAbstractButton* button : calculator.findChildren<QAbstractButton*>())
        captions << button->text();
    EXPECT_TRUE(captions.contains(",")) << captions.join(" ").toStdString();
    EXPECT_FALSE(captions.contains("."));
    EXPECT_EQ(NumericKeypadWidget::parse("1,5"), 1.5);
}
} // namespace

}  // namespace GermanCatalogueTestFile
