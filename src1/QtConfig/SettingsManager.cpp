/*
 * Keeps registered settings in step with an INI file and keeps a backup copy of that file.
 * Construction first decides which of the two files to believe and only then opens the store.
 * Registering loads a stored value or writes the setting's own; commit() carries values from
 * setting to store, update() the other way. Each write marks the store dirty and restarts a delay,
 * after which periodicBackup() closes the store, copies the file if it is newer and sound, and
 * opens the store again.
 */
#include "QtConfig/SettingsManager.h"

#include "QtConfig/SettingsFile.h"
#include "QtConfig/SettingsValueBase.h"
#include "QtConfig/SettingsVariant.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTimer>

#include <ostream>

namespace
{
bool bLater(const timeval& a, const timeval& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_usec > b.tv_usec;
}

bool bSame(const timeval& a, const timeval& b)
{
    return a.tv_sec == b.tv_sec && a.tv_usec == b.tv_usec;
}

void vLog(const char* prefix, const QString& text)
{
    Diagnostics::console() << prefix << text.toLocal8Bit().constData() << std::endl;
}

void vCopy(const QString& source, const QString& destination)
{
    if (!SettingsFile::bCopy(source, destination))
        vLog(Diagnostics::ERR, QStringLiteral("Settings copy %1 to %2 failed").arg(source, destination));
}

void vSetAside(const QString& path)
{
    if (SettingsFile::bKeepAside(path))
        vLog(Diagnostics::ERR, QStringLiteral("Settings file %1 is damaged, kept as %1.bad").arg(path));
    else
        vLog(Diagnostics::ERR, QStringLiteral("Settings file %1 is damaged and could not be moved aside").arg(path));
}
} // namespace

SettingsManager::SettingsManager(const QString& fileName, int backupDelayMs)
    : QObject(nullptr), m_fileName(fileName), m_backupDelayMs(backupDelayMs)
{
    // Lets the pointer type travel as a signal argument through queued connections.
    qRegisterMetaType<SettingsValueBase*>();
    // Must come before vOpenStore(): the store would otherwise read a file that is about to be
    // replaced.
    vReconcile();
    vOpenStore();
    // Timers need an application object. Without one, backups happen only through commitAll(), a
    // direct periodicBackup() call or the destructor.
    if (QCoreApplication::instance() != nullptr)
    {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        m_timer->setInterval(m_backupDelayMs);
        svCheckConnected(connect(m_timer, &QTimer::timeout, this, &SettingsManager::onBackupTimer));
    }
}

SettingsManager::~SettingsManager()
{
    // Deleting the store writes its pending values to the file, so the backup below can include
    // them. The null pointers tell periodicBackup() not to reopen the store and not to touch the
    // timer.
    delete m_settings;
    m_settings = nullptr;
    delete m_timer;
    m_timer = nullptr;
    periodicBackup();
}

QString SettingsManager::backupFileName() const
{
    return QStringLiteral("%1.back").arg(m_fileName);
}

// Which of the settings file and its backup holds the truth. A file that does not parse completely
// never wins: it is kept aside and never copied over the other. Between two good files the newer
// settings file means a flush that was never backed up, so the backup wins, unless the times
// cannot be trusted (the console sets its clock from GPS): then the settings file wins.
void SettingsManager::vReconcile()
{
    const QString file = m_fileName;
    const QString back = backupFileName();
    const std::optional<timeval> fileTime = SettingsFile::optModified(file);
    const std::optional<timeval> backTime = SettingsFile::optModified(back);
    // The time tells a missing file from a damaged one: no time means missing, a time without a
    // complete parse means damaged.
    const bool fileGood = fileTime && SettingsFile::bParsesCompletely(file);
    const bool backGood = backTime && SettingsFile::bParsesCompletely(back);

    if (fileTime && !fileGood)
    {
        vSetAside(file);
        if (backGood)
        {
            vCopy(back, file);
            vLog(Diagnostics::ERR, QStringLiteral("Settings restored from the backup %1").arg(back));
        }
        else if (backTime)
        {
            // Both files are damaged: both are moved aside and the store starts empty.
            vSetAside(back);
        }
        return;
    }
    // From here on the settings file is either good or missing.
    if (backTime && !backGood)
    {
        vSetAside(back);
        if (fileGood)
            vCopy(file, back);
        return;
    }
    if (!fileTime && !backTime)
        return;
    if (!backTime)
    {
        vCopy(file, back);
        return;
    }
    if (!fileTime)
    {
        vCopy(back, file);
        return;
    }
    // A settings file dated in the future, or dated exactly like the backup, says nothing about
    // order. With the file at 12:00:05, the backup at 12:00:00 and the clock at 12:10, the backup
    // is copied over the file; with the clock at 11:00, the file is copied over the backup.
    const timeval now = SvClock::wallNow();
    const bool trusted = !bLater(*fileTime, now) && !bSame(*fileTime, *backTime);
    if (trusted && bLater(*fileTime, *backTime))
        vCopy(back, file);
    else
        vCopy(file, back);
}

void SettingsManager::vOpenStore()
{
    m_settings = new QSettings(m_fileName, QSettings::IniFormat, this);
}

void SettingsManager::vMarkDirty()
{
    m_dirty = true;
    // Each change moves the due time, so a burst of changes ends in one backup: with a delay of
    // 2000 ms, changes at 0 and 1500 ms lead to a backup at 3500 ms.
    m_backupDue = SvClock::now() + std::chrono::milliseconds(m_backupDelayMs);
    if (m_timer)
    {
        m_timer->stop();
        // The delay is passed explicitly because onBackupTimer() may have left a shorter interval
        // in the timer.
        m_timer->start(m_backupDelayMs);
    }
}

void SettingsManager::onBackupTimer()
{
    const SvClock::Duration left = m_backupDue - SvClock::now();
    if (left > SvClock::Duration::zero())
    {
        // Woken early (a coarse timer, or a clock that has not moved): sleep the rest.
        m_timer->start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        return;
    }
    periodicBackup();
}

QVariant SettingsManager::varStored(const QString& name) const
{
    // An invalid QVariant stands for "not stored" in registerSetting() and update().
    if (!m_settings || !m_settings->contains(name))
        return QVariant();
    return m_settings->value(name);
}

void SettingsManager::onSettingChanged(SettingsValueBase* setting)
{
    emit settingChanged(setting);
}

void SettingsManager::registerSetting(SettingsValueBase* setting)
{
    if (setting == nullptr)
        SV_FAIL("setting != __null");
    // An invalid setting is left out of m_children, so commitAll() and updateAll() pass it by.
    if (!setting->isValid())
        return;
    const QString name = setting->name();
    // Names are the keys of both the map and the store, so each may be registered once. Only the
    // pointer is kept: the setting must stay alive as long as it is in the map.
    SV_ASSERT(!m_children.contains(name));
    m_children.insert(name, setting);
    // A key the store cannot deliver counts as absent.
    const QVariant stored = varStored(name);
    if (stored.isValid())
    {
        setting->setVariant(stored);
        return;
    }
    // First use of this name: the setting's current value becomes the stored one.
    m_settings->setValue(name, setting->variant());
    vMarkDirty();
}

bool SettingsManager::commit(const SettingsValueBase* setting)
{
    if (setting == nullptr)
        SV_FAIL("setting != __null");
    if (!setting->isValid())
        return false;
    const QString name = setting->name();
    SV_ASSERT(m_children.contains(name));
    // Comparing with the store avoids a write, a restarted delay and a signal when nothing
    // changed; false here means "no change", not a failure.
    if (SettingsVariant::bEqual(varStored(name), setting->variant()))
        return false;
    m_settings->setValue(name, setting->variant());
    vMarkDirty();
    // The map supplies the same setting as a non-const pointer, which the signal needs.
    onSettingChanged(m_children.value(name));
    return true;
}

bool SettingsManager::update(SettingsValueBase* setting)
{
    if (setting == nullptr)
        SV_FAIL("setting != __null");
    const QString name = setting->name();
    SV_ASSERT(m_children.contains(name));
    if (!setting->isValid())
        return false;
    const QVariant stored = varStored(name);
    // Without a stored value the setting is given its own value again, so it keeps what it has.
    return setting->setVariant(stored.isValid() ? stored : setting->variant());
}

bool SettingsManager::commitAll()
{
    bool any = false;
    for (SettingsValueBase* s : children())
        any = commit(s) || any;
    if (any)
    {
        m_settings->sync();
        m_dirty = true;
    }
    // Also true for changes made earlier by commit() or registerSetting(), which are then backed
    // up now instead of after the delay.
    if (m_dirty)
        periodicBackup();
    return any;
}

bool SettingsManager::updateAll()
{
    // Brings in changes another process made to the file before the values are read.
    m_settings->sync();
    bool any = false;
    for (SettingsValueBase* s : children())
        any = update(s) || any;
    return any;
}

void SettingsManager::periodicBackup()
{
    m_dirty = false;
    if (m_timer)
        m_timer->stop();
    const bool wasOpen = m_settings != nullptr;
    // Closing the store forces its pending values into the file. Until it is reopened below,
    // varStored() reports every name as absent.
    if (wasOpen)
    {
        delete m_settings;
        m_settings = nullptr;
    }
    // Read after the store is closed, so that a flush just made counts as newer than the backup.
    const std::optional<timeval> fileTime = SettingsFile::optModified(m_fileName);
    const std::optional<timeval> backTime = SettingsFile::optModified(backupFileName());
    // A flush that left the file unreadable must not reach the backup.
    if (fileTime && (!backTime || bLater(*fileTime, *backTime)) && SettingsFile::bParsesCompletely(m_fileName))
        vCopy(m_fileName, backupFileName());
    if (wasOpen)
        vOpenStore();
}

bool SettingsManager::isSetting(const QString& name) const
{
    return m_children.contains(name);
}

SettingsValueBase* SettingsManager::setting(const QString& name) const
{
    // Gives null for an unknown name, whereas toString() requires a registered one.
    return m_children.value(name, nullptr);
}

QList<SettingsValueBase*> SettingsManager::children() const
{
    return m_children.values();
}

QString SettingsManager::toString(const QString& name, const QString& separator) const
{
    QList<SettingsValueBase*> list;
    // An empty name selects all settings. With "=" as separator, each line reads name=value.
    if (name.isEmpty())
    {
        list = children();
    }
    else
    {
        SV_ASSERT(isSetting(name));
        list.append(m_children.value(name));
    }
    QString out;
    for (const SettingsValueBase* s : list)
        out += s->name() + separator + s->variant().toString() + QLatin1Char('\n');
    return out;
}
