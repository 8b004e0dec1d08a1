// The USB drive's paths, the folder helpers and the bookkeeping of a report run.
#include "Common/UsbFolders.h"

#include "Common/ReportOutcome.h"
#include "Platform/BoardDevices.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"
#include "Tools/ToolsMisc.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace QC = Quenmark::Common;

namespace
{
// Hidden and system entries are included because one left unlisted would be missing from a copy
// and would make the final rmdir of a removal fail.
const QDir::Filters ENTRIES = QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Copies a tree into target, which exists; deletes nothing.
bool bCopyTree(const QDir& source, const QString& target)
{
    const QFileInfoList entries = source.entryInfoList(ENTRIES, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
    {
        const QString destination = target + QDir::separator() + entry.fileName();
        bool ok = false;
        // A link to a folder is not entered, so a link pointing back up the tree cannot cause
        // endless recursion.
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir().mkdir(destination) && bCopyTree(QDir(entry.absoluteFilePath()), destination);
        else
            ok = QFile::copy(entry.absoluteFilePath(), destination);
        if (!ok)
            return false;
    }
    return true;
}
} // namespace

QString QC::usbPath()
{
    // Worked out on the first call and kept, so a later change of the environment has no effect on
    // the path.
    static const QString path = QString::fromStdString(HostPaths::usbMount());
    return path;
}

bool QC::bIsDriveAt(const QString& path, bool requireMount)
{
    const CTString p = path.toLocal8Bit().toStdString();
    return requireMount ? ToolsMisc::bIsMountPoint(p) : ToolsMisc::bIsDirectory(p, true);
}

bool QC::bUsbDrivePresent()
{
    // A stand-in USB folder (tests, the simulated board) is no mount: its existence is the drive.
    return bIsDriveAt(usbPath(), LibPlatform::Board::isTarget() && std::getenv(HostPaths::ENV_USB_ROOT) == nullptr);
}

QString QC::uniqueUsbFilePath(const char* baseName, const char* extension)
{
    const CTString root = usbPath().toLatin1().toStdString();
    CTString candidate = ToolsMisc::strJoinPath(root, baseName) + extension;
    if (ToolsMisc::bIsDirectory(root))
    {
        // If "log.txt" is taken, "log(2).txt" is tried next, then "log(3).txt". Nothing is created
        // here, so the name is only free until somebody uses it.
        for (int n = 2; n <= 9999 && ToolsMisc::bIsFile(candidate); ++n)
            candidate = ToolsMisc::strJoinPath(root, CTString::format("%s(%d)", baseName, n)) + extension;
    }
    return QString::fromLatin1(candidate.c_str());
}

std::optional<QDir> QC::reportFolder()
{
    if (!bUsbDrivePresent())
        return std::nullopt;
    const QDate today = QDateTime::fromSecsSinceEpoch(SvClock::wallNow().tv_sec).date();
    // The month name comes from the system locale; in English the fifth of March 2024 gives
    // "2024_Mar_05".
    const QString date = QLocale::system().toString(today, "yyyy_MMM_dd");
    const QDir reports(usbPath() + QDir::separator() + "Reports");
    QString result = reports.absoluteFilePath(date);
    if (!reports.exists())
        QDir().mkpath(reports.absolutePath());
    if (reports.exists())
    {
        // The second report of a day goes to the date with "-2" added, the third to "-3".
        for (int n = 2; n <= 9999 && QFileInfo::exists(result); ++n)
            result = reports.absoluteFilePath(QString("%1-%2").arg(date).arg(n));
    }
    // Creating the folder right away claims the name, so the next call on the same day moves on to
    // another number.
    if (!QDir().mkpath(result))
        return std::nullopt;
    return QDir(result);
}

bool QC::removeDirectory(const QDir& folder)
{
    if (!folder.exists())
    {
        ::sync();
        return false;
    }
    // An empty folder is removed too: nothing below it failed.
    bool result = true;
    const QFileInfoList entries = folder.entryInfoList(ENTRIES, QDir::Unsorted);
    for (const QFileInfo& entry : entries)
    {
        // A link to a folder is removed as a link; the folder it points to keeps its contents.
        if (entry.isDir() && !entry.isSymLink())
            result = removeDirectory(QDir(entry.absoluteFilePath()));
        else
            result = QFile::remove(entry.absoluteFilePath());
        // The first failure ends the work at every level, and entries already deleted are not
        // restored.
        if (!result)
        {
            std::cout << "Error - QuenmarkCommon::removeDirectory" << std::endl;
            break;
        }
    }
    if (result)
        result = QDir().rmdir(folder.absolutePath());
    ::sync();
    return result;
}

bool QC::copyDirectory(const QString& source, const QString& target)
{
    // An existing target is refused because a failed copy deletes the whole target below, which
    // would take earlier contents with it.
    if (!QDir(source).exists() || QFileInfo::exists(target))
    {
        ::sync();
        return false;
    }
    bool result = QDir().mkdir(target);
    if (result)
    {
        result = bCopyTree(QDir(source), target);
        if (!result)
            removeDirectory(QDir(target));
    }
    // The source goes only after a complete copy, which makes this a move. A failed removal does
    // not change the result, so true means the target is complete, not that the source is gone.
    if (result)
        removeDirectory(QDir(source));
    ::sync();
    return result;
}

QC::ReportErrors QC::reportOutcome(bool started, int startErrno, bool normalExit, int exitCode)
{
    // The errno counts only when the start failed; after a successful start it is ignored.
    if (!started)
        return startErrno == ENOMEM ? ReportLowMemory : ReportFailed;
    // A crashed generator counts as failed even if its exit code reads 0.
    return normalExit && exitCode == 0 ? ReportOk : ReportFailed;
}

void QC::discardEmptyReportFolder(const QString& outputFolder)
{
    // rmdir only takes an empty folder: whatever the generator did write stays for the operator.
    if (!outputFolder.isEmpty() && QDir().rmdir(outputFolder))
        std::cout << "report: removed the empty folder " << outputFolder.toLocal8Bit().constData() << std::endl;
}
