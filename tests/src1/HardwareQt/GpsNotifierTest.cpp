#include "HardwareQt/GpsNotifier.h"
#include "Platform/BoardDevices.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <poll.h>

namespace GpsNotifierTestFile {

using LibPlatformHardware::GpsNotifier;

namespace
{
std::string strWithChecksum(const std::string& body)
{
    unsigned char c = 0;
    for (char ch : body)
        c ^= static_cast<unsigned char>(ch);
    char tail[8];
    std::snprintf(tail, sizeof(tail), "*%02X", c);
    return "$" + body + tail;
}

// The sentences of one kind from a recorded drive, in order.
std::vector<std::string> drive(const std::string& file, const std::string& kind)
{
    std::ifstream in(TestEnv::strBesideSource(__FILE__, "../../../data/drives/" + file));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(3, 3, kind) == 0)
            out.push_back(line);
    }
    return out;
}

// A GGA sentence with another fix quality.
std::string strWithQuality(const std::string& gga, int quality)
{
    std::string body = gga.substr(1, gga.find('*') - 1);
    size_t p = 0;
    for (int i = 0; i < 6; ++i)
        p = body.find(',', p) + 1;
    body.replace(p, body.find(',', p) - p, std::to_string(quality));
    return strWithChecksum(body);
}

class GpsNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override { testing::internal::CaptureStdout(); }
    // What was captured, failures included, goes on to the test's output.
    void TearDown() override { std::cerr << log(); }

    std::string log()
    {
        if (!m_bCapturing)
            return m_log;
        m_bCapturing = false;
        m_log = testing::internal::GetCapturedStdout();
        return m_log;
    }

    // One sentence into the driver, then the event loop until the notifier has read it.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(board.bInjectNmea(line)) << line;
        vSettle();
    }
    void vSettle()
    {
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_TRUE(TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }));
    }
    void vTick() { QMetaObject::invokeMethod(&notifier(), "doPeriodicActions", Qt::DirectConnection); }
    void vAdvance(double s) { clock.advance(std::chrono::microseconds(static_cast<long long>(s * 1e6))); }

    GpsNotifier& notifier()
    {
        if (!m_pNotifier)
            m_pNotifier = std::make_unique<GpsNotifier>(&setter);
        return *m_pNotifier;
    }
    // Synchronises through one fresh ZDA.
    void vSync()
    {
        notifier();
        vFeed(drive("field.nmea", "ZDA").front());
        ASSERT_TRUE(notifier().bSynchronised());
    }

    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    LibPlatformHardware::RecordingClockSetter setter;
    std::unique_ptr<GpsNotifier> m_pNotifier;
    bool m_bCapturing = true;
    std::string m_log;
};
} // namespace

TEST_F(GpsNotifierTest, FreshZdaSetsTheClockAtTheFirstEventAndTheNextEventAnnounces)
{
    notifier();
    QSignalSpy gga(&notifier(), &GpsNotifier::newGga);
    QSignalSpy zdaSpy(&notifier(), &GpsNotifier::newZda);
    const auto zdas = drive("field.nmea", "ZDA");
    ASSERT_TRUE(board.bInjectNmea(zdas[0]));
    vAdvance(1.5); // the record is 1.5 s old when it is read
    vSettle();
    EXPECT_TRUE(notifier().bSynchronised());
    ASSERT_EQ(setter.m_iSets, 1);
    EXPECT_EQ(setter.m_last->tv_sec, 1718204400); // 2024-06-12 15:00:00 UTC
    EXPECT_EQ(zdaSpy.count(), 0);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_GE(board.rtc.m_iSets, 1);
    }
    // The next event reads the records: the ZDA that set the clock is still current.
    vFeed(drive("field.nmea", "GGA")[1]);
    EXPECT_EQ(gga.count(), 1);
    EXPECT_EQ(zdaSpy.count(), 1);
    vFeed(zdas[1]);
    EXPECT_EQ(zdaSpy.count(), 2);
    const std::string out = log();
    EXPECT_NE(out.find("$DUDO,Sync time using ZDA\n$DUDO,Time was:         "), std::string::npos) << out;
    EXPECT_NE(out.find("$DUDO,Time changed to:  "), std::string::npos) << out;
    EXPECT_NE(out.find("Sun Sep 9 01:46:41 2001 UTC\n"), std::string::npos) << out;
}

TEST_F(GpsNotifierTest, GgaAloneSetsTheClockOnlyAfterSixteenSecondsAndThenAnnouncesTheDrive)
{
    notifier();
    QSignalSpy gga(&notifier(), &GpsNotifier::newGga);
    const auto ggas = drive("curve.nmea", "GGA");
    // One fix a second (every tenth recorded one).
    int i = 0;
    for (; i <= 16; ++i)
    {
        vFeed(ggas[static_cast<size_t>(i) * 10]);
        EXPECT_FALSE(notifier().bSynchronised()) << "after " << i << " s";
        vAdvance(1.0);
    }
    vFeed(ggas[static_cast<size_t>(i) * 10]); // 17 s after the first fresh GGA
    ASSERT_TRUE(notifier().bSynchronised());
    EXPECT_EQ(gga.count(), 0);
    EXPECT_NE(log().find("$DUDO,Sync time using GGA"), std::string::npos);
    for (int k = 1; k <= 5; ++k)
    {
        vAdvance(0.1);
        vFeed(ggas[static_cast<size_t>(i) * 10 + static_cast<size_t>(k)]);
    }
    ASSERT_EQ(gga.count(), 5);
    // Fixes arrive in the recorded order: 16:00:17.1 .. 16:00:17.5 of the drive's day.
    for (int k = 0; k < 5; ++k)
    {
        const auto rec = gga.at(k).at(0).value<SVFamily::GPS::SGGA>();
        EXPECT_EQ(rec.stFixTime.tv_sec % 86400, 57617); // the board dates it by its clock
        EXPECT_NEAR(rec.stFixTime.tv_usec, (k + 1) * 100000, 2);
        EXPECT_EQ(rec.iQuality, 2);
    }
}

TEST_F(GpsNotifierTest, ARepeatedRecordIsAnnouncedOnceAndAStaleOneNot)
{
    vSync();
    QSignalSpy gga(&notifier(), &GpsNotifier::newGga);
    const auto ggas = drive("field.nmea", "GGA");
    vFeed(ggas[1]);
    QMetaObject::invokeMethod(&notifier(), "handleNewData", Qt::DirectConnection, Q_ARG(int, 0));
    EXPECT_EQ(gga.count(), 1);
    ASSERT_TRUE(board.bInjectNmea(ggas[2]));
    vAdvance(2.0); // read when 2.0 s old: ignored
    vSettle();
    EXPECT_EQ(gga.count(), 1);
}

// Reading a record clears the device's readiness: a fix that comes while the last one is handled
// must still be announced, not wait for the fix after it.
TEST_F(GpsNotifierTest, AFixThatComesWhileTheLastIsHandledIsAnnouncedToo)
{
    vSync();
    const auto ggas = drive("field.nmea", "GGA");
    QSignalSpy gga(&notifier(), &GpsNotifier::newGga);
    int handled = 0;
    QObject::connect(&notifier(), &GpsNotifier::newGga, &notifier(), [&] {
        if (++handled > 1)
            return;
        vAdvance(0.1);
        ASSERT_TRUE(board.bInjectNmea(ggas[2]));
    });
    vAdvance(0.1);
    vFeed(ggas[1]);
    ASSERT_EQ(gga.count(), 2);
    EXPECT_NEAR(gga.at(1).at(0).value<SVFamily::GPS::SGGA>().stFixTime.tv_usec -
                    gga.at(0).at(0).value<SVFamily::GPS::SGGA>().stFixTime.tv_usec,
                100000, 2);
}

TEST_F(GpsNotifierTest, LostStreamsAreAnnouncedEverySecondAndTheQualityDropOnce)
{
    notifier();
    QSignalSpy lostGga(&notifier(), &GpsNotifier::lostGga);
    QSignalSpy lostVtg(&notifier(), &GpsNotifier::lostVtg);
    QSignalSpy lostZda(&notifier(), &GpsNotifier::lostZda);
    QSignalSpy quality(&notifier(), &GpsNotifier::ggaQualityChanged);
    // Before any record every stream is lost, and quality 0 is not news.
    vTick();
    vTick();
    EXPECT_EQ(lostGga.count(), 2);
    EXPECT_EQ(lostVtg.count(), 2);
    EXPECT_EQ(lostZda.count(), 2);
    EXPECT_EQ(quality.count(), 0);

    vSync();
    vFeed(drive("field.nmea", "GGA")[1]);
    ASSERT_EQ(quality.count(), 1);
    lostGga.clear();
    vAdvance(1.0);
    vTick();
    vAdvance(1.0);
    vTick(); // exactly 2.0 s: still current
    EXPECT_EQ(lostGga.count(), 0);
    EXPECT_TRUE(notifier().haveGga());
    vAdvance(1.0);
    vTick();
    EXPECT_EQ(lostGga.count(), 1);
    EXPECT_FALSE(notifier().haveGga());
    vAdvance(1.0);
    vTick();
    EXPECT_EQ(lostGga.count(), 2);
    ASSERT_EQ(quality.count(), 2);
    EXPECT_EQ(quality.at(1).at(0).toInt(), 0);
}

TEST_F(GpsNotifierTest, AQualityChangeIsAnnouncedOnce)
{
    vSync();
    QSignalSpy quality(&notifier(), &GpsNotifier::ggaQualityChanged);
    const auto ggas = drive("field.nmea", "GGA");
    for (auto [idx, q] : {std::pair{1, 4}, {2, 4}, {3, 5}})
    {
        vAdvance(0.1);
        vFeed(strWithQuality(ggas[static_cast<size_t>(idx)], q));
    }
    ASSERT_EQ(quality.count(), 2);
    EXPECT_EQ(quality.at(0).at(0).toInt(), 4);
    EXPECT_EQ(quality.at(1).at(0).toInt(), 5);
}

TEST(GpsNotifierClock, AGgaTimeTakesTheDateNearestTheClock)
{
    struct Case
    {
        const char* what;
        long fixSecondOfDay;
        time_t clock;
        time_t expected;
    };
    const time_t day = 1718150400; // 2024-06-12 00:00:00 UTC
    const Case cases[] = {
        {"fix 23:59:58, clock 00:00:03 next day", 86398, day + 86400 + 3, day + 86398},
        {"fix 00:00:00, clock 23:59:59", 0, day + 86399, day + 86400},
        {"fix 00:00:01, clock 00:00:03", 1, day + 3, day + 1},
        {"fix 15:00:00, clock 15:00:10", 54000, day + 54010, day + 54000},
        {"fix 12:00:00, clock 23:00:00", 43200, day + 82800, day + 43200},
    };
    for (const auto& c : cases)
    {
        // The driver stamps the fix on whatever day it believes; only the time of day counts.
        timeval fix{static_cast<time_t>(day - 5 * 86400 + c.fixSecondOfDay), 250000};
        EXPECT_EQ(GpsNotifier::tGgaToSystemTime(fix, c.clock), c.expected) << c.what;
    }
}

// The simulated board says it is console hardware; the host clock must still never be set.
TEST(GpsClockSetter, SimulatedBoardNeverSetsTheHostClock)
{
    EXPECT_TRUE(LibPlatform::Board::isTarget());
    BoardSim::CSimBoard board;
    EXPECT_FALSE(LibPlatformHardware::bSetsRealClock());
}

}  // namespace GpsNotifierTestFile
