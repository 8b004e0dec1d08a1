#include "Common/CThumbDriveWatcher.h"

#include "Platform/BoardDevices.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/HostPaths.h"
#include "Tools/SvAssert.h"
#include "Tools/ToolsMisc.h"

#include <QTimer>

#include <cstdlib>

CThumbDriveWatcher::CThumbDriveWatcher(const CTString& mountPoint) : QObject(nullptr), m_strPath(mountPoint)
{
    m_watcher.addPath(QString::fromLatin1(ToolsMisc::strDirName(mountPoint).c_str()));
    svCheckConnected(
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CThumbDriveWatcher::vStartTimer));
}

bool CThumbDriveWatcher::bIsPresent()
{
    // A stand-in USB folder (tests, the simulated board) is no mount: its existence is the drive.
    if (LibPlatform::Board::isTarget() && std::getenv(HostPaths::ENV_USB_ROOT) == nullptr)
        return ToolsMisc::bIsMountPoint(m_strPath);
    return ToolsMisc::bIsDirectory(m_strPath, true);
}

void CThumbDriveWatcher::vStartTimer()
{
    // The automount needs a moment after the folder appears; every change gets its own look.
    QTimer::singleShot(1000, this, &CThumbDriveWatcher::vHandleDirectoryChange);
}

void CThumbDriveWatcher::vHandleDirectoryChange()
{
    const bool present = bIsPresent();
    Diagnostics::console() << "$DUDO,Directory changed.  Thumbdrive is " << (present ? "present." : "removed.")
                           << std::endl;
    if (present)
        emit Inserted();
    else
        emit Removed();
    emit Changed(present);
}
