// The field drive's start through the simulated board: the GPS device read by the GPS notifier,
// each GGA handed to the model as the GPS controller does, the desired sections sent to a
// simulated section driver module through the section provider, and the module's reported status
// back into the model, whose valves let the engine record the applied area.
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelPosition.h"
#include "ModelTestSupport.h"

#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "LibSVFamily/BoardRecords.h"
#include "LibSVFamily/SvGps.h"
#include "TestEnv.h"
#include "TestFiles.h"
#include "boardsim/SimBoard.h"
#include "simmodules/SimSectionModule.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>
#include <poll.h>

namespace FieldApplicationModelBoardTestFile {

using FieldApplicationModel::Model;
using FieldApplicationModel::model;

namespace
{


bool bLoopUntil(const std::function<bool()>& done)
{
    return TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    });
}

class ModelBoard : public ::testing::Test
{
protected:
    // One sentence into the GPS driver, then the event loop until the notifier has read it.
    void vFeed(const std::string& line)
    {
        ASSERT_TRUE(board.bInjectNmea(line)) << line;
        const int fd = SVFamily::GPS::iGetFd();
        ASSERT_TRUE(bLoopUntil([&] {
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 0;
        }));
    }

    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    LibPlatformHardware::RecordingClockSetter setter;
};

TEST_F(ModelBoard, GpsDeviceAndSectionModuleDriveTheModel)
{
    SimModules::CSimSectionModule module(board.folder(), 180);
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    QSignalSpy sdm(VaxmorModules::sdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
    QSignalSpy dyn(VaxmorModules::dynamicSdmProvider(), &VaxmorModuleInterface_Qt::probeFinished);
    ASSERT_TRUE(bLoopUntil([&] { return sdm.count() >= 1 && dyn.count() >= 1; }));
    ASSERT_EQ(pva->activeProviderSections(), 15);

    Model& m = model();
    ModelTest::vSetBoom(std::vector<double>(15, 18.288 / 15));
    m.boomPart().setPvaMode(FieldApplicationModel::Auto);

    // The GPS controller's part: each GGA record as a fix; the boom-section viewer's and
    // controller's parts: the desired status to the modules, their status back.
    LibPlatformHardware::GpsNotifier notifier(&setter);
    QObject::connect(&notifier, &LibPlatformHardware::GpsNotifier::newGga, [&](SVFamily::GPS::SGGA gga) {
        const CGPSPosition pos(CDefine::LATLONG, xyz{gga.dLongitude, gga.dLatitude, gga.dAltitude}, gga.iQuality,
                               SVFamily::stToTimeval(gga.stFixTime), CDefine::NOZONE, CDefine::NOQUADRANT);
        m.updatePosition(pos, gga.iQuality, gga.iDiffPrn, gga.iIntervalMs, false);
    });
    QObject::connect(&m, &Model::positionHandled, [&] { pva->setBoomStatus(m.boomPart().desiredSectionStatus()); });
    QObject::connect(pva, &VaxmorModules::PvaProvider::boomStatusChanged,
                     [&](SwathManager::SectionsStatus s) { m.boomPart().setReportedSectionStatus(s); });
    QSignalSpy handled(&m, &Model::positionHandled);

    vFeed(TestEnv::fieldDriveSentences("ZDA").front());
    ASSERT_TRUE(notifier.bSynchronised());
    const std::vector<std::string> ggas = TestEnv::fieldDriveSentences("GGA");
    // Into pass 1: 40 s of it.
    constexpr int kFixes = 400;
    for (int i = 1; i <= kFixes; ++i)
        vFeed(ggas[static_cast<size_t>(i)]);
    ASSERT_TRUE(bLoopUntil([&] { return m.boomPart().reportedSectionStatus().getBits(0, 32) == 0x7FFFU; }));

    EXPECT_GE(handled.count(), kFixes - 5);
    EXPECT_EQ(m.positionPart().gpsQuality(), 2);
    EXPECT_EQ(m.positionPart().ggaPeriod(), 100);
    EXPECT_TRUE(m.positionPart().haveUsableGps());
    EXPECT_TRUE(m.boomPart().desiredSectionStatus().isAll(true) ||
                m.boomPart().desiredSectionStatus().getBits(0, 32) == 0x7FFFU);
    const std::vector<bool> driven = module.desiredSections();
    ASSERT_GE(driven.size(), 15U);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_TRUE(driven[i]) << i;
    // The engine recorded what the valves opened to: most of the pass so far at the full width.
    m.boomPart().resetSections();
    m.coveragePart().appliedRegions().vReleaseDelayedEpochs();
    EXPECT_GT(m.coveragePart().singleAppliedArea(), 18.288 * 80.0);
}

} // namespace

}  // namespace FieldApplicationModelBoardTestFile
