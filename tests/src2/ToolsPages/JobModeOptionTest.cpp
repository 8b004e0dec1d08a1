// The job mode page: the question before the internal jobs go, the setting it writes and the data
// menu that follows it, and a refused deletion that must leave the mode as it was.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Jobs/JobManager.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewManageOptions.h"
#include "ToolsPages/ToolsViewManageOptions_Page1.h"
#include "ToolsPages/ToolsViewManagement.h"

namespace JobModeOptionTestFile {

using namespace ToolsViewWidgets;
using namespace TransferTest;

namespace
{
// Runs the job mode choice inside a complete tools tab, over two jobs stored on disk. A test calls
// build() first, which writes the jobs, opens the options page from the data menu and fills tab
// and page. It then moves the combo box and settles the question with answer(0) for yes or
// answer(1) for no. The outcome is read in several places that must agree: the setting, the box,
// the data menu and the job folders.
class JobMode : public ToolsTest::Fixture
{
protected:
    void build()
    {
        writeJob(internalJob(0), 0, "Alpha");
        writeJob(internalJob(1), 1, "Bravo");
        start();
        tab = std::make_unique<ToolsView>(nullptr);
        tab->resize(Geometry::screenWidth(), Geometry::screenHeight());
        tab->show();
        emit tab->dataMenu()->optionsButton()->takeAction(0);
        auto* area = qobject_cast<ToolsViewManageOptions*>(tab->dataMenu()->optionsArea());
        ASSERT_NE(area, nullptr);
        page = qobject_cast<ToolsViewManageOptions_Page1*>(area->getPage(0));
        ASSERT_NE(page, nullptr);
    }
    SettingComboBox* choice() const { return page->jobModeChoice(); }
    // Reads the stored setting and not the box, so that a test can tell a choice merely shown from
    // one taken over. True belongs to index 1, false to index 0.
    static bool advanced() { return ConfigSettings::Console::multiJobMode()->value(); }

    std::unique_ptr<ToolsView> tab;
    ToolsViewManageOptions_Page1* page = nullptr;
};
} // namespace

TEST_F(JobMode, ShowsTheStoredModeAndExplainsIt)
{
    build();
    EXPECT_EQ(page->title(), "Options");
    EXPECT_EQ(page->jobModeLabel()->text(), "Job Mode");
    ASSERT_EQ(choice()->count(), 2);
    EXPECT_EQ(choice()->itemText(0), "Simple");
    EXPECT_EQ(choice()->itemText(1), "Advanced");
    EXPECT_EQ(choice()->currentIndex(), 1);

    emit page->jobModeLabel()->takeAction(0);
    ASSERT_EQ(services.shown.size(), 1);
    EXPECT_EQ(services.shown.first(), "info|Job Mode|Advanced job mode allows you to store multiple job sessions on "
                                      "the device.  Simple job mode does not.");

    // A change made elsewhere moves the choice without a question.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    // The box follows the setting's own change, and this path must not count as an operator's
    // choice, or it would ask to delete the jobs.
    EXPECT_EQ(choice()->currentIndex(), 0);
    EXPECT_TRUE(queries().isEmpty());
}

TEST_F(JobMode, NoPutsTheChoiceBackAndKeepsEverything)
{
    build();
    // The box already stands on 1, and Qt reports no change when the same index is set again.
    choice()->setCurrentIndex(1);
    EXPECT_TRUE(queries().isEmpty()) << "the current mode asks nothing";
    choice()->setCurrentIndex(0);
    EXPECT_EQ(questionText(), "Changing job modes requires deleting all job data.\n\nDo you wish to change modes?");
    EXPECT_TRUE(advanced()) << "unchanged while the question is open";
    // Putting the box back to 1 is itself a change of index; the empty query list below shows that
    // it raises no second question.
    answer(1);
    EXPECT_EQ(choice()->currentIndex(), 1);
    EXPECT_TRUE(advanced());
    EXPECT_TRUE(queries().isEmpty());
    EXPECT_EQ(QMJM::manager().internalItemList().size(), 2);
}

TEST_F(JobMode, YesDeletesEveryJobAndSwitchesTheDataMenu)
{
    build();
    ToolsViewManagement* menu = tab->dataMenu();
    choice()->setCurrentIndex(0);
    answer(0);
    EXPECT_FALSE(advanced());
    EXPECT_EQ(choice()->currentIndex(), 0);
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_FALSE(fs::exists(internalJob(1)));
    EXPECT_FALSE(menu->jobButton()->isEnabled());
    // isHidden() asks for the button's own state; isVisible() would also be false if merely a
    // parent were not shown.
    EXPECT_TRUE(menu->reportsMultiJobButton()->isHidden());
    EXPECT_FALSE(menu->reportsSingleJobButton()->isHidden());

    // Back to advanced: the job of simple mode goes as well.
    writeJob(internalJob(3), 3, "Single");
    // The job was written straight to disk, so the manager has to read its store again before it
    // can know of the job and delete it.
    QMetaObject::invokeMethod(&QMJM::manager(), "loadInternalItems");
    choice()->setCurrentIndex(1);
    answer(0);
    EXPECT_TRUE(advanced());
    EXPECT_FALSE(fs::exists(internalJob(3)));
    EXPECT_TRUE(menu->jobButton()->isEnabled());
}

TEST_F(JobMode, ARefusedDeletionLeavesTheModeAndSaysSo)
{
    build();
    QMJobManager::JobManager& jobs = QMJM::manager();
    choice()->setCurrentIndex(0);
    // The job starts while the question is open: the job manager refuses to delete.
    jobs.setCurrentJob(1);
    // The order matters: the question was asked with no job active, so only a check made when the
    // answer arrives can refuse.
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());
    answer(0);
    EXPECT_TRUE(advanced());
    EXPECT_EQ(choice()->currentIndex(), 1);
    // Both folders stay, although just one job was started: a refusal must not leave half of the
    // jobs deleted.
    EXPECT_TRUE(fs::exists(internalJob(0)));
    EXPECT_TRUE(fs::exists(internalJob(1)));
    EXPECT_EQ(services.shown,
              QStringList{"error|Not all job data could be deleted.  The job mode was not changed."});
    EXPECT_TRUE(tab->dataMenu()->jobButton()->isEnabled());
    jobs.stopJob();
}

TEST_F(JobMode, TheChoiceIsLockedWhileAJobRecords)
{
    // Set before build(), so the page has to read the state when it is made; no signal tells it
    // about a job already running.
    services.job = true;
    build();
    EXPECT_FALSE(choice()->isEnabled());
    services.job = false;
    // Flag and signal change together, so the page sees one state whichever of the two it goes by.
    emit services.jobStateChanged(false);
    EXPECT_TRUE(choice()->isEnabled());
    services.job = true;
    emit services.jobStateChanged(true);
    EXPECT_FALSE(choice()->isEnabled());
}

}  // namespace JobModeOptionTestFile
