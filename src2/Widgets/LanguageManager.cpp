/*
 * Lists the translation files of one folder and installs the chosen one in the application. Names,
 * words and file names sit in three parallel lists, and a language is known everywhere by its
 * index in them. instance() triggers loadLanguages once, which picks a start entry from the
 * culture settings and hands it to selectLanguage. That swaps the translator, stores the language
 * and country codes and then tells the listeners.
 */
#include "LanguageManager.h"

#include "ConfigSettings/CultureSettings.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

using QMLanguageManager::LanguageManager;

namespace
{
// The name and the word are also the source texts looked up in each file, so they must match the
// marked texts below, as CONTEXT must match their context.
const char* const BUILT_IN_NAME = "English-US";
const char* const BUILT_IN_WORD = "Language";
const char* const BUILT_IN_LOCALE = "en-US";
const char* const BASE_NAME = "quenmark";
const char* const CONTEXT = "LanguageManager";

// A local static is built on first use, so it does not depend on the order in which static objects
// are initialised.
QString& folderOverride()
{
    static QString folder;
    return folder;
}

// Kept where lupdate sees them, so every translation file carries its own name and word.
[[maybe_unused]] void vTextsForTranslators()
{
    //: This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.
    (void)QT_TRANSLATE_NOOP("LanguageManager", "English-US");
    (void)QT_TRANSLATE_NOOP("LanguageManager", "Language");
}
} // namespace

LanguageManager* LanguageManager::instance()
{
    LanguageManager& manager = Services::service<LanguageManager>(
        "LanguageManager::instance", [] { return std::unique_ptr<LanguageManager>(new LanguageManager); });
    if (!manager.m_bLoaded)
    {
        // Set before loading, because installing a translator sends language change events; code
        // that calls instance() from there gets the manager back without a second load.
        manager.m_bLoaded = true;
        manager.loadLanguages();
    }
    return &manager;
}

void LanguageManager::setTranslationFolderForTest(const QString& folder) { folderOverride() = folder; }

QString LanguageManager::translationFolder()
{
    if (!folderOverride().isEmpty())
        return QDir(folderOverride()).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

LanguageManager::LanguageManager() = default;

QString LanguageManager::languageName(int index) const
{
    SV_ASSERT(index >= 0 && index < languageCount());
    return m_langNames.at(index);
}

QString LanguageManager::languageWord(int index) const
{
    SV_ASSERT(index >= 0 && index < languageCount());
    return m_langWords.at(index);
}

QString LanguageManager::languageFile(int index) const
{
    SV_ASSERT(index >= 0 && index < languageCount());
    return m_langFiles.at(index);
}

// An index of -1 means that no current language is recorded, and these three then return a null
// string.
QString LanguageManager::currentLanguageName() const { return m_current < 0 ? QString() : m_langNames.at(m_current); }

QString LanguageManager::currentLanguageWord() const { return m_current < 0 ? QString() : m_langWords.at(m_current); }

QString LanguageManager::currentLanguageFile() const { return m_current < 0 ? QString() : m_langFiles.at(m_current); }

// Fills the lists in name order and chooses the start language: the file matching the settings,
// else en-US, else the first. Language "de" with country "AT" looks for quenmark_de-AT.qm, and
// without a country for quenmark_de.qm.
void LanguageManager::loadLanguages()
{
    const QString folder = translationFolder();
    const QStringList files = QDir(folder).entryList(QStringList() << QString(BASE_NAME) + "_*.qm", QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty())
    {
        m_langNames << BUILT_IN_NAME;
        m_langWords << BUILT_IN_WORD;
        // The null file name marks the built-in entry; selectLanguage tests for it and uses no
        // translator.
        m_langFiles << QString();
        selectLanguage(0);
        return;
    }

    const QString language = ConfigSettings::Culture::language()->value();
    const QString country = ConfigSettings::Culture::country()->value();
    const QString preferred = country.isEmpty() ? QString("%1_%2.qm").arg(BASE_NAME, language)
                                                : QString("%1_%2-%3.qm").arg(BASE_NAME, language, country);
    const QString fallback = QString("%1_en-US.qm").arg(BASE_NAME);

    m_langNames.clear();
    m_langWords.clear();
    m_langFiles.clear();
    int preferredIndex = -1;
    int fallbackIndex = -1;
    for (const QString& file : files)
    {
        // The probe is only loaded and never installed, so reading a file's own name for its
        // language leaves the application's texts unchanged.
        QTranslator probe;
        QString name;
        QString word;
        if (probe.load(file, folder))
        {
            name = probe.translate(CONTEXT, BUILT_IN_NAME);
            word = probe.translate(CONTEXT, BUILT_IN_WORD);
        }
        // Appended even when the load failed, with empty texts, so that the three lists keep the
        // same index.
        m_langNames << name;
        m_langWords << word;
        m_langFiles << file;
        if (preferredIndex < 0 && file == preferred)
            preferredIndex = m_langFiles.size() - 1;
        if (fallbackIndex < 0 && file == fallback)
            fallbackIndex = m_langFiles.size() - 1;
    }
    selectLanguage(preferredIndex >= 0 ? preferredIndex : fallbackIndex >= 0 ? fallbackIndex : 0);
}

// Selecting the current language does nothing. If the file cannot be loaded, the installed
// translator, the index and the settings stay as they were and languageChanged is not emitted.
void LanguageManager::selectLanguage(int languageIndex)
{
    if (languageIndex == m_current)
        return;
    emit aboutToChangeLanguage(m_current, languageIndex);
    SV_ASSERT(languageIndex >= 0 && languageIndex < languageCount());

    const QString file = m_langFiles.at(languageIndex);
    if (file.isNull())
    {
        if (m_translator)
        {
            QCoreApplication::removeTranslator(m_translator);
            delete m_translator;
            m_translator = nullptr;
        }
        QLocale::setDefault(QLocale(BUILT_IN_LOCALE));
        emit languageChanged();
        return;
    }

    // Loaded before the old translator is removed, so that a failure still leaves the old one in
    // place.
    auto* translator = new QTranslator(this);
    if (!translator->load(file, translationFolder()))
    {
        delete translator;
        return;
    }
    if (m_translator)
    {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = translator;
    QCoreApplication::installTranslator(m_translator);
    const int previous = m_current;
    m_current = languageIndex;
    // Done before the signals, so listeners already find the new default locale and settings.
    vApplyCodes(file);
    emit languageChanged();
    emit languageChanged(previous, m_current);
}

// Takes the codes from the file name: quenmark_de-AT.qm gives "de" and "AT" and the locale de_AT,
// quenmark_fr.qm gives "fr" and an empty country. This reverses the way loadLanguages builds its
// preferred name, so the next start finds the same file.
void LanguageManager::vApplyCodes(const QString& fileName)
{
    const QStringList pieces = fileName.split('_');
    if (pieces.size() < 2)
        return;
    const QString piece = pieces.at(1);
    QString language;
    QString country;
    if (fileName.contains('-'))
    {
        const QStringList parts = piece.split('-');
        language = parts.at(0);
        country = parts.value(1).section('.', 0, 0);
    }
    else
    {
        language = piece.section('.', 0, 0);
    }
    ConfigSettings::Culture::language()->setValue(language);
    ConfigSettings::Culture::country()->setValue(country);
    QLocale::setDefault(QLocale(country.isEmpty() ? language : language + "_" + country));
}
