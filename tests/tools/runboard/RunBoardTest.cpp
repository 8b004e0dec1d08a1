// The whole-console run's set-up: the install root laid out as a console's by the run command's
// own layout script, the report program started from it by the console's report launcher, and the
// peripherals beside the board (WLAN supplicant, serial rate controller) answering as they must.
#include "GuiTestApp.h"
#include "TestEnv.h"

#include "Common/UsbFolders.h"
#include "Platform/WLanControl.h"
#include "Widgets/ReportLaunch.h"
#include "Tools/HostPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QC = Quenmark::Common;
namespace WL = LibPlatform::WLan;

namespace
{
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Runs the run command's layout script into the test's install root and device folder.
void vLayOut()
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start("bash", {SV_SOURCE_DIR "/scripts/layout_install.sh", SV_BUILD_DIR, qs(TestEnv::installRoot()),
                          qs(TestEnv::deviceRoot())});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAll().toStdString();
}

TEST(RunLayout, TheInstallRootHoldsWhatTheConsoleStartsAndShows)
{
    vLayOut();
    const QString bin = qs(TestEnv::installRoot()) + "/bin";
    for (const char* program : {"quenmark", "dravel"})
        EXPECT_TRUE(QFileInfo(bin + "/" + program).isExecutable()) << program;
    // Start-up looks beside the console for the picture of its screen class.
    const std::map<QString, QSize> splashes = {{"320x240", {320, 240}},
                                               {"400x300", {400, 300}},
                                               {"640x480", {640, 480}},
                                               {"800x600", {800, 600}}};
    for (const auto& [name, size] : splashes)
        EXPECT_EQ(QImage(bin + "/quenmark_splashscreen_" + name + ".png").size(), size) << name.toStdString();
    // The touch calibration's folder and the demo drive.
    EXPECT_TRUE(QFileInfo(qs(TestEnv::deviceRoot()) + "/etc").isWritable());
    EXPECT_GT(QFileInfo(qs(TestEnv::installRoot()) + "/share/gps/demo.raw").size(), 0);
    // Laying out again over an earlier run's root works too.
    vLayOut();
}

TEST(RunLayout, ReportsRunFromTheInstallRootAndAFailureLeavesNoFolder)
{
    vLayOut();
    GuiTestApp app;
    // A job with nothing recorded: a PDF report still shows it, shape files have nothing to hold.
    const QString job = qs(TestEnv::installRoot()) + "/quenmark/data/Job1";
    ASSERT_TRUE(QDir().mkpath(job));
    const QDir reports(qs(TestEnv::usbRoot()) + "/Reports");

    const std::optional<QDir> good = QC::reportFolder();
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(QC::generateReport(job, good->absolutePath(), QC::ReportPdf, true, TalvikReports::A4), QC::ReportOk);
    EXPECT_FALSE(good->entryList(QDir::Files).isEmpty());

    const std::optional<QDir> bad = QC::reportFolder();
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(QC::generateReport(job, bad->absolutePath(), QC::ReportShp, true, TalvikReports::A4),
              QC::ReportFailed);
    EXPECT_FALSE(bad->exists());
    EXPECT_EQ(reports.entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{good->dirName()});
}

// svperipherals as the run command starts it, on the test's device folder.
class RunPeripherals : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(qs(HostPaths::device("/tmp"))); // the supplicant clients' sockets
        QDir().mkpath(qs(HostPaths::device("/dev")));
        daemon.start(SV_PERIPHERALS, {});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(TestEnv::bEventually([&] {
            daemon.waitForReadyRead(50);
            ready += daemon.readAllStandardOutput();
            return ready.startsWith("ready ") || daemon.state() == QProcess::NotRunning;
        }));
        ASSERT_TRUE(ready.startsWith("ready ")) << daemon.readAllStandardError().toStdString();
    }
    void TearDown() override
    {
        daemon.terminate();
        daemon.waitForFinished();
    }
    QProcess daemon;
    QByteArray ready;
};

TEST_F(RunPeripherals, TheSupplicantListsAccessPointsOfEverySecurityKind)
{
    ASSERT_TRUE(WL::isPresent());
    EXPECT_EQ(WL::firstInterfaceName(), "wlan0");
    const std::vector<WL::AccessPointInfo> points = WL::getScanResults();
    ASSERT_GE(points.size(), 10U);
    std::map<int, int> bySecurity;
    std::map<int, int> byCipher;
    for (const WL::AccessPointInfo& p : points)
    {
        ++bySecurity[p.security];
        ++byCipher[p.cipher];
        EXPECT_FALSE(p.ssid.empty());
        EXPECT_GT(p.signal, 0) << p.ssid; // level above the noise floor
    }
    for (int kind : {WL::SecurityOpen, WL::SecurityWpaPsk, WL::SecurityWpa2Psk, WL::SecurityWpaEap, WL::SecurityWpa2Eap})
        EXPECT_GE(bySecurity[kind], 1) << "security " << kind;
    EXPECT_GE(byCipher[WL::CipherWep], 2);
    EXPECT_GE(byCipher[WL::CipherNone], 2);
    WL::AccessPointInfo joined;
    EXPECT_FALSE(WL::getStatus(joined)); // nothing joined yet
}

// Joining through the console's own procedure shows the network as joined, with its address.
TEST_F(RunPeripherals, AJoinedNetworkShowsAsJoined)
{
    WL::NetworkAssociationInfo info;
    info.setSsid("Field Office").setPassphrase("harvest-2026").setSecurity(WL::SecurityWpa2Psk);
    ASSERT_TRUE(WL::associateWpa2Psk(info, true));
    WL::AccessPointInfo joined;
    ASSERT_TRUE(TestEnv::bEventually([&] { return WL::getStatus(joined); }));
    EXPECT_EQ(joined.ssid, "Field Office");
    // Removing the network, as the next join does first, leaves it.
    info.setSsid("Machine Shed").setWepKey("0123456789").setSecurity(WL::SecurityWep);
    ASSERT_TRUE(WL::associateWepPsk(info, true));
    ASSERT_TRUE(TestEnv::bEventually([&] { return WL::getStatus(joined) && joined.ssid == "Machine Shed"; }));
}

TEST_F(RunPeripherals, TheRateControllerAnswersOnTheConsolePort)
{
    const int fd = ::open(HostPaths::device("/dev/ttyspi0").c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::cfmakeraw(&t);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    // The version request (identifier 92, no data) and its answer: acknowledgement, identifier,
    // two data bytes (revision 3.00), checksum.
    const unsigned char request[] = {92, 0, 0, 92};
    ASSERT_EQ(::write(fd, request, sizeof(request)), static_cast<ssize_t>(sizeof(request)));
    std::vector<unsigned char> answer;
    ASSERT_TRUE(TestEnv::bEventually([&] {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0)
        {
            unsigned char buf[32];
            const ssize_t n = ::read(fd, buf, sizeof(buf));
            if (n > 0)
                answer.insert(answer.end(), buf, buf + n);
        }
        return answer.size() >= 7;
    }));
    const std::vector<unsigned char> expected = {0, 0, 92, 2, 0x01, 0x2C, (0 + 92 + 2 + 0x01 + 0x2C) & 0xFF};
    EXPECT_EQ(answer, expected);
    ::close(fd);
}

TEST(RunPeripheralsAlone, RefusesToRunWithoutADeviceFolder)
{
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(HostPaths::ENV_DEVICE_ROOT);
    daemon.setProcessEnvironment(env);
    daemon.start(SV_PERIPHERALS, {});
    ASSERT_TRUE(daemon.waitForFinished(10000));
    EXPECT_EQ(daemon.exitCode(), 2);
    EXPECT_TRUE(daemon.readAllStandardError().contains(HostPaths::ENV_DEVICE_ROOT));
}
// The run's dates, as the run command takes them from its clock script with the given settings:
// the zone it exports, the job's name, a folder stamp and the UTC offset a program it starts sees.
struct SRunClock
{
    QString zone;
    QString jobName;
    QString stamp;
    QString childOffset;
};

SRunClock runClock()
{
    QProcess script;
    script.start("bash", {"-c", "set -euo pipefail; source \"$1\"; TZ=$(run_clock_zone \"$2\"); export TZ; "
                                "echo \"$TZ\"; echo \"Field drive $(run_clock_date)\"; run_clock_stamp; date +%z",
                          "run_clock", SV_SOURCE_DIR "/scripts/run_clock.sh", SV_BUILD_DIR "/programs/settool/settool"});
    EXPECT_TRUE(script.waitForFinished(20000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const QStringList lines = QString::fromLocal8Bit(script.readAllStandardOutput()).split('\n');
    return {lines.value(0), lines.value(1), lines.value(2), lines.value(3)};
}

// The job's name, the run's report folder, the console's USB report folder and whatever the
// console and the report program show all use one zone: the one the board's settings name.
TEST(RunClock, EveryDateOfTheRunIsInTheBoardsTimeZone)
{
    GuiTestApp app;
    const std::string settings = TestEnv::installRoot() + "/quenmark/data/settings.conf";
    const struct
    {
        const char* file; // the settings file's text; nullptr: none yet, a first run
        const char* zone;
    } cases[] = {
        {"[Culture]\ntimezone=Asia/Katmandu\n", "Asia/Katmandu"}, // +05:45, no summer time
        {nullptr, "America/Denver"},                               // the console's own default
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zone);
        // No settings at all, not even the backup the settings keep beside their file.
        std::filesystem::remove_all(TestEnv::installRoot() + "/quenmark/data");
        std::filesystem::create_directories(TestEnv::installRoot() + "/quenmark/data");
        if (c.file != nullptr)
            std::ofstream(settings) << c.file;
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const SRunClock clock = runClock();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(clock.zone.toStdString(), c.zone);
        const QTimeZone zone(QByteArray(c.zone));
        ASSERT_TRUE(zone.isValid());
        // A program the run starts (the console, the report program) lives in that zone.
        const int offset = zone.offsetFromUtc(before);
        EXPECT_EQ(clock.childOffset.toStdString(), QStringLiteral("%1%2%3")
                                                       .arg(offset < 0 ? '-' : '+')
                                                       .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                                       .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'))
                                                       .toStdString());

        // Read back in the board's zone, the job's name and the folder stamp are the moment of the run.
        ASSERT_TRUE(clock.jobName.startsWith("Field drive ")) << clock.jobName.toStdString();
        QDateTime named = QDateTime::fromString(clock.jobName.mid(12), "yyyy-MM-dd HH:mm:ss");
        QDateTime stamped = QDateTime::fromString(clock.stamp, "yyyyMMdd-HHmmss");
        ASSERT_TRUE(named.isValid()) << clock.jobName.toStdString();
        ASSERT_TRUE(stamped.isValid()) << clock.stamp.toStdString();
        named.setTimeZone(zone);
        stamped.setTimeZone(zone);
        for (const QDateTime& when : {named, stamped})
        {
            EXPECT_GE(when, before.addSecs(-1)) << when.toString(Qt::ISODate).toStdString();
            EXPECT_LE(when, after.addSecs(1)) << when.toString(Qt::ISODate).toStdString();
        }

        // The console, started with that zone, names its USB report folder by the job's date.
        setenv("TZ", clock.zone.toLocal8Bit().constData(), 1);
        tzset();
        const std::optional<QDir> folder = QC::reportFolder();
        ASSERT_TRUE(folder.has_value());
        EXPECT_TRUE(folder->dirName().startsWith(QLocale::system().toString(named.date(), "yyyy_MMM_dd")))
            << folder->dirName().toStdString() << " for " << clock.jobName.toStdString();
        QDir(*folder).removeRecursively();
        setenv("TZ", "UTC", 1);
        tzset();
    }
}

// The run command reads no clock of its own: every date it writes comes through the script above.
TEST(RunClock, TheRunCommandTakesEveryDateFromItsClock)
{
    QFile run(SV_SOURCE_DIR "/scripts/run.sh");
    ASSERT_TRUE(run.open(QIODevice::ReadOnly));
    const QRegularExpression ownClock(QStringLiteral("(^|[^_a-z])date( |$)"));
    int line = 0;
    while (!run.atEnd())
    {
        ++line;
        const QString text = QString::fromUtf8(run.readLine()).section('#', 0, 0);
        EXPECT_FALSE(ownClock.match(text).hasMatch()) << "run.sh:" << line << ": " << text.toStdString();
    }
}
} // namespace
