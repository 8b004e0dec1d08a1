/*
 * Checks the shared helpers for screen metrics, board variants, USB paths and folder moves against
 * real files in the test folders. Display tests set SV_DISPLAY and then renew the services before
 * asking for any value. The file tests build a small job tree, run one operation and compare both
 * source and target afterwards. Failures are provoked with paths close to PATH_MAX, so those
 * lengths are exact and depend on the names used in the job tree.
 */
#include "Common/UsbFolders.h"
#include "Common/ConsoleVariant.h"
#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace QuenmarkCommonTestFile {

namespace QC = Quenmark::Common;

namespace
{
QString usb() { return QString::fromStdString(TestEnv::usbRoot()); }
QString sandbox() { return QString::fromStdString(TestEnv::root()); }

// Creates missing parent folders first. The file is closed when f goes out of scope, so the data
// is on disk for the next call. A failed assertion leaves only this helper, not the test that
// called it.
void vWrite(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The marker text keeps a missing file distinct from an empty one in a comparison.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A small job folder: files at two levels and an empty sub-folder.
void vMakeJob(const QString& folder)
{
    vWrite(folder + "/job.kwd", "name=North field\n");
    vWrite(folder + "/applied/region.dat", QByteArray(5000, 'x'));
    // Directory listings in Qt leave out dot files unless asked for them, so this one shows
    // whether a copy or removal covers hidden entries.
    vWrite(folder + "/applied/.hidden", "h");
    // A walk that looks only at files would lose this folder.
    QDir().mkpath(folder + "/empty");
}

void vExpectJob(const QString& folder)
{
    EXPECT_EQ(read(folder + "/job.kwd"), "name=North field\n");
    EXPECT_EQ(read(folder + "/applied/region.dat"), QByteArray(5000, 'x'));
    EXPECT_EQ(read(folder + "/applied/.hidden"), "h");
    EXPECT_TRUE(QFileInfo(folder + "/empty").isDir());
}

// A folder path of about the given length under the sandbox, made of long names.
QString longFolder(const QString& base, int length)
{
    QString path = base;
    const QString name(200, QLatin1Char('d'));
    // Each round adds a slash and 200 characters, a name short enough for common file systems.
    // From a base of 50 and a length of 500 the path grows to 251 and 452; another round would
    // pass 500, so the last name gets 47 characters and the path ends at exactly 500.
    while (path.size() + 201 <= length)
        path += "/" + name;
    path += "/" + QString(length - path.size() - 1, QLatin1Char('e'));
    return path;
}

TEST(QuenmarkCommon, MetricsScaleWithTheScreen)
{
    setenv("SV_DISPLAY", "hvga", 1); // 480 x 272: factors 1.5 and 1.1333
    TestEnv::vFreshServices();
    // The width uses the horizontal factor and the height the vertical one, rounded to the
    // nearest: 60 * 1.5 = 90 and 35 * 1.1333 = 39.7, which gives 40.
    EXPECT_EQ(QC::scaledSize60x35(), QSize(90, 40));
    EXPECT_EQ(QC::baseScreenSize(), QSize(480, 272));
    EXPECT_EQ(QC::iconSize(), QSize(45, 34));
    EXPECT_EQ(QC::largeIconSize(), QSize(53, 40));
    EXPECT_EQ(QC::scaled50b(), 57);
    EXPECT_EQ(QC::scaledSize0x30(), QPoint(0, 34));
    // The page is the screen less the 34 pixels of a scaled height of 30. The side bar then takes
    // 113 pixels of width and the narrow bar 23.
    EXPECT_EQ(QC::pageSize(), QSize(480, 238));
    EXPECT_EQ(QC::pageSizeWithSideBar(), QSize(367, 238));
    EXPECT_EQ(QC::pageSizeWithNarrowBar(), QSize(457, 238));
    // Centring drops the half pixel: (480 - 101) / 2 = 189.5 becomes 189, and (272 - 71) / 2 =
    // 100.5 becomes 100.
    EXPECT_EQ(QC::centeredPosition(101, 71), QPoint(189, 100));
    EXPECT_EQ(QC::defaultMargins(), QMargins(3, 2, 3, 2));
    EXPECT_EQ(QC::hardKeyRepeatInterval(), 100);
    EXPECT_EQ(QC::jobListRefreshInterval(), 10000);
}

struct BoardCase
{
    const char* display;
    const char* k27Parameter; // nullptr: no parameter file
    bool arrowKeys;
    bool standard;
};

class BoardKeys : public testing::TestWithParam<BoardCase>
{
};

// The console's build is for the K27 board; its parameter file tells the Bramblewick variant.
TEST_P(BoardKeys, ArrowKeysOnlyOnTheK27VariantAtSvga)
{
    const BoardCase& c = GetParam();
    setenv("SV_DISPLAY", c.display, 1);
    TestEnv::vFreshServices();
    // The file is written only for cases that name a value; without it the board must count as the
    // standard variant.
    if (c.k27Parameter)
        vWrite(QString::fromStdString(TestEnv::deviceRoot()) + "/sys/module/platform_mx51talvik/parameters/k27",
               c.k27Parameter);
    EXPECT_EQ(QC::haveUpDownArrowHardKeys(), c.arrowKeys);
    EXPECT_EQ(QC::isStandardVariant(), c.standard);
}

// Arrow keys need both conditions: "vga" on a standard board has none, and neither has "svga" with
// the parameter "0". The variant itself does not depend on the display.
INSTANTIATE_TEST_SUITE_P(Boards, BoardKeys,
                         testing::Values(BoardCase{"svga", nullptr, true, true}, BoardCase{"svga", "1", true, true},
                                         BoardCase{"vga", nullptr, false, true},
                                         BoardCase{"svga", "0", false, false}, BoardCase{"qvga", "0", false, false}));

TEST(QuenmarkCommon, ProductDescriptionNamesTheDisplay)
{
    setenv("SV_DISPLAY", "svga", 1);
    TestEnv::vFreshServices();
    // QCoreApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(QC::productDescription(), "Velkanor SVGA");
}

// The second argument demands a real mount point. With false an existing folder is enough; with
// true the test folder fails while "/" passes.
TEST(QuenmarkCommon, OnTheBoardAFolderIsADriveOnlyWhenMounted)
{
    EXPECT_TRUE(QC::bIsDriveAt(usb(), false));
    EXPECT_FALSE(QC::bIsDriveAt(usb(), true)); // merely a folder on internal storage
    EXPECT_TRUE(QC::bIsDriveAt("/", true));
    EXPECT_FALSE(QC::bIsDriveAt(usb() + "/none", false));
    EXPECT_TRUE(QC::bUsbDrivePresent()); // the stand-in folder of the tests
}

TEST(QuenmarkCommon, UniqueUsbFileTakesTheNextNumber)
{
    EXPECT_EQ(QC::uniqueUsbFilePath("about", ".txt"), usb() + "/about.txt");
    // The plain name counts as the first, so numbering starts at (2), and with both taken the next
    // free one is (3).
    vWrite(usb() + "/about.txt", "1");
    vWrite(usb() + "/about(2).txt", "2");
    EXPECT_EQ(QC::uniqueUsbFilePath("about", ".txt"), usb() + "/about(3).txt");
}

TEST(QuenmarkCommon, UniqueUsbFileWithoutDriveIsNotTested)
{
    // rmdir removes only an empty folder, so this also asserts that nothing was left there. The
    // plain name comes back although its folder is gone, so the result does not prove that a drive
    // is present.
    ASSERT_TRUE(QDir().rmdir(usb()));
    EXPECT_EQ(QC::uniqueUsbFilePath("about", ".txt"), usb() + "/about.txt");
}

TEST(QuenmarkCommon, ReportFoldersAreDatedAndNumberedWithinADay)
{
    SvClock::ScopedFakeClock clock;
    // The clock stands still, so the three calls fall on one day. Noon UTC keeps the same date in
    // nearly all time zones.
    clock.setWall(timeval{1398254400, 0}); // 2014-04-23 12:00 UTC
    const QString date = QLocale::system().toString(QDate(2014, 4, 23), "yyyy_MMM_dd");
    // Each call creates the folder it returns, which is why the same call gives the next number in
    // the following round.
    for (const QString& expected : {date, date + "-2", date + "-3"})
    {
        const std::optional<QDir> folder = QC::reportFolder();
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->absolutePath(), usb() + "/Reports/" + expected);
        EXPECT_TRUE(folder->exists());
    }
    EXPECT_EQ(QLocale::c().toString(QDate(2014, 4, 23), "yyyy_MMM_dd"), "2014_Apr_23");
}

TEST(QuenmarkCommon, ReportFolderWithoutDriveMakesNothing)
{
    ASSERT_TRUE(QDir().rmdir(usb()));
    EXPECT_FALSE(QC::bUsbDrivePresent());
    EXPECT_FALSE(QC::reportFolder().has_value());
    EXPECT_FALSE(QFileInfo::exists(usb())); // no mount path made on internal storage
}

// Despite its name, copyDirectory is a move: once the copy succeeds the source is gone.
TEST(QuenmarkCommon, MoveCopiesTheTreeThenRemovesTheSource)
{
    const QString source = sandbox() + "/data/Job3";
    const QString target = usb() + "/Job3";
    vMakeJob(source);
    EXPECT_TRUE(QC::copyDirectory(source, target));
    vExpectJob(target);
    EXPECT_FALSE(QFileInfo::exists(source));
}

// The target is PATH_MAX - 12 long. Adding "/job.kwd" or "/applied" gives PATH_MAX - 4, which
// fits, but "/applied/region.dat" adds 19 and gives PATH_MAX + 7, so the failure comes after part
// of the tree has been made.
TEST(QuenmarkCommon, FailedMoveKeepsTheSourceAndRemovesThePartialTarget)
{
    const QString source = sandbox() + "/data/Job3";
    vMakeJob(source);
    // Long enough to be made, too long for the deeper copies: a write fails part-way.
    const QString target = longFolder(sandbox() + "/long", PATH_MAX - 12);
    // Only the parent is made here, because an existing target would be refused before any
    // copying.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    EXPECT_FALSE(QC::copyDirectory(source, target));
    vExpectJob(source);
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The refusal must not run the clean-up of a failed move, which would delete a folder that the
// move did not make.
TEST(QuenmarkCommon, MoveRefusesAnExistingTargetAndAMissingSource)
{
    const QString source = sandbox() + "/data/Job3";
    const QString target = usb() + "/Job3";
    vMakeJob(source);
    vWrite(target + "/mine.txt", "keep");
    EXPECT_FALSE(QC::copyDirectory(source, target));
    vExpectJob(source);
    EXPECT_EQ(read(target + "/mine.txt"), "keep");
    EXPECT_FALSE(QC::copyDirectory(sandbox() + "/none", usb() + "/none"));
}

TEST(QuenmarkCommon, RemoveDeletesTheWholeTreeEmptyFoldersToo)
{
    const QString folder = sandbox() + "/data/Job3";
    vMakeJob(folder);
    EXPECT_TRUE(QC::removeDirectory(QDir(folder)));
    EXPECT_FALSE(QFileInfo::exists(folder));
    QDir().mkpath(folder);
    EXPECT_TRUE(QC::removeDirectory(QDir(folder)));
    // A folder that no longer exists counts as a failure, not as already done.
    EXPECT_FALSE(QC::removeDirectory(QDir(folder)));
}

TEST(QuenmarkCommon, RemoveStopsAtAFileItCannotDelete)
{
    // The folder's own path fits; a file in it with a long name does not, so it cannot be deleted.
    const QString folder = longFolder(sandbox() + "/long", PATH_MAX - 100);
    ASSERT_TRUE(QDir().mkpath(folder));
    const int dir = ::open(folder.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    const std::string name(200, 'f');
    // Opening relative to the folder's descriptor passes only the 200-character name to the
    // system. The full path would be PATH_MAX + 101 long and could not be opened.
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(QC::removeDirectory(QDir(folder)));
    const std::string out = testing::internal::GetCapturedStdout();
    // The exact match also requires that the error is reported just once.
    EXPECT_EQ(out, "Error - QuenmarkCommon::removeDirectory\n");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(::unlinkat(dir, name.c_str(), 0), 0); // still there; clean up
    ::close(dir);
}
} // namespace

}  // namespace QuenmarkCommonTestFile
