// The serial rate controller's two ties to the rate-control model, against the scripted serial
// peer: target rates go out at once and every second, the measured rate and the trip area come
// back, and both follow the provider's protocol and device signals.
#include "Controllers/KV9100Controller.h"
#include "Controllers/KV9100Viewer.h"

#include "Controllers/KV9100Settings.h"
#include "ConfigSettings/RateSettings.h"
#include "Model/RateControlModel.h"
#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "Tools/SvClock.h"
#include "simserial/SimRateController.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace KV9100ControllerTestFile {

using LibPlatformHardware::KV9100Provider;
using RateControlModel::model;

namespace
{

class KV9100Link : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.bOk());
        ConfigSettings::RateCtrl::communicationProtocol()->setValue(RateControl::KV9100);
        ConfigSettings::RateCtrl::enable()->setValue(true);
        viewer = std::make_unique<KV9100Viewer>();
        controller = std::make_unique<KV9100Controller>();
        provider = LibPlatformHardware::kv9100Provider();
    }

    // The protocol on with a job running, and the controller found.
    void vConnect()
    {
        provider->enableTPRC(true);
        provider->jobStateChanged(true);
        QSignalSpy rev(provider, &KV9100Provider::softwareRevUpdated);
        ASSERT_TRUE(bExchange([&] { return !rev.isEmpty(); }));
        provider->pollForDevice();
        ASSERT_TRUE(provider->haveDevice());
    }

    // Lets the peer answer and the event loop run until done() holds.
    bool bExchange(const std::function<bool()>& done)
    {
        return TestEnv::bEventually(
            [&]
            {
                const std::vector<unsigned> ids = sim.vService();
                seen.insert(seen.end(), ids.begin(), ids.end());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                return done();
            });
    }
    // Nothing in flight or queued: what the next send does is visible in the engine at once.
    void vWaitIdle()
    {
        ASSERT_TRUE(bExchange(
            [&] {
                return provider->protocol()->state() == KV9100Protocol::Idle &&
                       provider->protocol()->queuedCount() == 0;
            }));
    }
    size_t targetFrames() const { return static_cast<size_t>(std::count(seen.begin(), seen.end(), 210u)); }

    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    SvClock::ScopedFakeClock clock; // the controller never falls silent by the clock
    SimSerial::SimRateController sim{HostPaths::device("/dev/ttyspi0")};
    std::unique_ptr<KV9100Viewer> viewer;
    std::unique_ptr<KV9100Controller> controller;
    KV9100Provider* provider = nullptr;
    std::vector<unsigned> seen;
};

TEST_F(KV9100Link, TargetRatesGoOutAndActiveRateAndTripAreaComeBack)
{
    vConnect();
    EXPECT_TRUE(viewer->sendTimer().isActive());
    EXPECT_EQ(viewer->sendTimer().interval(), 1000);

    model().setTargetRate(0, 42.7);
    ASSERT_TRUE(bExchange([&] { return sim.lastTargetRate == 42000; }));

    // The provider asks every second while a job runs; the answers land in channel 0.
    ASSERT_TRUE(bExchange([&] { return model().activeRate(0) == 12.345 && model().tripHectares() == 2.5; }));
    sim.activeRate = 20500;
    sim.tripHectares = 310;
    ASSERT_TRUE(bExchange([&] { return model().activeRate(0) == 20.5; }));
    ASSERT_TRUE(bExchange([&] { return model().tripHectares() == static_cast<double>(3.1f); }));
    for (int chan = 1; chan < RateControlModel::Model::maxChannels; ++chan)
        EXPECT_EQ(model().activeRate(chan), 0.0) << chan;

    // Every second the target goes out again, unchanged.
    sim.lastTargetRate = 0;
    const size_t before = targetFrames();
    ASSERT_TRUE(bExchange([&] { return targetFrames() > before; }));
    EXPECT_EQ(sim.lastTargetRate, 42000u);
}

TEST_F(KV9100Link, OnlyTheControllersChannelIsSent)
{
    vConnect();
    model().setTargetRate(0, 15.0);
    ASSERT_TRUE(bExchange([&] { return sim.lastTargetRate == 15000; }));

    vWaitIdle();
    model().setTargetRate(3, 77.0);
    EXPECT_EQ(provider->protocol()->state(), KV9100Protocol::Idle); // nothing went out for it

    // Whatever goes out next carries channel 0's target.
    const size_t before = targetFrames();
    ASSERT_TRUE(bExchange([&] { return targetFrames() > before; }));
    EXPECT_EQ(sim.lastTargetRate, 15000u);
}

TEST_F(KV9100Link, RepeatedEnablesSendOncePerChange)
{
    vConnect();
    provider->jobStateChanged(true); // protocol and device reported again
    provider->jobStateChanged(true);
    emit provider->enableProtocolSig(true);
    emit provider->haveDeviceRxd(true);

    vWaitIdle();
    model().setTargetRate(0, 9.0);
    // One send: in flight at once, nothing behind it in the queue.
    EXPECT_EQ(provider->protocol()->state(), KV9100Protocol::WaitErrByte);
    EXPECT_EQ(provider->protocol()->queuedCount(), 0u);
    ASSERT_TRUE(bExchange([&] { return sim.lastTargetRate == 9000; }));
}

TEST_F(KV9100Link, LosingTheDeviceStopsBothDirectionsAndTheModelKeepsItsValues)
{
    vConnect();
    ASSERT_TRUE(bExchange([&] { return model().activeRate(0) == 12.345 && model().tripHectares() == 2.5; }));

    emit provider->haveDeviceRxd(false);
    EXPECT_FALSE(viewer->sendTimer().isActive());
    vWaitIdle();
    model().setTargetRate(0, 33.0);
    EXPECT_EQ(provider->protocol()->state(), KV9100Protocol::Idle);

    // The provider still polls; the controller no longer copies.
    sim.activeRate = 30000;
    sim.tripHectares = 400;
    ASSERT_TRUE(bExchange(
        [&] { return provider->protocol()->activeRate() == 30.0 && provider->protocol()->tripHectares() == 4.0f; }));
    EXPECT_EQ(model().activeRate(0), 12.345);
    EXPECT_EQ(model().tripHectares(), 2.5);

    // Found again: both directions resume.
    emit provider->haveDeviceRxd(true);
    EXPECT_TRUE(viewer->sendTimer().isActive());
    ASSERT_TRUE(bExchange([&] { return model().activeRate(0) == 30.0 && sim.lastTargetRate == 33000; }));
}

TEST_F(KV9100Link, DisablingTheProtocolStopsTheSendTimer)
{
    // Never found: the timer never ran, and switching off leaves it so.
    provider->jobStateChanged(true);
    EXPECT_FALSE(viewer->sendTimer().isActive());
    emit provider->enableProtocolSig(false);
    EXPECT_FALSE(viewer->sendTimer().isActive());

    // Found, then the protocol switched off without a device report first.
    vConnect();
    ASSERT_TRUE(viewer->sendTimer().isActive());
    emit provider->enableProtocolSig(false);
    EXPECT_FALSE(viewer->sendTimer().isActive());
    // A device report alone no longer reaches the viewer.
    emit provider->haveDeviceRxd(true);
    EXPECT_FALSE(viewer->sendTimer().isActive());
}

TEST_F(KV9100Link, DemoRateStepsThroughPowersOfTwo)
{
    QSignalSpy target(&model(), &RateControlModel::Model::targetRateChanged);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "changeDemoRate"));
    ASSERT_EQ(target.count(), 5);
    const double expected[] = {1e6, 2e6, 4e6, 8e6, 1e6};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(target.at(i), (QList<QVariant>{0, expected[i]})) << i;
}

} // namespace

}  // namespace KV9100ControllerTestFile
