/*
 * Runs the console's steering provider against a simulated steering controller on a simulated CAN
 * bus. Each test starts the module, waits for the provider's first probe and then works in both
 * directions: console calls are checked by the command frames the module recorded, module reports
 * by the Qt signals they raise. Frames travel asynchronously, so a test first waits for a frame or
 * signal that comes last and only then counts the earlier ones. Fault settings shape the module's
 * type, protocol version or silence before it starts.
 */
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareTestBus.h"
#include "simmodules/SimSteeringController.h"

#include <QSignalSpy>
#include <algorithm>
#include <memory>

namespace AutoSteerProviderTestFile {

using SimModules::CSimSteeringController;
using VaxmorModules::AutoSteerProvider;

namespace
{
class AutoSteer : public HardwareBusTest
{
protected:
    // The module first, then the console side, as at power-up; returns once the first probe reported.
    void vStart(bool withModule, CSimSteeringController::SFaults faults = {})
    {
        if (withModule)
            module = std::make_unique<CSimSteeringController>(board.folder(), 208, faults);
        provider = VaxmorModules::autoSteer();
        // The module adds one endpoint to the two expected without it.
        vWaitEndpoints(withModule ? 3 : 2);
        // The spy has to be in place before the probe ends, since a signal emitted earlier is not
        // recorded.
        QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
        // On a timeout this leaves only vStart, and firstProbe stays empty, so later comparisons
        // with it fail too.
        ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
        firstProbe = probes.first();
    }
    // Command frames the module got that start with id.
    std::vector<std::vector<uint8_t>> commandsWith(uint8_t id) const
    {
        // Uses module without a check, so it may be called only after vStart(true). The frames are
        // returned as copies, in the order the module recorded them.
        std::vector<std::vector<uint8_t>> out;
        for (const auto& c : module->commands())
            if (!c.empty() && c[0] == id)
                out.push_back(c);
        return out;
    }

    std::unique_ptr<CSimSteeringController> module;
    AutoSteerProvider* provider = nullptr;
    QList<QVariant> firstProbe;
};
} // namespace

TEST_F(AutoSteer, ModuleIsFoundConfiguredAndDriven)
{
    // Capturing starts before vStart because the probe's log lines are printed while it runs.
    testing::internal::CaptureStdout();
    vStart(true);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("$DUDO,DBG,Probe for SCM/TGM\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible SCM/TGM, v2.05b, v1.10\n"), std::string::npos) << log;
    // The two flags are found and compatible; a module with the wrong protocol gives {true,
    // false}.
    EXPECT_EQ(firstProbe, (QList<QVariant>{true, true}));
    EXPECT_EQ(provider->moduleType(), 1u);
    EXPECT_TRUE(provider->haveDevice(false, 0));
    // After the probe the console asks for the configuration, and the answers land in the engine.
    ASSERT_TRUE(bLoopUntil([&] { return module->configurationRequests() >= 1; }));
    EXPECT_EQ(commandsWith(48).front(), (std::vector<uint8_t>{48}));
    ASSERT_TRUE(bLoopUntil([&] { return provider->engine().dGetAntennaHeight() == 3.0; }));
    EXPECT_EQ(provider->engine().uiGetSensitivity(), 5u);

    provider->sendValveMaxDuty(40.0f);
    provider->sendCurvature(0.0f);
    // Curvature is sent after the duty, so once its frame is in, the duty frames can be counted.
    ASSERT_TRUE(bLoopUntil([&] { return commandsWith(102).size() >= 1; }));
    // The three bytes 0x3ED400 hold 40 percent: the reports further down put 1.0 at 0x3EC080 and
    // 2.0 at 0x3EC100, which is 128 steps per unit from 0x3EC000, and 40 * 128 = 0x1400.
    const std::vector<uint8_t> duty{104, 0x00, 0x3E, 0xD4, 0x00};
    // The duty setting is expected twice on the bus, the curvature below only once.
    EXPECT_EQ(commandsWith(104), (std::vector<std::vector<uint8_t>>{duty, duty}));
    // Zero curvature is sent as the offset 0x7D80 = 32128, not as 0.
    EXPECT_EQ(commandsWith(102), (std::vector<std::vector<uint8_t>>{{102, 0x7D, 0x80}}));

    // Out of range settings saturate, also past the slot's 16 bits.
    provider->sendValveFrequency(70000);
    provider->sendSensitivity(-3);
    ASSERT_TRUE(bLoopUntil([&] { return commandsWith(69).size() >= 2; }));
    // 0x3A98 is 15000, the upper limit. Cutting 70000 to 16 bits would have given 4464, a
    // plausible but wrong value.
    EXPECT_EQ(commandsWith(103).front(), (std::vector<uint8_t>{103, 0x3A, 0x98}));
    EXPECT_EQ(commandsWith(69).front(), (std::vector<uint8_t>{69, 0}));
}

TEST_F(AutoSteer, ReportsFireSignalsOnlyOnChange)
{
    vStart(true);
    QSignalSpy status(provider, &AutoSteerProvider::statusChanged);
    QSignalSpy disengage(provider, &AutoSteerProvider::disengageInfoChanged);
    QSignalSpy tilt(provider, &AutoSteerProvider::tiltChanged);
    QSignalSpy turn(provider, &AutoSteerProvider::turnRateChanged);
    QSignalSpy calStatus(provider, &AutoSteerProvider::sasCalStatusChanged);
    QSignalSpy progress(provider, &AutoSteerProvider::sasCalProgressChanged);

    // Reports 1, 1, 3 must give two signals, since the repeat changes nothing.
    module->vReport({32, 0, 0, 0, 1});
    module->vReport({32, 0, 0, 0, 1});
    module->vReport({32, 0, 0, 0, 3});
    module->vReport({57, 0, 3, 0, 0, 0, 1, 0});
    module->vReport({57, 0, 3, 0, 0, 0, 1, 0});
    module->vReport({33, 0x00, 0x3E, 0xC0, 0x80}); // east 1.0
    module->vReport({33, 0x00, 0x3E, 0xC0, 0x80});
    module->vReport({34, 0x00, 0x3E, 0xC1, 0x00}); // north 2.0
    module->vReport({39, 0x00, 0x3E, 0xED, 0x00}); // 90 degrees per second
    module->vReport({39, 0x00, 0x3E, 0xED, 0x00});
    // Status 0 matches the starting state and raises nothing; the 1 that follows gives the single
    // signal.
    module->vReport({109, 0});
    module->vReport({109, 1});
    module->vReport({110, 0x12, 0x34, 0x56, 0x78, 0x9A, 7});
    module->vReport({110, 0x12, 0x34, 0x56, 0x78, 0x9A, 7});
    // Progress is the exception to the rule: two equal reports give two signals. Being sent last,
    // the second one also shows that the reports before it have been handled.
    ASSERT_TRUE(bLoopUntil([&] { return progress.count() >= 2; }));

    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(0).at(0).toUInt(), 1u);
    EXPECT_EQ(status.at(1).at(0).toUInt(), 3u);
    ASSERT_EQ(disengage.count(), 1);
    const auto info = disengage.at(0).at(0).value<CantrelProtocol::SDisengageInfo>();
    EXPECT_EQ(info, (CantrelProtocol::SDisengageInfo{3, 1, 0}));
    ASSERT_EQ(tilt.count(), 2);
    // East and north arrive in separate frames, but each signal carries both, so the second has
    // the earlier 1.0 as well.
    EXPECT_EQ(tilt.at(1), (QList<QVariant>{1.0, 2.0}));
    ASSERT_EQ(turn.count(), 1);
    // 90 degrees per second reaches the signal as pi / 2 radians per second.
    EXPECT_DOUBLE_EQ(turn.at(0).at(0).toDouble(), 1.5707963267948966);
    ASSERT_EQ(calStatus.count(), 1);
    EXPECT_EQ(calStatus.at(0).at(0).value<ESteerAngleCalStatus_t>(), SasCalInProgress);
    EXPECT_EQ(progress.at(0).at(0).value<CantrelProtocol::SSasCalProgressInfo>().uiLimit, 7u);
}

TEST_F(AutoSteer, TiltGyroAloneIsNamedAsSuch)
{
    CSimSteeringController::SFaults faults;
    faults.moduleType = 2;
    faults.protocolMinor = 0;
    testing::internal::CaptureStdout();
    vStart(true, faults);
    const std::string log = testing::internal::GetCapturedStdout();
    // Minor version 0 is printed as "v1.0" and module type 2 drops SCM from the name.
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible TGM, v2.05b, v1.0\n"), std::string::npos) << log;
    EXPECT_EQ(provider->moduleType(), 2u);
    EXPECT_EQ(provider->moduleInfo()->description(), "Tilt Gyro Module");
}

TEST_F(AutoSteer, IncompatibleOrForeignModules)
{
    CSimSteeringController::SFaults faults;
    // Only the major version is changed, so the log shows v2.10 in place of v1.10.
    faults.protocolMajor = 2;
    testing::internal::CaptureStdout();
    vStart(true, faults);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("$DUDO,DBG,Found incompatible SCM/TGM, v2.05b, v2.10\n"), std::string::npos) << log;
    EXPECT_EQ(firstProbe, (QList<QVariant>{true, false}));
    // An incompatible module is reported but must not be asked for its configuration.
    EXPECT_EQ(module->configurationRequests(), 0);
}

TEST_F(AutoSteer, SilentModuleIsNotFoundAndDemoModePretendsOne)
{
    CSimSteeringController::SFaults faults;
    // The silent module still joins the bus and records commands, it just does not answer the
    // probe.
    faults.silent = true;
    vStart(true, faults);
    EXPECT_EQ(firstProbe, (QList<QVariant>{false, false}));
    EXPECT_EQ(provider->moduleType(), 0u);

    // A new spy leaves the failed first probe out of the count, and it is set up before demo mode
    // starts the next one.
    QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
    provider->setDemoModeEnabled(true);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    EXPECT_EQ(probes.first(), (QList<QVariant>{true, true}));
    EXPECT_EQ(provider->moduleType(), 1u);
    EXPECT_EQ(provider->moduleInfo()->name(), "SCM/TGM Demo");
    EXPECT_TRUE(provider->moduleInfo()->known());
    // The configuration request goes out on the bus in demo mode too, where the silent module
    // records it.
    ASSERT_TRUE(bLoopUntil([&] { return !commandsWith(48).empty(); }));
}

}  // namespace AutoSteerProviderTestFile
