// The system pressure path: the controller rounds each sensor reading into the rate-control
// model, the provider hides the noise around zero, and the viewer raises one warning per alarm.
#include "Controllers/SystemPressureController.h"
#include "Controllers/SystemPressureProvider.h"
#include "Controllers/SystemPressureViewer.h"

#include "../Widgets/OverlayFixture.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/VorraPressureSensor.h"
#include "Model/RateControlModel.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/InfoFormat.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimIoModule.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace SystemPressureTestFile {

using RateControlModel::model;

namespace
{
// Sends pressure values in at one end of a chain and checks them at the other: sensor signal,
// controller, rate-control model, then provider or viewer. Some tests emit the sensor's signals
// themselves, one goes through a simulated IO module, and two set the model's pressure directly to
// reach the stages behind it. Sensor, model, provider, viewer and settings come from global
// accessors, so the settings a reading depends on are set before it is sent. A controller passes
// readings on only after a probe has found a compatible module.
class Pressure : public OverlayTest::ClockedFixture
{
protected:
    static VaxmorModules::VorraPressureSensor* sensor() { return VaxmorModules::vorraPressureSensor(); }
    static void vProbe(bool have, bool compatible) { emit sensor()->probeFinished(have, compatible); }

    // Texts of the pop-ups on screen or waiting for it.
    static QStringList popups()
    {
        // Searches the application's widgets, so a message that is not yet showing is found too.
        // They come in no fixed order, so comparing the whole list is sound only where a single
        // message is expected.
        QStringList out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* p = qobject_cast<CPopupMessage*>(w))
                out << p->pclGetForm()->text();
        return out;
    }

    BoardSim::CSimBoard board;
};

struct RoundCase
{
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // In bar, whichever unit is displayed.
    double reading;
    bool metric;
    // Also in bar: 2.345 bar is about 34.01 psi, rounds to 34 psi and is stored as 34 * 0.0689476,
    // about 2.344 bar.
    double expected;
    const char* shown; // the display's value and unit
};

// The display's formatters read the pressure the provider shows.
class ProvidedPressure : public InfoFormat::Sources
{
public:
    bool haveSystemPressureSensor() const override { return true; }
    bool systemPressureSensorConnected() const override { return true; }
    // Asks the provider on each call, so the text checked has passed its noise suppression as well
    // as the controller's rounding.
    double systemPressure() const override { return Quenmark::Common::systemPressureProvider()->last(); }
};

class PressureRounding : public Pressure, public ::testing::WithParamInterface<RoundCase>
{
};

TEST_P(PressureRounding, ReadingsReachTheModelAtTheDisplayResolution)
{
    const RoundCase& c = GetParam();
    // Must precede the reading, because the unit decides the rounding step: 0.1 bar or 1 psi.
    ConfigSettings::Culture::metric()->setValue(c.metric);
    SystemPressureController controller;
    vProbe(true, true);
    ASSERT_TRUE(controller.haveSensor());
    EXPECT_TRUE(model().haveSystemPressureSensor());
    emit sensor()->pressureChanged(c.reading);
    EXPECT_NEAR(model().systemPressure(), c.expected, 1e-12);

    const ProvidedPressure sources;
    InfoFormat::setSources(&sources);
    EXPECT_EQ((InfoFormat::pressureText() + " " + InfoFormat::pressureUnitText()).toStdString(), c.shown);
    // The formatters were given a pointer to the local object above, so it is withdrawn before
    // that object goes. The check in between is an EXPECT, so a mismatch still reaches this line.
    InfoFormat::setSources(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Readings, PressureRounding,
                         ::testing::Values(RoundCase{"metric", 2.345, true, 2.3, "2.3 bar"},
                                           RoundCase{"metricUp", 2.35, true, 2.4, "2.4 bar"},
                                           RoundCase{"psi", 2.345, false, 34 * 0.06894757280343135, "34 psi"},
                                           RoundCase{"negativeIsZero", -0.3, true, 0.0, "0.0 bar"},
                                           RoundCase{"negativePsi", -1.0, false, 0.0, "0 psi"}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) { return std::string(info.param.name); });

TEST_F(Pressure, ModuleReadingsAreCalibratedAveragedAndRounded)
{
    SimModules::CSimIoModule module(board.folder());
    ConfigSettings::Culture::metric()->setValue(true);
    ConfigSettings::VorraDevice::maxPressure()->setValue(10.0);
    // Created before the controller, so a probe that finishes early is counted as well.
    QSignalSpy probes(sensor(), &VaxmorModules::VorraPressureSensor::probeFinished);
    SystemPressureController controller;
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return probes.count() >= 1; }));
    ASSERT_TRUE(controller.haveSensor());
    // Reports every 100 ms (period in 10 ms units).
    ASSERT_TRUE(OverlayTest::bPassUntil(
        [&]
        {
            // The last byte is the period: 10 units of 10 ms. The reports below are sent only once
            // this command has arrived.
            const auto c = module.commands();
            return std::find(c.begin(), c.end(), std::vector<uint8_t>{0x00, 0, 10}) != c.end();
        }));

    // Raw 2204 lies at 49.98 % between 735 (0 bar) and 3674 (full scale); ten readings fill the
    // averaging window.
    for (int i = 0; i < 10; ++i)
        module.vReport(0, 2204);
    // 49.98 % of 10 bar is 4.998 bar, which rounds to 5.0. The wait ends only on exactly that
    // value.
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return model().systemPressure() == 5.0; }));
    EXPECT_TRUE(model().isSystemPressureSensorConnected());
    // A new full scale recalibrates at once.
    ConfigSettings::VorraDevice::maxPressure()->setValue(20.0);
    // No new report is sent: the reading already held gives 49.98 % of 20 bar, 9.997, rounded to
    // 10.0.
    EXPECT_DOUBLE_EQ(model().systemPressure(), 10.0);
}

TEST_F(Pressure, OnlyACompatibleModuleConnectsTheSensorAndRepeatedProbesConnectOnce)
{
    ConfigSettings::Culture::metric()->setValue(true);
    SystemPressureController controller;
    vProbe(true, false);
    EXPECT_FALSE(controller.haveSensor());
    emit sensor()->pressureChanged(5.0);
    // The 5.0 just emitted must not have reached the model, since the module was found but is not
    // compatible.
    EXPECT_FALSE(model().systemPressureReceived());

    vProbe(true, true);
    vProbe(true, true);
    // Starts after both good probes, so it counts only what the single reading below causes.
    QSignalSpy set(&model(), &RateControlModel::Model::systemPressureChanged);
    emit sensor()->pressureChanged(5.0);
    emit sensor()->sensorConnectedChanged(true);
    EXPECT_EQ(set.count(), 1);
    EXPECT_TRUE(model().isSystemPressureSensorConnected());

    // Losing the module stops the readings but leaves the model's sensor state.
    vProbe(false, false);
    emit sensor()->pressureChanged(7.0);
    EXPECT_DOUBLE_EQ(model().systemPressure(), 5.0);
    EXPECT_TRUE(model().haveSystemPressureSensor());
}

TEST_F(Pressure, ProviderShowsNoiseAroundZeroAsZero)
{
    auto* provider = Quenmark::Common::systemPressureProvider();
    QSignalSpy shown(provider, &Quenmark::Common::SystemPressureProvider::systemPressureChanged);
    model().setSystemPressure(0.39);
    // 0.39 counts as noise: the provider already shows zero, so nothing is signalled.
    EXPECT_TRUE(shown.isEmpty());
    model().setSystemPressure(0.5);
    model().setSystemPressure(0.2);
    model().setSystemPressure(0.1);
    // 0.5 is shown as it is, 0.2 turns the display to zero, and 0.1 is zero again and therefore
    // signals nothing.
    ASSERT_EQ(shown.count(), 2);
    EXPECT_DOUBLE_EQ(shown.at(0).at(0).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(shown.at(1).at(0).toDouble(), 0.0);
}

TEST_F(Pressure, AlarmWarnsOnceAndClearsOnlyInsideTheRange)
{
    ConfigSettings::VorraDevice::pressureAlarmHigh()->setValue(4.0);
    ConfigSettings::VorraDevice::pressureAlarmLow()->setValue(1.0);
    auto* viewer = SystemPressure::systemPressureViewer();
    QSignalSpy alarm(viewer, &SystemPressure::SystemPressureViewer::alarmActiveChanged);
    vProbe(true, true);
    // Nothing before the model has any pressure, even though 0 is below the low limit.
    EXPECT_FALSE(viewer->alarmActive());
    EXPECT_TRUE(alarm.isEmpty());

    // The high limit itself already raises the alarm, whereas clearing it needs a value strictly
    // above the low limit.
    model().setSystemPressure(4.0);
    EXPECT_TRUE(viewer->alarmActive());
    EXPECT_EQ(popups(), QStringList{"Pressure is above the allowed range!"});
    model().setSystemPressure(5.0);
    model().setSystemPressure(1.0); // the low limit itself does not clear it
    EXPECT_TRUE(viewer->alarmActive());
    // 5.0 and 1.0 are both outside the clearing range, so the alarm stays on and no second message
    // is made.
    EXPECT_EQ(popups().size(), 1);
    model().setSystemPressure(2.0);
    EXPECT_FALSE(viewer->alarmActive());

    model().setSystemPressure(0.5);
    EXPECT_TRUE(viewer->alarmActive());
    // Asks only for the new message, without requiring that the earlier one has gone.
    EXPECT_TRUE(popups().contains("Pressure is below the allowed range!"));
    // On at 4.0, off at 2.0 and on again at 0.5; the steps to 5.0 and 1.0 change nothing.
    ASSERT_EQ(alarm.count(), 3);
    EXPECT_EQ(alarm.at(2).at(0).toBool(), true);

    // Losing the module keeps the alarm on, and readings no longer change it.
    vProbe(false, false);
    // 2.0 cleared the alarm earlier, when the module was still there.
    model().setSystemPressure(2.0);
    EXPECT_TRUE(viewer->alarmActive());
}
} // namespace

}  // namespace SystemPressureTestFile
