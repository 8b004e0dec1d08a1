/*
 * Lets the operator choose units, language and time zone, each in a combo box with a help button
 * beside it. Each choice takes effect at once: units go to a setting, the language to the language
 * manager, and the time zone to a setting, the system's local time link and this process. Combo
 * items carry their meaning as data, because sorting and translation make row and text unfit for
 * that. The language and zone lists are filled before their slots are connected, while the units
 * list is refilled with every retranslation.
 */
#include "ToolsPages/ToolsViewConsoleCulture_MainPage.h"

#include "ConfigSettings/CultureSettings.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/LanguageManager.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ChoiceFill.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace ToolsViewWidgets
{
namespace
{
// The ids given to the help buttons; showHelp() and helpButton() both switch on them.
enum CultureHelpTopics
{
    UnitsHelp = 0,
    LanguageHelp = 1,
    TimeZoneHelp = 2
};

// Items in ascending order of their text, compared code unit by code unit.
QList<ChoiceItem> sortedByText(QList<ChoiceItem> items)
{
    // Comparing code units puts capitals before small letters: "Z" (90) comes before "a" (97),
    // whatever the language. Items with equal text keep their order.
    std::stable_sort(items.begin(), items.end(),
                     [](const ChoiceItem& a, const ChoiceItem& b) { return a.text < b.text; });
    return items;
}

// The link is made under a temporary name beside the old one and renamed over it, so the system
// never sees the local time without a link, and no shell ever reads the zone name.
void linkLocalTime(const QString& zone)
{
    const QByteArray link = ToolsViewConsoleCulture_MainPage::localTimeLink().toLocal8Bit();
    const QByteArray target = (ToolsViewConsoleCulture_MainPage::zoneInfoFolder() + '/' + zone).toUtf8();
    // The process id sets the name apart from that of another running process: with id 412,
    // ".new412" is added to the link's name. Staying in the same folder lets the rename replace
    // the old link in one step. A leftover of that name is removed first, as symlink() fails if
    // the name exists.
    const QByteArray temporary = link + ".new" + QByteArray::number(static_cast<qint64>(::getpid()));
    ::unlink(temporary.constData());
    // On failure the old link stays in place and nothing is reported.
    if (::symlink(target.constData(), temporary.constData()) != 0)
        return;
    // Clears away the temporary link if it could not take the old one's place.
    if (::rename(temporary.constData(), link.constData()) != 0)
        ::unlink(temporary.constData());
}
} // namespace

ToolsViewConsoleCulture_MainPage::ToolsViewConsoleCulture_MainPage(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    const auto helpSlot = &ToolsViewConsoleCulture_MainPage::showHelp;
    const auto takeAction = qOverload<int>(&QuenmarkPushButton::takeAction);

    m_unitsHelp = new SettingHelpButton(UnitsHelp, QString(), nullptr);
    svCheckConnected(connect(m_unitsHelp, takeAction, this, helpSlot));
    // Stays empty until retranslate() at the end of the constructor, because its items are
    // translated texts.
    m_units = new SettingComboBox(nullptr);

    m_languageHelp = new SettingHelpButton(LanguageHelp, QString(), nullptr);
    svCheckConnected(connect(m_languageHelp, takeAction, this, helpSlot));
    m_language = new SettingComboBox(nullptr);
    // Filled before the connection below, so selecting the current language here does not count as
    // a change by the operator.
    populateLanguageCombo();
    svCheckConnected(
        connect(m_language, &QComboBox::currentIndexChanged, this, &ToolsViewConsoleCulture_MainPage::changeLanguage));

    m_timeZoneHelp = new SettingHelpButton(TimeZoneHelp, QString(), nullptr);
    svCheckConnected(connect(m_timeZoneHelp, takeAction, this, helpSlot));
    m_timeZone = new SettingComboBox(nullptr);
    // Also filled before connecting. The stored zone is then applied by one direct call instead of
    // through the signal.
    populateTimeZoneCombo();
    svCheckConnected(
        connect(m_timeZone, &QComboBox::currentIndexChanged, this, &ToolsViewConsoleCulture_MainPage::timeZoneChanged));
    // The stored zone takes effect now, whether or not the page is ever opened.
    timeZoneChanged(m_timeZone->currentIndex());

    m_gridLayout->addWidget(m_unitsHelp, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_units, 0, 2);
    m_gridLayout->addWidget(m_languageHelp, 1, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_language, 1, 2);
    m_gridLayout->addWidget(m_timeZoneHelp, 2, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_timeZone, 2, 2);

    // Subscribed so that the page can compare the old and the new language before the change takes
    // place.
    svCheckConnected(connect(QMLanguageManager::LanguageManager::instance(),
                             &QMLanguageManager::LanguageManager::aboutToChangeLanguage, this,
                             &ToolsViewConsoleCulture_MainPage::aboutToChangeLanguage));
    // Runs last because it needs the three help buttons and the units box.
    retranslate();
}

QString ToolsViewConsoleCulture_MainPage::title() const
{
    return tr("Cultural", "Pathway text");
}

// Returns null for an id outside the three topics, so a caller with an unchecked id must test the
// result.
SettingHelpButton* ToolsViewConsoleCulture_MainPage::helpButton(int id) const
{
    switch (id)
    {
    case UnitsHelp:
        return m_unitsHelp;
    case LanguageHelp:
        return m_languageHelp;
    case TimeZoneHelp:
        return m_timeZoneHelp;
    default:
        return nullptr;
    }
}

// linkLocalTime() replaces the link at this path and puts its temporary one beside it, so the
// folder has to be writable.
QString ToolsViewConsoleCulture_MainPage::localTimeLink()
{
    return QString::fromStdString(HostPaths::device("/etc/localtime"));
}

// A zone name is appended to this folder to form the link's target; "Europe/Paris" gives
// "/usr/share/zoneinfo/Europe/Paris".
QString ToolsViewConsoleCulture_MainPage::zoneInfoFolder()
{
    return QStringLiteral("/usr/share/zoneinfo");
}

// The units are refilled because their item texts are translated. Language and zone names do not
// come from tr(), so those lists stay as the constructor filled them.
void ToolsViewConsoleCulture_MainPage::retranslate()
{
    m_unitsHelp->setText(tr("Units", "Setting label"));
    m_languageHelp->setText(tr("Language", "Setting label"));
    m_timeZoneHelp->setText(tr("Time Zone", "Setting label"));
    const bool okay = populateUnitsCombo();
    SV_ASSERT(okay);
}

// Item data 0 means metric and 1 means US, and the stored setting decides which is selected. The
// slot is handed to refillChoice() instead of being connected in the constructor. unitsChanged()
// relies on the same numbers.
bool ToolsViewConsoleCulture_MainPage::populateUnitsCombo()
{
    return refillChoice(m_units, {{tr("Metric", "Units option"), 0}, {tr("US", "Units option"), 1}},
                        ConfigSettings::Culture::metric()->value() ? 0 : 1, this,
                        &ToolsViewConsoleCulture_MainPage::unitsChanged);
}

// Sorting moves the rows, so each item keeps the manager's index as data. With "English" at 0 and
// "Deutsch" at 1, row 0 shows "Deutsch" and carries 1.
void ToolsViewConsoleCulture_MainPage::populateLanguageCombo()
{
    QMLanguageManager::LanguageManager* languages = QMLanguageManager::LanguageManager::instance();
    QList<ChoiceItem> items;
    for (int i = 0; i < languages->languageCount(); ++i)
        items.append({languages->languageName(i), i});
    for (const ChoiceItem& item : sortedByText(items))
        m_language->addItem(item.text, item.data);
    // findData() gives -1 for a language that is not in the list, which leaves the box without a
    // selection.
    m_language->setCurrentIndex(m_language->findData(languages->currentLanguage()));
}

// The shown text is made readable while the data keeps the real zone name: "America/New_York"
// appears as "America - New York". Sorting goes by the shown text.
void ToolsViewConsoleCulture_MainPage::populateTimeZoneCombo()
{
    ConfigSettings::SettingsValueSeriesQstring* zone = ConfigSettings::Culture::timezone();
    QList<ChoiceItem> items;
    for (const QString& name : zone->series())
    {
        QString shown = name;
        shown.replace('/', QStringLiteral(" - ")).replace('_', ' ');
        items.append({shown, name});
    }
    for (const ChoiceItem& item : sortedByText(items))
        m_timeZone->addItem(item.text, item.data);
    m_timeZone->setCurrentIndex(m_timeZone->findData(zone->value()));
}

// Decides by the item's data, not by its row, so the order of the two items may change freely.
void ToolsViewConsoleCulture_MainPage::unitsChanged(int index)
{
    ConfigSettings::Culture::metric()->setValue(m_units->itemData(index).toInt() == 0);
}

// Called once by the constructor and then for each new selection. An index of -1 means nothing is
// selected, and the setting, link and environment stay as they are.
void ToolsViewConsoleCulture_MainPage::timeZoneChanged(int index)
{
    if (index < 0)
        return;
    ConfigSettings::SettingsValueSeriesQstring* zone = ConfigSettings::Culture::timezone();
    // The value is written and then read back, so the steps below use the name that the setting
    // really holds.
    zone->setValue(m_timeZone->itemData(index).toString());
    // Only names of the setting's own series get this far, never a path of the operator's making.
    const QString name = zone->value();
    // The link serves the system as a whole. The TZ variable set next is for this process, and
    // tzset() makes the C library take it up without a restart.
    linkLocalTime(name);
    ::setenv("TZ", name.toUtf8().constData(), 1);
    ::tzset();
}

// Passes on the manager's index from the item's data, not the sorted row. An index of -1, a box
// without selection, is ignored.
void ToolsViewConsoleCulture_MainPage::changeLanguage(int index)
{
    if (index < 0)
        return;
    QMLanguageManager::LanguageManager::instance()->selectLanguage(m_language->itemData(index).toInt());
}

void ToolsViewConsoleCulture_MainPage::aboutToChangeLanguage(int previous, int next)
{
    // These two translations draw correctly only after a restart, going in or coming out.
    QMLanguageManager::LanguageManager* languages = QMLanguageManager::LanguageManager::instance();
    // The range is tested first, so an index such as -1 for no language gives false without asking
    // the manager for a file.
    const auto isFile = [languages](int index, const char* file)
    { return index >= 0 && index < languages->languageCount() && languages->languageFile(index) == file; };
    // Both ends of the change count: going from Japanese to English needs the notice because of
    // the previous file, and English to Japanese because of the next.
    const bool restart = isFile(previous, "quenmark_zh.qm") || isFile(next, "quenmark_zh.qm") ||
                         isFile(previous, "quenmark_ja.qm") || isFile(next, "quenmark_ja.qm");
    // Only informs the operator; the language change itself goes on and nothing is restarted here.
    if (restart)
        ToolsServices::instance().showTimedInformation(
            QString(), tr("Unit must be restarted for new language to appear correctly."));
}

// Shows the definition that belongs to the id of the pressed help button; an unknown id shows
// nothing. The texts are translated at the time of the call, so they follow a language change
// without any work in retranslate().
void ToolsViewConsoleCulture_MainPage::showHelp(int id)
{
    switch (id)
    {
    case UnitsHelp:
        ToolsServices::instance().showInformation(tr("Units", "definition header"),
                                                  tr("Defines the system units (US or Metric).", "Units definition"));
        break;
    case LanguageHelp:
        ToolsServices::instance().showInformation(tr("Language", "definition header"),
                                                  tr("Defines the system language.", "Language definition"));
        break;
    case TimeZoneHelp:
        ToolsServices::instance().showInformation(tr("Time Zone", "definition header"),
                                                  tr("Establishes the local time zone.", "Time Zone definition"));
        break;
    default:
        break;
    }
}

} // namespace ToolsViewWidgets
