/*
 * Checks which module the handler accepts by letting it probe a simulated one on the board's bus.
 * A test that wants a module creates it first, then calls firstProbe, which fetches the handler
 * and runs the loop until a probe has reported. The outcome is read from probeFinished, the module
 * info and the debug output. Both simulated cases use the steering controller class at address
 * 209; the settings from gyro() are what make it acceptable.
 */
#include "HardwareQt/OrmskerryHandler.h"
#include "HardwareTestBus.h"
#include "simmodules/SimSteeringController.h"

#include <QSignalSpy>
#include <memory>

namespace OrmskerryHandlerTestFile {

using SimModules::CSimSteeringController;
using VaxmorModules::OrmskerryHandler;

namespace
{
class ArticulatedGyro : public HardwareBusTest
{
protected:
    QList<QVariant> firstProbe(int endpoints)
    {
        LibPlatformHardware::canNotifier();
        handler = VaxmorModules::ormskerryHandler();
        vWaitEndpoints(endpoints);
        // The spy counts only signals emitted after this line, so it must be attached before the
        // probe ends. On a timeout the list stays empty and first() is not called on it.
        QSignalSpy probes(handler, &VaxmorModuleInterface_Qt::probeFinished);
        EXPECT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
        return probes.isEmpty() ? QList<QVariant>() : probes.first();
    }
    OrmskerryHandler* handler = nullptr;
};

CSimSteeringController::SFaults gyro()
{
    CSimSteeringController::SFaults f;
    f.moduleType = 3;
    f.protocolMinor = 0;
    return f;
}
} // namespace

TEST_F(ArticulatedGyro, GyroAnsweringFrom209IsFound)
{
    CSimSteeringController module(board.folder(), 209, gyro());
    testing::internal::CaptureStdout();
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("$DUDO,DBG,Probe for AGM\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible AGM, v2.05b, v1.0\n"), std::string::npos) << log;
    EXPECT_TRUE(handler->haveDevice(false, 0));
    EXPECT_EQ(handler->moduleInfo()->primaryVersion(), "2.05");
    EXPECT_EQ(handler->moduleInfo()->secondaryVersion(), "b");
    EXPECT_EQ(handler->secondModuleInfo()->primaryVersion(), "1.0");
    // The requests went to the steering controller's address, the one the module hears.
    EXPECT_FALSE(module.commands().empty());
}

TEST_F(ArticulatedGyro, SteeringControllerIsNotTakenForAGyro)
{
    CSimSteeringController module(board.folder(), 209);
    const QList<QVariant> result = firstProbe(3);
    ASSERT_FALSE(result.isEmpty());
    EXPECT_FALSE(result.at(0).toBool());
    EXPECT_FALSE(handler->haveDevice(false, 0));
}

TEST_F(ArticulatedGyro, AnswersAfterTheProbeAreIgnored)
{
    EXPECT_EQ(firstProbe(2), (QList<QVariant>{false, false}));
    handler->setDemoModeEnabled(true);
    // Attached after the mode change, so the test relies on the new probe finishing later, from
    // the loop, and not inside setDemoModeEnabled.
    QSignalSpy probes(handler, &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    // Demo mode never pretends this module.
    EXPECT_EQ(probes.first(), (QList<QVariant>{false, false}));

    // Answers well after the probe: not read, so the next probe's own handling finds nothing.
    vSend(0x18EFC0D1, {2, '2', '0', '5', 'b', 3, '0', '0'});
    // Both ids end in 0xD1, which is 209, the address the simulated module uses in the first test.
    vSend(0x18EFC0D1, {5, 1, 0});
    framesWithin(200);
    EXPECT_FALSE(handler->haveDevice(true, 0));
}

}  // namespace OrmskerryHandlerTestFile
