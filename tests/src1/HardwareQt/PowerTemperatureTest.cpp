/*
 * Drives the temperature monitor, the backlight arbitrator and the power notifier from simulated
 * board inputs and real signals. A reading is written into the board model, the board is notified,
 * and the Qt loop runs until the monitor has consumed it; the monitor's alert level then reaches
 * the arbitrator and, where a test creates one, the power notifier. Results are read from Qt
 * signals, from the brightness values the arbitrator hands to its callback, and from captured
 * standard output. The clock is a fake one, so delays pass only when a test advances it.
 */
#include "HardwareQt/BacklightArbitrator.h"
#include "HardwareQt/HupNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "HardwareQt/TemperatureMonitor.h"
#include "Platform/BoardDevices.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <iostream>
#include <poll.h>

namespace PowerTemperatureTestFile {

using LibPlatformHardware::TemperatureMonitor;

namespace
{
// Member order matters here: members are built from top to bottom and destroyed in reverse. The
// application exists before the monitor, and the arbitrator goes away before the monitor and the
// backlight list it refers to.
class PowerTemperatureTest : public ::testing::Test
{
protected:
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { std::cerr << log(); }
    std::string log()
    {
        // A capture can be collected only once, so the first call ends it and keeps the text, and
        // later calls return the same text. Output printed after the first call is not in it, so a
        // test calls log() once its actions are done.
        if (m_bCapturing)
        {
            m_bCapturing = false;
            m_log = testing::internal::GetCapturedStdout();
        }
        return m_log;
    }

    // A sensor reading on the board (nullopt: the read fails), then the loop until it is handled.
    void vRead(int sensor, std::optional<double> celsius)
    {
        auto& model = sensor == 0 ? board.temp0 : board.temp1;
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            // Without a value only the failure flag changes and the old word stays in place. With
            // one, the word holds tenths of a degree plus 2730: 65.0 becomes 650 + 2730 = 3380.
            // Rounding keeps 64.9 at 3379 even if the product is not exact.
            model.m_bFail = !celsius;
            if (celsius)
                model.m_auiWords[3] = static_cast<uint32_t>(std::lround(*celsius * 10) + 2730);
        }
        board.vNotify(model);
        vSettle(LibPlatform::Temperature::getFd(sensor));
    }
    void vSettle(int fd)
    {
        // A poll that returns 0 means nothing is left to read on the descriptor, so the loop has
        // consumed the event. A failed assertion here leaves only this helper; the test body goes
        // on.
        ASSERT_TRUE(TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }));
    }
    // Gives unwanted events a chance to show up. It is used where a test expects nothing more to
    // happen, so there is no condition to wait for.
    void vSpin()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::vector<int> levels(const QSignalSpy& spy)
    {
        std::vector<int> out;
        for (const auto& args : spy)
            out.push_back(args.at(0).value<TemperatureMonitor::AlertLevel>());
        return out;
    }

    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // members declared before it and not locals.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    TemperatureMonitor monitor;
    std::vector<int> backlight;
    LibPlatformHardware::BacklightArbitrator arbitrator{&monitor, [this](int v) { backlight.push_back(v); }};
    bool m_bCapturing = true;
    std::string m_log;
};
} // namespace

TEST_F(PowerTemperatureTest, WarningAtSixtyFiveDimsTheBacklightAndAsksForThePopup)
{
    QSignalSpy level(&monitor, &TemperatureMonitor::tempAlertLevelChanged);
    QSignalSpy popup(&arbitrator, &LibPlatformHardware::BacklightArbitrator::warningPopup);
    arbitrator.setMinBrightness(25);
    arbitrator.setBrightness(80);
    // The threshold is inclusive: 64.9 emits nothing and 65.0 raises level 1. The dimmed value is
    // the minimum of 25 set above, not a share of the requested 80.
    vRead(0, 64.9);
    EXPECT_TRUE(level.isEmpty());
    vRead(0, 65.0);
    EXPECT_EQ(levels(level), std::vector<int>{1});
    EXPECT_EQ(backlight.back(), 25);
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.at(0).at(0).toString(), "Overheat Protection");
    EXPECT_EQ(popup.at(0).at(5).toInt(), 2);
    EXPECT_NE(log().find("$DUDO,INF,OverheatProtectionScreenDim\n"), std::string::npos);
}

TEST_F(PowerTemperatureTest, TheWarningEndsOnlyWhenBothSensorsAreCool)
{
    QSignalSpy level(&monitor, &TemperatureMonitor::tempAlertLevelChanged);
    arbitrator.setBrightness(80);
    vRead(1, 62.0);
    vRead(0, 65.0);
    vRead(0, 59.0); // sensor 1 still above 60
    EXPECT_EQ(levels(level), std::vector<int>{1});
    // Both sensors are now below 60, yet the level stays 1. It drops only with the next reading of
    // sensor 0.
    vRead(1, 58.0);
    EXPECT_EQ(levels(level), std::vector<int>{1});
    vRead(0, 59.0);
    EXPECT_EQ(levels(level), (std::vector<int>{1, 0}));
    EXPECT_EQ(backlight.back(), 80);
    EXPECT_NE(log().find("$DUDO,INF,RestoreBacklightBrightness\n"), std::string::npos);
}

TEST_F(PowerTemperatureTest, AnInvalidSensorLeavesTheOtherToEndTheWarning)
{
    QSignalSpy level(&monitor, &TemperatureMonitor::tempAlertLevelChanged);
    QSignalSpy published(&monitor, &TemperatureMonitor::newSensor1Temperature);
    vRead(1, 62.0);
    // The failed read publishes nothing, so the count stays at 1. It also takes the old 62.0 out
    // of the decision; otherwise sensor 1 would still hold the warning when sensor 0 falls to
    // 59.5.
    vRead(1, std::nullopt);
    EXPECT_EQ(published.count(), 1);
    vRead(0, 66.0);
    vRead(0, 59.5);
    EXPECT_EQ(levels(level), (std::vector<int>{1, 0}));
}

TEST_F(PowerTemperatureTest, CriticalIsJudgedOnEachReadingAndEqualReadingsPublishOnce)
{
    QSignalSpy level(&monitor, &TemperatureMonitor::tempAlertLevelChanged);
    QSignalSpy published(&monitor, &TemperatureMonitor::newSensor1Temperature);
    vRead(1, 70.0);
    vRead(1, 70.0);
    // This reading is not critical, so the level falls from 2, but only to 1, because sensor 1
    // still stands at 70.0. The repeated 70.0 before it caused neither a new level nor a second
    // publication.
    vRead(0, 50.0);
    EXPECT_EQ(levels(level), (std::vector<int>{2, 1}));
    ASSERT_EQ(published.count(), 1);
    EXPECT_FLOAT_EQ(published.at(0).at(0).toFloat(), 70.0f);
}

TEST_F(PowerTemperatureTest, RequestsDuringAnOverheatWaitForTheRestore)
{
    arbitrator.setMinBrightness(25);
    arbitrator.setBrightness(10);
    // Outside an overheat the request of 10 is raised to the minimum of 25.
    EXPECT_EQ(backlight.back(), 25);
    vRead(0, 65.0);
    // Taken after the dimming, so the size shows whether the two calls below reach the callback.
    const size_t n = backlight.size();
    arbitrator.setMinBrightness(50);
    arbitrator.setBrightness(10);
    EXPECT_EQ(backlight.size(), n); // nothing applied while dimmed
    vRead(0, 55.0);
    EXPECT_EQ(backlight.back(), 10); // the request itself, without the minimum
}

TEST_F(PowerTemperatureTest, SigpwrRunsTheElevenStagesOnceAndOnlyWhenEnabled)
{
    LibPlatformHardware::PowerNotifier power(&monitor, &arbitrator);
    QSignalSpy stages(&power, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown));
    QSignalSpy wait(&power, &LibPlatformHardware::PowerNotifier::waitMessageShown);
    ASSERT_EQ(::raise(SIGPWR), 0);
    vSpin();
    EXPECT_TRUE(stages.isEmpty());
    // No further signal is raised before the stages are awaited: the SIGPWR from before enabling
    // is still acted on once the notifier is enabled.
    power.enable(true);
    ASSERT_TRUE(TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return stages.count() == 11;
    }));
    // The stages count down, from 10 at index 0 to 0 at index 10.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(stages.at(i).at(0).toInt(), 10 - i);
    ASSERT_EQ(wait.count(), 1);
    EXPECT_EQ(wait.at(0).at(0).toString(), "Please Wait");
    // The run switches the notifier off, which is why the second SIGPWR adds no stages.
    EXPECT_FALSE(power.enabled());
    ASSERT_EQ(::raise(SIGPWR), 0);
    vSpin();
    EXPECT_EQ(stages.count(), 11);
    const std::string out = log();
    EXPECT_NE(out.find("$DUDO,INF,PowerDown10\n$DUDO,INF,PowerDown9\n"), std::string::npos);
    EXPECT_NE(out.find("$DUDO,INF,PowerDown1\n$DUDO,INF,PowerDown0\n"), std::string::npos);
}

TEST_F(PowerTemperatureTest, OnlyAPressedPowerKeyPowersDown)
{
    LibPlatformHardware::PowerNotifier power(&monitor, &arbitrator);
    QSignalSpy stages(&power, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown));
    power.enable(true);
    // Sets the key word under the board's lock and notifies after the inner block has released it.
    auto key = [&](uint32_t word) {
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            board.powerKey.m_uiWord = word;
        }
        board.vNotify(board.powerKey);
    };
    key(0); // released: state 1
    // Waits until the release event has been consumed; without this the empty stage list would
    // prove nothing.
    vSettle(LibPlatform::PowerControl::getFd());
    EXPECT_TRUE(stages.isEmpty());
    EXPECT_TRUE(power.enabled());
    key(1); // pressed: state 2
    ASSERT_TRUE(TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return stages.count() == 11;
    }));
    EXPECT_NE(log().find("$DUDO,INF,Power button pressed, power down\n$DUDO,INF,PowerDown10\n"), std::string::npos);
}

TEST_F(PowerTemperatureTest, ACriticalTemperaturePowersDownThreeSecondsLater)
{
    LibPlatformHardware::PowerNotifier power(&monitor, &arbitrator);
    QSignalSpy stages(&power, qOverload<int>(&LibPlatformHardware::PowerNotifier::powerDown));
    QSignalSpy popup(&power, &LibPlatformHardware::PowerNotifier::warningPopup);
    power.enable(true);
    vRead(0, 66.0); // a warning does nothing here
    EXPECT_TRUE(popup.isEmpty());
    vRead(0, 70.0);
    ASSERT_EQ(popup.count(), 1);
    EXPECT_EQ(popup.at(0).at(1).toString(), "Unit has reached exceeded critical temperature.  Powering off now!");
    EXPECT_EQ(popup.at(0).at(5).toInt(), 3);
    // The notifier is already disabled while the delayed power-down is pending, and the stages
    // still run later.
    EXPECT_FALSE(power.enabled());
    clock.advance(std::chrono::milliseconds(2900));
    // Calls the slot by name and directly, so the check runs now against the fake clock instead of
    // waiting for a timer. At 2900 ms nothing happens; 100 ms more makes the full 3000 and the
    // eleven stages are emitted within the call.
    QMetaObject::invokeMethod(&power, "checkDelayedPowerDown", Qt::DirectConnection);
    EXPECT_TRUE(stages.isEmpty());
    clock.advance(std::chrono::milliseconds(100));
    QMetaObject::invokeMethod(&power, "checkDelayedPowerDown", Qt::DirectConnection);
    EXPECT_EQ(stages.count(), 11);
    arbitrator.setBrightness(10);
    vRead(0, 40.0);
    EXPECT_EQ(backlight.back(), 10); // restored as requested; the minimum of 50 applies to later requests
    const std::string out = log();
    EXPECT_LT(out.find("$DUDO,INF,OverheatProtectionPowerdown\n"), out.find("$DUDO,INF,PowerDown10\n"));
}

TEST_F(PowerTemperatureTest, EverySighupGivesOneHupCaught)
{
    auto* hup = LibPlatformHardware::hupNotifier();
    QSignalSpy caught(hup, &LibPlatformHardware::HupNotifier::hupCaught);
    ASSERT_EQ(::raise(SIGHUP), 0);
    // Both signals are raised before the loop runs again, so the notifier must count them and not
    // merge them into one.
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return caught.count() >= 2;
    }));
    // The wait above ends at two; these extra rounds would bring out a third.
    vSpin();
    EXPECT_EQ(caught.count(), 2);
}

}  // namespace PowerTemperatureTestFile
