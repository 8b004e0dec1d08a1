/*
 * Tests how a module provider probes for its hardware: a probe sends a request, starts a timer,
 * and when its time is up reads the answer and emits probeFinished with two flags, found and
 * compatible. The framework tests use a fake provider whose answer, and mostly its timer, the test
 * controls. The rate control tests take the real provider and move the process clock from the
 * event loop, so its one-second listening costs little real time.
 */
#include "HardwareQt/RateControlProvider.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"
#include "HardwareTestBus.h"
#include "TestEnv.h"
#include "Tools/SvClock.h"

#include <QSignalSpy>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace
{
// A probe timer that fires only when the test says so.
class CManualProbeTimer : public VaxmorModuleBase_Qt::IProbeTimer
{
public:
    // Replaces the callback of a probe still pending, so an abandoned probe can no longer report.
    void start(int ms, std::function<void()> fire) override
    {
        ++starts;
        lastMs = ms;
        m_fire = std::move(fire);
    }
    void stop() override { m_fire = nullptr; }
    bool bRunning() const { return static_cast<bool>(m_fire); }
    void vFire()
    {
        // The callback is taken out before it runs, so it may start the timer again without the
        // new callback being lost. The timer must be running: calling an empty std::function
        // throws.
        auto fire = std::exchange(m_fire, nullptr);
        fire();
    }
    int starts = 0;
    int lastMs = -1;

private:
    std::function<void()> m_fire;
};

// A provider whose module answers when the test says so.
class CFakeProvider : public VaxmorModuleBase_Qt
{
public:
    CFakeProvider() { m_info.setNameAndDescription("FK", "Fake Module"); }
    // Decides detection and compatibility alike, so the fake reports both flags false or both
    // true.
    bool answered = false;
    int requests = 0;
    using VaxmorModuleBase_Qt::startProbe;
    CManualProbeTimer* manualTimer()
    {
        // The provider takes ownership; the returned pointer is valid only while the provider
        // keeps this timer. Call it before the event loop runs, since the first probe starts
        // there.
        auto timer = std::make_unique<CManualProbeTimer>();
        CManualProbeTimer* p = timer.get();
        setProbeTimer(std::move(timer));
        return p;
    }

protected:
    void sendProbeRequest() override { ++requests; }
    bool probeAnswered() override { return answered; }
    void populateVersionTags() override { m_info.setVersions("1.00", "a"); }
    bool detectDevice() override { return answered; }
    bool checkCompatible() override { return answered; }
    void setupDemoModule() override
    {
        // A module that really answered keeps its own name; the demo only fills in for a missing
        // one.
        if (!m_bHaveDevice && m_bDemoMode)
        {
            m_bHaveDevice = m_bDeviceCompatible = true;
            m_info.setNameAndDescription("FK Demo", "Fake Module");
        }
    }
};

// A fake process clock that moves a step on every pass of the event loop, so a wait on it ends
// without real time passing.
class ClockSteps
{
public:
    explicit ClockSteps(std::chrono::milliseconds step)
    {
        // An interval of 0 fires once per pass of the event loop, so with a 100 ms step a wait of
        // 1000 ms takes ten passes. Code that waits without running the event loop would not see
        // the clock move.
        m_tick.setInterval(0);
        if (!QObject::connect(&m_tick, &QTimer::timeout, [this, step] { m_clock.advance(step); }))
            ADD_FAILURE() << "no tick";
        m_tick.start();
    }

private:
    // Declared before the timer, so the timer is destroyed first and cannot tick on a dead clock.
    SvClock::ScopedFakeClock m_clock;
    QTimer m_tick;
};

class ModuleFramework : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
};
} // namespace

TEST(ModuleInfo, VersionsMarkKnownAndClearKeepsNames)
{
    ModuleInfo info("RC", "Rate Control Module");
    EXPECT_FALSE(info.known());
    info.setVersions("1.2", "c");
    EXPECT_TRUE(info.known());
    info.clear();
    EXPECT_FALSE(info.known());
    EXPECT_EQ(info.primaryVersion(), "");
    EXPECT_EQ(info.name(), "RC");
    EXPECT_EQ(info.description(), "Rate Control Module");
}

TEST_F(ModuleFramework, TwoAsynchronousProbesReportOnceAfterTheSecond)
{
    CFakeProvider p;
    CManualProbeTimer* timer = p.manualTimer();
    QSignalSpy spy(&p, &VaxmorModuleInterface_Qt::probeFinished);
    // The first probe starts from the event loop and reports when its second is up.
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents();
            return timer->bRunning();
        }));
    EXPECT_EQ(timer->lastMs, 1000);
    EXPECT_EQ(p.requests, 1);
    timer->vFire();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst(), (QList<QVariant>{false, false}));

    // A probe started while another runs abandons it: one report, a second after the later start.
    p.startProbe(-1);
    p.answered = true;
    // A negative wait returns at once with the result known so far, here false although answered
    // is already true. Starts and requests then stand at 3: the event loop's probe, startProbe()
    // and this one.
    EXPECT_FALSE(p.haveDevice(true, -1));
    EXPECT_EQ(timer->starts, 3);
    EXPECT_EQ(timer->lastMs, 1000);
    EXPECT_EQ(p.requests, 3);
    EXPECT_EQ(spy.count(), 0);
    timer->vFire();
    EXPECT_FALSE(timer->bRunning());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first(), (QList<QVariant>{true, true}));
    EXPECT_EQ(p.moduleInfo()->primaryVersion(), "1.00");
}

TEST_F(ModuleFramework, SynchronousProbeIsBoundedAndReportsBeforeReturning)
{
    CFakeProvider p;
    QSignalSpy spy(&p, &VaxmorModuleInterface_Qt::probeFinished);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(p.haveDevice(true, 200));
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_EQ(spy.count(), 1);
    // The shot can only fire inside an event loop that the blocking call runs. It answers after 50
    // ms, and the call must then return well short of its 2000 ms limit.
    QTimer::singleShot(50, [&] { p.answered = true; });
    t.restart();
    EXPECT_TRUE(p.deviceCompatible(true, 2000));
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ModuleFramework, DemoModeReportsAModuleWithoutTheFoundLine)
{
    CFakeProvider p;
    CManualProbeTimer* timer = p.manualTimer();
    QSignalSpy spy(&p, &VaxmorModuleInterface_Qt::probeFinished);
    testing::internal::CaptureStdout();
    // Switching demo mode on starts a probe by itself. answered stays false, so both true flags
    // come from setupDemoModule().
    p.setDemoModeEnabled(true);
    ASSERT_TRUE(timer->bRunning());
    timer->vFire();
    ASSERT_EQ(spy.count(), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(spy.last(), (QList<QVariant>{true, true}));
    EXPECT_EQ(p.moduleInfo()->name(), "FK Demo");
    EXPECT_EQ(log.find("Found"), std::string::npos);
}

TEST_F(ModuleFramework, FoundLineNamesBothRecords)
{
    CFakeProvider p;
    p.answered = true;
    testing::internal::CaptureStdout();
    p.haveDevice(true, 0);
    // The first version joins 1.00 and a; the second record was given none, so its v stands alone.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "$DUDO,DBG,Found compatible FK, v1.00a, v\n");
}

TEST_F(ModuleFramework, RateControlWithoutModuleOrDemo)
{
    ClockSteps steps(std::chrono::milliseconds(100));
    testing::internal::CaptureStdout();
    auto* rc = LibPlatformHardware::rateControlProvider();
    QSignalSpy spy(rc, &LibPlatformHardware::RateControlProvider::haveDeviceRxd);
    ASSERT_TRUE(spy.wait(5000));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(spy.first(), (QList<QVariant>{false, false}));
    EXPECT_EQ(log, "$DUDO,DBG,Probe for rate control module\n$DUDO,DBG,No compatible rate controller discovered\n");
    EXPECT_FALSE(rc->moduleInfo()->known());

    // A reprobe listens its whole second on the process clock: not less, and not on the real one
    // (the clock moves a step per pass of the event loop, so a real second would be many).
    testing::internal::CaptureStdout();
    const SvClock::MonoTime start = SvClock::now();
    EXPECT_FALSE(rc->haveDevice(true));
    const auto listened = SvClock::now() - start;
    testing::internal::GetCapturedStdout();
    // Ten steps of 100 ms make the 1000 ms; the upper bound allows one step more.
    EXPECT_GE(listened, std::chrono::milliseconds(1000));
    EXPECT_LE(listened, std::chrono::milliseconds(1100));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(ModuleFramework, RateControlInDemoMode)
{
    ClockSteps steps(std::chrono::milliseconds(100));
    auto* rc = LibPlatformHardware::rateControlProvider();
    QSignalSpy spy(rc, &LibPlatformHardware::RateControlProvider::haveDeviceRxd);
    rc->setEnabled(true);
    // The report must already be there when setEnabled() returns, as the test itself runs no event
    // loop in between.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.first(), (QList<QVariant>{true, true}));
    for (ModuleInfo* info : {rc->moduleInfo(), rc->secondModuleInfo()})
    {
        EXPECT_EQ(info->name(), "RC");
        EXPECT_EQ(info->description(), "Rate Control Module");
        EXPECT_EQ(info->primaryVersion(), "Demo");
        EXPECT_TRUE(info->known());
    }
    // Switched back: found stays, so the poll reports false, true without the line.
    testing::internal::CaptureStdout();
    rc->setEnabled(false);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(spy.last(), (QList<QVariant>{false, true}));
    EXPECT_EQ(log.find("No compatible"), std::string::npos);
}
