// The culture page: the units choice, the language list and the restart notice for the two
// languages that need one, and the time zone: its list, its link under the sandbox's root folder
// and the program's own TZ, applied as soon as the page is built.
#include "ToolsPagesFixture.h"

#include "ConsoleAreaShots.h"

#include "ConfigSettings/CultureSettings.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/SettingWidgets.h"
#include "TestEnv.h"
#include "ToolsPages/ToolsViewConsole.h"
#include "ToolsPages/ToolsViewConsoleCulture_MainPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <ctime>
#include <unistd.h>

namespace CulturePageTestFile {

using QMLanguageManager::LanguageManager;
using ToolsViewWidgets::ToolsViewConsoleCulture_MainPage;

namespace
{
// Checks the culture page by what it leaves behind: stored settings, the symbolic link on disk,
// the TZ variable of the test process and the messages collected in services.shown. A test that
// must prepare settings or translations calls start() first and build() afterwards, while one that
// calls build() alone gets start() from it. The order matters because the stored zone is applied
// while the page is constructed, so whatever the page should find has to be in place by then.
// Messages are plain strings with their fields joined by bars, and the tests compare them whole.
QString etcFolder()
{
    return QString::fromStdString(TestEnv::deviceRoot()) + "/etc";
}

// Gives the absolute path the link names even when no file exists there, so the link checks also
// hold on a host without zone files. With no link in place the result is an empty string.
QString linkTarget()
{
    return QFileInfo(ToolsViewConsoleCulture_MainPage::localTimeLink()).symLinkTarget();
}

class Culture : public ToolsTest::Fixture
{
protected:
    // The console's own translations and two test ones, in a sandbox folder.
    void useLanguages()
    {
        const QString folder = QString::fromStdString(TestEnv::root()) + "/langs";
        QDir().mkpath(folder);
        // Both sets end up in one folder because the language manager is given a single folder.
        // QFile::copy does not overwrite, so a file name present in both source folders fails the
        // assertion.
        for (const QString& dir : {QStringLiteral(SV_CONSOLE_QM_DIR), QStringLiteral(SV_TOOLS_TEST_QM_DIR)})
            for (const QString& file : QDir(dir).entryList({"quenmark_*.qm"}, QDir::Files))
                ASSERT_TRUE(QFile::copy(dir + "/" + file, folder + "/" + file)) << file.toStdString();
        LanguageManager::setTranslationFolderForTest(folder);
    }
    void build()
    {
        // Tests that store settings beforehand have already called start(); the check keeps it
        // from running a second time.
        if (!app)
            start();
        // The page does not make this folder itself, and without it no link would be created.
        QDir().mkpath(etcFolder());
        page = std::make_unique<ToolsViewConsoleCulture_MainPage>(nullptr);
        page->show();
    }
    // Returns the position in the language manager's list, or -1 when no language has that file.
    // The combo box keeps this position as item data, since its rows have an order of their own.
    static int indexOfLanguageFile(const QString& file)
    {
        LanguageManager* languages = LanguageManager::instance();
        for (int i = 0; i < languages->languageCount(); ++i)
            if (languages->languageFile(i) == file)
                return i;
        return -1;
    }
    void chooseLanguage(const QString& file)
    {
        SettingComboBox* combo = page->languageCombo();
        combo->setCurrentIndex(combo->findData(indexOfLanguageFile(file)));
        // No event loop runs between the steps of a test, so pending events are delivered here;
        // otherwise a check made right after the switch could still read the old texts.
        QCoreApplication::sendPostedEvents(); // the language-change events
    }
    // The bar is escaped because a bare one means "or" in a regular expression: "^notice|" would
    // also match the empty text and let every message through.
    QStringList notices() const { return services.shown.filter(QRegularExpression("^notice\\|")); }

    std::unique_ptr<ToolsViewConsoleCulture_MainPage> page;
};
} // namespace

TEST_F(Culture, StoredZoneIsLinkedAndSetWhenThePageIsBuilt)
{
    start();
    // Has to be stored before build(), since the constructor reads it.
    ConfigSettings::Culture::timezone()->setValue("Europe/Kiev");
    // An old link in place is replaced, not added to.
    QDir().mkpath(etcFolder());
    // symlink() refuses an existing path, so the result 0 also proves that no link was there
    // before this one.
    ASSERT_EQ(::symlink("/usr/share/zoneinfo/America/Denver", ToolsViewConsoleCulture_MainPage::localTimeLink()
                                                                    .toLocal8Bit()
                                                                    .constData()),
              0);
    build();
    EXPECT_EQ(linkTarget(), "/usr/share/zoneinfo/Europe/Kiev");
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Kiev");
    EXPECT_EQ(page->timeZoneCombo()->currentText(), "Europe - Kiev");
    // QDir::System makes the listing include a link whose target does not exist. The single name
    // shows that no temporary or second link stays behind.
    EXPECT_EQ(QDir(etcFolder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"localtime"});
    // The link lies in the sandbox's root folder, never at the host's own.
    EXPECT_TRUE(ToolsViewConsoleCulture_MainPage::localTimeLink().startsWith(
        QString::fromStdString(TestEnv::deviceRoot())));
}

TEST_F(Culture, BuildingTheConsoleMenuAppliesTheZoneBeforeAnyPageIsShown)
{
    start();
    ConfigSettings::Culture::timezone()->setValue("Europe/Kiev");
    QDir().mkpath(etcFolder());
    // Constructing the menu is enough here: neither the menu nor a page is shown before the
    // checks.
    ToolsViewWidgets::ToolsViewConsole menu(nullptr);
    EXPECT_EQ(linkTarget(), "/usr/share/zoneinfo/Europe/Kiev");
    EXPECT_STREQ(std::getenv("TZ"), "Europe/Kiev");
}

TEST_F(Culture, ChoosingAZoneStoresLinksAndMovesTheProgramsLocalTime)
{
    build();
    EXPECT_EQ(linkTarget(), "/usr/share/zoneinfo/America/Denver"); // the default, applied at once
    QComboBox* combo = page->timeZoneCombo();
    // The list is searched by its readable text, "Asia - Tokyo", while the setting stores the
    // zone's name, "Asia/Tokyo".
    combo->setCurrentIndex(combo->findText("Asia - Tokyo"));
    EXPECT_EQ(ConfigSettings::Culture::timezone()->value(), "Asia/Tokyo");
    EXPECT_EQ(linkTarget(), "/usr/share/zoneinfo/Asia/Tokyo");
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
    // The offset can only be computed from the host's own zone file, so this part is left out
    // where that file is not installed.
    if (QFileInfo::exists("/usr/share/zoneinfo/Asia/Tokyo"))
    {
        const time_t moment = 1700000000;
        tm local{};
        // Unlike localtime, localtime_r is not required to read TZ again, so the offset may also
        // depend on tzset() having been called after the change. Tokyo keeps no daylight saving
        // time: 9 * 3600 = 32400 seconds.
        localtime_r(&moment, &local);
        EXPECT_EQ(local.tm_gmtoff, 9 * 3600);
    }
}

TEST_F(Culture, MissingRootFolderLeavesNoLinkButTheZoneStillApplies)
{
    // Calls start() and makes the page directly, because build() would create the folder whose
    // absence is tested.
    start();
    page = std::make_unique<ToolsViewConsoleCulture_MainPage>(nullptr); // no etc folder to link in
    EXPECT_FALSE(QFileInfo(etcFolder()).exists());
    EXPECT_STREQ(std::getenv("TZ"), "America/Denver");
}

TEST_F(Culture, ZoneListShowsEveryZoneSortedWithReadableNames)
{
    build();
    QComboBox* combo = page->timeZoneCombo();
    // An exact count, so adding or removing a zone in the page's list means changing this number
    // too.
    ASSERT_EQ(combo->count(), 397);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QStringList sorted = shown;
    // Sorts the shown texts, not the zone names, by plain character code, which is the order the
    // page has to match.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shown, sorted);
    struct Case
    {
        const char* zone;
        const char* text;
    };
    // A slash becomes " - " and an underscore a space, while a hyphen inside a name stays, as in
    // Porto-Novo. A name without a slash, such as UTC, is shown unchanged.
    for (const Case& c : {Case{"America/Argentina/Buenos_Aires", "America - Argentina - Buenos Aires"},
                          Case{"UTC", "UTC"}, Case{"America/North_Dakota/New_Salem", "America - North Dakota - New Salem"},
                          Case{"Africa/Porto-Novo", "Africa - Porto-Novo"}})
    {
        const int at = combo->findData(QString(c.zone));
        ASSERT_GE(at, 0) << c.zone;
        EXPECT_EQ(combo->itemText(at), c.text);
    }
    EXPECT_EQ(shown.first(), "Africa - Abidjan");
    EXPECT_EQ(shown.last(), "UTC");
}

TEST_F(Culture, UnitsChoiceIsStoredAndARebuildWritesNothing)
{
    build();
    SettingComboBox* units = page->unitsCombo();
    EXPECT_EQ(units->currentText(), "US");
    units->setCurrentIndex(units->findText("Metric"));
    EXPECT_TRUE(ConfigSettings::Culture::metric()->value());
    EXPECT_EQ(page->unitsCombo()->currentText(), "Metric"); // rebuilt from its own change, choice kept

    // The signal is overloaded, so qOverload picks the variant that carries the bool. The spy
    // starts after the choice above and therefore counts only writes caused by the rebuild.
    QSignalSpy writes(ConfigSettings::Culture::metric(), qOverload<bool>(&ConfigSettings::SettingsValueBool::changed));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(page.get(), &change);
    EXPECT_EQ(writes.count(), 0);
    // Two entries, not four: the rebuild replaces the old items instead of adding to them.
    EXPECT_EQ(units->count(), 2);
    EXPECT_EQ(units->currentText(), "Metric");
    units->setCurrentIndex(units->findText("US"));
    EXPECT_FALSE(ConfigSettings::Culture::metric()->value());
}

TEST_F(Culture, LanguagesAreListedByTheirOwnNamesInOrder)
{
    start();
    useLanguages();
    build();
    SettingComboBox* combo = page->languageCombo();
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    // The order follows the names, not the files: 中 (U+4E2D) comes before 日 (U+65E5), although
    // "ja" would come before "zh".
    EXPECT_EQ(names, (QStringList{"Deutsch", "English-US", QString::fromUtf8("中文"), QString::fromUtf8("日本語")}));
    EXPECT_EQ(combo->currentText(), "English-US");
}

TEST_F(Culture, JapaneseAndChineseAskForARestartInTheLanguageBeingLeft)
{
    start();
    useLanguages();
    build();
    chooseLanguage("quenmark_de.qm"); // between two others: nothing
    EXPECT_TRUE(notices().isEmpty());
    chooseLanguage("quenmark_ja.qm"); // leaving German: told in German
    EXPECT_EQ(notices(),
              QStringList{QString::fromUtf8("notice||Terminal neu starten, damit die neue Sprache richtig erscheint.")});
    EXPECT_EQ(page->helpButton(0)->text(), QString::fromUtf8("単位")); // the switch itself went ahead

    chooseLanguage("quenmark_en-US.qm"); // leaving Japanese: told in Japanese
    ASSERT_EQ(notices().size(), 2);
    EXPECT_EQ(notices().last(), QString::fromUtf8("notice||新しい言語を正しく表示するには再起動が必要です。"));
    EXPECT_EQ(page->helpButton(0)->text(), "Units");

    chooseLanguage("quenmark_zh.qm");
    EXPECT_EQ(notices().size(), 3);
    EXPECT_EQ(LanguageManager::instance()->currentLanguageFile(), "quenmark_zh.qm");

    // The language already current: no notice, no switch.
    QSignalSpy about(LanguageManager::instance(), &LanguageManager::aboutToChangeLanguage);
    // Emitted by hand, because setCurrentIndex() with the index already selected emits nothing.
    emit page->languageCombo()->currentIndexChanged(page->languageCombo()->currentIndex());
    EXPECT_EQ(about.count(), 0);
    EXPECT_EQ(notices().size(), 3);
}

TEST_F(Culture, HelpButtonsExplainTheirSetting)
{
    build();
    // The ids stand for units, language and time zone in that order, and each button's signal is
    // sent with its own id.
    for (int id : {0, 1, 2})
        emit page->helpButton(id)->takeAction(id);
    EXPECT_EQ(services.shown, (QStringList{"info|Units|Defines the system units (US or Metric).",
                                           "info|Language|Defines the system language.",
                                           "info|Time Zone|Establishes the local time zone."}));
}

namespace
{
class CultureShots : public ConsoleShots::AreaShot
{
};
} // namespace

TEST_P(CultureShots, PageFitsItsScreen)
{
    // shoot() opens the area through the given button and returns its findings as texts, so an
    // empty list is a pass and a failure prints them all.
    const QStringList found = shoot("culture", &ToolsViewWidgets::ToolsViewConsole::cultureButton);
    EXPECT_TRUE(found.isEmpty()) << found.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Displays, CultureShots, ConsoleShots::displays(), ConsoleShots::caseName);

}  // namespace CulturePageTestFile
