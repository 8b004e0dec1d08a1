// The field drive through the simulated board with the section and steering controllers built as
// the console builds them: the GPS device read by the notifier, each fix through the model to the
// section driver module and the steering controller on the bus, their reports back, and the loss
// of the fix at the end.
#include "BoomSectionTestRig.h"

#include "Controllers/GpsController.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "Hardware/CantrelProtocol.h"
#include "HardwareQt/PvaProvider.h"
#include "LibSVFamily/SvGps.h"
#include "Controllers/AutoSteerController.h"
#include "Controllers/AutoSteerViewer.h"
#include "Controllers/BoomSectionController.h"
#include "Controllers/PvaModeController.h"
#include "Model/FieldModelBoom.h"
#include "Controllers/BoomSectionViewer.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "Model/FieldModelGuidance.h"

#include <QSignalSpy>

#include <chrono>
#include <fstream>
#include <poll.h>

namespace BoomSectionReplayTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::guidancePart;

namespace
{


struct SSteerFrame
{
    int id;
    std::vector<uint8_t> bytes;
};

class FieldDrive : public SectionRig::Fixture
{
protected:
    void SetUp() override
    {
        SectionRig::Fixture::SetUp();
        ModelTest::vSetBoom(std::vector<double>(15, 18.288 / 15));
        // The console's order.
        steerController = std::make_unique<AutoSteerController>();
        steerViewer = std::make_unique<AutoSteerViewer>();
        gps = std::make_unique<GpsController>(*LibPlatformHardware::gpsNotifier(), model(),
                                              [] { return QMJM::manager().jobActive(); });
        sectionViewer = std::make_unique<BoomSectionViewer>();
        sectionController = std::make_unique<BoomSectionController>(FieldApplicationModel::boomPart(), pvaModeController());
        ASSERT_TRUE(SectionRig::bLoopUntil([&] { return steerViewer->armed() && sectionController->armed(); }));
        SectionRig::vStartJob();
        QObject::connect(&model(), &FieldApplicationModel::Model::positionHandled,
                         [this]
                         {
                             ++handled;
                             desiredOn += boomPart().desiredSectionStatus().getBits(0, 15) != 0 ? 1 : 0;
                         });
    }
    void TearDown() override
    {
        sectionController.reset();
        sectionViewer.reset();
        gps.reset();
        steerViewer.reset();
        steerController.reset();
        SectionRig::Fixture::TearDown();
    }

    // One sentence into the GPS driver, then the event loop until the notifier has read it.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(board.bInjectNmea(line)) << line;
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_TRUE(SectionRig::bLoopUntil(
            [&]
            {
                pollfd p{fd, POLLIN, 0};
                return ::poll(&p, 1, 0) == 0;
            }));
    }
    void vFeedUpTo(int fix)
    {
        for (; m_next <= fix; ++m_next)
            vFeed(ggas[static_cast<size_t>(m_next)]);
    }

    // The desired states sent to the section module so far, once the bus has delivered n of them.
    std::vector<uint32_t> states(size_t n = 0)
    {
        TestEnv::bEventually([&] { return stateFrames().size() >= n; });
        return stateFrames();
    }
    std::vector<uint32_t> stateFrames() const
    {
        std::vector<uint32_t> out;
        for (const auto& c : listener.commands())
            if (c.size() >= 4 && c[0] == 0)
                out.push_back(c[1] | c[2] << 8 | c[3] << 16);
        return out;
    }
    // Engage permissions (20) and curvatures (102) sent to the steering controller.
    std::vector<SSteerFrame> steerFrames(size_t fixes = 0) const
    {
        auto collect = [this]
        {
            std::vector<SSteerFrame> out;
            for (const auto& c : steering.commands())
                if (!c.empty() && (c[0] == 20 || c[0] == 102))
                    out.push_back({c[0], c});
            return out;
        };
        TestEnv::bEventually(
            [&]
            {
                size_t n = 0;
                for (const SSteerFrame& f : collect())
                    n += f.id == 102 ? 1 : 0;
                return n >= fixes;
            });
        return collect();
    }

    const std::vector<std::string> ggas = TestEnv::fieldDriveSentences("GGA");
    std::unique_ptr<AutoSteerController> steerController;
    std::unique_ptr<AutoSteerViewer> steerViewer;
    std::unique_ptr<GpsController> gps;
    std::unique_ptr<BoomSectionViewer> sectionViewer;
    std::unique_ptr<BoomSectionController> sectionController;
    int handled = 0;
    int desiredOn = 0;
    int m_next = 1;
};

TEST_F(FieldDrive, SectionAndSteeringFramesFollowEachFixAlongTheLine)
{
    vFeed(TestEnv::fieldDriveSentences("ZDA").front());
    const auto start = std::chrono::steady_clock::now();
    const size_t steerBefore = steerFrames().size();
    const size_t statesBefore = states().size();

    // The first 4 s above the section-control minimum speed is out of reach: every send is all off,
    // whatever the model wants.
    vSetAbscSpeedMin(10.0);
    vFeedUpTo(5);
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    vFeedUpTo(40);
    const std::vector<uint32_t> slow = states(statesBefore + 40);
    EXPECT_GT(desiredOn, 20);
    for (size_t i = statesBefore; i < slow.size(); ++i)
        EXPECT_EQ(slow[i], 0U) << i;

    // Then an AB line marked along the first pass, and the drive on along it.
    vSetAbscSpeedMin(0.66);
    guidancePart().setGuidancePattern(Guidance::I_PATTERN_AB);
    guidancePart().startStraightAB();
    vFeedUpTo(140);
    guidancePart().finishStraightAB();
    vFeedUpTo(220);
    const int fixes = handled;
    EXPECT_GE(fixes, 210);

    // One section status per fix; the module's own 1 Hz refresh may add one a second.
    const std::vector<uint32_t> sent = states(statesBefore + static_cast<size_t>(fixes));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(sent.size() - statesBefore, static_cast<size_t>(fixes));
    EXPECT_LE(sent.size() - statesBefore, static_cast<size_t>(fixes) + static_cast<size_t>(seconds) + 2);
    EXPECT_EQ(sent.back(), 0x7FFFU);
    EXPECT_TRUE(SectionRig::bLoopUntil([] { return boomPart().reportedSectionStatus().getBits(0, 32) == 0x7FFFU; }));

    // One permission (sent twice by the provider) and then one curvature per fix.
    const std::vector<SSteerFrame> steer = steerFrames(static_cast<size_t>(fixes));
    int curvatures = 0;
    int permitted = 0;
    for (size_t i = steerBefore; i < steer.size(); ++i)
    {
        if (steer[i].id != 102)
            continue;
        ++curvatures;
        ASSERT_GE(i, steerBefore + 2);
        EXPECT_EQ(steer[i - 1].id, 20);
        EXPECT_EQ(steer[i - 2].bytes, steer[i - 1].bytes);
        const bool permit = steer[i - 1].bytes.at(1) == 1;
        const uint16_t code = static_cast<uint16_t>(steer[i].bytes.at(1) << 8 | steer[i].bytes.at(2));
        if (!permit)
            EXPECT_EQ(code, 32128) << i;
        else
        {
            ++permitted;
            EXPECT_LE(std::fabs(CantrelProtocol::Codec::dDecodeCurvature(code)), 100.0) << i;
        }
    }
    EXPECT_EQ(curvatures, fixes);
    // Steering may engage from soon after the line exists.
    EXPECT_GE(permitted, 50);
    EXPECT_EQ(steer.back().id, 102);
}

TEST_F(FieldDrive, SectionsStayOnThroughADropOutShorterThanALoss)
{
    vFeed(TestEnv::fieldDriveSentences("ZDA").front());
    vFeedUpTo(5);
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    vFeedUpTo(60);
    ASSERT_EQ(states(1).back(), 0x7FFFU);
    const size_t before = states().size();

    // 1.5 s without a GGA, well inside the notifier's loss time.
    m_next = 75;
    vFeedUpTo(100);
    const std::vector<std::uint32_t> sent = states(before + 26);
    ASSERT_GE(sent.size(), before + 26);
    for (size_t i = before; i < sent.size(); ++i)
        EXPECT_EQ(sent[i], 0x7FFFU) << "frame " << i - before;
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Auto);
}

TEST_F(FieldDrive, LostFixSwitchesSectionsOffEverySecondUntilTheOperatorActs)
{
    vFeed(TestEnv::fieldDriveSentences("ZDA").front());
    vFeedUpTo(5);
    boomPart().setPvaMode(FieldApplicationModel::Auto);
    vFeedUpTo(60);
    ASSERT_EQ(states(1).back(), 0x7FFFU);
    log();

    // The drive stops: the notifier reports the loss once a second.
    QSignalSpy lost(LibPlatformHardware::gpsNotifier(), &LibPlatformHardware::GpsNotifier::lostGga);
    ASSERT_TRUE(SectionRig::bLoopUntil([&] { return lost.count() >= 2; }));
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);
    EXPECT_TRUE(SectionRig::bLoopUntil([&] { return sections.desiredSections()[0] == false && !sections.autoMode(); }));
    const std::string text = log();
    EXPECT_EQ(iCount(text, "$DUDO,Lost GGA,changing PVA mode to Manual,t="), lost.count()) << text;
    EXPECT_TRUE(steerViewer->disengagePending()) << "permission was not withdrawn";

    // The fix is back; the sections stay off in Manual until someone chooses Auto.
    m_next = 80;
    vFeedUpTo(100);
    EXPECT_EQ(boomPart().pvaMode(), FieldApplicationModel::Manual);
    EXPECT_EQ(states(1).back(), 0U);
}

} // namespace

}  // namespace BoomSectionReplayTestFile
