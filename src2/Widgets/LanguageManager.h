// The console's languages: the translation files beside the program, each offered under its own
// name for itself. Selecting one installs it into the application, sets the default locale that
// number formatting follows, and keeps the choice in the culture settings for the next start.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

namespace QMLanguageManager
{
class LanguageManager : public QObject
{
    Q_OBJECT

public:
    // The first call builds the manager and loads the language list once.
    static LanguageManager* instance();

    // The folder the translation files are looked for in: the program's own folder unless a test
    // set another before the first instance().
    static void setTranslationFolderForTest(const QString& folder);
    static QString translationFolder();

    int languageCount() const { return m_langNames.size(); }
    int currentLanguage() const { return m_current; }
    QString languageName(int index) const;
    QString languageWord(int index) const;
    QString languageFile(int index) const;
    QString currentLanguageName() const;
    QString currentLanguageWord() const;
    QString currentLanguageFile() const;

signals:
    void aboutToChangeLanguage(int curr, int next);
    void languageChanged();
    void languageChanged(int prev, int current);

public slots:
    void selectLanguage(int languageIndex);

private:
    LanguageManager();
    void loadLanguages();
    void vApplyCodes(const QString& fileName);

    QStringList m_langNames;
    QStringList m_langWords;
    QStringList m_langFiles;
    int m_current = -1;
    QTranslator* m_translator = nullptr; // a child of the manager
    bool m_bLoaded = false;
};
} // namespace QMLanguageManager
