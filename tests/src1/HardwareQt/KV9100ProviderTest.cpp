/*
 * Runs the rate-controller provider against a simulated controller on the serial port, with the
 * process clock under the test's control. Requests go from the provider to the simulator, and
 * replies come back when handleComRxBuffer() reads them; bExchange() repeats that round until a
 * condition holds. Most timers are checked by their interval or replaced by a direct call, but the
 * request timer is really waited for. A fixture test chooses its settings, then calls vMake() to
 * create the provider the other steps use.
 */
#include "HardwareQt/KV9100Provider.h"
#include "simserial/SimRateController.h"

#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using LibPlatformHardware::KV9100Provider;

namespace
{
// The provider is given a pointer to this, so a test can change an answer while it runs, as the
// job test does with enabled.
struct StandInSettings : LibPlatformHardware::IKV9100Settings
{
    bool enabled = true;
    bool kv9100 = true;
    bool rateControlEnabled() const override { return enabled; }
    bool kv9100Protocol() const override { return kv9100; }
};

class KV9100ProviderTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the provider goes before the settings, simulator,
    // application and clock it relies on. QCoreApplication keeps references to m_argc and m_argv,
    // which must therefore outlive app.
    SvClock::ScopedFakeClock clock;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    SimSerial::SimRateController sim{HostPaths::device("/dev/ttyspi0")};
    StandInSettings settings;
    std::unique_ptr<KV9100Provider> provider;
    std::vector<unsigned> seen; // identifiers the controller received
    std::string out;

    void vMake()
    {
        ::testing::internal::CaptureStdout();
        provider = std::make_unique<KV9100Provider>(KV9100Provider::portFromEnvironment(), &settings);
        out = ::testing::internal::GetCapturedStdout();
    }
    // Lets the controller answer and the provider read until done() holds.
    bool bExchange(const std::function<bool()>& done)
    {
        return TestEnv::bEventually([&] {
            // The controller is served first, so a reply it writes can be read in the same round.
            // Identifiers are appended because a request may arrive several rounds before done()
            // holds.
            const std::vector<unsigned> ids = sim.vService();
            seen.insert(seen.end(), ids.begin(), ids.end());
            provider->handleComRxBuffer();
            return done();
        });
    }
    // Looks back to the last clear of seen, so an older request with the same id also counts.
    bool bSeen(unsigned id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }
};
} // namespace

TEST_F(KV9100ProviderTest, EnablesTwentySecondsAfterStartWhenSet)
{
    ASSERT_TRUE(sim.bOk());
    vMake();
    EXPECT_NE(out.find("KV9100 Protocol to enable in 20000 msec\n"), std::string::npos) << out;
    EXPECT_TRUE(provider->enableDelayTimer()->isActive());
    EXPECT_EQ(provider->enableDelayTimer()->interval(), 20000);

    ::testing::internal::CaptureStdout();
    // Called by hand in place of the timer's expiry, which would take 20 real seconds: advancing
    // the fake clock does not fire a QTimer.
    provider->enableProtocol();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Enabling KV9100 Protocol\n");
    EXPECT_FALSE(provider->enableDelayTimer()->isActive());
    EXPECT_TRUE(provider->pollTimer()->isActive());
    EXPECT_EQ(provider->pollTimer()->interval(), 2000);
    ASSERT_TRUE(bExchange([&] { return bSeen(92); }));

    QSignalSpy lost(provider.get(), &KV9100Provider::haveDeviceRxd);
    ::testing::internal::CaptureStdout();
    provider->enableTPRC(false);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Disabling KV9100 Protocol\n");
    ASSERT_EQ(lost.count(), 1);
    EXPECT_FALSE(lost.at(0).at(0).toBool());
    EXPECT_FALSE(provider->pollTimer()->isActive());
}

TEST_F(KV9100ProviderTest, StaysIdleUnlessTheProtocolIsChosen)
{
    // enabled stays true, so the protocol choice alone must keep the provider silent, both when it
    // is switched on and when a job starts.
    settings.kv9100 = false;
    vMake();
    EXPECT_EQ(out.find("KV9100 Protocol to enable"), std::string::npos);
    ::testing::internal::CaptureStdout();
    provider->enableTPRC(true);
    QSignalSpy sig(provider.get(), &KV9100Provider::enableProtocolSig);
    provider->jobStateChanged(true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(provider->pollTimer()->isActive());
    EXPECT_EQ(sig.count(), 0);
}

TEST_F(KV9100ProviderTest, FindsTheControllerThenLosesItAfterTwentySilentSeconds)
{
    settings.enabled = false;
    vMake();
    ::testing::internal::CaptureStdout();
    provider->enableTPRC(true);
    QSignalSpy found(provider.get(), &KV9100Provider::haveDeviceRxd);
    QSignalSpy rev(provider.get(), &KV9100Provider::softwareRevUpdated);
    ASSERT_TRUE(bExchange([&] { return rev.count() > 0; }));
    provider->pollForDevice();
    ASSERT_EQ(found.count(), 1);
    EXPECT_TRUE(found.at(0).at(0).toBool());
    EXPECT_TRUE(provider->haveDevice());
    EXPECT_EQ(provider->versionText(), "3.00");
    EXPECT_EQ(provider->pollTimer()->interval(), 15000);

    // Silent controller: a keep-alive from 10 s on, lost at the first poll past 20 s.
    sim.answering = false;
    seen.clear();
    // Seconds of silence, traced: at 9 the device is kept; at 9 + 1 = 10 id 92 goes out; at 10 +
    // 10 = 20 it is still kept; at 21 it is lost, and the poll interval returns from 15000 to 2000
    // ms.
    clock.advance(std::chrono::seconds(9));
    provider->pollForDevice();
    // These identifiers are dropped, not added to seen, so a request sent at 9 s cannot satisfy
    // the check for 92 at 10 s.
    sim.vService();
    EXPECT_TRUE(provider->haveDevice());
    provider->protocol()->reset(); // the unanswered request would otherwise hold the line
    clock.advance(std::chrono::seconds(1));
    provider->pollForDevice();
    EXPECT_TRUE(bExchange([&] { return bSeen(92); }));
    provider->protocol()->reset();
    clock.advance(std::chrono::seconds(10));
    provider->pollForDevice(); // exactly 20 s: still alive
    EXPECT_TRUE(provider->haveDevice());
    clock.advance(std::chrono::seconds(1));
    provider->pollForDevice();
    ASSERT_EQ(found.count(), 2);
    EXPECT_FALSE(found.at(1).at(0).toBool());
    EXPECT_FALSE(provider->haveDevice());
    EXPECT_EQ(provider->versionText(), "");
    EXPECT_EQ(provider->pollTimer()->interval(), 2000);
    ::testing::internal::GetCapturedStdout();
}

TEST_F(KV9100ProviderTest, RatesArePolledOnlyWhileAJobRuns)
{
    settings.enabled = false;
    vMake();
    ::testing::internal::CaptureStdout();
    provider->enableTPRC(true);
    QSignalSpy rev(provider.get(), &KV9100Provider::softwareRevUpdated);
    ASSERT_TRUE(bExchange([&] { return rev.count() > 0; }));
    provider->pollForDevice(); // found: the request timer runs, but without a job it asks nothing
    ASSERT_TRUE(provider->requestTimer()->isActive());
    QSignalSpy tick(provider->requestTimer(), &QTimer::timeout);
    ASSERT_TRUE(tick.wait(10000));
    sim.vService();
    seen.clear();
    EXPECT_TRUE(sim.vService().empty());

    settings.enabled = true;
    QSignalSpy work(provider.get(), &KV9100Provider::enableProtocolSig);
    QSignalSpy rate(provider.get(), &KV9100Provider::activeRateChanged);
    provider->jobStateChanged(true);
    ASSERT_EQ(work.count(), 1);
    EXPECT_TRUE(work.at(0).at(0).toBool());
    // QSignalSpy::wait() runs the event loop, without which the request timer could not fire;
    // bExchange() then lets the controller answer.
    ASSERT_TRUE(tick.wait(10000));
    ASSERT_TRUE(bExchange([&] { return rate.count() > 0 && bSeen(288); }));
    EXPECT_DOUBLE_EQ(provider->protocol()->activeRate(), 12.345);

    // The rate is cut to whole units before it is scaled by 1000: 12.9 becomes 12 and arrives as
    // 12000, not 12900 or 13000. A negative rate arrives as 0.
    provider->sendTargetRate(12.9);
    ASSERT_TRUE(bExchange([&] { return sim.lastTargetRate == 12000; }));
    provider->sendTargetRate(-3);
    ASSERT_TRUE(bExchange([&] { return sim.lastTargetRate == 0; }));

    provider->jobStateChanged(false);
    EXPECT_FALSE(provider->requestTimer()->isActive());
    ASSERT_EQ(work.count(), 2);
    EXPECT_FALSE(work.at(1).at(0).toBool());
    ::testing::internal::GetCapturedStdout();
}

// Device names count from 0 and the enum from 1, so ttyUSB1 is UsbCom2. An unknown name gives
// NoPort, not the default for an unset variable. The variable is unset at the end because vMake()
// reads the same environment.
TEST(KV9100ProviderPort, TtyVariableChoosesThePort)
{
    ::unsetenv("TPRC_TTY");
    EXPECT_EQ(KV9100Provider::portFromEnvironment(), CComPort::SpiCom1);
    ::setenv("TPRC_TTY", "/dev/ttyUSB1", 1);
    EXPECT_EQ(KV9100Provider::portFromEnvironment(), CComPort::UsbCom2);
    ::setenv("TPRC_TTY", "/dev/ttyACM0", 1);
    EXPECT_EQ(KV9100Provider::portFromEnvironment(), CComPort::NoPort);
    ::unsetenv("TPRC_TTY");
}
