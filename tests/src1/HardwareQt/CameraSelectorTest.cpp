/*
 * Tests the camera selector provider against a simulated video selector on a simulated CAN bus. A
 * probe finds the module, a status report then tells the provider how many inputs exist, and from
 * then on camera choices go out as bit masks. Settings are repeated until the module acknowledges
 * them, up to a fixed count. Without a module, demo mode supplies invented values.
 */
#include "HardwareQt/CameraSelector.h"
#include "HardwareTestBus.h"
#include "simmodules/SimVideoSelector.h"

#include <QSignalSpy>
#include <algorithm>

namespace CameraSelectorTestFile {

using SimModules::CSimVideoSelector;
using VaxmorModules::CameraSelector;

namespace
{
class VideoSelector : public HardwareBusTest
{
protected:
    // Call it once the module, if there is one, has been created; endpoints is 3 with a module and
    // 2 without.
    QList<QVariant> firstProbe(int endpoints)
    {
        provider = VaxmorModules::cameraSelector();
        vWaitEndpoints(endpoints);
        QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
        EXPECT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
        // After a timeout the empty list makes the caller's comparison fail, where first() on an
        // empty spy would be invalid.
        return probes.isEmpty() ? QList<QVariant>() : probes.first();
    }
    static size_t count(const std::vector<std::vector<uint8_t>>& commands, const std::vector<uint8_t>& frame)
    {
        // Compares whole frames, so a command with one differing byte is not counted.
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), frame));
    }
    CameraSelector* provider = nullptr;
};
} // namespace

TEST_F(VideoSelector, ModuleIsFoundAndSelectsCameras)
{
    CSimVideoSelector module(board.folder());
    testing::internal::CaptureStdout();
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("$DUDO,DBG,Probe for VSM\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible VSM, v2.05c, v1.10\n"), std::string::npos) << log;

    // Camera n is bit n - 1 of its own mask byte: 3 gives 0x04 and 5 gives 0x10.
    VideoSelectorProtocol::CCameraList cameras{3, 5};
    provider->selectInputs(cameras);
    // Before the first status the number of inputs is unknown and nothing is sent; the same call
    // after the status does send the frame.
    EXPECT_EQ(count(module.commands(), {4, 0x04, 0x10, 0, 0, 0}), 0u);

    QSignalSpy inputs(provider, &CameraSelector::maxInputsChanged);
    QSignalSpy active(provider, &CameraSelector::activeInputsChanged);
    QSignalSpy detected(provider, &CameraSelector::detectedCamerasChanged);
    // 8 inputs, cameras detected on 1 and 3 (0x05), input 1 active. The repeat is acknowledged as
    // well but raises no further signals.
    module.vStatus(8, 0x05, 0x01);
    module.vStatus(8, 0x05, 0x01);
    ASSERT_TRUE(bLoopUntil([&] { return module.acknowledgements() >= 2; }));
    ASSERT_EQ(inputs.count(), 1);
    EXPECT_EQ(inputs.at(0).at(0).toInt(), 8);
    ASSERT_EQ(active.count(), 1);
    EXPECT_EQ(active.at(0).at(0).value<uint16_t>(), 0x01);
    ASSERT_EQ(detected.count(), 1);
    EXPECT_EQ(detected.at(0).at(0).value<uint16_t>(), 0x05);

    provider->selectInputs(cameras);
    ASSERT_TRUE(bLoopUntil([&] { return count(module.commands(), {4, 0x04, 0x10, 0, 0, 0}) == 1; }));
}

TEST_F(VideoSelector, UnacknowledgedSettingsAreRepeatedTenTimes)
{
    CSimVideoSelector::SFaults faults;
    faults.noAck = true;
    CSimVideoSelector module(board.folder(), faults);
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    provider->selector().vSetShowLogo(true);
    ASSERT_TRUE(bLoopUntil([&] { return count(module.commands(), {4, 0, 0, 0, 0, 2}) == 10; }));
    // Keeps watching for a while after the tenth frame, so that an eleventh would show up in the
    // count.
    framesWithin(300);
    EXPECT_EQ(count(module.commands(), {4, 0, 0, 0, 0, 2}), 10u);
}

TEST_F(VideoSelector, DemoModePretendsEightInputs)
{
    EXPECT_EQ(firstProbe(2), (QList<QVariant>{false, false}));
    EXPECT_EQ(provider->maxInputs(), 0);
    QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
    provider->setDemoModeEnabled(true);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    // Demo mode reports the module as found but not compatible, yet its eight inputs are
    // available.
    EXPECT_EQ(probes.first(), (QList<QVariant>{true, false}));
    EXPECT_EQ(provider->maxInputs(), 8);
    EXPECT_EQ(provider->moduleInfo()->name(), "VSM Demo");
}

}  // namespace CameraSelectorTestFile
