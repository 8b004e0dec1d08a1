// Every section and steering frame the console puts on the bus over the whole field drive, in order
// and byte for byte, against the trace it gave when the trace was stored: the way a fix travels
// from the receiver to the bus may change, what leaves on the bus may not.
//
// The console's own stack runs on the simulated board with a boom whose first two sections have no
// width. The process's monotonic clock moves a tenth of a second per fix, as on the tractor, however
// fast the test runs, and each fix waits until its status has reached the section module and the
// module's answer is back in the console: so coverage and every later decision come out the same on
// every run. The providers' one-second refresh is stopped, as it follows Qt's timers, not the fixes.
//
// SV_WRITE_GOLDEN=1 writes the fixture from the trace of the run instead of checking it.
#include "ConsoleStack.h"
#include "Startup.h"

#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "Geodetic/SpeedAndAngles.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "Jobs/JobManager.h"
#include "LibSVFamily/SvGps.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelGuidance.h"
#include "Platform/PowerDown.h"
#include "QuietPowerSystem.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimCanEndpoint.h"
#include "simmodules/SimSectionModule.h"
#include "simmodules/SimSteeringController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace FixRoadTraceTestFile {

namespace PD = LibPlatform::PowerDown;
using FieldApplicationModel::model;

namespace
{
constexpr uint32_t kSectionCommandId = 0x18EFFFC0u;
const std::string kSectionFrame = "18EFFFC0#";
const std::string kSteeringFrame = "18EFD0C0#";


// The section and steering frames of a candump trace, without their times.
std::vector<std::string> commandFrames(const std::string& trace)
{
    std::vector<std::string> out;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line))
    {
        const size_t at = line.find(" can0 ");
        if (at == std::string::npos)
            continue;
        const std::string frame = line.substr(at + 6);
        if (frame.compare(0, kSectionFrame.size(), kSectionFrame) == 0 ||
            frame.compare(0, kSteeringFrame.size(), kSteeringFrame) == 0)
            out.push_back(frame);
    }
    return out;
}

// Each fix is paced (the next goes in once the module holds the last), so the frames' order up to
// the last fix is the road's. After it, when the fix is lost, nothing paces the section module's
// frames against the steering controller's, and their interleaving varies from run to run: there
// each module's frames keep their own order, the section module's first.
std::vector<std::string> lostFixPhaseByModule(std::vector<std::string> frames)
{
    const std::string curvature = kSteeringFrame + "66";
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [&](const std::string& f) { return f.compare(0, curvature.size(), curvature) == 0; });
    if (last == frames.rend())
        return frames;
    std::stable_partition(last.base(), frames.end(), [](const std::string& f)
                          { return f.compare(0, kSectionFrame.size(), kSectionFrame) == 0; });
    return frames;
}

// What the fixture holds: a hash of the whole trace, the count of each kind of frame (id and first
// data byte), and the section frames with runs of the same frame folded, for a reader.
std::string summary(const std::vector<std::string>& frames)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::map<std::string, int> kinds;
    for (const std::string& f : frames)
    {
        hash.addData(QByteArrayView(f.data(), static_cast<qsizetype>(f.size())));
        hash.addData(QByteArrayView("\n", 1));
        ++kinds[f.substr(0, std::min<size_t>(f.size(), kSectionFrame.size() + 2))];
    }
    std::ostringstream out;
    out << "frames " << frames.size() << "\n";
    out << "sha256 " << hash.result().toHex().toStdString() << "\n";
    for (const auto& [kind, n] : kinds)
        out << "kind " << kind << " " << n << "\n";
    std::string last;
    int run = 0;
    auto flush = [&]
    {
        if (run > 0)
            out << "section " << last << " x" << run << "\n";
    };
    for (const std::string& f : frames)
    {
        if (f.compare(0, kSectionFrame.size(), kSectionFrame) != 0)
            continue;
        if (f == last)
        {
            ++run;
            continue;
        }
        flush();
        last = f;
        run = 1;
    }
    flush();
    return out.str();
}

// Monotonic time that moves only when told, readable from the board's thread; the wall clock stays
// the one the process had (the board stamps records with it and the notifier ages them by it).
class CFixClock : public SvClock::IClock
{
public:
    CFixClock() : m_wall(SvClock::clock()), m_ticks(SvClock::now().time_since_epoch().count())
    {
        SvClock::setClock(this);
    }
    ~CFixClock() override { SvClock::setClock(&m_wall); }
    CFixClock(const CFixClock&) = delete;
    CFixClock& operator=(const CFixClock&) = delete;

    SvClock::MonoTime monotonic() const override { return SvClock::MonoTime(SvClock::Duration(m_ticks.load())); }
    timeval wall() const override { return m_wall.wall(); }
    void vAdvance(std::chrono::milliseconds d) { m_ticks += std::chrono::duration_cast<SvClock::Duration>(d).count(); }

private:
    SvClock::IClock& m_wall;
    std::atomic<SvClock::Duration::rep> m_ticks;
};

class FixRoadTrace : public ::testing::Test
{
protected:
    FixRoadTrace()
    {
        setenv("SV_DISPLAY", "svga", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        TestEnv::vFreshServices();
        PD::setSystem(&m_system);
    }
    ~FixRoadTrace() override { PD::setSystem(nullptr); }

    static std::string trace() { return TestEnv::root() + "/can0.log"; }

    // The section states the console last told the module, as the module holds them.
    uint32_t lastSectionCommand() const
    {
        const std::vector<std::vector<uint8_t>> commands = m_listener.commands();
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if (it->size() >= 4 && (*it)[0] == 0)
                return ((*it)[1] | (*it)[2] << 8 | (*it)[3] << 16) & 0x7FFFu;
        return 0;
    }
    uint32_t moduleState() const
    {
        uint32_t bits = 0;
        const std::vector<bool> open = m_sections.desiredSections();
        for (size_t i = 0; i < open.size() && i < 15; ++i)
            bits |= open[i] ? 1u << i : 0u;
        return bits;
    }

    // One sentence into the GPS device, then the event loop until the console has read it.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(m_board.bInjectNmea(line)) << line;
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                pollfd p{fd, POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            }))
            << line;
    }

    // One GGA; then the event loop until the console has handled it, the section module holds what
    // it was told and the console has its answer.
    void vFix(const std::string& line)
    {
        m_clock->vAdvance(std::chrono::milliseconds(100));
        const int handled = m_handled;
        const size_t commands = m_listener.commands().size();
        vFeed(line);
        ASSERT_TRUE(TestEnv::bEventually(
            [&]
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (m_handled == handled || m_listener.commands().size() == commands)
                    return false;
                const uint32_t told = lastSectionCommand();
                return moduleState() == told &&
                       (VaxmorModules::pvaProvider()->sectionStatus().getBits(0, 15) & 0x7FFFu) == told;
            }))
            << line;
        QCoreApplication::processEvents();
    }

    static void vSettle(std::chrono::milliseconds span)
    {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    void vDrive(size_t until)
    {
        for (; m_next < until && m_next < m_ggas.size() && !HasFatalFailure(); ++m_next)
            vFix(m_ggas[m_next]);
    }

    TestEnv::CQuietSystem m_system;
    BoardSim::CSimBoard m_board;
    SimModules::CSimSectionModule m_sections{m_board.folder(), 180};
    SimModules::CSimSteeringController m_steering{m_board.folder()};
    SimModules::CSimCanEndpoint m_listener{m_board.folder(), kSectionCommandId, 0xF0, SimModules::SReplyFaults{},
                                           [](const can_frame&) {}};
    int m_argc = 1;
    char m_arg0[16] = "test_System";
    char* m_argv[2] = {m_arg0, nullptr};
    QApplication m_app{m_argc, m_argv};
    const std::vector<std::string> m_ggas = TestEnv::fieldDriveSentences("GGA");
    std::unique_ptr<CFixClock> m_clock;
    size_t m_next = 0;
    int m_handled = 0;
};
} // namespace

TEST_F(FixRoadTrace, SectionAndSteeringFramesOfTheWholeDriveAreTheStoredOnes)
{
    ASSERT_TRUE(Startup::initializePlatform());
    QMArgumentParser::parser()->parse({"quenmark", "--no-ogl"});
    // Nine outputs on the module: two without width on each side, five staggered 5 m sections
    // between them. A staggered boom's coverage waits for distance, a straight one's for the process
    // clock, and valves that open at once stand where they were told by the next fix.
    namespace CS = ConfigSettings;
    CS::BoomCommon::boomType()->setValue(AppliedPaths::StaggeredType);
    CS::BoomCommon::boomSections()->setValue(9);
    for (int i = 0; i < 9; ++i)
    {
        CS::BoomCommon::sectionWidth(i)->setValue(i < 2 || i > 6 ? 0.0f : 5.0f);
        CS::StaggeredBoom::sectionOffset(i)->setValue(i % 2 == 1 ? 0.5f : 0.0f);
    }
    CS::StaggeredBoom::delayOn()->setValue(0.0);
    CS::StaggeredBoom::delayOff()->setValue(0.0);
    auto controllers = std::make_unique<Startup::CConsoleControllers>();
    Startup::createHardwareSingletons();
    Startup::createProviders();
    Startup::applySpeedThresholds();
    QObject scope;
    QObject::connect(&model(), &FieldApplicationModel::Model::positionHandled, &scope, [this] { ++m_handled; });

    // Both modules found and the boom set up for them; then the bus is quiet but for the fixes.
    ASSERT_TRUE(TestEnv::bEventually(
        []
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return VaxmorModules::pvaProvider()->haveDevice(false, 0) &&
                   VaxmorModules::autoSteer()->haveDevice(false, 0);
        },
        std::chrono::seconds(60)));
    vSettle(std::chrono::milliseconds(300));
    ASSERT_EQ(model().boomPart().numZeroWidthSections(), 2);
    ASSERT_EQ(model().boomPart().boomType(), AppliedPaths::StaggeredType);
    ASSERT_EQ(model().boomPart().boomSections(), 5);
    for (QObject* provider :
         std::initializer_list<QObject*>{VaxmorModules::sdmProvider(), VaxmorModules::dynamicSdmProvider()})
        for (QTimer* t : provider->findChildren<QTimer*>("refresh"))
            t->stop();
    m_clock = std::make_unique<CFixClock>();
    ASSERT_TRUE(m_board.bSetCanTrace(trace()));

    ASSERT_GT(m_ggas.size(), 11000U);
    const std::vector<std::string> zdas = TestEnv::fieldDriveSentences("ZDA");
    ASSERT_FALSE(zdas.empty());
    vFeed(zdas.front());
    vDrive(20);

    QMJobManager::JobManager& jobs = QMJM::manager();
    ASSERT_TRUE(jobs.newJob("Trace"));
    jobs.setCurrentJob(0);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    vDrive(40);
    model().boomPart().setPvaMode(FieldApplicationModel::Auto);
    vDrive(60);
    model().guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    model().guidancePart().startStraightAB();
    vDrive(400);
    model().guidancePart().finishStraightAB();
    // All on for a while, and the speed test holding every section shut for a while.
    vDrive(700);
    model().boomPart().setPvaMode(FieldApplicationModel::AllOn);
    vDrive(760);
    model().boomPart().setPvaMode(FieldApplicationModel::Auto);
    vDrive(800);
    vSetAbscSpeedMin(10.0);
    vDrive(850);
    Startup::applySpeedThresholds();
    vDrive(m_ggas.size());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(m_handled, static_cast<int>(m_ggas.size()));

    // The fix lost at the end of the drive: the sections go off once the notifier says so.
    QSignalSpy lost(LibPlatformHardware::gpsNotifier(), &LibPlatformHardware::GpsNotifier::lostGga);
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return lost.count() >= 1;
        }));
    for (QTimer* t : LibPlatformHardware::gpsNotifier()->findChildren<QTimer*>())
        t->stop();
    ASSERT_TRUE(TestEnv::bEventually(
        [&]
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return moduleState() == 0 && !m_sections.autoMode();
        }));
    vSettle(std::chrono::milliseconds(200));

    const std::vector<std::string> frames = lostFixPhaseByModule(commandFrames(trace()));
    const std::string got = summary(frames);
    const std::string fixture = TestEnv::strBesideSource(__FILE__, "data/fix_road_trace.txt");
    if (const char* write = std::getenv("SV_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
    {
        std::filesystem::create_directories(std::filesystem::path(fixture).parent_path());
        std::ofstream(fixture) << got;
        GTEST_SKIP() << "fixture written: " << fixture;
    }
    const std::string want = TestEnv::readFile(fixture);
    if (got != want)
    {
        const std::string kept = std::filesystem::current_path().string() + "/fix_road_trace.actual";
        std::ofstream keep(kept);
        for (const std::string& f : frames)
            keep << f << "\n";
        ADD_FAILURE() << "the frames differ from the stored trace; this run's frames are in " << kept;
    }
    EXPECT_EQ(got, want);

    controllers.reset();
    m_clock.reset();
}

}  // namespace FixRoadTraceTestFile
