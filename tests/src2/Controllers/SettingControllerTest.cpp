// The setting controller: each watched setting reaches its target at once (the model, the steering
// module on the bus, the GPS service, the rate-control model), with the boom rebuilt from the
// implement settings.
#include "Controllers/SettingController.h"

#include "../Widgets/OverlayFixture.h"
#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "Model/RateControlModel.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Platform/BoardDevices.h"
#include "Platform/backlight_svbacklight.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CWaitMessage.h"
#include "RecordingModelTarget.h"
#include "TextPattern.h"
#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"
#include "simmodules/SimVideoSelector.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace CS = ConfigSettings;

namespace
{
// Drives a real SettingController against simulated hardware and checks what comes out: text calls
// on a recording target, commands caught by a runner, bytes received by simulated modules and the
// last backlight value. Tests mostly set values first, build the controller with vMake(), clear
// the recording and then change a setting, which keeps start-up effects apart from change effects.
// Traffic with the modules needs the event loop to run, so those tests wait through this helper
// before they assert. Boom tests read the recording through outermostRun(), because one change can
// set off nested set-ups.
bool bLoopUntil(const std::function<bool()>& done)
{
    return OverlayTest::bPassUntil(done);
}

// Writes only as many sections as the list holds; later ones keep their value. Each write is a
// separate change, so the tests call this before vMake() to keep the writes out of the recording.
void vWidths(const std::vector<double>& widths)
{
    for (size_t i = 0; i < widths.size(); ++i)
        CS::BoomCommon::sectionWidth(static_cast<int>(i))->setValue(static_cast<float>(widths[i]));
}

// Records each command with the text of the wait message on screen while it runs, and the GPS
// group of the settings file at that moment.
class WatchingRunner : public ICommandRunner
{
public:
    struct Call
    {
        std::vector<std::string> argv;
        QString shown;
        std::string gpsOnDisk;
    };

    // Runs nothing and reports success with 0, so a test sees the command without its effect.
    int iRun(const std::vector<std::string>& argv) override
    {
        QString shown;
        // The cast gives null when no overlay is open or the current one is of another kind, and
        // the text then stays empty. The start-up test relies on that to show that no message was
        // up.
        if (auto* wait = qobject_cast<CWaitMessage*>(COverlayManager::pclGetInstance()->pclGetCurrent()))
            shown = wait->pclGetForm()->text();
        // The message and the file have to be captured here, during the call: the message is gone
        // once the restart is over, and later settings change the file again.
        calls.push_back({argv, shown, gpsGroup()});
        return 0;
    }
    std::vector<Call> calls;

private:
    static std::string gpsGroup()
    {
        // A missing file reads as empty text, so the result is an empty string and not a failure.
        std::ifstream in(AppPaths::strDataDir() + "/settings.conf");
        std::stringstream text;
        text << in.rdbuf();
        // Takes everything from the [GPS] header up to the next opening bracket, which is normally
        // the next group's header. A bracket inside a GPS value would end the text early.
        const auto m = TestEnv::CTextPattern(R"(\[GPS\][^\[]*)").first(text.str());
        return m ? m->front() : std::string();
    }
};

// Common ground for the controller tests: the simulated board, the command runner and the
// recording target are in place before a test builds its controller.
class Settings : public OverlayTest::Fixture
{
protected:
    void SetUp() override
    {
        vStart();
        // Has to be installed before vMake(), because building the controller can already restart
        // the GPS service.
        setCommandRunner(&runner);
        // With a symmetric boom the controller writes mirrored widths back into the settings,
        // which would alter the widths a test has entered. Tests that want mirroring switch it on
        // themselves.
        CS::BoomCommon::symmetricBoom()->setValue(false);
    }
    void TearDown() override
    {
        // The controller goes first, while the target, the runner and the base fixture it works
        // with still exist. The runner is then withdrawn before the member itself is destroyed.
        controller.reset();
        setCommandRunner(nullptr);
        OverlayTest::Fixture::TearDown();
    }

    // Construction pushes settings at once, so values meant as the starting state must be set
    // before this call.
    void vMake() { controller = std::make_unique<SettingController>(&target); }

    // The section providers have both finished their first probe.
    void vWaitForSectionProbes()
    {
        // A spy counts only signals sent after it was made, so this must be called before the
        // event loop has let either probe finish; otherwise the wait runs out.
        QSignalSpy sdm(VaxmorModules::sdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
        QSignalSpy dyn(VaxmorModules::dynamicSdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
        // A failed ASSERT leaves only this helper and the calling test carries on, so a caller
        // that depends on the probes should check their result too.
        ASSERT_TRUE(bLoopUntil([&] { return sdm.count() >= 1 && dyn.count() >= 1; }));
    }

    // The calls of the last boom set-up that the controller ran itself, without the set-ups that
    // mirrored settings ran inside it.
    QStringList outermostRun() const
    {
        // A set-up run opens its guard and then sets the lateral offset; any other guard belongs
        // to the run around it.
        QStringList out;
        // Counts the set-up runs now open, while guards remembers for each open guard whether it
        // began a run. For "defer+, lateral, defer+, lateral, width, defer-, valve, defer-" the
        // depth goes 1, 2, 1, 0, and only the first lateral and the valve are kept.
        int runs = 0;
        std::vector<bool> guards;
        const QStringList& calls = target.calls;
        for (int i = 0; i < calls.size(); ++i)
        {
            const QString& c = calls[i];
            if (c == "defer+")
            {
                // Looks one call ahead to tell a run from a plain guard; the bounds check makes a
                // guard at the very end of the recording a plain one.
                const bool run = i + 1 < calls.size() && calls[i + 1].startsWith("lateral");
                guards.push_back(run);
                // The count rises only for real runs. Reaching 1 means a new outermost run, so the
                // calls of an earlier one are thrown away and the last run wins.
                if (run && ++runs == 1)
                    out.clear();
                continue;
            }
            if (c == "defer-")
            {
                // Each "defer-" closes the guard opened last, so the recording must start outside
                // any guard and hold balanced pairs. Clearing the target in the middle of a run
                // would break this.
                if (guards.back())
                    --runs;
                guards.pop_back();
                continue;
            }
            // Depth 0 drops calls made outside a run, such as a single pushed setting, and depth 2
            // or more drops nested runs. Calls inside a plain guard within the outermost run are
            // kept.
            if (runs == 1)
                out << c;
        }
        return out;
    }

    BoardSim::CSimBoard board;
    WatchingRunner runner;
    RecordingModelTarget target;
    // Declared after the target whose address it is given, so it is also destroyed before it.
    std::unique_ptr<SettingController> controller;
};

TEST_F(Settings, StartUpPushesGuidanceAndGpsRequirementsButNotTheBoom)
{
    CS::GenericGuidance::lookAhead()->setValue(3.5);
    CS::GenericGuidance::guidanceWidth()->setValue(12.0);
    CS::appliedDataTolerance()->setValue(0.5);
    CS::GPS::requirement()->setValue(LibPlatform::GPS::GpsDiffOnly);
    vMake();
    // The test leaves the continuation mode and the pattern alone, so their expected numbers are
    // read from the settings. Comparing the full list also proves that no boom call was made.
    const QStringList expected{"continuation " +
                                   QString::number(CS::GenericGuidance::curvedABContinuationMode()->value()),
                               "lookAhead 3.5",
                               "tolerance 0.5",
                               "pattern " + QString::number(CS::GenericGuidance::guidancePattern()->value()),
                               "guidanceWidth 12",
                               "gpsReq 0 1"};
    EXPECT_EQ(target.calls, expected);
    // The selector already matches the port: no GPS restart.
    EXPECT_TRUE(runner.calls.empty());
}

TEST_F(Settings, StartUpSwitchesAMismatchedGpsPortWithoutAWaitMessage)
{
    {
        // The scope releases the board's mutex before the controller is built, so the controller's
        // own access to the simulated board cannot be blocked by this test.
        std::lock_guard<std::mutex> lock(board.mutex());
        board.gps.m_iSelectorState = 0; // external
    }
    vMake();
    // Stops the test here if the count is wrong, since the next checks index the first call.
    ASSERT_EQ(runner.calls.size(), 1U);
    EXPECT_EQ(runner.calls[0].argv, (std::vector<std::string>{"/etc/init.d/S96-tovrin", "restart"}));
    EXPECT_TRUE(runner.calls[0].shown.isEmpty());
}

TEST_F(Settings, GpsChangesRestartTheServiceUnderAWaitMessage)
{
    vMake();
    target.calls.clear();
    CS::GPS::port()->setValue(LibPlatform::GPS::External);
    CS::GPS::requirement()->setValue(LibPlatform::GPS::GpsPlusGlonass);
    const std::vector<std::string> restart{"/etc/init.d/S96-tovrin", "restart"};
    // One restart for each of the two changes: the port and the requirement each cause their own.
    ASSERT_EQ(runner.calls.size(), 2U);
    for (const auto& call : runner.calls)
    {
        // Both restarts, whichever setting caused them, must use the same command under the same
        // message.
        EXPECT_EQ(call.argv, restart);
        EXPECT_EQ(call.shown, "Initializing GPS receiver, please wait...");
    }
    // The settings are on disk before the receiver restarts.
    EXPECT_NE(runner.calls[0].gpsOnDisk.find("\nport=LibPlatform::GPS::External"), std::string::npos)
        << runner.calls[0].gpsOnDisk;
    // The leading newline ties the match to the start of a line, so a longer key that merely ends
    // in the same word does not count.
    EXPECT_NE(runner.calls[1].gpsOnDisk.find("\nrequirement=LibPlatform::GPS::GpsPlusGlonass"), std::string::npos)
        << runner.calls[1].gpsOnDisk;
    EXPECT_EQ(LibPlatform::GPS::getMountingLocation(), LibPlatform::GPS::External);
    // Only the requirement reaches the model. The port change adds no call, or the list would have
    // two entries.
    EXPECT_EQ(target.calls, QStringList{"gpsReq 0 0"});
    // The message goes with the restart.
    EXPECT_EQ(COverlayManager::pclGetInstance()->pclGetCurrent(), nullptr);
}

struct GpsReqCase
{
    LibPlatform::GPS::GpsRequirement requirement;
    const char* expected;
};

class GpsRequirements : public Settings, public ::testing::WithParamInterface<GpsReqCase>
{
};

TEST_P(GpsRequirements, ModelGetsUncorrectedOrDifferentialOnly)
{
    vMake();
    // Starts from a value that none of the cases uses, so that setting the case's value is a real
    // change and has to be reported. The clear then removes the start-up calls and this one.
    CS::GPS::requirement()->setValue(LibPlatform::GPS::GpsDiffOnly);
    target.calls.clear();
    CS::GPS::requirement()->setValue(GetParam().requirement);
    EXPECT_EQ(target.calls, QStringList{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Kinds, GpsRequirements,
                         ::testing::Values(GpsReqCase{LibPlatform::GPS::GpsAny, "gpsReq 0 0"},
                                           GpsReqCase{LibPlatform::GPS::GpsUncorrOnly, "gpsReq 1 0"},
                                           GpsReqCase{LibPlatform::GPS::GpsPlusGlonass, "gpsReq 0 0"}));

// Straight boom without a section module: one section, no delays.
const QStringList kStraightNoModule{"lateral 0.25", "boomBackset -2.5", "sections 1", "zeros 0",
                                    "width 0 4",    "backset 0 0",      "length 0 0", "delayOff 0",
                                    "delayOn 0",    "overlap 2",        "absc 0.125", "valve 0.5"};

// Six sections and two widths are entered, but without a section module the model gets a single
// section with the first width, 4. The run is started by changing the lateral offset, the last
// setting to be touched.
TEST_F(Settings, BoomIsBuiltWhenABoomSettingChanges)
{
    CS::BoomCommon::boomType()->setValue(AppliedPaths::StraightType);
    CS::BoomCommon::boomSections()->setValue(6);
    vWidths({4, 3});
    // Not behind the antenna turns the sign of the backset: 2.5 reaches the model as -2.5. The
    // staggered case below, set behind the antenna, keeps its 1.5 positive.
    CS::StraightBoom::implementBehindAntenna()->setValue(false);
    CS::StraightBoom::implementBackset()->setValue(2.5f);
    CS::StraightBoom::overlapMode()->setValue(CSwathManager::Overlap100);
    CS::StraightBoom::protectValves()->setValue(true);
    CS::StraightBoom::valveProtectionDelay()->setValue(0.5f);
    CS::abscTestPointMultiplier()->setValue(0.125);
    vMake();
    // Building the controller does not set up the boom; that waits for the first change of a boom
    // setting.
    EXPECT_FALSE(target.calls.contains("defer+"));
    target.calls.clear();
    CS::BoomCommon::lateralImplementOffset()->setValue(0.25f);
    // The whole set-up sits inside one guard, which opens before the first value and closes after
    // the last.
    EXPECT_EQ(target.calls.first(), "defer+");
    EXPECT_EQ(target.calls.last(), "defer-");
    EXPECT_EQ(outermostRun(), kStraightNoModule);

    // Only the first 15 section widths are watched.
    target.calls.clear();
    for (int i = 15; i < 20; ++i)
        CS::BoomCommon::sectionWidth(i)->setValue(1.0f);
    EXPECT_TRUE(target.calls.isEmpty());
}

// One boom type with its own settings and the exact calls expected from a run. The order counts as
// well: the spreader sends zeros and overlap before the backset, the other type after it.
struct BoomCase
{
    const char* name;
    AppliedPaths::BoomType type;
    std::function<void()> settings;
    QStringList expected;
};

class BoomTypes : public Settings, public ::testing::WithParamInterface<BoomCase>
{
};

TEST_P(BoomTypes, EachBoomTypeWithoutAModule)
{
    const BoomCase& c = GetParam();
    CS::BoomCommon::boomSections()->setValue(6);
    CS::abscTestPointMultiplier()->setValue(0.125);
    // All settings and the type are in place before the controller exists, so the offset change
    // below starts a run that reads them together.
    c.settings();
    CS::BoomCommon::boomType()->setValue(c.type);
    vMake();
    CS::BoomCommon::lateralImplementOffset()->setValue(0.25f);
    EXPECT_EQ(outermostRun(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BoomTypes,
    ::testing::Values(BoomCase{"staggered",
                               AppliedPaths::StaggeredType,
                               []
                               {
                                   vWidths({4});
                                   CS::StaggeredBoom::sectionOffset(0)->setValue(1.25f);
                                   CS::StaggeredBoom::implementBehindAntenna()->setValue(true);
                                   CS::StaggeredBoom::implementBackset()->setValue(1.5f);
                                   CS::StaggeredBoom::overlapMode()->setValue(CSwathManager::Overlap0);
                                   CS::StaggeredBoom::protectValves()->setValue(false);
                               },
                               {"lateral 0.25", "boomBackset 1.5", "sections 1", "zeros 0", "width 0 4",
                                "backset 0 1.25", "length 0 0", "delayOff 0", "delayOn 0", "overlap 0", "absc 0.125",
                                "valve 0"}},
                      // The spreader's own delays apply even without a module; the first section has no offsets.
                      BoomCase{"spreaderEntered",
                               AppliedPaths::SpreaderType,
                               []
                               {
                                   vWidths({6});
                                   CS::SpreaderBoom::setupType()->setValue(AppliedPaths::DefaultSetup);
                                   // The distance and the spread backset add up: 1 + 0.5 gives the
                                   // expected boomBackset of 1.5.
                                   CS::SpreaderBoom::antennaToDispersalMechanismDistance()->setValue(1.0f);
                                   CS::SpreaderBoom::spreadBackset()->setValue(0.5);
                                   // A value chosen to stand out if it leaked: the first section
                                   // must still be sent as "backset 0 0". Its length of 2 does go
                                   // through.
                                   CS::SpreaderBoom::sectionBackset(0)->setValue(9.0);
                                   CS::SpreaderBoom::sectionLength(0)->setValue(2.0);
                                   CS::SpreaderBoom::delayOn()->setValue(0.75);
                                   CS::SpreaderBoom::delayOff()->setValue(0.25);
                                   CS::SpreaderBoom::overlapMode()->setValue(CSwathManager::Overlap50);
                                   CS::SpreaderBoom::protectValves()->setValue(true);
                                   CS::SpreaderBoom::valveProtectionDelay()->setValue(1.0f);
                               },
                               {"lateral 0.25", "zeros 0", "overlap 1", "boomBackset 1.5", "sections 1", "width 0 6",
                                "backset 0 0", "length 0 2", "delayOff 0.25", "delayOn 0.75", "valve 1", "absc 0.125"}},
                      // start = 1 + (2 - 3) = 0, stop = 1 + (3 - 3) = 1: the spread overlaps, 1 m long.
                      BoomCase{"spreaderComputed",
                               AppliedPaths::SpreaderType,
                               []
                               {
                                   vWidths({6});
                                   CS::SpreaderBoom::setupType()->setValue(AppliedPaths::OEMSetup);
                                   CS::SpreaderBoom::antennaToDispersalMechanismDistance()->setValue(1.0f);
                                   CS::SpreaderBoom::startDistance()->setValue(2.0f);
                                   CS::SpreaderBoom::stopDistance()->setValue(3.0f);
                                   CS::SpreaderBoom::sectionStartOffset(0)->setValue(5.0f);
                                   // The entered delay must not be used with this set-up type: the
                                   // expected delayOn is 0, where the entered set-up above sends
                                   // its 0.75.
                                   CS::SpreaderBoom::delayOn()->setValue(0.75);
                               },
                               {"lateral 0.25", "zeros 0", "overlap 2", "boomBackset 0", "sections 1", "width 0 6",
                                "backset 0 0", "length 0 1", "delayOff 0", "delayOn 0", "valve 0", "absc 0.125"}}),
    [](const ::testing::TestParamInfo<BoomCase>& info) { return std::string(info.param.name); });

// The widths entered in the settings against what the model should get: how many zero-width
// sections lead the boom, and the widths that remain after them.
struct ModuleBoomCase
{
    const char* name;
    int sections;
    bool symmetric;
    std::vector<double> widths;
    int zeros;
    std::vector<double> modelWidths;
};

class BoomWithModule : public Settings, public ::testing::WithParamInterface<ModuleBoomCase>
{
};

TEST_P(BoomWithModule, SectionsFromTheWidths)
{
    const ModuleBoomCase& c = GetParam();
    SimModules::CSimSectionModule module(board.folder(), 180);
    CS::BoomCommon::boomType()->setValue(AppliedPaths::StraightType);
    CS::BoomCommon::boomSections()->setValue(c.sections);
    CS::BoomCommon::symmetricBoom()->setValue(c.symmetric);
    vWidths(c.widths);
    CS::StraightBoom::delayOn()->setValue(1.5);
    CS::StraightBoom::delayOff()->setValue(0.5);
    vMake();
    // The number of usable sections comes from the probed module, so the boom change must wait
    // until the probes are done. The check that follows confirms 15 sections, the limit that the
    // capped case depends on.
    vWaitForSectionProbes();
    ASSERT_EQ(VaxmorModules::pvaProvider()->activeProviderSections(), 15);
    CS::BoomCommon::lateralImplementOffset()->setValue(0.25f);

    // Built in the order the controller makes the calls: the count, the zeros, each width, then
    // delay off before delay on.
    QStringList expected{"sections " + QString::number(c.modelWidths.size()), "zeros " + QString::number(c.zeros)};
    for (size_t j = 0; j < c.modelWidths.size(); ++j)
        expected << QStringLiteral("width %1 %2").arg(j).arg(c.modelWidths[j]);
    expected << "delayOff 0.5"
             << "delayOn 1.5";
    // A second recorder that receives no calls from the controller; it is only used to filter the
    // extracted run with only().
    RecordingModelTarget run;
    run.calls = outermostRun();
    EXPECT_EQ(run.only({"sections", "zeros", "width", "delayOn", "delayOff"}), expected);
    // Mirroring also changes the settings themselves, not just the model: the entered 4 and 5 must
    // now read 2 and 1.
    if (c.symmetric)
    {
        for (size_t i = 0; i < c.modelWidths.size(); ++i)
            EXPECT_DOUBLE_EQ(CS::BoomCommon::sectionWidth(static_cast<int>(i))->value(), c.modelWidths[i]);
    }
}

// In leadingZeros the two zeros at the front are counted and skipped, and the next zero ends the
// boom, so 0, 0, 3, 3, 0, 3 leaves 3, 3 and the last 3 is dropped. In symmetric the first three
// widths are kept and the right side copies the left.
INSTANTIATE_TEST_SUITE_P(Widths, BoomWithModule,
                         ::testing::Values(ModuleBoomCase{"leadingZeros", 6, false, {0, 0, 3, 3, 0, 3}, 2, {3, 3}},
                                           ModuleBoomCase{"symmetric", 5, true, {1, 2, 3, 4, 5}, 0, {1, 2, 3, 2, 1}},
                                           ModuleBoomCase{"cappedAt15", 20, false, std::vector<double>(20, 1.0), 0,
                                                          std::vector<double>(15, 1.0)}),
                         [](const ::testing::TestParamInfo<ModuleBoomCase>& info)
                         { return std::string(info.param.name); });

// A change to one boom type's setting and the single call it should cause, whose value may belong
// to another type.
struct DispatchCase
{
    const char* name;
    AppliedPaths::BoomType type;
    std::function<void()> change;
    const char* expected;
};

class Dispatch : public Settings, public ::testing::WithParamInterface<DispatchCase>
{
};

TEST_P(Dispatch, DelaysAndOverlapComeFromTheCurrentBoomType)
{
    // Each type gets its own numbers, so the value in the call shows which type was read. With a
    // staggered boom, changing the straight delay to 5 still sends the staggered 3: the change
    // triggers a push, but the current type supplies the value.
    CS::StraightBoom::delayOn()->setValue(1.0);
    CS::StraightBoom::delayOff()->setValue(2.0);
    CS::StraightBoom::overlapMode()->setValue(CSwathManager::Overlap0);
    CS::StaggeredBoom::delayOn()->setValue(3.0);
    CS::SpreaderBoom::delayOff()->setValue(4.0);
    CS::SpreaderBoom::overlapMode()->setValue(CSwathManager::Overlap100);
    CS::BoomCommon::boomType()->setValue(GetParam().type);
    vMake();
    target.calls.clear();
    GetParam().change();
    // Exactly one call is allowed, so these changes must not start a full boom set-up.
    EXPECT_EQ(target.calls, QStringList{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Dispatch,
    ::testing::Values(DispatchCase{"staggeredDelayOnStraightBoom", AppliedPaths::StraightType,
                                   [] { CS::StaggeredBoom::delayOn()->setValue(5.0); }, "delayOn 1"},
                      DispatchCase{"straightDelayOnStaggeredBoom", AppliedPaths::StaggeredType,
                                   [] { CS::StraightBoom::delayOn()->setValue(5.0); }, "delayOn 3"},
                      DispatchCase{"delayOffSpreader", AppliedPaths::SpreaderType,
                                   [] { CS::StraightBoom::delayOff()->setValue(5.0); }, "delayOff 4"},
                      DispatchCase{"overlapStraight", AppliedPaths::StraightType,
                                   [] { CS::SpreaderBoom::overlapMode()->setValue(CSwathManager::Overlap50); },
                                   "overlap 0"},
                      DispatchCase{"overlapSpreader", AppliedPaths::SpreaderType,
                                   [] { CS::SpreaderBoom::overlapMode()->setValue(CSwathManager::Overlap50); },
                                   "overlap 1"}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

TEST_F(Settings, SteeringSettingsReachTheModuleOnlyWhenTheyChange)
{
    SimModules::CSimSteeringController module(board.folder(), 208);
    auto* steer = VaxmorModules::autoSteer();
    QSignalSpy probes(steer, &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    // Picks the received commands by their first byte, the command number, and tests for an empty
    // one before reading it.
    auto with = [&](uint8_t id)
    {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& c : module.commands())
            if (!c.empty() && c[0] == id)
                out.push_back(c);
        return out;
    };
    vMake();
    // Gives anything queued by the constructor time to arrive; without it the three empty checks
    // could pass merely by being early.
    OverlayTest::vPasses();
    EXPECT_TRUE(with(69).empty());
    EXPECT_TRUE(with(103).empty());
    EXPECT_TRUE(with(104).empty());

    CS::AutoSteer::sensitivity()->setValue(5);
    CS::AutoSteer::valveFrequency()->setValue(15000);
    CS::AutoSteer::maxDuty()->setValue(40.0f);
    ASSERT_TRUE(bLoopUntil([&] { return !with(69).empty() && !with(103).empty() && !with(104).empty(); }));
    EXPECT_EQ(with(69).front(), (std::vector<uint8_t>{69, 5}));
    // The frequency travels as two bytes, high one first: 0x3A98 is 15000.
    EXPECT_EQ(with(103).front(), (std::vector<uint8_t>{103, 0x3A, 0x98}));
    EXPECT_EQ(with(104).front(), (std::vector<uint8_t>{104, 0x00, 0x3E, 0xD4, 0x00}));
}

TEST_F(Settings, LookAheadIsHeldAtZeroWhileSteeringIsEngaged)
{
    SimModules::CSimSteeringController module(board.folder(), 208);
    auto* steer = VaxmorModules::autoSteer();
    QSignalSpy probes(steer, &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    CS::GenericGuidance::lookAhead()->setValue(2.0);
    vMake();
    QSignalSpy status(steer, &VaxmorModules::AutoSteerProvider::statusChanged);
    // The two reports in this test differ only in their last byte, where 1 means engaged. The wait
    // for the status signal makes sure that the provider has taken the report in before the
    // setting changes.
    module.vReport({32, 0, 0, 0, 1});
    ASSERT_TRUE(bLoopUntil([&] { return status.count() >= 1; }));
    target.calls.clear();
    CS::GenericGuidance::lookAhead()->setValue(4.0);
    EXPECT_EQ(target.calls, QStringList{"lookAhead 0"});

    module.vReport({32, 0, 0, 0, 0});
    ASSERT_TRUE(bLoopUntil([&] { return status.count() >= 2; }));
    // No setting is touched here: the end of engagement alone makes the controller send the stored
    // 4 that it held back before.
    EXPECT_EQ(target.calls.last(), "lookAhead 4");
}

TEST_F(Settings, TipNamesFromTheCatalogueReachTheRateModel)
{
    VaxmorTipTable::VaxmorTipInfo row{};
    // Takes a name from the catalogue itself, so the lookup by name is certain to have a row to
    // find.
    VaxmorTipTable::getTipInfo(row, 7);
    CS::TipInfo::currentTip()->setValue(QString::fromUtf8(row.stTip.pacName));
    vMake();
    // Building the controller is enough to pass the tip on. The ASSERT keeps the comparison below
    // from reading tip data that was not set.
    ASSERT_TRUE(RateControlModel::model().haveTip());
    EXPECT_STREQ(RateControlModel::model().tipInfo().stTip.pacName, row.stTip.pacName);

    // Unknown or empty names keep the tip.
    CS::TipInfo::currentTip()->setValue("no such tip");
    CS::TipInfo::currentTip()->setValue(QString());
    EXPECT_STREQ(RateControlModel::model().tipInfo().stTip.pacName, row.stTip.pacName);
}

TEST_F(Settings, CameraSettingsReachTheVideoSelector)
{
    SimModules::CSimVideoSelector module(board.folder());
    auto* selector = VaxmorModules::cameraSelector();
    QSignalSpy probes(selector, &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(bLoopUntil([&] { return probes.count() >= 1; }));
    module.vStatus(4, 0x0F, 0x01);
    // The masks are limited to the inputs the module reports, so the count of 4 has to be known
    // before any setting is checked.
    ASSERT_TRUE(bLoopUntil([&] { return selector->maxInputs() == 4; }));
    CS::Cameras::showVaxmorLogo()->setValue(true);
    CS::Cameras::mirrored(0)->setValue(true);
    vMake();
    // Searches from the newest command back, since each change may send a new one and only the
    // latest shows the settled state. The empty result, when there is none yet, equals no expected
    // command, so the wait goes on.
    auto lastSettings = [&]
    {
        const auto commands = module.commands();
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (!it->empty() && (*it)[0] == 4)
                return *it;
        return std::vector<uint8_t>{};
    };

    // Settings: primary and secondary inputs, mirror mask, flip mask, flags (2 = logo).
    CS::Cameras::activated(0)->setValue(false);
    CS::Cameras::activated(1)->setValue(true);
    CS::Cameras::flipped(2)->setValue(true);
    CS::Cameras::flipped(6)->setValue(true); // beyond the module's inputs
    // The second input is the only active one, so it is primary and the secondary byte is 0.
    // Mirroring input 0 gives 0x01 and flipping input 2 gives 0x04; input 6 would add 0x40, but it
    // lies past the module's four.
    ASSERT_TRUE(bLoopUntil([&] { return lastSettings() == std::vector<uint8_t>{4, 0x02, 0, 0x01, 0x04, 2}; }));

    // No camera activated: the selector is given input 0 alone.
    CS::Cameras::activated(1)->setValue(false);
    ASSERT_TRUE(bLoopUntil([&] { return lastSettings() == std::vector<uint8_t>{4, 0, 0, 0x01, 0x04, 2}; }));
    // The logo setting is read, not watched.
    CS::Cameras::showVaxmorLogo()->setValue(false);
    // There is no event to wait for when nothing should be sent, so a fixed number of passes gives
    // a stray command the chance to show up.
    OverlayTest::vPasses(10);
    EXPECT_EQ(lastSettings(), (std::vector<uint8_t>{4, 0, 0, 0x01, 0x04, 2}));
}

TEST_F(Settings, BrightnessFollowsTheSettingAboveTheBoardMinimum)
{
    using LibPlatform::Backlight::SVBKLT_IOCT_SET;
    auto last = [&]
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        return board.backlight.llLast(SVBKLT_IOCT_SET);
    };
    CS::Console::lcdBrightness()->setValue(60);
    vMake();
    // Start-up already applies the setting. Comparing through iDriverValue leaves the scale of the
    // driver out of the test.
    EXPECT_EQ(last(), LibPlatform::Backlight::iDriverValue(60));
    // The K27 board with a QVGA display goes no lower than 10.
    CS::Console::lcdBrightness()->setValue(5);
    // The limit acts on the setting before it is converted for the driver: 5 is raised to 10. The
    // 30 that follows passes unchanged.
    EXPECT_EQ(last(), LibPlatform::Backlight::iDriverValue(10));
    CS::Console::lcdBrightness()->setValue(30);
    EXPECT_EQ(last(), LibPlatform::Backlight::iDriverValue(30));
}

TEST(SettingControllerBrightness, LowestLevelByBoardAndDisplay)
{
    using LibPlatform::Board::BoardType;
    struct Case
    {
        int board;
        int display;
        int minimum;
    };
    // The limit depends on both values: the same board gives 10, 1 or 50 as its display changes.
    // The function is static, so no controller or simulated board is needed.
    const Case cases[] = {
        {LibPlatform::Board::K27Board, Geometry::QVGA, 10},  {LibPlatform::Board::K27Board, Geometry::SVGA, 1},
        {LibPlatform::Board::K27Board, Geometry::HSVGA, 50}, {LibPlatform::Board::TalvikBoard, Geometry::SVGA, 25},
        {LibPlatform::Board::LurBoard, Geometry::QVGA, 25},  {LibPlatform::Board::Desktop, Geometry::QVGA, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(SettingController::minimumBrightness(c.board, c.display), c.minimum) << c.board << " " << c.display;
}
} // namespace
