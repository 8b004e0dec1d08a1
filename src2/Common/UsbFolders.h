// The USB drive and its folders, and removing or moving a folder tree.
#pragma once

#include <QDir>
#include <QString>

#include <optional>

namespace Quenmark::Common
{
QString usbPath(); // the mount folder, decided once
// Whether a drive is there: on the console the mount folder must be a mount point, a folder that
// merely exists is internal storage.
bool bUsbDrivePresent();
// The rule itself: with requireMount a folder counts only when it is a mount point.
bool bIsDriveAt(const QString& path, bool requireMount);
QString uniqueUsbFilePath(const char* baseName, const char* extension);
// A new dated folder for reports on the drive; nothing when no drive is there (a folder is never
// made on internal storage in its place) or the folder cannot be made.
std::optional<QDir> reportFolder();

// removeDirectory deletes the folder and everything below it. copyDirectory moves a folder tree:
// the whole tree is copied first and the source deleted only after that succeeded; a failed copy
// removes what it made and leaves the source whole. An existing target is refused.
bool removeDirectory(const QDir& folder);
bool copyDirectory(const QString& source, const QString& target);
} // namespace Quenmark::Common
