// The one owner of a program's settings file: every setting value registers here, every accepted
// change is written into the INI store, and the store is flushed and backed up a while after the
// last change (or at once on commitAll()).
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include "Tools/SvClock.h"

class QSettings;
class QTimer;
class SettingsValueBase;

class SettingsManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int I_BACKUP_DELAY_MS = 1000;

    // The delay is a parameter only so tests need not wait a whole second.
    explicit SettingsManager(const QString& fileName, int backupDelayMs = I_BACKUP_DELAY_MS);
    ~SettingsManager() override;

    virtual void onSettingChanged(SettingsValueBase* setting);

    void registerSetting(SettingsValueBase* setting);
    bool update(SettingsValueBase* setting);
    bool commit(const SettingsValueBase* setting);

    bool isSetting(const QString& name) const;
    SettingsValueBase* setting(const QString& name) const;
    QList<SettingsValueBase*> children() const;
    QString toString(const QString& name, const QString& separator) const;

    QString fileName() const { return m_fileName; }
    QString backupFileName() const;
    int iBackupDelayMs() const { return m_backupDelayMs; }
    bool bHasTimer() const { return m_timer != nullptr; }

signals:
    void settingChanged(SettingsValueBase* const setting);

public slots:
    bool commitAll();
    bool updateAll();

private slots:
    void periodicBackup();
    void onBackupTimer();

private:
    void vReconcile();
    void vOpenStore();
    void vMarkDirty();
    QVariant varStored(const QString& name) const;

    QString m_fileName;
    QMap<QString, SettingsValueBase*> m_children;
    QSettings* m_settings = nullptr;
    bool m_dirty = false;
    QTimer* m_timer = nullptr;
    int m_backupDelayMs = I_BACKUP_DELAY_MS;
    // When the delayed backup is due, on the monotonic clock: the timer only wakes us up, so a test's
    // fake clock decides whether a burst of changes is over.
    SvClock::MonoTime m_backupDue{};
};
