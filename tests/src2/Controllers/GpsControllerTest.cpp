/*
 * Checks that GPS records announced by the notifier reach the position model with their fields
 * intact. The tests emit the notifier's signals directly; the controller turns each record into a
 * position and calls the sink it was given, and a recording sink keeps the arguments for
 * comparison. A controller must exist before a signal is emitted, since it receives nothing sent
 * earlier.
 */
#include "Controllers/GpsController.h"
#include "HardwareQt/GpsNotifier.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace GpsControllerTestFile {

namespace
{
class CModelStandIn : public IPositionSink
{
public:
    struct SFix
    {
        CGPSPosition pos;
        int quality, a, b;
        bool noJob;
    };
    void updatePosition(const CGPSPosition& pos, int quality, int a, int b, bool noJob) override
    {
        fixes.push_back({pos, quality, a, b, noJob});
    }
    void handleLostPosition() override { ++lost; }
    std::vector<SFix> fixes;
    int lost = 0;
};

class GpsControllerTest : public ::testing::Test
{
protected:
    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    // Members are built in declaration order, so argc and argv exist before the application that
    // refers to them.
    QCoreApplication app{m_argc, m_argv};
    LibPlatformHardware::RecordingClockSetter setter;
    LibPlatformHardware::GpsNotifier notifier{&setter};
    CModelStandIn model;
};
} // namespace

TEST_F(GpsControllerTest, EachFixReachesTheModelWithTheRecordsFields)
{
    bool bJob = false;
    // bJob is captured by reference, so changing it between the two signals affects the second
    // fix.
    GpsController controller(notifier, model, [&] { return bJob; });
    SVFamily::GPS::SGGA gga{};
    gga.ucValid = 1;
    gga.stFixTime = {1718204400, 300000};
    gga.dLatitude = 38.4002;
    gga.dLongitude = -98.5998;
    gga.dAltitude = 575.5;
    gga.iQuality = 2;
    gga.iIntervalMs = 100;
    gga.iDiffPrn = 138;
    emit notifier.newGga(gga);
    bJob = true;
    emit notifier.newGga(gga);

    ASSERT_EQ(model.fixes.size(), 2u);
    const auto& f = model.fixes[0];
    EXPECT_NEAR(f.pos.dGetLong(), -98.5998, 1e-8);
    EXPECT_NEAR(f.pos.dGetLat(), 38.4002, 1e-8);
    EXPECT_NEAR(f.pos.fGetAltitude(), 575.5, 1e-3);
    EXPECT_EQ(f.pos.iDiffStatus, 2);
    EXPECT_EQ(f.quality, 2);
    // The record's last two fields, the second first.
    EXPECT_EQ(f.a, 138);
    EXPECT_EQ(f.b, 100);
    EXPECT_TRUE(f.noJob);
    EXPECT_FALSE(model.fixes[1].noJob);
}

TEST_F(GpsControllerTest, ALostGgaReachesTheModel)
{
    GpsController controller(notifier, model);
    emit notifier.lostGga();
    emit notifier.lostVtg();
    // The lost VTG adds nothing: the count comes from the GGA alone.
    EXPECT_EQ(model.lost, 1);
}

}  // namespace GpsControllerTestFile
