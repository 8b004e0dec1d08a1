// Tells its owner when a USB drive arrives at or leaves the mount point: the board's automount
// creates or removes the mount point folder, which changes its parent folder.
#pragma once

#include "Tools/CTString.h"

#include <QFileSystemWatcher>
#include <QObject>

class CThumbDriveWatcher : public QObject
{
    Q_OBJECT

public:
    explicit CThumbDriveWatcher(const CTString& mountPoint);

    bool bIsPresent();

signals:
    void Inserted();
    void Removed();
    void Changed(bool present);

private slots:
    void vHandleDirectoryChange();
    void vStartTimer();

private:
    QFileSystemWatcher m_watcher;
    CTString m_strPath;
};
