/*
 * Saves screen and camera pictures as numbered files on the USB drive. An init call must come
 * first: it sets the folder and the flag that the save functions test. captureHub turns the image
 * hub's buffer into a QImage for both kinds of picture, and a screenshot can come from the widget
 * instead. A camera picture is written to the drive, geo-tagged if a position was given, and then
 * copied into the job's folder. Folders, shot number and job source are shared by the whole file.
 */
#include "Capture/Snapshots.h"

#include "Capture/GeoTag.h"
#include "Platform/BoardDevices.h"
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
QDir g_shotDir(QString{});
// Only goes up while the program runs, so the number of a deleted screenshot is not used again
// until a restart.
int g_iShotNumber = 1;
bool g_bShotsInit = false;
QDir g_cameraDir(QString{});
bool g_bCameraInit = false;
ISnapshotJobSource* g_pJobs = nullptr;

QString strNumbered(const char* pattern, int n)
{
    // Pads to three digits without cutting longer numbers: 7 becomes "007" and 1000 stays "1000".
    return QString::fromLatin1(pattern).arg(n, 3, 10, QLatin1Char('0'));
}

// Returns true only for the call that sets the folder; later calls return false although the
// folder is ready. The flag does not say that the drive is there, which is why the save functions
// test exists() themselves.
bool bInitFolder(QDir& dir, bool& bInit)
{
    if (bInit)
        return false;
    const QString usb = QString::fromStdString(HostPaths::usbMount());
    // A stand-in USB folder is made when missing; the board's own mount point is the automount's.
    if (!LibPlatform::Board::isTarget() || std::getenv(HostPaths::ENV_USB_ROOT) != nullptr)
        QDir().mkpath(usb);
    dir.setPath(usb);
    bInit = true;
    return true;
}

void advanceScreenShotNumber()
{
    // screenShotFileName builds its name from g_iShotNumber, so each increment changes the file
    // that is tested.
    while (QFile::exists(screenShotFileName()))
        ++g_iShotNumber;
}

QString strTodayUtc()
{
    const timeval now = SvClock::wallNow();
    // Formatted in UTC so that the local time zone cannot move the picture to another day.
    return QDateTime::fromSecsSinceEpoch(now.tv_sec, Qt::UTC).toString("yyyy:MM:dd");
}

// Returns a null image on any failure, which callers test with isNull().
QImage captureHub(bool bScreen)
{
    const int size = LibPlatform::ImageHub::getBufferSize();
    if (size <= 0)
        return {};
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    const bool ok = bScreen ? LibPlatform::ImageHub::captureScreen(buf.data())
                            : LibPlatform::ImageHub::captureVideoFrame(buf.data());
    if (!ok)
        return {};
    const int w = LibPlatform::ImageHub::getScreenWidth();
    const int h = LibPlatform::ImageHub::getScreenHeight();
    // At 4 bytes a pixel, 800 by 480 needs 1536000 bytes, and a buffer smaller than that is
    // refused. The product is formed in long long because it could overflow an int.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h * 4 > size)
        return {};
    // The QImage only points into buf, which is freed on return; copy() gives the result its own
    // pixels.
    return QImage(buf.data(), w, h, QImage::Format_RGB32).copy();
}

bool saveCameraFrame(const QString& file)
{
    const QImage image = captureHub(false);
    if (image.isNull())
        return false;
    const bool ok = image.save(file, "JPG", 100);
    if (ok)
        ::sync();
    return ok;
}
} // namespace

void setSnapshotJobSource(ISnapshotJobSource* source)
{
    g_pJobs = source;
}

bool initScreenShots()
{
    return bInitFolder(g_shotDir, g_bShotsInit);
}

bool initCameraSnapshots()
{
    return bInitFolder(g_cameraDir, g_bCameraInit);
}

QString screenShotFileName()
{
    return g_shotDir.absolutePath() + strNumbered("/shot%1.png", g_iShotNumber);
}

bool saveScreenShot(QWidget* widget)
{
    advanceScreenShotNumber();
    // Stays null when the hub has nothing to show and no widget was passed; the save below then
    // fails.
    QImage image;
    // On the board the frame buffer holds what the operator sees, video included. A hub that was
    // never opened (a desktop run) has nothing to capture, and the simulated board's frame buffer
    // is never drawn into: there the screen's widget, pop-ups and all, draws itself instead.
    const bool hubShows = !LibPlatform::Device::bIsSimulated() && LibPlatform::ImageHub::isAvailable() &&
                          LibPlatform::ImageHub::iMode() != LibPlatform::ImageHub::ModeClosed;
    if (hubShows)
        image = captureHub(true);
    else if (widget)
    {
        image = QImage(widget->size(), QImage::Format_ARGB32);
        widget->render(&image, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // Tested from left to right, so nothing is written before init, after the drive has gone or
    // without a picture.
    const bool saved =
        g_bShotsInit && g_shotDir.exists() && !image.isNull() && image.save(screenShotFileName(), "PNG", 100);
    ::sync();
    return saved;
}

QString nextCameraFileName(const QString& folder)
{
    // Starts from 1 on every call, unlike the screenshot number, so gaps are filled: with 001 and
    // 003 present the result is 002.
    for (int n = 1;; ++n)
    {
        const QString f = folder + QDir::separator() + strNumbered("camera%1.jpg", n);
        if (!QFile::exists(f))
            return f;
    }
}

QString nextCameraFileName()
{
    return nextCameraFileName(g_cameraDir.absolutePath());
}

bool copyCameraImageToJob(const QString& file)
{
    // Having no job to copy to is a success, not a failure; otherwise every picture taken outside
    // a job would be reported as failed.
    if (!g_pJobs || !g_pJobs->bJobStarted())
        return true;
    const QString dir = g_pJobs->currentJobDirectory();
    QDir().mkpath(dir);
    // The copy is numbered by what the job's folder already holds, so its number can differ from
    // the one on the drive.
    const bool ok = QFile::copy(file, nextCameraFileName(dir));
    ::sync();
    return ok;
}

bool saveCameraImage()
{
    if (!g_bCameraInit || !g_cameraDir.exists())
        return false;
    const QString file = nextCameraFileName();
    if (!saveCameraFrame(file))
        return false;
    return copyCameraImageToJob(file);
}

bool saveCameraSnapshot(const CPosition& pos, double heading)
{
    if (!g_bCameraInit || !g_cameraDir.exists())
        return false;
    const QString file = nextCameraFileName();
    if (!saveCameraFrame(file))
        return false;
    // Tagging comes before the copy so that the job's picture carries the position too.
    const bool tagged = geoTagImage(file.toStdString(), pos, heading, strTodayUtc().toStdString());
    if (tagged)
        ::sync();
    // Copied even when tagging failed: the picture is kept in both places, and only the result
    // tells the caller that something went wrong.
    const bool copied = copyCameraImageToJob(file);
    return copied && tagged;
}
