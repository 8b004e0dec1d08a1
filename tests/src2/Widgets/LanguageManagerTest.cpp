/*
 * Checks how LanguageManager lists translation files, picks one at start, switches between them
 * and passes the change on to widgets, the stored culture settings and Qt's default locale. Each
 * test creates the application first, then prepares the folder or the stored language if it needs
 * to, and only then asks for the instance, whose initial choice depends on both. Languages are
 * addressed by their index in the list, which follows the file names in alphabetical order.
 */
#include "ConfigSettings/CultureSettings.h"
#include "GuiTestApp.h"
#include "Widgets/LanguageManager.h"
#include "TestEnv.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace LanguageManagerTestFile {

using QMLanguageManager::LanguageManager;

namespace
{
// Sets its text through the translation on every language change, as the console's widgets do.
class CWordLabel : public QLabel
{
public:
    // No language-change event arrives for a new label, so it fetches its first text itself.
    CWordLabel() { vRetranslate(); }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            vRetranslate();
        QLabel::changeEvent(event);
    }

private:
    void vRetranslate() { setText(QCoreApplication::translate("LanguageManager", "Language")); }
};

// A folder of translation files for one test: copies of the console's and test-only ones.
QString folderWith(const QStringList& files)
{
    // The tests call this before they ask for the manager's instance, so that it lists this folder
    // and not the one beside the program. An empty list leaves an empty folder.
    const QString folder = QString::fromStdString(TestEnv::root()) + "/langs";
    QDir().mkpath(folder);
    for (const QString& file : files)
    {
        const QString from = QString(SV_CONSOLE_QM_DIR) + "/" + file;
        // The console's own file wins; the folder of test-only files is the fallback. QFile::copy
        // does not overwrite, so a name given twice would fail the check below.
        const QString source = QFile::exists(from) ? from : QString(SV_WIDGETS_TEST_QM_DIR) + "/" + file;
        EXPECT_TRUE(QFile::copy(source, folder + "/" + file)) << file.toStdString();
    }
    LanguageManager::setTranslationFolderForTest(folder);
    return folder;
}

TEST(LanguageManager, BesideTheProgramEnUsIsPreferredOverTheFirstFile)
{
    GuiTestApp app;
    LanguageManager* languages = LanguageManager::instance();
    ASSERT_EQ(languages->languageCount(), 2);
    EXPECT_EQ(languages->languageFile(0), "quenmark_de.qm");
    EXPECT_EQ(languages->languageFile(1), "quenmark_en-US.qm");
    EXPECT_EQ(languages->languageName(0), "Deutsch");
    EXPECT_EQ(languages->languageWord(0), "Sprache");
    // German comes first in the list, yet index 1 is chosen. The choice is also written to the
    // settings, split into language "en" and country "US", and sets the default locale.
    EXPECT_EQ(languages->currentLanguage(), 1);
    EXPECT_EQ(languages->currentLanguageName(), "English-US");
    EXPECT_EQ(languages->currentLanguageWord(), "Language");
    EXPECT_EQ(ConfigSettings::Culture::language()->value(), "en");
    EXPECT_EQ(ConfigSettings::Culture::country()->value(), "US");
    EXPECT_EQ(QLocale().name(), "en_US");
}

TEST(LanguageManager, SwitchingRetranslatesAndReports)
{
    GuiTestApp app;
    LanguageManager* languages = LanguageManager::instance();
    CWordLabel label;
    label.show();
    EXPECT_EQ(label.text(), "Language");
    QSignalSpy about(languages, &LanguageManager::aboutToChangeLanguage);
    // The signal is overloaded, so qOverload has to name the variant: one without arguments, one
    // with the old and the new index.
    QSignalSpy changed(languages, qOverload<>(&LanguageManager::languageChanged));
    QSignalSpy changedFrom(languages, qOverload<int, int>(&LanguageManager::languageChanged));

    languages->selectLanguage(0);
    // No event loop runs here and Qt posts the event to top-level widgets, so the label keeps its
    // old word until the queue is flushed.
    QCoreApplication::sendPostedEvents(); // the language-change events
    EXPECT_EQ(label.text(), "Sprache");
    EXPECT_EQ(about.value(0), (QList<QVariant>{1, 0}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changedFrom.value(0), (QList<QVariant>{1, 0}));
    EXPECT_EQ(ConfigSettings::Culture::language()->value(), "de");
    // The German file name has no country part, so the country of the language before must be
    // cleared and not left as "US".
    EXPECT_EQ(ConfigSettings::Culture::country()->value(), "");
    EXPECT_EQ(QLocale().language(), QLocale::German);
    EXPECT_EQ(QLocale().toString(1.5), "1,5");

    languages->selectLanguage(0); // already selected: nothing at all
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(changed.count(), 1);

    languages->selectLanguage(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(label.text(), "Language");
    // The second entry is the switch back from 0 to 1, which also shows that choosing the selected
    // language again added none in between.
    EXPECT_EQ(changedFrom.value(1), (QList<QVariant>{0, 1}));
}

TEST(LanguageManager, StoredLanguageWithoutCountryPicksItsFile)
{
    GuiTestApp app;
    // Stored before the instance is asked for, so it decides the initial choice; a language
    // without a country is enough to match a file that has none either.
    ConfigSettings::Culture::language()->setValue("de");
    LanguageManager* languages = LanguageManager::instance();
    EXPECT_EQ(languages->currentLanguageFile(), "quenmark_de.qm");
    EXPECT_EQ(ConfigSettings::Culture::country()->value(), "");
}

TEST(LanguageManager, LanguageWithoutCountrySetsTheLocaleFromItsCode)
{
    GuiTestApp app;
    folderWith({"quenmark_de.qm", "quenmark_en-US.qm", "quenmark_ja.qm"});
    LanguageManager* languages = LanguageManager::instance();
    ASSERT_EQ(languages->languageCount(), 3);
    EXPECT_EQ(languages->languageFile(2), "quenmark_ja.qm");
    EXPECT_EQ(languages->languageName(2), QString::fromUtf8("日本語"));
    // The file name gives a language code alone, so the locale has to come from "ja" with an empty
    // country.
    languages->selectLanguage(2);
    EXPECT_EQ(ConfigSettings::Culture::language()->value(), "ja");
    EXPECT_EQ(ConfigSettings::Culture::country()->value(), "");
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

TEST(LanguageManager, NoFilesOfferOnlyBuiltInEnglish)
{
    GuiTestApp app;
    folderWith({});
    LanguageManager* languages = LanguageManager::instance();
    ASSERT_EQ(languages->languageCount(), 1);
    EXPECT_EQ(languages->languageName(0), "English-US");
    EXPECT_EQ(languages->languageWord(0), "Language");
    // The built-in entry has a name and a word but no file. It does not count as selected either:
    // the current index is -1 and the current name is empty, while the locale is still US English.
    EXPECT_TRUE(languages->languageFile(0).isNull());
    EXPECT_EQ(languages->currentLanguage(), -1);
    EXPECT_EQ(languages->currentLanguageName(), "");
    EXPECT_EQ(QLocale().name(), "en_US");
}

TEST(LanguageManager, UnreadableFileKeepsItsPlaceAndChangesNothing)
{
    GuiTestApp app;
    const QString folder = folderWith({"quenmark_de.qm", "quenmark_en-US.qm"});
    QFile broken(folder + "/quenmark_fr.qm");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation");
    // Closing writes the buffered bytes to disk before the manager looks at the folder.
    broken.close();
    LanguageManager* languages = LanguageManager::instance();
    ASSERT_EQ(languages->languageCount(), 3);
    EXPECT_EQ(languages->languageFile(2), "quenmark_fr.qm");
    // A file that cannot be loaded still takes its place in the list, with an empty name, so the
    // indexes match the files in the folder.
    EXPECT_EQ(languages->languageName(2), "");
    QSignalSpy about(languages, &LanguageManager::aboutToChangeLanguage);
    QSignalSpy changed(languages, qOverload<>(&LanguageManager::languageChanged));
    languages->selectLanguage(2);
    // The announcement goes out before the load is tried, so a listener to aboutToChangeLanguage
    // cannot count on a languageChanged to follow. Index, settings and language stay as they were.
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(languages->currentLanguage(), 1);
    EXPECT_EQ(ConfigSettings::Culture::country()->value(), "US");
}
} // namespace

}  // namespace LanguageManagerTestFile
