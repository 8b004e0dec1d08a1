// The job data area: its pages and the way between them, and the manage and copy pages over the
// real job manager: which controls a selection allows, new, deleted and copied jobs.
#include "ToolsPagesFixture.h"
#include "TransferTestSupport.h"

#include "ConfigSettings/JobSettings.h"
#include "Jobs/JobManager.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/SettingWidgets.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsView.h"
#include "ToolsPages/ToolsViewManageJob.h"
#include "ToolsPages/ToolsViewManageJob_Data.h"
#include "ToolsPages/ToolsViewManageJob_DataCopy.h"
#include "ToolsPages/ToolsViewManageJob_MainPage.h"
#include "ToolsPages/ToolsViewManagement.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace ManageJobPagesTestFile {

using namespace ToolsViewWidgets;
using namespace TransferTest;

namespace
{
// Walks through the job data area in a complete tools tab, with the real job manager working on
// job folders on disk. Jobs are written before build(), which starts the fixture and looks up the
// area and its manage and copy pages. The tests then select rows, press buttons, type names and
// answer questions. Results are checked both in the list and in the folders, since a row and its
// folder must come and go together.
class ManageJobs : public ToolsTest::Fixture
{
protected:
    void build()
    {
        start();
        tab = std::make_unique<ToolsView>(nullptr);
        tab->resize(Geometry::screenWidth(), Geometry::screenHeight());
        tab->show();
        area = qobject_cast<ToolsViewManageJob*>(tab->dataMenu()->jobArea());
        ASSERT_NE(area, nullptr);
        manage = qobject_cast<ToolsViewManageJob_Data*>(area->getPage(ToolsViewManageJob::ManagePage));
        copy = qobject_cast<ToolsViewManageJob_DataCopy*>(area->getPage(ToolsViewManageJob::CopyPage));
        ASSERT_NE(manage, nullptr);
        ASSERT_NE(copy, nullptr);
    }
    // Goes through the menu button as the operator does, which also puts the area back on its main
    // page.
    void openArea() { emit tab->dataMenu()->jobButton()->takeAction(0); }
    QListWidget* list() const { return manage->listWidget(); }
    // Enabled state of list, New, Copy, Delete.
    std::string controls() const
    {
        std::string out;
        // The casts give the list and the buttons one common pointer type, which the braced list
        // needs. The order fixes the digits: "1101" means that everything but Copy is enabled.
        for (const QWidget* w : {static_cast<QWidget*>(list()), static_cast<QWidget*>(manage->newButton()),
                                 static_cast<QWidget*>(manage->copyButton()),
                                 static_cast<QWidget*>(manage->deleteButton())})
            out += w->isEnabled() ? '1' : '0';
        return out;
    }
    // Replaces whatever the line holds and accepts it with Return. sendEvent delivers the key
    // before it returns, so the caller can check the result on the next line.
    static void type(KeyboardWidget* keyboard, const QString& text)
    {
        ASSERT_TRUE(keyboard->isVisible());
        keyboard->lineEdit()->setText(text);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(keyboard, &event);
    }

    std::unique_ptr<ToolsView> tab;
    // These three point at widgets reached through tab and are null until build() has found them.
    ToolsViewManageJob* area = nullptr;
    ToolsViewManageJob_Data* manage = nullptr;
    ToolsViewManageJob_DataCopy* copy = nullptr;
};
} // namespace

TEST_F(ManageJobs, TheAreaOpensOnItsMainPageAndLeadsToItsPages)
{
    build();
    ASSERT_EQ(area->pageCount(), 4);
    // The position in this list is the page id, so the titles also pin the order of the pages:
    // Manage is page 2.
    const QStringList titles{"Job Data", "Transfer", "Manage", "Copy"};
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(area->getPage(id)->title(), titles[id]);

    openArea();
    auto* main = qobject_cast<ToolsViewManageJob_MainPage*>(area->getPage(ToolsViewManageJob::MainPage));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->transferButton()->text(), "Transfer");
    EXPECT_EQ(main->manageButton()->text(), "Manage");
    emit main->transferButton()->takeAction(ToolsViewManageJob::TransferPage);
    EXPECT_EQ(area->currentIndex(), ToolsViewManageJob::TransferPage);
    EXPECT_EQ(area->header()->context(), "Data->Job Data->Transfer");

    // The menu always reopens the area on its main page.
    emit tab->dataMenu()->jobButton()->takeAction(0);
    EXPECT_EQ(area->currentIndex(), ToolsViewManageJob::MainPage);
    emit main->manageButton()->takeAction(ToolsViewManageJob::ManagePage);
    EXPECT_EQ(area->header()->context(), "Data->Job Data->Manage");
}

TEST_F(ManageJobs, ButtonsFollowTheSelectionAndStandStillWhileAJobRecords)
{
    writeJob(internalJob(0), 0, "Bravo");
    writeJob(internalJob(1), 1, "Alpha");
    writeJob(internalJob(2), 2, "Charlie");
    build();
    // Sorted by name, not by folder: Alpha lies in folder 1 but comes first.
    EXPECT_EQ(texts(list()), (QStringList{"Alpha", "Bravo", "Charlie"}));
    // Row and folder numbers differ, so each row carries the ID of its job.
    EXPECT_EQ(list()->item(0)->data(Qt::UserRole).toString().toStdString(), jobId(1));
    EXPECT_EQ(manage->newButton()->text(), "New");
    EXPECT_EQ(controls(), "1100");
    selectRows(list(), {1});
    EXPECT_EQ(controls(), "1111");
    // Two rows leave Delete on but turn Copy off, because a copy has a single source.
    selectRows(list(), {0, 2});
    EXPECT_EQ(controls(), "1101");

    services.job = true;
    emit services.jobStateChanged(true);
    // While a job records even the list and New are locked, not just the buttons that need a
    // selection.
    EXPECT_EQ(controls(), "0000");
    services.job = false;
    emit services.jobStateChanged(false);
    // The two rows are still selected after the lock, so the buttons return to the state they had
    // before it.
    EXPECT_EQ(controls(), "1101");
}

TEST_F(ManageJobs, NewJobsTakeAnyNameTheKeyboardGives)
{
    writeJob(internalJob(0), 0, "North");
    build();
    emit manage->newButton()->takeAction(0);
    EXPECT_EQ(manage->keyboard()->findChild<QLabel*>()->text(), "New Job Name");
    // The same name as the existing job: it is accepted without a question, and the two jobs
    // differ by folder and ID.
    type(manage->keyboard(), "North");
    EXPECT_FALSE(manage->keyboard()->isVisible());
    EXPECT_EQ(texts(list()), (QStringList{"North", "North"}));
    EXPECT_TRUE(fs::exists(internalJob(1) + "/Job.info"));
    // The new job is not selected for the operator, so Copy and Delete stay off until a row is
    // picked.
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_EQ(controls(), "1100");
}

TEST_F(ManageJobs, DeleteAsksAndRemovesEverySelectedJob)
{
    writeJob(internalJob(0), 0, "Alpha");
    writeJob(internalJob(1), 1, "Bravo");
    writeJob(internalJob(2), 2, "Charlie");
    build();
    // Making the row current also selects it, which the delete button works from.
    list()->setCurrentRow(1);
    emit manage->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete Bravo?");
    answer(1);
    EXPECT_EQ(list()->count(), 3);
    EXPECT_TRUE(fs::exists(internalJob(1)));

    // Made after the refused deletion, so it counts only the signals of the second one.
    QSignalSpy changed(&QMJM::manager(), &QMJobManager::JobManager::internalItemListChanged);
    // The names sort in folder order here, so rows 2 and 0 are folders 2 and 0. They are picked in
    // descending order, and the row between them must survive.
    selectRows(list(), {2, 0});
    emit manage->deleteButton()->takeAction(0);
    EXPECT_EQ(questionText(), "Do you want to delete the selected items?");
    answer(0);
    EXPECT_FALSE(fs::exists(internalJob(0)));
    EXPECT_FALSE(fs::exists(internalJob(2)));
    // Two jobs go but the list is announced once, after the whole batch, and not after each job.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(texts(list()), QStringList{"Bravo"});
    EXPECT_EQ(controls(), "1100");
}

TEST_F(ManageJobs, CopyTakesTheTickedPartsAndRemembersTheTicks)
{
    writeJob(internalJob(0), 0, "Source");
    std::ofstream(internalJob(0) + "/guidelines.gln") << "lines";
    // A second guideline file beside the first: the one Guidelines tick has to carry both.
    std::ofstream(internalJob(0) + "/guidecircles.gln") << "circles";
    std::ofstream(internalJob(0) + "/boundaries.bnd") << "bounds";
    build();
    openArea();
    emit qobject_cast<ToolsViewManageJob_MainPage*>(area->getPage(0))->manageButton()->takeAction(2);
    list()->setCurrentRow(0);
    emit manage->copyButton()->takeAction(0);
    EXPECT_EQ(area->currentIndex(), ToolsViewManageJob::CopyPage);
    EXPECT_EQ(copy->jobNameLabel()->text(), "Source");
    // The page holds the ID as well as the name, since names may repeat and cannot identify the
    // source.
    EXPECT_EQ(copy->sourceJobId().toStdString(), jobId(0));
    // First copy: everything ticked.
    EXPECT_TRUE(copy->guidelinesBox()->isChecked());
    EXPECT_TRUE(copy->boundariesBox()->isChecked());
    EXPECT_TRUE(copy->appliedDataBox()->isChecked());
    EXPECT_EQ(copy->guidelinesBox()->text(), "Guidelines");

    copy->boundariesBox()->setChecked(false);
    emit copy->copyButton()->takeAction(0);
    // The blanks at both ends are dropped: the list below shows "Copy of source".
    type(copy->keyboard(), "  Copy of source ");
    EXPECT_EQ(texts(list()), (QStringList{"Copy of source", "Source"}));
    EXPECT_EQ(TestEnv::readFile(internalJob(1) + "/guidelines.gln"), "lines");
    EXPECT_EQ(TestEnv::readFile(internalJob(1) + "/guidecircles.gln"), "circles");
    EXPECT_FALSE(fs::exists(internalJob(1) + "/boundaries.bnd"));
    // The ticks are written to the settings with the copy, the cleared one as well as those left
    // on.
    EXPECT_FALSE(ConfigSettings::DataManagement::copyBoundaryData()->value());
    EXPECT_TRUE(ConfigSettings::DataManagement::copyGuidelineData()->value());
    EXPECT_EQ(area->currentIndex(), ToolsViewManageJob::ManagePage);

    // Nothing ticked still makes the job, with its record alone.
    copy->guidelinesBox()->setChecked(false);
    // Both boxes are cleared before the page is opened again. Opening it must not tick them anew,
    // or guidelines.gln would turn up in the bare copy.
    copy->appliedDataBox()->setChecked(false);
    // Row 1 is Source now, because "Copy of source" sorts before it.
    list()->setCurrentRow(1);
    emit manage->copyButton()->takeAction(0);
    EXPECT_FALSE(copy->boundariesBox()->isChecked()) << "the ticks of the last copy";
    emit copy->copyButton()->takeAction(0);
    type(copy->keyboard(), "Bare");
    EXPECT_TRUE(fs::exists(internalJob(2) + "/Job.info"));
    EXPECT_FALSE(fs::exists(internalJob(2) + "/guidelines.gln"));
    EXPECT_EQ(list()->count(), 3);
}

TEST_F(ManageJobs, DeleteOrCopyWithoutASelectionIsAProgrammingError)
{
    // In this style the death test starts the test program afresh and runs this test again up to
    // the fatal call, instead of only forking a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the board serves from a thread
    writeJob(internalJob(0), 0, "Alpha");
    build();
    // The buttons are off in this state; only a wrong call from code gets here.
    EXPECT_DEATH(QMetaObject::invokeMethod(manage, "deleteJobPressed"), "selectedItems\\(\\).empty\\(\\)");
    // The pattern is a regular expression matched against the error output, so the parentheses of
    // the failed condition are escaped, with the backslash doubled for the C++ string.
    EXPECT_DEATH(QMetaObject::invokeMethod(manage, "copyPressed"), "selectedItems\\(\\).empty\\(\\)");
}

}  // namespace ManageJobPagesTestFile
