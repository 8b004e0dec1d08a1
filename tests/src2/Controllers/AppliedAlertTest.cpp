// The applied-area alert: beeps when the model's section logic would turn the whole boom off or
// back on, only while enabled without a compatible section module, and puts the model into Auto
// mode with the alert's delays while a job runs.
#include "Controllers/AppliedAlertViewerController.h"

#include "../../src1/Model/ModelTestSupport.h"
#include "ConfigSettings/ImplementSettings.h"
#include "HardwareQt/PvaProvider.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "RecordingModelTarget.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class JobManager : public QObject
{
    Q_OBJECT

public:
    bool running = false;
    void vSet(bool on)
    {
        // Set before the signal goes out, so a slot that asks the running callback already gets
        // the new state.
        running = on;
        emit jobStateChanged(on);
    }

signals:
    void jobStateChanged(bool active);
};

class AppliedAlert : public ::testing::Test
{
protected:
    // These two delays are the ones that kAutoWithDelays spells out, so change them together.
    void SetUp() override
    {
        ModelTest::vUseDriveZone();
        ConfigSettings::BoomCommon::appliedAlertOnTime()->setValue(1.5f);
        ConfigSettings::BoomCommon::appliedAlertOffTime()->setValue(0.5f);
    }

    // Called by each test rather than by SetUp(), so that a test can choose the enable setting and
    // the job state before the controller is built. The controller works on the fixture's job,
    // target and sounds, so it must not outlive the fixture.
    std::unique_ptr<AppliedAlertViewerController> make()
    {
        return std::make_unique<AppliedAlertViewerController>(
            &job, [this] { return job.running; }, &target, [this](int id) { sounds.push_back(id); });
    }

    static SwathManager::SectionsStatus status(std::uint32_t bits)
    {
        SwathManager::SectionsStatus s;
        s.setBits(0, 15, bits);
        return s;
    }
    // Emits the model's own signal, so a test can give any section pattern without driving the
    // model.
    static void vDesired(std::uint32_t bits)
    {
        emit FieldApplicationModel::boomPart().desiredSectionStatusChanged(status(bits));
    }
    // Plays the module search's result to the controller by emitting the provider's signal
    // directly.
    static void vProbe(bool have, bool compatible)
    {
        emit VaxmorModules::pvaProvider()->probeFinished(have, compatible);
    }

    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and destroyed after it.
    QCoreApplication app{m_argc, m_argv};
    JobManager job;
    RecordingModelTarget target;
    std::vector<int> sounds;
};

const QStringList kAutoWithDelays{"delayOn 1.5", "delayOff 0.5", "pvaMode 1"};

// Only the step between no section and some section counts. 0x1 gives the first beep, 0x3 and
// 0x7FFF stay silent because the boom is already on, and 0 gives the second; the repeated 0 adds
// nothing.
TEST_F(AppliedAlert, BeepsOnlyWhenTheWholeBoomTurnsOnOrOff)
{
    ConfigSettings::BoomCommon::appliedAlertEnable()->setValue(true);
    auto alert = make();
    ASSERT_TRUE(alert->active());
    vDesired(0); // starts all off: silent
    EXPECT_TRUE(sounds.empty());
    vDesired(0x1);
    vDesired(0x3);
    vDesired(0x7FFF);
    EXPECT_EQ(sounds, std::vector<int>{8});
    vDesired(0);
    vDesired(0);
    EXPECT_EQ(sounds, (std::vector<int>{8, 8}));
}

TEST_F(AppliedAlert, JobStartSetsAutoModeWithTheAlertDelays)
{
    ConfigSettings::BoomCommon::appliedAlertEnable()->setValue(true);
    auto alert = make();
    EXPECT_TRUE(target.calls.isEmpty()); // no job yet
    job.vSet(true);
    EXPECT_EQ(target.calls, kAutoWithDelays);

    target.calls.clear();
    ConfigSettings::BoomCommon::appliedAlertOnTime()->setValue(2.0f);
    // One changed delay during a job sends both delays and the mode again, not just the new value.
    EXPECT_EQ(target.calls, (QStringList{"delayOn 2", "delayOff 0.5", "pvaMode 1"}));
}

struct ActiveCase
{
    const char* name;
    bool enabled;
    bool haveModule;
    bool compatible;
    bool active;
};

class AppliedAlertActive : public AppliedAlert, public ::testing::WithParamInterface<ActiveCase>
{
};

TEST_P(AppliedAlertActive, OnlyEnabledWithoutACompatibleModule)
{
    const ActiveCase& c = GetParam();
    ConfigSettings::BoomCommon::appliedAlertEnable()->setValue(c.enabled);
    // Set without the signal, so the controller can learn of the running job only through its
    // callback.
    job.running = true;
    auto alert = make();
    // Whatever was sent while the controller was built is dropped, so the check below sees only
    // what the probe result causes.
    target.calls.clear();
    vProbe(c.haveModule, c.compatible);
    EXPECT_EQ(alert->active(), c.active);
    EXPECT_EQ(target.calls, c.active ? kAutoWithDelays : QStringList{});
    // No pattern was given before this one, so section bit 2 counts as the boom turning on: one
    // beep if active, none otherwise.
    vDesired(0x4);
    EXPECT_EQ(sounds.size(), c.active ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(States, AppliedAlertActive,
                         ::testing::Values(ActiveCase{"noModule", true, false, false, true},
                                           ActiveCase{"incompatibleModule", true, true, false, true},
                                           ActiveCase{"compatibleModule", true, true, true, false},
                                           ActiveCase{"disabled", false, false, false, false}),
                         [](const ::testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

// Nothing may reach the model while the alert is off, even with a job running; enabling it then
// sends the delays and the mode without a new job start.
TEST_F(AppliedAlert, TurningTheAlertOnDuringAJobTakesOverTheModel)
{
    job.running = true;
    auto alert = make();
    EXPECT_TRUE(target.calls.isEmpty());
    ConfigSettings::BoomCommon::appliedAlertEnable()->setValue(true);
    EXPECT_EQ(target.calls, kAutoWithDelays);
    // Leaving the active state changes nothing in the model.
    target.calls.clear();
    ConfigSettings::BoomCommon::appliedAlertEnable()->setValue(false);
    EXPECT_TRUE(target.calls.isEmpty());
}
} // namespace

#include "AppliedAlertTest.moc"
