// The home tab: its clock on the fake wall clock, the job names and figures following the job
// manager and the model, units following the metric setting, and Close Job ending the job; the
// page drawn at the smallest and the largest screen class.
#include "../../src1/Model/ModelTestSupport.h"
#include "../Widgets/OverlayFixture.h"

#include "AgData/CGeoObjectSet.h"
#include "AgData/CPolygon.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobManager.h"
#include "Model/FieldModelPosition.h"
#include "Define/CKeyword.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Screens/HomeView.h"
#include "Tools/AppPaths.h"

#include "ShotDir.h"
#include "boardsim/SimBoard.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelBoundaries.h"
#include "Model/FieldModelCoverage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace HomeViewTestFile {

using FieldApplicationModel::model;
using FieldApplicationModel::boomPart;
using FieldApplicationModel::boundariesPart;
using FieldApplicationModel::coveragePart;
using ModelTest::kE0;
using ModelTest::kN0;

namespace
{

// A job folder written before the job manager first reads the data folder.
void writeJob(int folder, const QString& name, unsigned appliedMs)
{
    // Called before start(), since the job must be on disk when the manager first reads the
    // folder. mkpath also makes missing parent folders and succeeds when the folder is already
    // there. A failed ASSERT returns from this helper only; the calling test runs on.
    const QString dir = QString::fromStdString(AppPaths::strDataDir()) + QString("/Job%1").arg(folder);
    ASSERT_TRUE(QDir().mkpath(dir));
    JobInfoXml record;
    record.setJobName(name);
    record.setClientName("Hollins");
    record.setFarmName("Ridge Farm");
    record.setFieldName("North 40");
    // The record holds milliseconds: 3900000 is 65 minutes.
    record.setAccumAppliedTime(appliedMs);
    QFile file(dir + "/Job.info");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(record.write(&file));
}

// A field boundary: a w x h metre rectangle north-east of the drives' origin.
std::unique_ptr<CGeoObjectSet> field(double w, double h)
{
    // The rectangle's area is w times h in square metres, so field(250, 500) covers 125000 m2,
    // which is 12.5 ha.
    auto set = std::make_unique<CGeoObjectSet>(0, 0);
    set->vSetFileType(CKeyword::I_FT_BND);
    auto p = std::make_unique<CPolygon>(0, 0);
    p->vSetID(1);
    p->vSetSide(CPolygon::I_SIDE_EXTERIOR);
    // The corners run anticlockwise from the origin corner: east, then north, then back west.
    // vClose() ends the ring, so the first corner is not repeated here.
    for (const xy& q : {xy(0, 0), xy(w, 0), xy(w, h), xy(0, h)})
        p->vAddElement(CPosition(CDefine::UTM, xyz(kE0 + q.x, kN0 + q.y, 0.0), timeval{}, CDefine::NOZONE,
                                 CDefine::NOQUADRANT));
    p->vClose();
    // The set takes over the polygon and p is empty from here on, so closing the ring has to come
    // first.
    set->vAppendElement(std::move(p));
    return set;
}

// Fixture for the page tests. The order in a test matters: write the job folders, call start() to
// build the page, then startJob() if a job should run.
class HomePage : public OverlayTest::Fixture
{
protected:
    // Done in the constructor, before a test body can write a boundary or drive in the drives'
    // coordinates.
    HomePage() { ModelTest::vUseDriveZone(); }

    void start(Geometry::DisplayTypes type = Geometry::QVGA)
    {
        // Set before the page is built, because the expected texts are German: a decimal comma, a
        // dot between thousands and dates such as 09.09.01.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        vStart(type);
        page = std::make_unique<HomeView>(window.get());
        // No layout surrounds the page here, so it is given its size by hand. The drawn test
        // compares its image with this same size.
        page->setGeometry(QRect(QPoint(0, 0), Quenmark::Common::pageSize()));
        page->show();
    }
    void TearDown() override
    {
        // The page has two owners, this pointer and its Qt parent, the window. Deleting it first
        // takes it off the window's list of children, so that it cannot be deleted a second time
        // with the window.
        page.reset();
        OverlayTest::Fixture::TearDown();
    }

    void startJob(int folder)
    {
        QMJobManager::JobManager& jobs = QMJM::manager();
        // The job is chosen by its folder number, not by its place in a list, and must be current
        // before startJob() runs it.
        jobs.setCurrentJob(folder);
        jobs.startJob();
        ASSERT_TRUE(jobs.jobActive());
    }

    QString value(int row) const { return page->value(row)->text(); }
    bool rowShown(int row) const
    {
        // isVisibleTo() asks whether the label would show if the page did, so the answer does not
        // depend on the window. Both labels must be visible; a row with one of them hidden counts
        // as not shown.
        return page->caption(row)->isVisibleTo(page.get()) && page->value(row)->isVisibleTo(page.get());
    }

    // The job manager listens to the power and hang-up notifiers, which want a board.
    BoardSim::CSimBoard board;
    SvClock::ScopedFakeClock clock;
    std::unique_ptr<HomeView> page;
};

TEST_F(HomePage, WithoutAJobTheFiguresAreBlankAndCloseJobIsHidden)
{
    // The job exists on disk but is neither chosen nor started, so its name must not appear.
    writeJob(0, "Beans", 0);
    start();
    EXPECT_EQ(page->caption(HomeView::ClientRow)->text(), "Client: ");
    EXPECT_EQ(page->caption(HomeView::ApplicationTimeRow)->text(), "Application Time: ");
    for (int row = HomeView::ClientRow; row <= HomeView::JobRow; ++row)
        EXPECT_EQ(value(row), "") << row; // no job state reported yet
    for (int row = HomeView::BoundedAreaRow; row < HomeView::RowCount; ++row)
        EXPECT_EQ(value(row), "--") << row;
    EXPECT_FALSE(page->closeJobButton()->isVisibleTo(page.get()));

    // A boundary alone, with no job running, shows nothing either.
    boundariesPart().switchBoundedRegionData(field(250.0, 500.0), nullptr);
    EXPECT_EQ(value(HomeView::BoundedAreaRow), "--");
}

TEST_F(HomePage, NameRowsFollowTheJobMode)
{
    start();
    for (int row = 0; row < HomeView::RowCount; ++row)
        EXPECT_TRUE(rowShown(row)) << row;
    // The page is not rebuilt between the switches, so the rows must follow the setting's change
    // by themselves. Comparing with the row number checks both sides: the name rows go and the
    // figures from the bounded area on stay.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    for (int row = 0; row < HomeView::RowCount; ++row)
        EXPECT_EQ(rowShown(row), row >= HomeView::BoundedAreaRow) << row;
    ConfigSettings::Console::multiJobMode()->setValue(true);
    EXPECT_TRUE(rowShown(HomeView::ClientRow));
}

TEST_F(HomePage, RunningJobShowsItsNamesAndTimeAndCloseJobStopsIt)
{
    // Folder 3 is the only job, so a mix-up of folder number and list position would show here.
    // The time is longer than a day on purpose.
    writeJob(3, "Beans", 95400000u); // 26 h 30 min
    start();
    startJob(3);
    EXPECT_EQ(value(HomeView::ClientRow), "Hollins");
    EXPECT_EQ(value(HomeView::FarmRow), "Ridge Farm");
    EXPECT_EQ(value(HomeView::FieldRow), "North 40");
    EXPECT_EQ(value(HomeView::JobRow), "Beans");
    EXPECT_TRUE(page->closeJobButton()->isVisibleTo(page.get()));
    EXPECT_EQ(page->closeJobButton()->text(), "Close Job");

    // The time is read on each handled position, not on its own.
    emit FieldApplicationModel::positionPart().positionHandled();
    // Hours run on past a day: 95400 s is 26 hours and 1800 s, so the text is 26:30 and not 02:30.
    EXPECT_EQ(value(HomeView::ApplicationTimeRow), "26:30");

    // The spy is made after the job has started, so the one signal it counts is the stop, whose
    // argument is false.
    QSignalSpy state(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged);
    page->closeJobButton()->click();
    ASSERT_EQ(state.count(), 1);
    EXPECT_FALSE(state.at(0).at(0).toBool());
    EXPECT_FALSE(QMJM::manager().jobActive());
    EXPECT_FALSE(page->closeJobButton()->isVisibleTo(page.get()));
    for (int row = HomeView::ClientRow; row <= HomeView::JobRow; ++row)
        EXPECT_EQ(value(row), "--") << row;
    // A position handled after the stop must not bring back the 26:30 of the closed job.
    emit FieldApplicationModel::positionPart().positionHandled();
    EXPECT_EQ(value(HomeView::ApplicationTimeRow), "--");
}

// Boundaries loaded during a job; the text follows the model's signal and the unit setting.
TEST_F(HomePage, BoundedAreaDecimalsUnitsAndTheSmallBoundary)
{
    struct Case
    {
        double w, h;
        bool metric;
        const char* text;
    };
    // The decimals shrink as the area grows: two at 12.5 ha, one at 345.67 ha, none at 2000 ha,
    // where the thousands dot appears. In acres 12.5 ha times 2.47105 gives 30.888, shown as
    // 30,89. The last case is 0.004 ha and must read as no figure, not as 0,00.
    const Case cases[] = {
        {250.0, 500.0, true, "12,50 ha"},     // 12.5 ha
        {1000.0, 3456.7, true, "345,7 ha"},   // 345.67 ha
        {4000.0, 5000.0, true, "2.000 ha"},   // 2000 ha
        {250.0, 500.0, false, "30,89 ac"},    // 12.5 ha in acres
        {4.0, 10.0, true, "--"},              // 40 m2 is no field
    };
    writeJob(0, "Beans", 0);
    start();
    startJob(0);
    for (const Case& c : cases)
    {
        // The unit is set before the boundary is loaded, so the text checked is made in the case's
        // own unit. Each boundary replaces the one before; the last case therefore also shows that
        // an earlier figure is cleared.
        ConfigSettings::Culture::metric()->setValue(c.metric);
        boundariesPart().switchBoundedRegionData(field(c.w, c.h), nullptr);
        EXPECT_EQ(value(HomeView::BoundedAreaRow), c.text) << c.w << " x " << c.h;
    }

    // The setting alone changes every figure at once.
    boundariesPart().switchBoundedRegionData(field(250.0, 500.0), nullptr);
    ConfigSettings::Culture::metric()->setValue(true);
    EXPECT_EQ(value(HomeView::BoundedAreaRow), "12,50 ha");
    EXPECT_EQ(value(HomeView::TotalCoverageRow), "0,00 ha");
    // No boundary is loaded after this switch, so the setting alone must rewrite the texts.
    // Nothing has been applied, so the coverage stays 0,00 and just its unit changes.
    ConfigSettings::Culture::metric()->setValue(false);
    EXPECT_EQ(value(HomeView::BoundedAreaRow), "30,89 ac");
    EXPECT_EQ(value(HomeView::TotalCoverageRow), "0,00 ac");
}

// Drive a strip, turn and come back over half of it: once, twice and in all.
TEST_F(HomePage, CoverageRowsFollowTheModelsAreas)
{
    writeJob(0, "Beans", 0);
    start();
    ConfigSettings::Culture::metric()->setValue(true);
    startJob(0);
    // Ten widths of 10 m each.
    ModelTest::vSetBoom(std::vector<double>(10, 10.0)); // 100 m
    boomPart().setPvaMode(FieldApplicationModel::AllOn);
    ModelTest::JournalDrain drain;
    ModelTest::StraightDrive drive(clock, kE0, kN0, 0.0, 10.0);
    drive.vDrive(200);
    // Half a turn, pi radians, sends the drive back along its own strip. Going 200 out and 100
    // back covers half of it twice.
    drive.vTurn(std::numbers::pi);
    drive.vDrive(100);
    // Builds the expected text from the model's own area: 10000 m2 make 1 ha, with one decimal
    // above 100 ha and two otherwise. 12500 m2 gives 1,25. QLocale() is the German default that
    // start() has set.
    const auto hectares = [](double m2) { return QLocale().toString(m2 * 0.0001, 'f', m2 * 0.0001 > 100 ? 1 : 2); };
    // The overlap must exceed half a hectare; otherwise the rows below might agree merely by all
    // reading 0,00.
    ASSERT_GT(coveragePart().totalOverlapArea(), 5000.0);
    EXPECT_EQ(value(HomeView::SingleCoverageRow), hectares(coveragePart().singleAppliedArea()) + " ha");
    EXPECT_EQ(value(HomeView::DoubleCoverageRow), hectares(coveragePart().totalOverlapArea()) + " ha");
    EXPECT_EQ(value(HomeView::TotalCoverageRow), hectares(coveragePart().totalAppliedArea()) + " ha");
    // Guards against two rows that show the same area: after an overlap, the part covered once
    // must differ from the total.
    EXPECT_NE(value(HomeView::SingleCoverageRow), value(HomeView::TotalCoverageRow));
}

TEST_F(HomePage, ClockShowsTheWallClockAndTicksOnlyWhileShown)
{
    start();
    HomeViewWidgets::HomeViewClockWidget* clockWidget = page->clock();
    // 2001-09-09 01:46:40 UTC; the tests run in UTC.
    EXPECT_EQ(clockWidget->timeLabel()->text(), "09.09.01 01:46");
    EXPECT_TRUE(clockWidget->timer()->isActive());
    EXPECT_EQ(clockWidget->timer()->interval(), 1000);

    // 19 s after 01:46:40 is 01:46:59, still the old minute; one second more is 01:47:00. The slot
    // is called by name, so the test does not wait for the timer.
    clock.setWall(timeval{1000000000 + 19, 0});
    QMetaObject::invokeMethod(clockWidget, "updateTime");
    EXPECT_EQ(clockWidget->timeLabel()->text(), "09.09.01 01:46");
    clock.setWall(timeval{1000000000 + 20, 0});
    QMetaObject::invokeMethod(clockWidget, "updateTime");
    EXPECT_EQ(clockWidget->timeLabel()->text(), "09.09.01 01:47");

    page->hide();
    EXPECT_FALSE(clockWidget->timer()->isActive());
    // An hour passes while the page is hidden and its timer stands still. No event loop runs
    // before the check, so the new time must come from showing the page, not from a tick.
    clock.setWall(timeval{1000000000 + 3600, 0});
    page->show();
    EXPECT_TRUE(clockWidget->timer()->isActive());
    EXPECT_EQ(clockWidget->timeLabel()->text(), "09.09.01 02:46") << "caught up on showing";
}

class HomePageShots : public HomePage, public ::testing::WithParamInterface<Geometry::DisplayTypes>
{
};

TEST_P(HomePageShots, PageFitsTheScreenClass)
{
    writeJob(0, "Beans", 3900000u);
    start(GetParam());
    ConfigSettings::Culture::metric()->setValue(true);
    startJob(0);
    boundariesPart().switchBoundedRegionData(field(250.0, 500.0), nullptr);
    emit FieldApplicationModel::positionPart().positionHandled();
    // Lets pending layout and paint events run, so that the picture and the measurements below are
    // of the settled page.
    QCoreApplication::processEvents();

    const QImage image = page->grab().toImage();
    // The picture is for looking at; whether it was saved is not checked. The screen class in the
    // name keeps the two runs from overwriting each other.
    image.save(TestShots::dir("Screens") + "/home_" + Geometry::currentDisplayTypeName().toLower() + ".png");
    ASSERT_EQ(image.size(), Quenmark::Common::pageSize());

    const QRect inside = page->rect();
    for (int row = 0; row < HomeView::RowCount; ++row)
    {
        for (QLabel* label : {page->caption(row), page->value(row)})
        {
            // A label's own position is relative to its direct parent, so it is mapped to the page
            // before it is compared with the page's rectangle.
            const QRect r(label->mapTo(page.get(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(inside.contains(r)) << row;
            // A label narrower than its text would cut the text off without any error.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << row;
        }
        // Captions end where the values begin.
        EXPECT_LE(page->caption(row)->mapTo(page.get(), QPoint(page->caption(row)->width(), 0)).x(),
                  page->value(row)->mapTo(page.get(), QPoint(0, 0)).x());
    }
    QuenmarkPushButton* close = page->closeJobButton();
    EXPECT_GE(close->width(), Quenmark::Common::scaledSize60x35().width());
    EXPECT_GE(close->height(), Quenmark::Common::scaledSize60x35().height());
    const int centre = close->mapTo(page.get(), close->rect().center()).x();
    EXPECT_NEAR(centre, page->width() / 2, Geometry::scale(4));
    // The 3900000 ms written above are 1 h 5 min; the hours are padded to two digits.
    EXPECT_EQ(value(HomeView::ApplicationTimeRow), "01:05");

    // The clock's rules are drawn either side of its text.
    QWidget* rule = page->clock()->findChildren<QWidget*>("clockSpacer").value(0);
    // value(0) on an empty list gives null instead of failing, so the test must stop here before
    // the rule is used.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->height(), Quenmark::Common::scaled1());
    const QPoint onRule = rule->mapTo(page.get(), rule->rect().center());
    // A point on the page is the same point in the picture, because the image size was found equal
    // to the page size.
    EXPECT_EQ(image.pixelColor(onRule), QColor(128, 128, 128));
    EXPECT_LT(onRule.x(), page->clock()->timeLabel()->mapTo(page.get(), QPoint(0, 0)).x());
}

INSTANTIATE_TEST_SUITE_P(ScreenClasses, HomePageShots, ::testing::Values(Geometry::QVGA, Geometry::SVGA),
                         [](const auto& info) { return Geometry::displayTypeName(info.param).toStdString(); });

} // namespace

}  // namespace HomeViewTestFile
