// The job transfer page over the real job manager and its folders: batch moves that stop at the
// first failure and say which store may be full, the current job after a move out, deletion,
// and the lists locked while a job records.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "Jobs/JobManager.h"
#include "Common/CThumbDriveWatcher.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsViewManageJob_Transfer.h"

#include <QLabel>
#include <QSignalSpy>

#include <sys/stat.h>

namespace TransferJobsPageTestFile {

using ToolsViewWidgets::ToolsViewManageJob_Transfer;
using namespace TransferTest;

namespace
{
// Drives the job transfer page against job folders on disk and checks files, messages and lists
// after each batch. A test writes its folders, may spoil one so that its move fails, builds the
// page, selects rows and emits a button's takeAction by hand. The moves and deletions reach the
// shared job manager, whose change signals are counted to show that a batch is announced once.
// Folders are written before build(), since the tests do nothing later to have them read.
class JobTransfer : public ToolsTest::Fixture
{
protected:
    void build(bool wlan)
    {
        services.wlan = wlan;
        start();
        page = std::make_unique<ToolsViewManageJob_Transfer>(nullptr);
        page->show();
    }
    QListWidget* internal() const { return page->internalList(); }
    QListWidget* external() const { return page->externalList(); }
    // Finds the entry by its data, 0 for USB and 1 for WiFi, so the order of the entries does not
    // matter. The tests call these two helpers only after build(true), which gives the page a
    // choice.
    void chooseUsb() { page->destinationChoice()->setCurrentIndex(page->destinationChoice()->findData(0)); }
    void chooseWifi() { page->destinationChoice()->setCurrentIndex(page->destinationChoice()->findData(1)); }
    // A pipe is no job data: copying the folder fails, so the move does.
    static void spoil(const std::string& folder)
    {
        // The folder must exist, so writeJob() comes first. A failed ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    }
    // Looks for the id inside Job.info and ignores the folder's number, because the two need not
    // agree: a job with id 4 can end up in folder 0.
    static bool hasJob(const std::string& folder, int id)
    {
        return TestEnv::readFile(folder + "/Job.info").find(jobId(id)) != std::string::npos;
    }
    std::string buttons() const
    {
        std::string out;
        for (const QWidget* b : {static_cast<QWidget*>(page->moveToInternalButton()),
                                 static_cast<QWidget*>(page->moveToExternalButton()),
                                 static_cast<QWidget*>(page->deleteButton())})
            out += b->isEnabled() ? '1' : '0';
        return out;
    }

    std::unique_ptr<ToolsViewManageJob_Transfer> page;
};
} // namespace

TEST_F(JobTransfer, HeadersNameBothStores)
{
    build(false);
    EXPECT_EQ(page->title(), "Transfer");
    EXPECT_EQ(page->internalHeader()->text(), "Internal Storage");
    EXPECT_EQ(page->externalHeader()->text(), "USB Storage");
}

TEST_F(JobTransfer, BatchToTheDriveStopsAtTheFirstFailureAndBlamesTheDrive)
{
    writeJob(internalJob(0), 0, "Alpha");
    writeJob(internalJob(1), 1, "Bravo");
    writeJob(internalJob(2), 2, "Charlie");
    // The middle job is spoilt, so the batch has one job before the failure and one after it.
    spoil(internalJob(1));
    build(false);
    QMJobManager::JobManager& jobs = QMJM::manager();
    // A current job is set first, so that the -1 checked at the end is the work of the move and
    // not the starting state.
    jobs.setCurrentJob(2);
    // Both spies are attached after the build, so the first reading of the lists is not counted.
    QSignalSpy internalChanged(&jobs, &QMJobManager::JobManager::internalItemListChanged);
    QSignalSpy externalChanged(&jobs, &QMJobManager::JobManager::externalItemListChanged);

    selectRows(internal(), {0, 1, 2});
    ASSERT_TRUE(page->moveToExternalButton()->isEnabled());
    emit page->moveToExternalButton()->takeAction(0);

    EXPECT_TRUE(hasJob(usbJobs() + "/0", 0));
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_TRUE(hasJob(internalJob(1), 1));
    EXPECT_TRUE(hasJob(internalJob(2), 2)) << "skipped after the failure";
    // The failed copy must leave no half-filled folder on the drive.
    EXPECT_FALSE(fs::exists(usbJobs() + "/1"));
    EXPECT_EQ(messages(), QStringList{"Moving job data failed!|External memory may be full."});
    // One signal for the whole batch, although it held a moved, a failed and a skipped job.
    EXPECT_EQ(internalChanged.count(), 1);
    EXPECT_EQ(externalChanged.count(), 1);
    EXPECT_EQ(texts(internal()), (QStringList{"Bravo", "Charlie"}));
    EXPECT_EQ(texts(external()), QStringList{"Alpha"});
    EXPECT_EQ(internal()->currentRow(), -1);
    EXPECT_EQ(buttons(), "000");
    // A move out, whichever job it took, leaves no current job.
    EXPECT_EQ(jobs.currentJobIndex(), -1);
}

TEST_F(JobTransfer, WifiStagingIsOnTheConsoleSoItsFailureBlamesInternalMemory)
{
    writeJob(internalJob(0), 0, "Alpha");
    writeJob(internalJob(1), 1, "Bravo");
    spoil(internalJob(1));
    build(true);
    ASSERT_TRUE(page->isWifiDestination());
    selectRows(internal(), {0, 1});
    emit page->moveToExternalButton()->takeAction(0);
    EXPECT_TRUE(hasJob(wifiJobs() + "/0", 0));
    EXPECT_TRUE(hasJob(internalJob(1), 1));
    // The store blamed is the one the copy is written to. WiFi jobs are staged in internal memory,
    // so the text differs from the one for the drive.
    EXPECT_EQ(messages(), QStringList{"Moving job data failed!|Internal memory may be full."});
    EXPECT_EQ(texts(external()), QStringList{"Alpha"}) << "the WiFi list is shown";
}

TEST_F(JobTransfer, FailedMoveInBlamesInternalMemoryAndKeepsTheRest)
{
    writeJob(usbJobs() + "/3", 3, "Usb A");
    writeJob(usbJobs() + "/4", 4, "Usb B");
    writeJob(usbJobs() + "/5", 5, "Usb C");
    spoil(usbJobs() + "/4");
    build(true);
    // After build(true) the right list shows the WiFi store, which is empty here. Without this
    // choice the rows selected next would not exist and item(row) would be null.
    chooseUsb();
    selectRows(external(), {0, 1, 2});
    ASSERT_TRUE(page->moveToInternalButton()->isEnabled());
    emit page->moveToInternalButton()->takeAction(0);
    EXPECT_EQ(texts(internal()), QStringList{"Usb A"});
    EXPECT_EQ(texts(external()), (QStringList{"Usb B", "Usb C"}));
    EXPECT_TRUE(hasJob(usbJobs() + "/4", 4));
    // The spoilt folder lies on the drive, yet internal memory is named, because that is where
    // this copy was going.
    EXPECT_EQ(messages(), QStringList{"Moving job data failed!|Internal memory may be full."});
}

TEST_F(JobTransfer, MovingInReplacesTheInternalJobOfTheSameId)
{
    // Both jobs carry id 7 in folders numbered 0 and 2, so the match can only come from the id in
    // Job.info. The names tell which copy survived.
    writeJob(internalJob(0), 7, "Old copy");
    writeJob(usbJobs() + "/2", 7, "From the office");
    build(false);
    external()->setCurrentRow(0);
    emit page->moveToInternalButton()->takeAction(0);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(texts(internal()), QStringList{"From the office"});
    EXPECT_EQ(external()->count(), 0);
    EXPECT_FALSE(fs::exists(usbJobs() + "/2"));
}

TEST_F(JobTransfer, MovingTheLastJobOutEmptiesTheList)
{
    writeJob(internalJob(4), 4, "Only");
    build(true);
    internal()->setCurrentRow(0);
    emit page->moveToExternalButton()->takeAction(0);
    EXPECT_TRUE(messages().isEmpty());
    // Folder Job4 becomes folder 0 in the empty WiFi store: the id travels with the job, the
    // folder number does not.
    EXPECT_TRUE(hasJob(wifiJobs() + "/0", 4));
    EXPECT_EQ(internal()->count(), 0);
    EXPECT_FALSE(page->moveToExternalButton()->isEnabled());
    EXPECT_FALSE(page->deleteButton()->isEnabled());
}

TEST_F(JobTransfer, DeletingTwoJobsReadsTheListOnce)
{
    writeJob(internalJob(0), 0, "Alpha");
    writeJob(internalJob(1), 1, "Bravo");
    writeJob(internalJob(2), 2, "Charlie");
    build(false);
    QSignalSpy internalChanged(&QMJM::manager(), &QMJobManager::JobManager::internalItemListChanged);
    // The rows are picked out of order and around the middle one, so the deletion has to go by job
    // and not by row numbers that shift as jobs disappear.
    selectRows(internal(), {2, 0});
    emit page->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete the selected items?");
    answer(0);
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_TRUE(fs::exists(internalJob(1)));
    EXPECT_FALSE(fs::exists(internalJob(2)));
    // Two deletions, one signal: the list is not refilled while the selection is still being
    // worked through.
    EXPECT_EQ(internalChanged.count(), 1);
    EXPECT_EQ(texts(internal()), QStringList{"Bravo"});
    EXPECT_EQ(selectedTexts(internal()), QStringList{"Bravo"});
}

TEST_F(JobTransfer, ARecordingJobOrAMissingDriveLocksTheLists)
{
    writeJob(internalJob(0), 0, "Alpha");
    build(true);
    // Until the first change both lists stand open.
    EXPECT_TRUE(internal()->isEnabled());
    EXPECT_TRUE(external()->isEnabled());

    // The flag is set before the signal, so a slot that asks the service and one that uses the
    // argument see the same state.
    services.job = true;
    emit services.jobStateChanged(true);
    EXPECT_FALSE(internal()->isEnabled());
    EXPECT_FALSE(external()->isEnabled());

    services.job = false;
    emit services.jobStateChanged(false);
    EXPECT_TRUE(internal()->isEnabled());
    EXPECT_TRUE(external()->isEnabled());

    // Without a drive the right list is locked even with WiFi chosen.
    fs::remove_all(TestEnv::usbRoot());
    chooseWifi();
    // The removed folder is not announced by the test, so this signal is what makes the page judge
    // its locks again. The left list stays open, as internal jobs do not need the drive.
    emit page->thumbDriveWatcher()->Changed(false);
    EXPECT_TRUE(internal()->isEnabled());
    EXPECT_FALSE(external()->isEnabled());
}

}  // namespace TransferJobsPageTestFile
