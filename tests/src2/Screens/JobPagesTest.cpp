// The job tabs: in multi-job mode the list with the nearest jobs first, the distance and whether
// the chosen job may start, and new jobs by generated or typed name; in single-job mode continuing
// the one job or replacing it. Both pages are drawn at the smallest and the largest screen class.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobManager.h"
#include "Widgets/CFormWidget.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Widgets/KeyboardWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Widgets/SettingWidgets.h"
#include "Screens/HomeView.h"
#include "Screens/JobView_MultiJob.h"
#include "Screens/JobView_Single.h"
#include "Tools/AppPaths.h"

#include "ShotDir.h"
#include "boardsim/SimBoard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JobPagesTestFile {

using FieldApplicationModel::model;
using ModelTest::kE0;
using ModelTest::kN0;

namespace
{

// Gives the path only and makes nothing, so it also serves to check that a folder is absent, as
// with number -1.
QString jobFolder(int folder)
{
    return QString::fromStdString(AppPaths::strDataDir()) + QString("/Job%1").arg(folder);
}

// A job folder on disk, written before the job manager first reads the data folder. The point of
// interest is given as an offset in metres from the drives' origin, or as latitude and longitude.
struct JobOnDisk
{
    // The number in the folder's name, by which the manager and the chooser refer to the job.
    int folder;
    QString name;
    // x is metres east and y metres north. With neither this nor latLon set, the job has no point
    // of interest and its distance reads "No Data".
    std::optional<xy> offset;
    // x is the latitude and y the longitude, in degrees. If offset is set too, this one wins,
    // because writeJob() sets it later.
    std::optional<xy> latLon;
    double appliedArea = 0.0;
    // In seconds, unlike the record itself; writeJob() turns it into milliseconds.
    unsigned appliedSeconds = 0;
};

// Client, farm and field names are made from the job name, so that a test can tell from one info
// row whose data is shown: job "mile" gives "Client mile". An ASSERT that fails here ends this
// helper, not the test.
void writeJob(const JobOnDisk& job)
{
    ASSERT_TRUE(QDir().mkpath(jobFolder(job.folder)));
    JobInfoXml record;
    record.setJobName(job.name);
    record.setClientName("Client " + job.name);
    record.setFarmName("Farm " + job.name);
    record.setFieldName("Field " + job.name);
    if (job.offset)
        record.setPointOfInterest(CPosition(CDefine::UTM, xyz(kE0 + job.offset->x, kN0 + job.offset->y, 0.0),
                                            timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT));
    if (job.latLon)
    {
        // Latitude and longitude let a job lie in another zone than the drives, which an offset in
        // metres from their origin is not meant to express.
        CPosition p;
        ASSERT_TRUE(p.vSetLatLonPos(CPosition::SLatLonPos(job.latLon->x, job.latLon->y, 0.0F, timeval{})));
        record.setPointOfInterest(p);
    }
    record.setAppliedArea(job.appliedArea);
    // 7 s become 7000 ms.
    record.setAccumAppliedTime(job.appliedSeconds * 1000U);
    QFile file(jobFolder(job.folder) + "/Job.info");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(record.write(&file));
}

// Fixture for both job pages. A test writes its folders, calls start() for the window, then
// makeMulti() or makeSingle(), and lastly fixAt() when the page should have a position. Queries,
// messages and the keyboard are then worked through their widgets as an operator would.
class JobPages : public OverlayTest::Fixture
{
protected:
    JobPages() { ModelTest::vUseDriveZone(); }

    void start(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        vStart(type);
    }
    void TearDown() override
    {
        // The pages are owned here and are also children of the window. They go first, so that the
        // window cannot delete them again.
        multi.reset();
        single.reset();
        OverlayTest::Fixture::TearDown();
    }

    void makeMulti()
    {
        // The page is made apart from start(), so a test can change the locale or look at the
        // window in between. It reads the window, so start() must have run.
        multi = std::make_unique<JobView_MultiJob>(window.get());
        multi->setGeometry(QRect(QPoint(0, 0), Quenmark::Common::pageSize()));
        multi->show();
    }
    void makeSingle()
    {
        single = std::make_unique<JobView_Single>(window.get());
        single->setGeometry(QRect(QPoint(0, 0), Quenmark::Common::pageSize()));
        single->show();
    }

    // The vehicle's first fix, at an offset from the drives' origin.
    void fixAt(double dx, double dy)
    {
        // The fake clock and the time stamp of the fix move on together by 100 ms, so successive
        // calls give fixes in rising order of time.
        clock.advance(std::chrono::milliseconds(100));
        m_ms += 100;
        model().updatePosition(ModelTest::fixAt(kE0 + dx, kN0 + dy, m_ms), 2, 138, 100, false);
    }

    // The job numbers in the order the list shows them; an empty list gives an empty vector.
    std::vector<int> listedIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < multi->jobChooser()->count(); ++i)
            ids.push_back(multi->jobChooser()->itemData(i).toInt());
        return ids;
    }
    int currentId() const
    {
        const int i = multi->jobChooser()->currentIndex();
        // With nothing chosen the index is -1. Asking for that item's data would give an invalid
        // value that converts to 0, which is a real job number, so -1 is returned instead.
        return i == -1 ? -1 : multi->jobChooser()->itemData(i).toInt();
    }
    QString info(int row) const { return multi->infoValue(row)->text(); }

    // The query that opened since the set was taken.
    static CPopupQuery* newQuery(const QSet<CPopupQuery*>& before)
    {
        // Searches all widgets of the application, since a popup need not be a child of the page.
        // The first query not in the set is returned, or null, so a test should open one at a
        // time. The set holds plain addresses and should be taken just before the click: a query
        // deleted in between could leave its address to a new one.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* q = qobject_cast<CPopupQuery*>(w); q && !before.contains(q))
                return q;
        return nullptr;
    }
    static QSet<CPopupQuery*> queries()
    {
        QSet<CPopupQuery*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* q = qobject_cast<CPopupQuery*>(w))
                found.insert(q);
        return found;
    }
    // Lists hidden messages as well as visible ones, so a count includes those made earlier in the
    // test that still exist.
    static std::vector<CPopupMessage*> messages()
    {
        std::vector<CPopupMessage*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* m = qobject_cast<CPopupMessage*>(w))
                found.push_back(m);
        return found;
    }
    // Compares the whole text of a label, not a part of it, and also finds labels that are hidden.
    static bool formShows(CFormWidget* form, const QString& text)
    {
        for (QLabel* label : form->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }

    // The job manager listens to the power and hang-up notifiers, which want a board.
    BoardSim::CSimBoard board;
    SvClock::ScopedFakeClock clock;
    // Time stamp of the latest fix in milliseconds, moved on by fixAt().
    int m_ms = 36000000;
    std::unique_ptr<JobView_MultiJob> multi;
    std::unique_ptr<JobView_Single> single;
};

// ---- multi-job mode ----

TEST_F(JobPages, EmptyStoreListsNothingAndOnlyNewJobFollowsThePosition)
{
    start();
    makeMulti();
    EXPECT_EQ(multi->jobChooser()->count(), 0);
    for (int row = 0; row < JobView_MultiJob::InfoCount; ++row)
        EXPECT_EQ(info(row), "--");
    EXPECT_FALSE(multi->newJobButton()->isEnabled());
    EXPECT_FALSE(multi->startJobButton()->isEnabled());
    EXPECT_EQ(multi->newJobButton()->text(), "New Job");
    EXPECT_EQ(multi->startJobButton()->text(), "Start Job");

    // The position alone is enough for a new job, but Start Job stays off because there is no job
    // to choose.
    fixAt(0, 0);
    EXPECT_TRUE(multi->newJobButton()->isEnabled());
    EXPECT_FALSE(multi->startJobButton()->isEnabled());
    for (int row = 0; row < JobView_MultiJob::InfoCount; ++row)
        EXPECT_EQ(info(row), "--");
}

TEST_F(JobPages, BeforeTheFirstPositionOnlyTheClockAndTheWaitingTextShow)
{
    // Written as 7, 2, 5 to show that, without a position, the list goes by job number and not by
    // the order of writing. The first entry also becomes the manager's current job.
    for (int folder : {7, 2, 5})
        writeJob({folder, QString("J%1").arg(folder), xy(100.0 * folder, 0), {}});
    start();
    makeMulti();
    EXPECT_EQ(listedIds(), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(QMJM::manager().currentJobIndex(), 2);
    EXPECT_EQ(info(JobView_MultiJob::DistanceInfo), "No GPS");

    QWidget* page = multi.get();
    EXPECT_TRUE(multi->clock()->isVisibleTo(page));
    EXPECT_TRUE(multi->waitingLabel()->isVisibleTo(page));
    EXPECT_EQ(multi->waitingLabel()->text(), "Must have valid GPS signal before starting job.\nPlease wait.");
    // The same widgets are checked hidden before the fix and shown after it.
    const std::vector<QWidget*> hidden = {multi->jobChooser(), multi->newJobButton(), multi->startJobButton(),
                                          multi->infoValue(0), multi->infoValue(3)};
    for (QWidget* w : hidden)
        EXPECT_FALSE(w->isVisibleTo(page));

    fixAt(0, 0);
    EXPECT_FALSE(multi->waitingLabel()->isVisibleTo(page));
    for (QWidget* w : hidden)
        EXPECT_TRUE(w->isVisibleTo(page));
    EXPECT_TRUE(multi->clock()->isVisibleTo(page));
}

// A job a thousand kilometres away stays where it was; one without a point of interest is measured
// from easting and northing 0, which is as far.
TEST_F(JobPages, NearestTwoMoveToTheTopAndTheChosenJobStaysChosen)
{
    writeJob({1, "far", xy(0, 1000500.0), {}});
    writeJob({2, "near", xy(300.0, 0), {}});
    writeJob({4, "nowhere", {}, {}});
    writeJob({5, "middle", xy(0, -800.0), {}});
    writeJob({7, "near too", xy(-300.5, 0), {}});
    start();
    makeMulti();
    fixAt(0, 0);
    // Jobs 2 and 7 lie 300 m and 300.5 m away and move up. The rest keep their order by number, so
    // job 5 stays last although its 800 m are far less than the distance of job 1.
    EXPECT_EQ(listedIds(), (std::vector<int>{2, 7, 1, 4, 5}));
    EXPECT_EQ(multi->jobChooser()->itemText(0), "near");
    EXPECT_EQ(multi->jobChooser()->itemText(1), "near too");

    // The vehicle moves on; the list follows on the next tick of the re-sort timer, and the job
    // chosen meanwhile stays chosen although its entry moves.
    multi->jobChooser()->setCurrentIndex(multi->jobChooser()->findData(4));
    ASSERT_EQ(QMJM::manager().currentJobIndex(), 4);
    EXPECT_TRUE(multi->resortTimer()->isActive());
    EXPECT_EQ(multi->resortTimer()->interval(), 10000);
    // The last fix is 704 m south. Job 5 is then 96 m away, job 2 about 765.3 m and job 7 about
    // 765.5 m, so 5 and 2 are the nearest two. The others follow in the order they had, 7, 1, 4,
    // not sorted by number again.
    for (int i = 0; i < 5; ++i)
        fixAt(0, -700.0 - i);
    QMetaObject::invokeMethod(multi.get(), "organizeJobCombo"); // what the timer runs
    EXPECT_EQ(listedIds(), (std::vector<int>{5, 2, 7, 1, 4}));
    // Job 4 has moved from index 3 to index 4. The choice must follow the job's number; keeping
    // the index would have chosen job 1.
    EXPECT_EQ(currentId(), 4);
    EXPECT_EQ(QMJM::manager().currentJobIndex(), 4);
}

TEST_F(JobPages, ARefilledListKeepsTheRunningJobCurrent)
{
    // The job that will not run is the nearer one, 10 m against 20 m, so it heads the list and is
    // the entry a refill would pick.
    writeJob({0, "yesterday", xy(10.0, 0), {}});
    writeJob({3, "today", xy(20.0, 0), {}});
    start();
    makeMulti();
    fixAt(0, 0);
    QMJobManager::JobManager& jobs = QMJM::manager();
    multi->jobChooser()->setCurrentIndex(multi->jobChooser()->findData(3));
    ASSERT_EQ(jobs.currentJobIndex(), 3);
    jobs.startJob();
    ASSERT_TRUE(jobs.jobActive());

    // Refilling the list (a job added, the store read again) picks its first entry, which must not
    // take the running job's place.
    emit jobs.internalItemListChanged();
    EXPECT_EQ(jobs.currentJobIndex(), 3);
    EXPECT_EQ(currentId(), 3);
    // The info rows must stay with the running job too, not just the chooser.
    EXPECT_EQ(info(JobView_MultiJob::FieldInfo), "Field today");
    jobs.stopJob();
}

TEST_F(JobPages, HardKeysWrapAroundTheList)
{
    for (int folder : {0, 1, 2})
        writeJob({folder, QString("J%1").arg(folder), {}, {}});
    start();
    makeMulti();
    struct Step
    {
        bool up;
        int expected;
    };
    // From job 0, up wraps to the last job, 2, and then goes to 1. Down goes to 2, wraps to 0 and
    // ends on 1. No fix is given, so the list is in order of number and stepping must work without
    // a position.
    const Step steps[] = {{true, 2}, {true, 1}, {false, 2}, {false, 0}, {false, 1}};
    ASSERT_EQ(currentId(), 0);
    for (const Step& s : steps)
    {
        multi->stepJobSelection(s.up);
        EXPECT_EQ(currentId(), s.expected) << (s.up ? "up" : "down");
        EXPECT_EQ(QMJM::manager().currentJobIndex(), s.expected);
    }
}

TEST_F(JobPages, DistanceTextFollowsTheUnitsAndOutOfRangeJobsCannotStart)
{
    // 1609.344 m is exactly one mile, so the text reads 1.000 mi, and 1.609 km once the metric
    // setting is on.
    writeJob({0, "mile", xy(0, 1609.344), {}});
    writeJob({1, "abroad", {}, xy(38.4, -80.0)}); // zone 17: not beside zone 14
    writeJob({2, "blank", {}, {}});
    start();
    makeMulti();
    fixAt(0, 0);
    ASSERT_EQ(currentId(), 0);
    EXPECT_EQ(info(JobView_MultiJob::ClientInfo), "Client mile");
    EXPECT_EQ(info(JobView_MultiJob::FarmInfo), "Farm mile");
    EXPECT_EQ(info(JobView_MultiJob::FieldInfo), "Field mile");
    EXPECT_EQ(info(JobView_MultiJob::DistanceInfo), "1.000 mi");
    EXPECT_TRUE(multi->startJobButton()->isEnabled());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Neither the position nor the chosen job changes here, so the new text comes from the setting
    // alone. The German locale set just before would write a comma if the page used it.
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(info(JobView_MultiJob::DistanceInfo), "1.609 km") << "a point whatever the language";

    multi->jobChooser()->setCurrentIndex(multi->jobChooser()->findData(1));
    EXPECT_EQ(info(JobView_MultiJob::DistanceInfo), "Out of Range");
    EXPECT_FALSE(multi->startJobButton()->isEnabled());
    QSignalSpy state(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged);
    // A click on a disabled button does nothing in Qt, so no state signal may arrive.
    multi->startJobButton()->click();
    EXPECT_EQ(state.count(), 0);

    // A job without a point of interest cannot be judged by distance, so it may start. Unknown is
    // treated differently from out of range.
    multi->jobChooser()->setCurrentIndex(multi->jobChooser()->findData(2));
    EXPECT_EQ(info(JobView_MultiJob::DistanceInfo), "No Data");
    EXPECT_TRUE(multi->startJobButton()->isEnabled());
    multi->startJobButton()->click();
    // The spy has been counting since before the refused click, so one signal in all means that
    // only this start went through.
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().currentJobIndex(), 2);
    // A running job holds the list still.
    EXPECT_FALSE(multi->resortTimer()->isActive());
    // Stopping the job lets the re-sorting go on.
    QMJM::manager().stopJob();
    EXPECT_TRUE(multi->resortTimer()->isActive());
}

TEST_F(JobPages, TypedNameMakesAndStartsAJobAndADuplicateIsRefused)
{
    writeJob({0, "Beans", {}, {}});
    start();
    makeMulti();
    fixAt(0, 0);
    QSignalSpy state(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged);

    // Opens the query with New Job and answers it by button index: 0 is yes, 1 is no, 2 is Cancel.
    // It returns only after the query has been destroyed, so the next call does not meet the old
    // one.
    auto askAndAnswer = [&](int button)
    {
        const QSet<CPopupQuery*> before = queries();
        multi->newJobButton()->click();
        CPopupQuery* query = newQuery(before);
        ASSERT_NE(query, nullptr);
        EXPECT_TRUE(formShows(query->pclGetForm(), "Do you want to automatically generate the job name?"));
        // QPointer turns null when the query is destroyed. That happens later than the click, so
        // the test lets events pass until then.
        QPointer<CPopupQuery> gone(query);
        query->pclGetForm()->pclGetButton(button)->click();
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return gone.isNull(); }));
    };
    // Puts the name in the keyboard's line and presses Return. sendEvent() delivers at once and
    // does not take over the event, so the event can live on the stack.
    auto type = [&](const QString& name)
    {
        ASSERT_TRUE(multi->keyboard()->isVisible());
        multi->keyboard()->lineEdit()->setText(name);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(multi->keyboard(), &enter);
    };

    // Cancel must neither open the keyboard nor make a job.
    askAndAnswer(2); // Cancel
    EXPECT_FALSE(multi->keyboard()->isVisible());
    EXPECT_EQ(listedIds(), (std::vector<int>{0}));

    askAndAnswer(1); // No: type it
    // The name is already in the store. The keyboard closes, the list stays as it was and no job
    // starts; a single error message tells why.
    type("Beans");
    EXPECT_FALSE(multi->keyboard()->isVisible());
    EXPECT_EQ(listedIds(), (std::vector<int>{0}));
    EXPECT_EQ(state.count(), 0);
    const std::vector<CPopupMessage*> shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(formShows(shown[0]->pclGetForm(), "Job with same name already exists!"));
    EXPECT_TRUE(formShows(shown[0]->pclGetForm(), "Error"));

    askAndAnswer(1);
    // The blanks around the name are dropped, so the job is called "Peas". It takes number 1 and
    // starts at once. The spy's count is still 1, which also shows that the attempts before it
    // started nothing.
    type("  Peas ");
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1}));
    ASSERT_EQ(state.count(), 1);
    EXPECT_TRUE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().currentJobName(), "Peas");
    EXPECT_EQ(currentId(), 1);
}

TEST_F(JobPages, GeneratedNamesRepeatWithinAMinute)
{
    start();
    // Set before a name is generated, because the date in the name is expected in the German form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    makeMulti();
    fixAt(0, 0);
    // Button 0 accepts a generated name, so the keyboard is not needed.
    auto answerYes = [&]
    {
        const QSet<CPopupQuery*> before = queries();
        multi->newJobButton()->click();
        CPopupQuery* query = newQuery(before);
        ASSERT_NE(query, nullptr);
        QPointer<CPopupQuery> gone(query);
        query->pclGetForm()->pclGetButton(0)->click();
        ASSERT_TRUE(OverlayTest::bPassUntil([&] { return gone.isNull(); }));
    };
    answerYes();
    ASSERT_TRUE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().currentJobName(), "09.09.01 01:46"); // the fake wall clock, in UTC
    // Stopped so that a job found active further down could only come from the second attempt.
    QMJM::manager().stopJob();

    // 01:46:40 plus 10 s is 01:46:50. The name holds no seconds, so the second attempt gives the
    // same 09.09.01 01:46 and is refused as a duplicate.
    clock.setWall(timeval{1000000000 + 10, 0});
    answerYes();
    EXPECT_FALSE(QMJM::manager().jobActive());
    EXPECT_EQ(multi->jobChooser()->count(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(formShows(messages()[0]->pclGetForm(), "Job with same name already exists!"));
}

// A job that cannot be made must not start the one still chosen in the list.
TEST_F(JobPages, NameWhoseJobCannotBeMadeStartsNothing)
{
    writeJob({0, "Beans", {}, {}});
    start();
    makeMulti();
    fixAt(0, 0);
    // Job 0 is chosen and could start, so a page that started the current job without looking at
    // the result would be caught below.
    ASSERT_EQ(QMJM::manager().currentJobIndex(), 0);
    // A plain file where the data folder was: no job folder can be made in it.
    const QString data = QString::fromStdString(AppPaths::strDataDir());
    ASSERT_TRUE(QDir().rename(data, data + ".moved"));
    // The unnamed QFile creates the file and closes it at the end of this statement, leaving an
    // empty file under the folder's name.
    ASSERT_TRUE(QFile(data).open(QIODevice::WriteOnly));
    QSignalSpy state(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged);
    // Calls the slot by name and skips the query and the keyboard, which the tests above cover.
    QMetaObject::invokeMethod(multi.get(), "commitNewJob", Q_ARG(QString, "Peas"));
    EXPECT_FALSE(QMJM::manager().jobNameExists("Peas"));
    EXPECT_EQ(state.count(), 0);
    EXPECT_FALSE(QMJM::manager().jobActive());
    // Puts the data folder back for the teardown. The checks before this are EXPECTs, so the
    // restoring is reached even when one of them fails.
    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QDir().rename(data + ".moved", data));
}

// ---- single-job mode ----

TEST_F(JobPages, SingleModeWaitsForAPositionThenOffersNewAndContinue)
{
    // Number 3 shows that the page continues whichever job is stored and does not count on folder
    // 0.
    writeJob({3, "", {}, {}});
    start();
    makeSingle();
    QWidget* page = single.get();
    // Without a position New Job is visible but off, and the waiting text takes the place of the
    // question.
    EXPECT_TRUE(single->waitingLabel()->isVisibleTo(page));
    EXPECT_FALSE(single->questionLabel()->isVisibleTo(page));
    EXPECT_TRUE(single->newJobButton()->isVisibleTo(page));
    EXPECT_FALSE(single->newJobButton()->isEnabled());
    EXPECT_FALSE(single->continueButton()->isEnabled());

    fixAt(0, 0);
    EXPECT_FALSE(single->waitingLabel()->isVisibleTo(page));
    EXPECT_TRUE(single->questionLabel()->isVisibleTo(page));
    EXPECT_TRUE(single->newJobButton()->isEnabled());
    EXPECT_TRUE(single->continueButton()->isEnabled());
    // Judging a job that is not chosen yet leaves no folder behind.
    EXPECT_FALSE(QDir(jobFolder(-1)).exists());

    single->continueButton()->click();
    EXPECT_TRUE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().currentJobIndex(), 3);
    // While a job runs, both ways of starting one are off.
    EXPECT_FALSE(single->newJobButton()->isEnabled());
    EXPECT_FALSE(single->continueButton()->isEnabled());
}

TEST_F(JobPages, SingleModeWithAnEmptyStoreStartsANewJobWithoutAsking)
{
    start();
    makeSingle();
    fixAt(0, 0);
    EXPECT_FALSE(single->continueButton()->isEnabled());
    const QSet<CPopupQuery*> before = queries();
    single->newJobButton()->click();
    // There is no earlier job to lose, so no question is asked and the unnamed job starts right
    // away.
    EXPECT_EQ(newQuery(before), nullptr);
    EXPECT_TRUE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().internalItemList().size(), 1);
    EXPECT_EQ(QMJM::manager().currentJobName(), "");
}

TEST_F(JobPages, SingleModeNewJobDeletesThePreviousOneOnlyAfterOk)
{
    writeJob({0, "", {}, {}});
    // An empty extra file in the job's folder. Its presence later tells whether the folder was
    // really deleted.
    ASSERT_TRUE(QFile(jobFolder(0) + "/marker.txt").open(QIODevice::WriteOnly)); // goes with the folder
    start();
    makeSingle();
    fixAt(0, 0);
    // Kept to tell the old job from the new one. The size of the list cannot, as it is 1 before
    // and after.
    const QString oldId = QMJM::manager().internalItemList().first().id();

    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value; the callers
    // assert on the pointer themselves.
    auto ask = [&]
    {
        const QSet<CPopupQuery*> before = queries();
        single->newJobButton()->click();
        CPopupQuery* query = newQuery(before);
        EXPECT_NE(query, nullptr);
        return query;
    };
    CPopupQuery* query = ask();
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(formShows(query->pclGetForm(), "Starting a new job will delete the previous job."));
    EXPECT_EQ(query->pclGetForm()->pclGetButton(0)->text(), "OK");
    EXPECT_EQ(query->pclGetForm()->pclGetButton(1)->text(), "Cancel");
    QPointer<CPopupQuery> gone(query);
    query->pclGetForm()->pclGetButton(1)->click();
    // The cancelled query must be gone before New Job is pressed again.
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return gone.isNull(); }));
    EXPECT_FALSE(QMJM::manager().jobActive());
    EXPECT_TRUE(QFile::exists(jobFolder(0) + "/marker.txt"));

    query = ask();
    ASSERT_NE(query, nullptr);
    // The old job is deleted and the new one started within this click, so the results are checked
    // without waiting.
    query->pclGetForm()->pclGetButton(0)->click();
    EXPECT_TRUE(QMJM::manager().jobActive());
    ASSERT_EQ(QMJM::manager().internalItemList().size(), 1);
    EXPECT_NE(QMJM::manager().internalItemList().first().id(), oldId);
    EXPECT_FALSE(QFile::exists(jobFolder(0) + "/marker.txt"));
}

// A job that cannot be continued here (its place is beyond the usable zones) is still the operator's
// work when it holds anything the operator made: coverage by its area, by the time its sections were
// on, or only in its coverage file (a job cut short before its record was saved), a field boundary
// or guidelines. "New Job" asks before deleting such a job, and deletes one at once that holds only
// the empty files every started job has.
namespace
{
// First lines of the two kinds of file: index 0 for boundaries, index 1 for guidelines.
const char* const kKeywordHead[] = {"$FH___,\"Quarrowden BND File\"\r\n", "$FH___,\"Quarrowden GLN File\"\r\n"};

// Wraps the records between the start and end lines of the data part. With an empty string the
// file is well formed but holds nothing, which is the state that must not count as work.
std::string keywordFile(bool boundary, const std::string& records)
{
    return std::string(kKeywordHead[boundary ? 0 : 1]) + "$FV___,1.4\r\n$MDAT_,06122024\r\n$SDATA\r\n" + records +
           "$EDATA\r\n";
}

// What the folder holds beyond its empty files. Boundary and Guideline replace one of them;
// CoverageFile adds another.
enum class EFolder
{
    EmptyFiles,
    Boundary,
    Guideline,
    CoverageFile
};

// One kind of work a job may hold, and whether New Job must then ask. The name becomes part of the
// test's name, where gtest takes letters and digits, not blanks.
struct SHeldWork
{
    const char* name;
    double area;
    unsigned seconds;
    EFolder folder;
    bool ask;
};

void writeFolder(int job, EFolder what)
{
    const QString folder = jobFolder(job);
    // Opening with WriteOnly empties an existing file, so a second put() under the same name
    // replaces the first. Without the text flag the bytes go out unchanged, which the binary
    // coverage file needs.
    const auto put = [&folder](const char* name, const std::string& text)
    {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
    };
    // Written for each case, so that the cases differ by the added work and not by missing files.
    put("guidelines.gln", keywordFile(false, ""));
    put("guidecircles.gln", keywordFile(false, ""));
    put("boundaries.bnd", keywordFile(true, ""));
    if (what == EFolder::Boundary)
        put("boundaries.bnd",
            keywordFile(true, "$SPG__,1,str,ext,\"\"\r\n"
                              "$PG___,24164123456.00,38.4000000,-80.0000000,0.00,1\r\n"
                              "$PG___,24164123456.00,38.4000000,-79.9990000,0.00,1\r\n"
                              "$PG___,24164123456.00,38.4010000,-79.9990000,0.00,1\r\n"
                              "$PG___,24164123456.00,38.4010000,-80.0000000,0.00,1\r\n"
                              "$EPG__,1\r\n"));
    if (what == EFolder::CoverageFile)
    {
        // The header of a coverage file whose extent is centred in zone 17, where the job lies.
        std::string bytes = "APPLY_REGIONS_01_00\n";
        // Writes 16 bits with the high byte first: 17 becomes 00 11 in hex.
        const auto putShort = [&bytes](int v)
        {
            bytes.push_back(static_cast<char>((v >> 8) & 0xFF));
            bytes.push_back(static_cast<char>(v & 0xFF));
        };
        // Writes the eight bytes of a double with the highest first: 40.0, bits 4044000000000000
        // in hex, begins with 40 44. The copy into an integer and the shifts make the result
        // independent of the byte order of the machine running the test.
        const auto putDouble = [&bytes](double d)
        {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof d);
            for (int i = 7; i >= 0; --i)
                bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        };
        putShort(17);
        putShort(2); // north
        for (const double v : {586000.0, 4250000.0, 40.0, 60.0})
            putDouble(v);
        // The file ends after its header, with no region following. The header alone must be
        // enough for the page to ask.
        put("applied0.ard", bytes);
    }
    // A line along the job's own longitude, replacing the empty guideline file written above.
    if (what == EFolder::Guideline)
        put("guidelines.gln",
            keywordFile(false, "$GL___,4,38.4000000,-80.0000000,38.4010000,-80.0000000,18.28800,0,0,0,1,\"4\"\r\n"));
}

} // namespace

class SingleJobOverAnUnreachableJob : public JobPages, public ::testing::WithParamInterface<SHeldWork>
{
};

TEST_P(SingleJobOverAnUnreachableJob, AsksOnlyWhenItHoldsTheOperatorsWork)
{
    const SHeldWork& c = GetParam();
    writeJob({0, "", {}, xy(38.4, -80.0), c.area, c.seconds}); // zone 17: not beside zone 14
    writeFolder(0, c.folder);
    start();
    makeSingle();
    fixAt(0, 0);
    // The job stays current after it stopped, as when the operator ran it and then drove away.
    QMJM::manager().setCurrentJob(0);
    ASSERT_EQ(QMJM::manager().currentJobIndex(), 0);
    // Emitted by hand, since no job ran in this test; it makes the page judge its buttons again
    // with job 0 as the current one.
    emit QMJM::manager().jobStateChanged(false);
    ASSERT_TRUE(single->newJobButton()->isEnabled());
    // These two lines are the situation under test: the job is out of reach and cannot be
    // continued, while a new one may be started.
    ASSERT_FALSE(single->continueButton()->isEnabled());

    const QString oldId = QMJM::manager().internalItemList().first().id();
    const QSet<CPopupQuery*> before = queries();
    single->newJobButton()->click();
    CPopupQuery* query = newQuery(before);
    // Checks both directions: a query must open for held work and must not open otherwise. The
    // branch below then relies on c.ask alone.
    ASSERT_EQ(query != nullptr, c.ask);
    if (!c.ask)
    {
        EXPECT_TRUE(QMJM::manager().jobActive());
        ASSERT_EQ(QMJM::manager().internalItemList().size(), 1);
        // The list still has one entry, so a new id shows that the old job was replaced and not
        // merely started.
        EXPECT_NE(QMJM::manager().internalItemList().first().id(), oldId);
        return;
    }
    EXPECT_TRUE(formShows(query->pclGetForm(), "Starting a new job will delete the previous job."));
    QPointer<CPopupQuery> gone(query);
    query->pclGetForm()->pclGetButton(1)->click(); // Cancel
    ASSERT_TRUE(OverlayTest::bPassUntil([&] { return gone.isNull(); }));
    EXPECT_FALSE(QMJM::manager().jobActive());
    EXPECT_EQ(QMJM::manager().internalItemList().first().id(), oldId);
    // After Cancel the job must be left both in the list and on disk.
    EXPECT_TRUE(QFile::exists(jobFolder(0) + "/Job.info"));
}

// Each of the first five cases holds a single kind of work with all else at zero or empty, so no
// kind can hide behind another. NothingMade is the counterpart, with nothing held and no question.
INSTANTIATE_TEST_SUITE_P(
    HeldWork, SingleJobOverAnUnreachableJob,
    ::testing::Values(SHeldWork{"AppliedArea", 12.5, 0U, EFolder::EmptyFiles, true},
                      SHeldWork{"AppliedTime", 0.0, 7U, EFolder::EmptyFiles, true},
                      SHeldWork{"CoverageOnlyInItsFile", 0.0, 0U, EFolder::CoverageFile, true},
                      SHeldWork{"FieldBoundary", 0.0, 0U, EFolder::Boundary, true},
                      SHeldWork{"Guideline", 0.0, 0U, EFolder::Guideline, true},
                      SHeldWork{"NothingMade", 0.0, 0U, EFolder::EmptyFiles, false}),
    [](const ::testing::TestParamInfo<SHeldWork>& info) { return std::string(info.param.name); });

// A delete that fails is told, and no second unnamed job is made beside the one left.
TEST_F(JobPages, SingleModeSaysWhenThePreviousJobCannotBeDeleted)
{
    writeJob({0, "", {}, {}});
    start();
    makeSingle();
    fixAt(0, 0);
    ASSERT_TRUE(single->continueButton()->isEnabled());
    const QSet<CPopupQuery*> before = queries();
    single->newJobButton()->click();
    CPopupQuery* query = newQuery(before);
    ASSERT_NE(query, nullptr);
    // The folder goes behind the manager's back, so its delete fails.
    ASSERT_TRUE(QDir(jobFolder(0)).removeRecursively());
    query->pclGetForm()->pclGetButton(0)->click(); // OK
    EXPECT_FALSE(QMJM::manager().jobActive());
    // Whether the old entry is still listed is left open; what must not happen is two jobs side by
    // side.
    EXPECT_LE(QMJM::manager().internalItemList().size(), 1);
    // Collects only messages that are on show or waiting for their turn, because messages() also
    // returns hidden ones.
    std::vector<QString> texts;
    for (CPopupMessage* m : messages())
        if (m->isVisible() || m->bIsWaiting())
            texts.push_back(m->pclGetForm()->text());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "The previous job could not be deleted. No new job was started."),
              texts.end());
}

// ---- drawn at two screen classes ----

class JobPageShots : public JobPages, public ::testing::WithParamInterface<Geometry::DisplayTypes>
{
protected:
    // Every label lies inside the page with room for its whole text, wrapped or not.
    static void expectTextsFit(QWidget* page)
    {
        for (QLabel* label : page->findChildren<QLabel*>())
        {
            // Hidden labels, such as the waiting text once there is a position, take no part in
            // the layout and are skipped.
            if (!label->isVisibleTo(page))
                continue;
            const QRect r(label->mapTo(page, QPoint(0, 0)), label->size());
            EXPECT_TRUE(page->rect().contains(r)) << label->text().toStdString();
            // A wrapped text needs enough height for its lines at the label's width; an unwrapped
            // one needs the width of its single line.
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << label->text().toStdString();
        }
    }
    // Page name and screen class together make the file name, so no two pictures share one.
    static QString shotName(const char* page)
    {
        return TestShots::dir("Screens") + "/" + page + "_" + Geometry::currentDisplayTypeName().toLower() + ".png";
    }
};

TEST_P(JobPageShots, MultiJobPageFitsTheScreenClass)
{
    // The job with the higher number is the nearer one, 500 m against 1609 m, so it must head the
    // list in the picture.
    writeJob({0, "North field", xy(0, 1609.344), {}});
    writeJob({1, "South field", xy(0, -500.0), {}});
    start(GetParam());
    makeMulti();
    fixAt(0, 0);
    // Lets pending layout and paint events run before the page is drawn and measured.
    QCoreApplication::processEvents();
    const QImage image = multi->grab().toImage();
    image.save(shotName("job_multi"));
    ASSERT_EQ(image.size(), Quenmark::Common::pageSize());
    EXPECT_EQ(multi->jobChooser()->itemText(0), "South field");
    expectTextsFit(multi.get());
    for (QuenmarkPushButton* b : {multi->newJobButton(), multi->startJobButton()})
    {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_GE(b->width(), Quenmark::Common::scaledSize60x35().width());
        EXPECT_GE(b->height(), Quenmark::Common::scaledSize60x35().height());
        // The rectangle is mapped to the page first, as a button's own position is relative to its
        // direct parent.
        EXPECT_TRUE(multi->rect().contains(QRect(b->mapTo(multi.get(), QPoint(0, 0)), b->size())));
    }
    // New Job left of Start Job, the pair about the middle.
    const int left = multi->newJobButton()->mapTo(multi.get(), QPoint(0, 0)).x();
    const int right = multi->startJobButton()->mapTo(multi.get(), QPoint(multi->startJobButton()->width(), 0)).x();
    EXPECT_LT(left, multi->width() / 2);
    EXPECT_GT(right, multi->width() / 2);
    // Compares the margin left of the pair with the margin right of it. On a page 320 wide, edges
    // at 20 and 300 leave 20 on both sides.
    EXPECT_NEAR(left, multi->width() - right, Geometry::scale(4));
    // The chooser spans the two value columns, right of the caption.
    EXPECT_GT(multi->jobChooser()->width(), multi->width() / 2);

    // The clock's rules are painted.
    QWidget* rule = multi->clock()->findChildren<QWidget*>("clockSpacer").value(0);
    // value(0) gives null when no rule is found, so the test stops here before using it.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(image.pixelColor(rule->mapTo(multi.get(), rule->rect().center())), QColor(128, 128, 128));
}

TEST_P(JobPageShots, SingleJobPageFitsTheScreenClass)
{
    // One unnamed job without a point of interest: it can be continued, so both buttons are on
    // once the fix is in.
    writeJob({0, "", {}, {}});
    start(GetParam());
    makeSingle();
    fixAt(0, 0);
    QCoreApplication::processEvents();
    const QImage image = single->grab().toImage();
    image.save(shotName("job_single"));
    ASSERT_EQ(image.size(), Quenmark::Common::pageSize());
    // The question is a label too and is measured here for its text; the checks after this add a
    // least width, scaled with the screen class.
    expectTextsFit(single.get());
    QLabel* question = single->questionLabel();
    EXPECT_GE(question->width(), Geometry::scale(300));
    EXPECT_TRUE(single->rect().contains(QRect(question->mapTo(single.get(), QPoint(0, 0)), question->size())));
    for (QuenmarkPushButton* b : {single->newJobButton(), single->continueButton()})
    {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_GE(b->width(), Quenmark::Common::scaledSize60x35().width());
        EXPECT_TRUE(single->rect().contains(QRect(b->mapTo(single.get(), QPoint(0, 0)), b->size())));
    }
    EXPECT_EQ(single->newJobButton()->text(), "New Job");
    EXPECT_EQ(single->continueButton()->text(), "Continue");
}

// Each drawn test runs once per screen class, and the class gives the run its name.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, JobPageShots, ::testing::Values(Geometry::QVGA, Geometry::SVGA),
                         [](const auto& info) { return Geometry::displayTypeName(info.param).toStdString(); });

} // namespace

}  // namespace JobPagesTestFile
