/*
 * Checks how pictures are named, saved, copied and geotagged. Screenshots and camera files are
 * numbered by looking at what already lies in the target folder, so the tests prepare folders with
 * empty files and watch which name comes next. The job source, command runner and device backend
 * are globals that point at local objects here, so each test that sets one puts it back to null
 * before it ends. The geotag test records the tool's argument list instead of starting the tool.
 */
#include "Capture/GeoTag.h"
#include "Capture/Snapshots.h"
#include "Platform/DeviceIo.h"
#include "Platform/ImageHub.h"
#include "simservices/SimDisplay.h"
#include "TestEnv.h"
#include "Tools/CommandRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{
// Stands in for the job side: the test switches started and dir by hand to show when a copy is
// made.
class CJobs : public ISnapshotJobSource
{
public:
    bool bJobStarted() const override { return started; }
    QString currentJobDirectory() const override { return dir; }
    bool started = false;
    QString dir;
};

void vTouch(const QString& path)
{
    QFile f(path);
    // A failed assertion leaves only this helper, not the calling test, though the test is still
    // marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QString usb() { return QString::fromStdString(TestEnv::usbRoot()); }
} // namespace

TEST(Snapshots, ScreenshotsTakeTheNextFreeNumber)
{
    // QApplication keeps references to argc and argv, so both must outlive it.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(initScreenShots());
    // A second initialisation is refused while the first one stands.
    EXPECT_FALSE(initScreenShots());
    QWidget w;
    w.resize(40, 30);
    vTouch(usb() + "/shot002.png");
    // The lowest gap is used first: with only 002 present the shots become 001 and then 003.
    saveScreenShot(&w); // shot001 is free
    EXPECT_TRUE(QFile::exists(usb() + "/shot001.png"));
    saveScreenShot(&w);
    EXPECT_TRUE(QFile::exists(usb() + "/shot003.png"));
    // Fills every three-digit number that is left. The padding is a minimum width, so the next
    // name simply grows to shot1000.
    for (int n = 4; n <= 999; ++n)
        vTouch(usb() + QString("/shot%1.png").arg(n, 3, 10, QLatin1Char('0')));
    saveScreenShot(&w);
    EXPECT_TRUE(QFile::exists(usb() + "/shot1000.png"));
}

TEST(Snapshots, WithTwoShotsPresentTheNextIsTheThird)
{
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    ASSERT_TRUE(initScreenShots());
    vTouch(usb() + "/shot001.png");
    vTouch(usb() + "/shot002.png");
    QWidget w;
    w.resize(40, 30);
    saveScreenShot(&w);
    QImage shot(usb() + "/shot003.png");
    EXPECT_EQ(shot.size(), QSize(40, 30));
}

TEST(Snapshots, OnTheSimulatedBoardTheShotIsTheWindowNotTheFrameBuffer)
{
    // The simulated display's frame buffer stays black: nothing draws into it.
    SimServices::CSimDisplay display{320, 240, 32, &LibPlatform::Device::simBackend()};
    // The backend is global and the display is local, hence the inner block: the application and
    // widgets are gone before the backend is reset and the display destroyed.
    LibPlatform::Device::vSetBackend(&display);
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    {
        QApplication app(argc, argv);
        ASSERT_TRUE(LibPlatform::ImageHub::initialize(320, 240));
        ASSERT_NE(LibPlatform::ImageHub::iMode(), LibPlatform::ImageHub::ModeClosed);
        ASSERT_TRUE(initScreenShots());

        // A window whose screen area holds a page and a pop-up over it, as the console's does.
        QWidget window;
        window.resize(320, 240);
        QWidget content(&window);
        content.setGeometry(0, 0, 320, 240);
        content.setAutoFillBackground(true);
        content.setPalette(QPalette(QColor(20, 120, 40)));
        QLabel popup("Saved data to USB drive.", &content);
        popup.setAutoFillBackground(true);
        popup.setPalette(QPalette(QColor(240, 240, 200)));
        popup.setGeometry(60, 80, 200, 60);
        window.show();
        // Lets the pending show and paint events run before the picture is taken.
        QCoreApplication::processEvents();

        saveScreenShot(&content);
        // Both pictures are brought to one pixel format so that comparing them compares colours,
        // not storage.
        const QImage shot = QImage(usb() + "/shot001.png").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        const QImage seen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.size(), QSize(320, 240));
        EXPECT_EQ(shot, seen);
        // (5, 5) lies outside the pop-up, which starts at (60, 80). (62, 82) is just inside its
        // corner, away from the vertically centred text.
        EXPECT_EQ(shot.pixelColor(5, 5), QColor(20, 120, 40));
        EXPECT_EQ(shot.pixelColor(62, 82), QColor(240, 240, 200)); // the pop-up is in the picture
        LibPlatform::ImageHub::shutdown();
    }
    LibPlatform::Device::vSetBackend(nullptr);
}

TEST(Snapshots, CameraFilesAndTheJobCopyCountFromOne)
{
    ASSERT_TRUE(initCameraSnapshots());
    vTouch(usb() + "/camera001.jpg");
    EXPECT_EQ(nextCameraFileName(), usb() + "/camera002.jpg");
    const QString job = QString::fromStdString(TestEnv::root()) + "/job";
    ASSERT_TRUE(QDir().mkpath(job));
    for (int n = 1; n <= 4; ++n)
        vTouch(job + QString("/camera%1.jpg").arg(n, 3, 10, QLatin1Char('0')));
    CJobs jobs;
    jobs.dir = job;
    setSnapshotJobSource(&jobs);
    // Without a started job the copy counts as done, so callers need not treat it as an error.
    EXPECT_TRUE(copyCameraImageToJob(usb() + "/camera001.jpg")); // no job: nothing to copy
    EXPECT_FALSE(QFile::exists(job + "/camera005.jpg"));
    jobs.started = true;
    EXPECT_TRUE(copyCameraImageToJob(usb() + "/camera001.jpg"));
    // The copy is numbered by the job folder, which holds 001 to 004, and not by its source name
    // camera001.
    EXPECT_TRUE(QFile::exists(job + "/camera005.jpg"));
    setSnapshotJobSource(nullptr);
}

TEST(Snapshots, TheGeoTagToolGetsItsArgumentsAsAListAtFullPrecision)
{
    RecordingCommandRunner runner;
    setCommandRunner(&runner);
    CPosition pos(CDefine::LATLONG, xyz(11.5812345, 48.1351253, 519.25), timeval{1718204400, 250000},
                  CDefine::NOZONE, CDefine::NOQUADRANT);
    // A space, a semicolon and $( ) would each be split or interpreted by a shell.
    const std::string file = TestEnv::usbRoot() + "/a b;$(x).jpg";
    EXPECT_TRUE(geoTagImage(file, pos, 90.0, "2024:06:12"));
    // A nonzero exit status from the tool must come back as failure.
    runner.m_iStatus = 1;
    EXPECT_FALSE(geoTagImage(file, pos, 90.0, "2024:06:12"));
    setCommandRunner(nullptr);

    ASSERT_EQ(runner.m_calls.size(), 2u);
    const auto& a = runner.m_calls[0];
    // The program, six option and value pairs, and the file: 1 + 12 + 1 = 14.
    ASSERT_EQ(a.size(), 14u);
    EXPECT_EQ(a[0], TestEnv::installRoot() + "/bin/plimmet");
    const std::vector<std::string> options = {a[1], a[3], a[5], a[7], a[9], a[11]};
    EXPECT_EQ(options, (std::vector<std::string>{"-a", "-d", "-h", "-x", "-y", "-t"}));
    EXPECT_EQ(a[2], "519.25");
    EXPECT_EQ(a[4], "2024:06:12");
    EXPECT_EQ(a[6], "90");
    // Default stream formatting keeps six significant digits, giving 11.5812, which is off by
    // about 3.45e-5 degrees.
    EXPECT_NEAR(std::stod(a[8]), 11.5812345, 1e-8); // not 11.5812
    EXPECT_NEAR(std::stod(a[10]), 48.1351253, 1e-8);
    EXPECT_EQ(a[8].find('e'), std::string::npos);
    EXPECT_EQ(a[12], std::to_string(pos.iGetMsOfDay()));
    EXPECT_EQ(a[13], file); // one argument, never read by a shell
}

TEST(Snapshots, WithoutTheUsbFolderCameraSavesFail)
{
    EXPECT_FALSE(saveCameraImage()); // not initialised
    ASSERT_TRUE(initCameraSnapshots());
    // Initialisation succeeded, so the failures below come from the folder having vanished since.
    ASSERT_TRUE(QDir(usb()).removeRecursively());
    EXPECT_FALSE(saveCameraImage());
    EXPECT_FALSE(saveCameraSnapshot(CPosition(), 0.0));
}
