#include "Controllers/ImplementStatusController.h"
#include "HardwareQt/ImpStatusProvider.h"
#include "HardwareQt/VaxmorModuleInterface.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace ImplementStatusTestFile {

namespace
{
class CBoomStandIn : public VaxmorModuleInterface_Qt
{
public:
    bool haveDevice(bool, int) override { return false; }
    bool deviceCompatible(bool, int) override { return false; }
    ModuleInfo* moduleInfo() override { return &m_info; }
    ModuleInfo* secondModuleInfo() override { return &m_info; }
    void vReport(bool have, bool compatible) { emit probeFinished(have, compatible); }

private:
    ModuleInfo m_info;
};

// Keeps reported statuses in order of arrival, so a test can check both the value and that nothing
// was delivered twice.
class CModelStandIn : public IReportedSectionsSink
{
public:
    void setReportedSectionStatus(const SwathManager::SectionsStatus& status) override { reported.push_back(status); }
    void resetSections() override { ++resets; }
    std::vector<SwathManager::SectionsStatus> reported;
    int resets = 0;
};

class CJobStandIn : public QObject
{
    Q_OBJECT
signals:
    void aboutToStopJob();

public:
    void vStop() { emit aboutToStopJob(); }
};

class ImplementStatus : public ::testing::Test
{
protected:
    // The work switch changes on the board and the provider reads it.
    void vSwitch(int state)
    {
        {
            // The inner scope holds the board's mutex for the write only and gives it back before
            // vNotify is called.
            std::lock_guard<std::mutex> lock(board.mutex());
            board.impStatus.m_auiWords[3] = static_cast<uint32_t>(state);
        }
        board.vNotify(board.impStatus);
    }
    bool bLoopUntil(const std::function<bool()>& done)
    {
        return TestEnv::bEventually([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return done();
        });
    }
    // Runs the event loop while a reading the board already holds is handled; false as soon as
    // the unwanted change shows, so a wrong reaction fails at once.
    bool bNothingMore(const std::function<bool()>& changed)
    {
        // An inverted wait: running out the 100 ms without a change is the pass, so a passing call
        // takes that long.
        return !TestEnv::bEventually(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return changed();
            },
            std::chrono::milliseconds(100));
    }

    BoardSim::CSimBoard board;
    int m_argc = 1;
    // QCoreApplication keeps referring to argc and argv, so they are members declared ahead of it
    // and outlive it.
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
};
} // namespace

TEST_F(ImplementStatus, ProviderAnnouncesChangesAndTheManualToggle)
{
    auto* p = LibPlatformHardware::impStatusProvider();
    QSignalSpy spy(p, &LibPlatformHardware::ImpStatusProvider::stateChanged);
    vSwitch(0);
    ASSERT_TRUE(bLoopUntil([&] { return spy.count() >= 1; }));
    vSwitch(0);
    EXPECT_TRUE(bNothingMore([&] { return spy.count() > 1; }));
    EXPECT_EQ(spy.count(), 1);
    p->toggleManualState();
    p->toggleManualState();
    // Both toggles are counted without running the loop: signal 0 was the switch reading, signals
    // 1 and 2 carry 1 and then 0.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(2).at(0).toInt(), 0);
    // The toggle does nothing while the input itself reads working.
    vSwitch(1);
    ASSERT_TRUE(bLoopUntil([&] { return spy.count() >= 4; }));
    p->toggleManualState();
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(ImplementStatus, SwitchStandsInOnlyWithoutACompatibleModule)
{
    CBoomStandIn boom;
    CModelStandIn model;
    CJobStandIn jobs;
    auto* p = LibPlatformHardware::impStatusProvider();
    ImplementStatusController c(boom, *p, model, &jobs);
    vSwitch(0);
    ASSERT_TRUE(bLoopUntil([&] { return p->state() == 0; }));
    EXPECT_TRUE(bNothingMore([&] { return !model.reported.empty(); }));
    // Passive until a probe finds no module; every further empty probe connects nothing more.
    EXPECT_TRUE(model.reported.empty());
    // Three probes without a compatible module, the last with a module present but incompatible.
    // Were each to connect again, one switch change would be reported several times, which the
    // size check below catches.
    boom.vReport(false, false);
    boom.vReport(false, false);
    boom.vReport(true, false);
    vSwitch(1);
    ASSERT_TRUE(bLoopUntil([&] { return !model.reported.empty(); }));
    EXPECT_TRUE(bNothingMore([&] { return model.reported.size() > 1; }));
    ASSERT_EQ(model.reported.size(), 1u);
    EXPECT_EQ(model.reported[0], SwathManager::SectionsStatus(1u));
    vSwitch(2);
    ASSERT_TRUE(bLoopUntil([&] { return model.reported.size() >= 2; }));
    EXPECT_EQ(model.reported[1], SwathManager::SectionsStatus::noneSet());
    jobs.vStop();
    EXPECT_EQ(model.resets, 1);

    // A compatible module takes over: the switch no longer reaches the model.
    boom.vReport(true, true);
    EXPECT_FALSE(c.following());
    vSwitch(1);
    // The provider having reached state 1 shows the change came through, so a sink still holding
    // two entries means the controller held it back.
    ASSERT_TRUE(bLoopUntil([&] { return p->state() == 1; }));
    EXPECT_TRUE(bNothingMore([&] { return model.reported.size() > 2; }));
    EXPECT_EQ(model.reported.size(), 2u);
    // The job stop is cut off too: the reset count stays at the 1 reached while following.
    jobs.vStop();
    EXPECT_EQ(model.resets, 1);
}

}  // namespace ImplementStatusTestFile

#include "ImplementStatusTest.moc"
