// The boom-section viewer and controller against the simulated section driver module: the desired
// status on every fix (shifted past the zero-width sections, all off below the minimum speed), the
// modules' report back into the model only while a job runs, the remote mode button, the lost fix,
// and the end of a job and the power-down.
#include "BoomSectionTestRig.h"

#include "HardwareQt/PowerNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "Controllers/BoomSectionController.h"
#include "Controllers/PvaModeController.h"
#include "Model/FieldModelBoom.h"
#include "Controllers/BoomSectionViewer.h"
#include "Model/FieldModelPosition.h"
#include "TestEnv.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace BoomSectionControlTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::positionPart;
using FieldApplicationModel::PvaMode;
using SectionRig::first;

namespace
{

class BoomSection : public SectionRig::Fixture
{
protected:
    void SetUp() override
    {
        SectionRig::Fixture::SetUp();
        SectionRig::vQuietGpsNotifier();
        ModelTest::vSetBoom({3.0, 3.0});
        viewer = std::make_unique<BoomSectionViewer>();
        controller = std::make_unique<BoomSectionController>(FieldApplicationModel::boomPart(), pvaModeController());
        ASSERT_TRUE(SectionRig::bLoopUntil([&] { return controller->armed(); }));
    }
    void TearDown() override
    {
        controller.reset();
        viewer.reset();
        SectionRig::Fixture::TearDown();
    }

    // n fixes north at 3 m/s; the model is told whether a job runs, as the GPS controller does.
    void vDrive(int n, bool noJob = false)
    {
        ModelTest::StraightDrive::SOptions o;
        o.noJob = noJob;
        drive.vDrive(n, o, false);
    }

    // The section command frames the listener has seen (first byte 0: the desired states).
    int iStateFrames() const
    {
        int n = 0;
        for (const auto& c : listener.commands())
            n += !c.empty() && c[0] == 0 ? 1 : 0;
        return n;
    }
    // The desired states of every section command the listener has seen, in order.
    std::vector<std::uint32_t> sentStates() const
    {
        std::vector<std::uint32_t> out;
        for (const auto& c : listener.commands())
            if (c.size() >= 4 && c[0] == 0)
                out.push_back(static_cast<std::uint32_t>(c[1] | c[2] << 8 | c[3] << 16));
        return out;
    }
    bool bModuleShows(const std::vector<bool>& want)
    {
        return SectionRig::bLoopUntil([&] { return first(sections.desiredSections(), want.size()) == want; });
    }
    bool bModelReports(std::uint32_t bits)
    {
        return SectionRig::bLoopUntil([&] { return boomPart().reportedSectionStatus().getBits(0, 32) == bits; });
    }

    SvClock::ScopedFakeClock clock;
    ModelTest::StraightDrive drive{clock, ModelTest::kE0, ModelTest::kN0, 0.0, 3.0};
    std::unique_ptr<BoomSectionViewer> viewer;
    std::unique_ptr<BoomSectionController> controller;
};

const QRegularExpression kStamp(",t=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");

TEST_F(BoomSection, DesiredStatusGoesOutPastTheZeroWidthSectionsAndComesBackShifted)
{
    SectionRig::vStartJob();
    boomPart().setNumZeroWidthSections(2);
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    vDrive(30);
    ASSERT_EQ(boomPart().desiredSectionStatus().getBits(0, 32), 0x3U);
    // Model sections 0 and 1 are module outputs 2 and 3; outputs 0 to 3 on come back as 0 and 1.
    EXPECT_TRUE(bModuleShows({false, false, true, true, false, false}));
    EXPECT_TRUE(bModelReports(0x3U));
    EXPECT_TRUE(sections.autoMode());
}

TEST_F(BoomSection, EachHandledFixSendsExactlyOneStatus)
{
    const int before = iStateFrames();
    // Without a turn of the event loop the module's own refresh cannot add frames.
    for (int i = 0; i < 7; ++i)
        emit FieldApplicationModel::positionPart().positionHandled();
    EXPECT_TRUE(TestEnv::bEventually([&] { return iStateFrames() >= before + 7; }));
    EXPECT_EQ(iStateFrames(), before + 7);
}

TEST_F(BoomSection, BelowTheMinimumSpeedEverySectionIsSentOffEvenInAllOn)
{
    SectionRig::vStartJob();
    boomPart().setPvaMode(FieldApplicationModel::AllOn);
    vDrive(30);
    const double speed = positionPart().dGetSpeed();
    ASSERT_GT(speed, 2.5);
    struct SCase
    {
        double minimum;
        bool sent;
    } cases[] = {{std::nextafter(speed, 100.0), false}, {speed, true}, {speed + 0.5, false}, {0.66, true}};
    for (const SCase& c : cases)
    {
        vSetAbscSpeedMin(c.minimum);
        viewer->positionHandled();
        EXPECT_TRUE(bModuleShows({c.sent, c.sent, c.sent})) << c.minimum;
    }
}

// A module found between fixes (the start-up probe, a re-probe) must get what the last fix sent:
// the same speed test and zero-width shift, never the model's bare wish, and nothing decided for
// another boom.
TEST_F(BoomSection, ProbeResultSendsWhatTheLastFixSent)
{
    // Section 24: no fix on this two-section boom sends it.
    constexpr std::uint32_t kMarker = 0x800000U;

    // The start-up probe came before any fix: nothing was sent on.
    ASSERT_TRUE(TestEnv::bEventually([&] { return !sentStates().empty(); }));
    for (std::uint32_t sent : sentStates())
        EXPECT_EQ(sent, 0U) << "before any fix";

    SectionRig::vStartJob();
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    // Found after fixes, the module gets the boom set up for it by the setting controller, which
    // hears the probe result after the viewer; this stands in for it.
    const std::vector<double> boomForModule{3.0, 3.0};
    const QMetaObject::Connection setUp =
        QObject::connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished,
                         [&](bool have, bool compatible)
                         {
                             if (have && compatible)
                                 ModelTest::vSetBoom(boomForModule);
                         });
    struct SCase
    {
        const char* what;
        std::vector<double> boom;
        int zeroWidth;
        double speed;
        std::uint32_t lastFix;
        std::uint32_t outputs;
    } cases[] = {
        // Stopped after a pass: the model keeps its wish, the speed test keeps the sections shut.
        {"standing", {3.0, 3.0}, 0, 0.0, 0x0U, 0x0U},
        {"past two zero-width sections", {3.0, 3.0}, 2, 3.0, 0xCU, 0xCU},
        // The last fix decided for the one-section boom used while no module was known.
        {"boom set up for the module", {6.0}, 0, 3.0, 0x1U, 0x0U},
    };
    for (const SCase& c : cases)
    {
        ModelTest::vSetBoom(c.boom);
        boomPart().setNumZeroWidthSections(c.zeroWidth);
        drive.vSetSpeed(3.0);
        vDrive(30);
        drive.vSetSpeed(c.speed);
        vDrive(10);
        ASSERT_EQ(boomPart().desiredSectionStatus().getBits(0, 32), c.boom.size() == 1 ? 0x1U : 0x3U) << c.what;
        // The bus has threads of its own: a state no fix sends marks where the fixes' frames end.
        VaxmorModules::pvaProvider()->setBoomStatus(SwathManager::SectionsStatus(kMarker));
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                const std::vector<std::uint32_t> s = sentStates();
                return !s.empty() && s.back() == kMarker;
            }))
            << c.what;

        const std::vector<std::uint32_t> byFixes = sentStates();
        const auto lastFix =
            std::find_if(byFixes.rbegin(), byFixes.rend(), [](std::uint32_t v) { return v != kMarker; });
        ASSERT_NE(lastFix, byFixes.rend()) << c.what;
        ASSERT_EQ(*lastFix, c.lastFix) << c.what << ": the last fix sent";

        const size_t before = byFixes.size();
        ASSERT_TRUE(VaxmorModules::pvaProvider()->haveDevice(true, 1000)) << c.what;
        std::vector<std::uint32_t> after;
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                after.clear();
                const std::vector<std::uint32_t> s = sentStates();
                // The module's refresh may repeat the marker until the probe's state replaces it.
                std::copy_if(s.begin() + static_cast<std::ptrdiff_t>(before), s.end(), std::back_inserter(after),
                             [](std::uint32_t v) { return v != kMarker; });
                return !after.empty();
            }))
            << c.what;
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], c.outputs) << c.what << ", frame " << i;
    }
    QObject::disconnect(setUp);
}

TEST_F(BoomSection, ReportedStatusReachesTheModelOnlyWhileAJobRuns)
{
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    // The model is told a job runs, but the job manager knows none: the modules switch on...
    vDrive(30);
    ASSERT_TRUE(bModuleShows({true, true}));
    // ...their report is in, and the model still sees every section reported off.
    ASSERT_TRUE(
        SectionRig::bLoopUntil([] { return VaxmorModules::pvaProvider()->sectionStatus().getBits(0, 2) == 0x3U; }));
    EXPECT_EQ(boomPart().reportedSectionStatus().getBits(0, 32), 0U);
    // Starting the job hands the modules' real status over at once.
    SectionRig::vStartJob();
    EXPECT_EQ(VaxmorModules::pvaProvider()->sectionStatus().getBits(0, 2), 0x3U);
    EXPECT_EQ(boomPart().reportedSectionStatus().getBits(0, 32), 0x3U);
}

TEST_F(BoomSection, ShortPressOfTheRemoteButtonSwapsManualAndAutoAndKeepsAllOn)
{
    struct SCase
    {
        PvaMode before;
        PvaMode after;
        const char* word;
    } cases[] = {{FieldApplicationModel::Manual, FieldApplicationModel::Auto, "Auto"},
                 {FieldApplicationModel::Auto, FieldApplicationModel::Manual, "Manual"},
                 {FieldApplicationModel::AllOn, FieldApplicationModel::AllOn, "AllOn"}};
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    for (const SCase& c : cases)
    {
        boomPart().setPvaMode(c.before);
        log();
        emit pva->remoteModeSwitchStatusChanged(true);
        EXPECT_EQ(boomPart().pvaMode(), c.before);
        emit pva->remoteModeSwitchStatusChanged(false);
        EXPECT_EQ(boomPart().pvaMode(), c.after) << c.word;
        const std::string text = log();
        const std::string line = std::string("$DUDO,Remote button changed PVA mode to ") + c.word + ",t=";
        EXPECT_EQ(iCount(text, "$DUDO,Remote button"), 1) << text;
        EXPECT_NE(text.find(line), std::string::npos) << text;
        EXPECT_TRUE(kStamp.match(QString::fromStdString(text)).hasMatch()) << text;
    }
}

TEST_F(BoomSection, HeldRemoteButtonGivesAllOnUntilItIsReleased)
{
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    QSignalSpy modes(&model(), &FieldApplicationModel::Model::pvaModeChanged);
    log();
    sections.vPressSwitches(1);
    ASSERT_TRUE(modes.wait(5000));
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::AllOn);
    EXPECT_EQ(iCount(log(), "$DUDO,Remote button"), 0);
    // While AllOn the modules are kept in automatic mode.
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return sections.autoMode(); }));

    sections.vPressSwitches(0);
    ASSERT_TRUE(modes.wait(5000));
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);
    const std::string text = log();
    EXPECT_EQ(iCount(text, "$DUDO,Remote button changed PVA mode to Auto,t="), 1) << text;
}

TEST_F(BoomSection, LostFixForcesManualWithAllOffEachTimeAndTheModeStays)
{
    SectionRig::vStartJob();
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    vDrive(30);
    ASSERT_TRUE(bModuleShows({true, true}));
    ASSERT_TRUE(SectionRig::bLoopUntil([&] { return sections.autoMode(); }));
    log();

    // The notifier repeats the loss once a second while it lasts.
    emit LibPlatformHardware::gpsNotifier()->lostGga();
    emit LibPlatformHardware::gpsNotifier()->lostGga();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);
    EXPECT_TRUE(bModuleShows({false, false}));
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return !sections.autoMode(); }));
    const std::string text = log();
    EXPECT_EQ(iCount(text, "$DUDO,Lost GGA,changing PVA mode to Manual,t="), 2) << text;

    // The fix is back: the operator has to choose Auto again.
    vDrive(20);
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);
    EXPECT_TRUE(bModuleShows({false, false}));
}

TEST_F(BoomSection, EndOfJobAndPowerDownSwitchEverythingOffOnlyAtStageTen)
{
    struct SCase
    {
        const char* what;
        std::function<void()> event;
        bool off;
    } cases[] = {
        {"job stop", [] { emit QMJM::manager().aboutToStopJob(); }, true},
        {"stage 5", [] { emit LibPlatformHardware::powerNotifier()->powerDown(5); }, false},
        {"stage 10", [] { emit LibPlatformHardware::powerNotifier()->powerDown(10); }, true},
    };
    SectionRig::vStartJob();
    for (const SCase& c : cases)
    {
        boomPart().setPvaMode(FieldApplicationModel::Auto);
        vDrive(10);
        ASSERT_TRUE(bModuleShows({true, true})) << c.what;
        ASSERT_TRUE(SectionRig::bLoopUntil([&] { return sections.autoMode(); }));
        log();
        c.event();
        EXPECT_EQ(boomPart().pvaMode(), c.off ? FieldApplicationModel::Manual : FieldApplicationModel::Auto) << c.what;
        EXPECT_EQ(boomPart().desiredSectionStatus().getBits(0, 32), c.off ? 0U : 0x3U) << c.what;
        EXPECT_TRUE(bModuleShows({!c.off, !c.off})) << c.what;
        EXPECT_TRUE(SectionRig::bLoopUntil([&] { return sections.autoMode() == !c.off; })) << c.what;
        EXPECT_EQ(log().find("$DUDO,Remote"), std::string::npos);
    }
}

// No section module answers: the controller stays out of the way of the model.
TEST(BoomSectionAlone, WithoutASectionModuleTheControllerIsNeverArmed)
{
    BoardSim::CSimBoard board;
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    SectionRig::vQuietGpsNotifier();
    BoomSectionController controller(FieldApplicationModel::boomPart(), pvaModeController());
    QSignalSpy probes(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(probes.wait(10000));
    EXPECT_FALSE(controller.armed());
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    emit LibPlatformHardware::gpsNotifier()->lostGga();
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);
}

} // namespace

}  // namespace BoomSectionControlTestFile
