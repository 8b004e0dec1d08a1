// What every page shares: standard sizes in screen pixels, the board's hard keys, the product
// description, the USB drive and its folders, folder removal and moving, and the one place that
// starts the report generator.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"

#include <QDir>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace Quenmark::Common
{
enum Reports
{
    ReportPdf = 0,
    ReportKml = 1,
    ReportShp = 2,
    ReportAll = 3
};

enum ReportErrors
{
    ReportOk = 0,
    ReportLowMemory = 1, // the generator could not be started for lack of memory
    ReportFailed = 2
};

// Metrics: base-screen design values in screen pixels.
int hardKeyRepeatInterval();  // ms
int jobListRefreshInterval(); // ms
QSize scaledSize50x165();
QSize scaledSize25x120();
QSize scaledSize20x20();
QSize scaledSize20x20b();
QSize iconSize();
QSize largeIconSize();
QSize messageIconSize();
QSize scaledSize60x35();
QSize baseScreenSize();
int scaled50();
int scaled50b();
QPoint scaledSize0x30();
int scaled1();
int scaled2();
int scaled34();
int screenWidth();
int screenHeight();
QSize pageSize();
QSize pageSizeWithSideBar();
QSize pageSizeWithNarrowBar();
QPoint centeredPosition(int w, int h);
QMargins defaultMargins();

// Board and product.
bool haveUpDownArrowHardKeys();
bool isStandardVariant();
QString productDescription();

// The USB drive.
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

// Folders. removeDirectory deletes the folder and everything below it. copyDirectory moves a
// folder tree: the whole tree is copied first and the source deleted only after that succeeded;
// a failed copy removes what it made and leaves the source whole. An existing target is refused.
bool removeDirectory(const QDir& folder);
bool copyDirectory(const QString& source, const QString& target);

// Runs the report generator for one job folder and waits for it, with a wait message on the
// screen; the GUI keeps painting meanwhile but takes no touches.
ReportErrors generateReport(const QString& jobFolder, const QString& outputFolder, Reports which, bool metric,
                            TalvikReports::EPaperSize paperSize);
// The outcome of a run: started or not (with the reason's errno), and how it ended.
ReportErrors reportOutcome(bool started, int startErrno, bool normalExit, int exitCode);
// After a failed run: removes the report folder when the generator left nothing in it, so a failed
// save leaves no empty dated folder on the drive. A folder with files in it stays.
void discardEmptyReportFolder(const QString& outputFolder);
} // namespace Quenmark::Common
