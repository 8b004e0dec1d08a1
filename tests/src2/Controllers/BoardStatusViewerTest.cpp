/*
 * Checks that the viewer relays signals from the GPS notifier and the steering provider, and that
 * listening for GPS quality leaves the steering provider uncreated. Each test attaches spies to
 * the viewer first, then emits on the source object and counts what arrives.
 */
#include "Controllers/BoardStatusViewer.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/GpsNotifier.h"
#include "Tools/ServiceRoot.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace
{
class BoardStatus : public ::testing::Test
{
protected:
    BoardSim::CSimBoard board;
    // QCoreApplication holds a reference to argc and needs argv for its whole life, so these stand
    // before app and outlive it.
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
};
} // namespace

// A screen that shows the receiver must not bring up the steering controller's provider.
TEST_F(BoardStatus, FollowsAProviderOnlyOnceSomeoneListens)
{
    Services::Root& root = Services::Root::current();
    BoardStatusViewer* viewer = boardStatusViewer();
    EXPECT_EQ(root.pPeek<VaxmorModules::AutoSteerProvider>(), nullptr);
    // The spy's connection is the listening step that the peeks on either side bracket.
    QSignalSpy quality(viewer, &BoardStatusViewer::ggaQualityChanged);
    ASSERT_NE(root.pPeek<LibPlatformHardware::GpsNotifier>(), nullptr);
    EXPECT_EQ(root.pPeek<VaxmorModules::AutoSteerProvider>(), nullptr);

    emit LibPlatformHardware::gpsNotifier()->ggaQualityChanged(4);
    ASSERT_EQ(quality.count(), 1);
    EXPECT_EQ(quality.at(0).at(0).toInt(), 4);
}

// Every listener hears each report once, however many listen to the same relay.
TEST_F(BoardStatus, EachReportReachesEveryListenerOnce)
{
    BoardStatusViewer* viewer = boardStatusViewer();
    QSignalSpy first(viewer, &BoardStatusViewer::autoSteerProbeFinished);
    // Were the relay connected again for this second listener, each spy would count 2 reports
    // instead of 1.
    QSignalSpy second(viewer, &BoardStatusViewer::autoSteerProbeFinished);
    QSignalSpy adjust(viewer, &BoardStatusViewer::sasAdjustProgressChanged);
    VaxmorModules::AutoSteerProvider* steer = VaxmorModules::autoSteer();

    emit steer->probeFinished(true, false);
    emit steer->sasAdjustProgressChanged(17);
    // No event loop runs after the emits, so delivery must be synchronous.
    ASSERT_EQ(first.count(), 1);
    ASSERT_EQ(second.count(), 1);
    EXPECT_TRUE(first.at(0).at(0).toBool());
    EXPECT_FALSE(first.at(0).at(1).toBool());
    ASSERT_EQ(adjust.count(), 1);
    EXPECT_EQ(adjust.at(0).at(0).value<uint16_t>(), 17);
}
