/*
 * Tests the I/O module provider and the pressure sensor built on it against a simulated module.
 * After a successful probe the provider sends one report-period command per input and waits for
 * each acknowledgement before the next. Reports from the module then arrive as provider signals,
 * and the sensor turns those of analog input 1 into a pressure through its calibration and
 * averaging window. The simulated module has to be on the bus before firstProbe is called.
 */
#include "HardwareQt/VorraPressureSensor.h"
#include "HardwareQt/VorraProvider.h"
#include "HardwareTestBus.h"
#include "simmodules/SimIoModule.h"

#include <QSignalSpy>
#include <memory>

namespace VorraProviderTestFile {

using SimModules::CSimIoModule;
using VaxmorModules::VorraPressureSensor;
using VaxmorModules::VorraProvider;

namespace
{
class IoModule : public HardwareBusTest
{
protected:
    QList<QVariant> firstProbe(int endpoints)
    {
        provider = VaxmorModules::vorraProvider();
        vWaitEndpoints(endpoints);
        // Only probes that finish after this line are seen, so the loop must not have run through
        // the first probe before.
        QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
        EXPECT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
        return probes.isEmpty() ? QList<QVariant>() : probes.first();
    }
    size_t count(const std::vector<std::vector<uint8_t>>& commands, std::vector<uint8_t> frame)
    {
        // Counts frames that match in every byte and in length, so it can tell a single
        // transmission from repeats.
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), frame));
    }
    VorraProvider* provider = nullptr;
};
} // namespace

TEST_F(IoModule, ModuleIsFoundAndItsReportsArrive)
{
    // These values return in the log line below: 210 with the letter c reads v2.10c, and protocol
    // 112 reads v1.c.
    CSimIoModule::SFaults faults;
    faults.softwareHundredths = 210;
    faults.revision = 'c';
    faults.protocol = 112;
    CSimIoModule module(board.folder(), faults);
    testing::internal::CaptureStdout();
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("$DUDO,DBG,Probe for IOM\n"), std::string::npos) << log;
    EXPECT_NE(log.find("$DUDO,DBG,Found compatible IOM, v2.10c, v1.c\n"), std::string::npos) << log;

    // Six report periods of 0, one at a time as each is acknowledged.
    ASSERT_TRUE(bLoopUntil([&] { return count(module.commands(), {0x00, 5, 0}) == 1; }));
    // Report 5 is the last in line, so once it is seen the five before it are finished and their
    // counts are final.
    for (uint8_t r = 0; r < 5; ++r)
        EXPECT_EQ(count(module.commands(), {0x00, r, 0}), 1u) << int(r);

    QSignalSpy rxd(provider, &VorraProvider::analogInput1ValueRxd);
    QSignalSpy changed(provider, &VorraProvider::analogInput1ValueChanged);
    QSignalSpy freq(provider, &VorraProvider::digitalInput1FreqChanged);
    // Two equal values are received twice but change only once.
    module.vReport(0, 3000);
    module.vReport(0, 3000);
    module.vReport(2, 120);
    // The values are tenths: 120 gives 12.0. A step to 12.1 is not announced, while 12.2 is, being
    // 0.2 away from the last announced value.
    module.vReport(2, 121);
    module.vReport(2, 122);
    // The frequency reports were sent last, so by the time both have arrived the analog ones
    // before them are in as well.
    ASSERT_TRUE(bLoopUntil([&] { return freq.count() >= 2; }));
    EXPECT_EQ(rxd.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(freq.at(0).at(0).toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(freq.at(1).at(0).toDouble(), 12.2);
}

TEST_F(IoModule, UnacknowledgedCommandIsSentTenTimes)
{
    CSimIoModule::SFaults faults;
    // The probe still succeeds without acknowledgements; only the commands after it are affected.
    faults.noAck = true;
    CSimIoModule module(board.folder(), faults);
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    // Report 0 never acknowledged: ten transmissions, then report 1 takes its turn.
    ASSERT_TRUE(bLoopUntil([&] { return count(module.commands(), {0x00, 1, 0}) >= 1; }));
    // The next command is already out, so no more repeats of report 0 can follow and the count is
    // exact.
    EXPECT_EQ(count(module.commands(), {0x00, 0, 0}), 10u);
}

TEST_F(IoModule, PressureFromAnalogInputOne)
{
    CSimIoModule module(board.folder());
    VorraPressureSensor* sensor = VaxmorModules::vorraPressureSensor();
    // The sensor is fetched and watched before firstProbe runs the loop, so its own probe signal
    // is not missed.
    QSignalSpy probes(sensor, &VorraPressureSensor::probeFinished);
    EXPECT_EQ(firstProbe(3), (QList<QVariant>{true, true}));
    ASSERT_EQ(probes.count(), 1);
    EXPECT_TRUE(sensor->setCalibration({735, 3674, 0.0, 10.0}));
    // A reversed calibration is refused and the old one stays.
    EXPECT_FALSE(sensor->setCalibration({3674, 735, 0.0, 10.0}));
    QSignalSpy pressure(sensor, &VorraPressureSensor::pressureChanged);
    QSignalSpy connected(sensor, &VorraPressureSensor::sensorConnectedChanged);
    module.vReport(0, 3000);
    ASSERT_TRUE(bLoopUntil([&] { return pressure.count() >= 1; }));
    // The calibration maps 735 to 0.0 and 3674 to 10.0, so 3000 gives (3000 - 735) / (3674 - 735)
    // * 10 = 2265 / 2939 * 10, about 7.7067.
    EXPECT_NEAR(pressure.last().at(0).toDouble(), 7.7067, 1e-4);
    ASSERT_EQ(connected.count(), 1);
    EXPECT_TRUE(connected.at(0).at(0).toBool());
    // Window of 10: nine 1000s and one 2000 average to 1100.
    sensor->setAveragingWindow(10);
    // Maps raw values one to one, so the average can be read directly: (9 * 1000 + 2000) / 10 =
    // 1100. The ten new reports push the earlier 3000 out of the window. The result lies above the
    // upper calibration point and is not cut off there.
    sensor->setCalibration({0, 1000, 0.0, 1000.0});
    for (int i = 0; i < 9; ++i)
        module.vReport(0, 1000);
    module.vReport(0, 2000);
    ASSERT_TRUE(bLoopUntil([&] { return sensor->pressure() == 1100.0; }));
}

TEST_F(IoModule, DemoModePretendsOne)
{
    EXPECT_EQ(firstProbe(2), (QList<QVariant>{false, false}));
    // The earlier probe found nothing and is not recorded here, so the first entry belongs to demo
    // mode.
    QSignalSpy probes(provider, &VaxmorModuleInterface_Qt::probeFinished);
    provider->setDemoModeEnabled(true);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    EXPECT_EQ(probes.first(), (QList<QVariant>{true, true}));
    EXPECT_EQ(provider->moduleInfo()->name(), "IOM Demo");
}

}  // namespace VorraProviderTestFile
