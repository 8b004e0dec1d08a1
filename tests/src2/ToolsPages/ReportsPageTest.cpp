// The reports pages: which job folder and output folder reach the report generator, what the
// operator is told for each outcome, and when the report buttons may be pressed.
#include "ManagePagesFixture.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobInfo.h"
#include "Jobs/JobManager.h"
#include "Common/CThumbDriveWatcher.h"
#include "Platform/BoardDevices.h"
#include "ShotDir.h"
#include "ToolsPages/ToolsViewManageReports.h"
#include "ToolsPages/ToolsViewManageReports_MultiJob.h"
#include "ToolsPages/ToolsViewManageReports_SingleJob.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <memory>

namespace ReportsPageTestFile {

using namespace ToolsViewWidgets;
using ManageTest::dataDir;
using ManageTest::usbDir;

namespace
{
// The path at which the tests expect the generator to be started; installGenerator() puts its
// script here, so no real generator is needed.
QString program()
{
    return QString::fromStdString(AppPaths::strBinDir()) + "/dravel";
}

// Shared by the script, which appends to it, and runs(), which reads it back.
QString recordFile()
{
    return QString::fromStdString(TestEnv::root()) + "/dravel.args";
}

// The generator's stand-in: appends its arguments, one per line and a blank line after them, then
// ends with the given status.
void installGenerator(int exitStatus)
{
    // A failing ASSERT in this helper returns from the helper only; the calling test goes on
    // without a working script.
    QDir().mkpath(QFileInfo(program()).absolutePath());
    QFile script(program());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Both %1 markers take the record file and %2 the exit status. The %s of printf is left alone
    // because QString::arg() replaces only a percent sign followed by a number. Since the script
    // appends, the runs of one test add up in the file.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                                "echo >> '%1'\n"
                                "exit %2\n")
                     .arg(recordFile())
                     .arg(exitStatus)
                     .toUtf8());
    // Closing writes out the buffered script before it is run, and without the execute permission
    // set next it could not be started.
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// One argument list per run of the generator.
QList<QStringList> runs()
{
    QFile f(recordFile());
    QList<QStringList> out;
    // No record file means that the generator never ran, which the tests for refused saves read as
    // an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QStringList current;
    // A blank line ends a run. One run with the arguments -r and pdf is stored as "-r\npdf\n\n"
    // and splits into "-r", "pdf", "" and "": the first empty piece closes the list, the second
    // finds nothing collected and adds nothing. An empty argument would therefore be mistaken for
    // the end of a run.
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n'))
    {
        if (!line.isEmpty())
        {
            current << line;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        current.clear();
    }
    return out;
}

// A job in internal folder Job<folder>; with data it holds a boundary file. Its ID back.
QString makeJob(int folder, const QString& name, bool withData)
{
    // The folder number, the name and the ID are independent of each other, so a test can tell
    // which of them the page handed on. Jobs written before build() are there when the fixture
    // starts; this function does not notify the job manager.
    const QString path = dataDir() + QStringLiteral("/Job%1").arg(folder);
    QDir().mkpath(path);
    JobInfoXml record;
    record.setJobName(name);
    QFile file(path + "/Job.info");
    EXPECT_TRUE(record.write(&file));
    if (withData)
    {
        // Opening for writing creates a file of zero length; that the file exists is enough for
        // the job to count as holding data.
        QFile data(path + "/boundaries.bnd");
        EXPECT_TRUE(data.open(QIODevice::WriteOnly));
    }
    return record.id();
}

QString jobPath(int folder)
{
    return QDir(dataDir()).filePath(QStringLiteral("Job%1").arg(folder));
}

QString reportsPath(const QString& folder)
{
    return usbDir() + "/Reports/" + folder;
}

// A test first writes its jobs, settings and generator script, then calls build(), then works the
// buttons and compares runs() and shown() with what it expects. The USB drive is just the folder
// usbDir(): present means plugged in. A change after build() needs the watcher's signal as well
// before the page takes notice.
class Reports : public ManageTest::Fixture
{
protected:
    void build(bool usbDrive = true)
    {
        // The drive's state is settled before the services start and the pages are built, so they
        // begin with it and need no change signal.
        if (usbDrive)
            QDir().mkpath(usbDir());
        else
            QDir(usbDir()).removeRecursively();
        start();
        area = std::make_unique<ToolsViewManageReports>(nullptr, nullptr);
        area->resize(Geometry::screenWidth(), Geometry::screenHeight());
        area->show();
        // Both pages belong to the area; these pointers are valid only as long as it lives.
        multi = area->multiJobPage();
        single = area->singleJobPage();
    }

    QList<QuenmarkPushButton*> multiButtons() const
    {
        return {multi->pdfButton(), multi->kmlButton(), multi->shpButton(), multi->allButton()};
    }
    QList<QuenmarkPushButton*> singleButtons() const
    {
        return {single->pdfButton(), single->kmlButton(), single->shpButton(), single->allButton()};
    }
    // This is not the opposite of noneEnabled(): with some buttons enabled and some not, both
    // return false, so either check also catches a mixed state.
    static bool allEnabled(const QList<QuenmarkPushButton*>& buttons)
    {
        return std::all_of(buttons.begin(), buttons.end(), [](QuenmarkPushButton* b) { return b->isEnabled(); });
    }
    static bool noneEnabled(const QList<QuenmarkPushButton*>& buttons)
    {
        return std::none_of(buttons.begin(), buttons.end(), [](QuenmarkPushButton* b) { return b->isEnabled(); });
    }

    // The arguments of a run as the console passes them.
    static QStringList expectedArguments(const char* kind, const QString& output, const QString& job,
                                         bool metric = false)
    {
        // The lists are compared whole, so the order counts: the job folder follows the output
        // folder, -m comes after the paper size, and -qws is last and expected only on the target
        // board.
        QStringList out = {"-r", kind, "-o", output, job, "-p", "letter"};
        if (metric)
            out << "-m";
        if (LibPlatform::Board::isTarget())
            out << "-qws";
        return out;
    }

    void TearDown() override
    {
        // The pages must go before the base fixture takes down what they use; left to the member's
        // destructor, they would be destroyed only after TearDown().
        area.reset();
        ManageTest::Fixture::TearDown();
    }

    std::unique_ptr<ToolsViewManageReports> area;
    ToolsViewManageReports_MultiJob* multi = nullptr;
    ToolsViewManageReports_SingleJob* single = nullptr;
};

// One row per report kind. The argument given to the generator and the kind named to the operator
// differ: the shp button passes "shp" but announces "ESRI". The button is a pointer to a getter,
// so the table can be constant and exist before any page does.
struct KindCase
{
    const char* name;
    QuenmarkPushButton* (ToolsViewManageReports_MultiJob::*button)() const;
    const char* argument;
    const char* kindName;
};

const KindCase kKinds[] = {
    {"pdf", &ToolsViewManageReports_MultiJob::pdfButton, "pdf", "PDF"},
    {"kml", &ToolsViewManageReports_MultiJob::kmlButton, "kml", "KML"},
    {"shp", &ToolsViewManageReports_MultiJob::shpButton, "shp", "ESRI"},
    {"all", &ToolsViewManageReports_MultiJob::allButton, "all", "PDF, Google, and ESRI"},
};
} // namespace

// Every kind on one day: each save gets a new dated folder, the job goes by its folder number
// (its ID is something else entirely), and the operator is told which kind was saved.
TEST_F(Reports, EachKindRunsTheGeneratorIntoANewDatedFolder)
{
    installGenerator(0);
    makeJob(0, "Alpha", false);
    // Bravo is the second row but lives in folder 3, so passing a row number in place of the
    // folder would show up in the arguments.
    makeJob(3, "Bravo", true);
    build();
    ASSERT_EQ(rows(multi->jobList()), (QStringList{"Alpha", "Bravo"}));

    // The first folder of the day has no suffix and the count starts at 2. The folders of earlier
    // passes stay on the drive, and that is what pushes each later save to the next number.
    const QStringList folders = {"2014_Apr_23", "2014_Apr_23-2", "2014_Apr_23-3", "2014_Apr_23-4"};
    int index = 0;
    for (const KindCase& c : kKinds)
    {
        SCOPED_TRACE(c.name);
        // The job is selected anew on each pass, and the button is checked before it is pressed,
        // so a disabled one cannot pass for a save that went wrong.
        select(multi->jobList(), "Bravo");
        QuenmarkPushButton* button = (multi->*c.button)();
        ASSERT_TRUE(button->isEnabled());
        // Only the press is captured, so the command line searched for below can come from this
        // save alone.
        testing::internal::CaptureStdout();
        press(button);
        const std::string printed = testing::internal::GetCapturedStdout();

        const QString output = reportsPath(folders[index]);
        const QStringList arguments = expectedArguments(c.argument, output, jobPath(3));
        ASSERT_EQ(runs().size(), index + 1);
        EXPECT_EQ(runs().last(), arguments);
        // The first seven arguments run from -r to letter; a -qws added on the target board is
        // left out of the comparison. The search looks for a part of the output, so other printed
        // lines do no harm.
        EXPECT_NE(printed.find(("cmd -> " + program() + " " + arguments.mid(0, 7).join(' ')).toStdString()),
                  std::string::npos)
            << printed;
        EXPECT_TRUE(QDir(output).exists());
        EXPECT_EQ(shown(), QStringLiteral("%1|Saved %2 data to USB drive.")
                               .arg(CPopupMessage::s_strDefaultTitle, c.kindName)
                               .toStdString());
        closeAll();
        ++index;
    }
}

TEST_F(Reports, MetricUnitsAddTheirOption)
{
    installGenerator(0);
    makeJob(1, "Metric", true);
    // The default expectation has no -m, so the setting is switched on before the save and the
    // true in the last check asks for the extra argument.
    ConfigSettings::Culture::metric()->setValue(true);
    build();
    select(multi->jobList(), "Metric");
    press(multi->pdfButton());
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs().first(), expectedArguments("pdf", reportsPath("2014_Apr_23"), jobPath(1), true));
}

// A generator that fails keeps what it wrote and the operator hears of the failure, not of success.
TEST_F(Reports, FailedGeneratorIsReportedAsAFailure)
{
    installGenerator(3);
    makeJob(0, "Bravo", true);
    build();
    select(multi->jobList(), "Bravo");
    press(multi->pdfButton());
    // The run is on record, so the failure told below comes from the exit status 3 and not from a
    // generator that could not be started.
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(shown(), "Error|Failed to save PDF data to USB drive.");
}

// The drive pulled before its watcher noticed: nothing runs and nothing is written in its place.
TEST_F(Reports, DriveGoneAtTheSaveIsAFailure)
{
    installGenerator(0);
    makeJob(0, "Bravo", true);
    build();
    select(multi->jobList(), "Bravo");
    ASSERT_TRUE(multi->pdfButton()->isEnabled());
    // The folder goes but no Changed signal is sent, so the button checked above has had no notice
    // and the save itself has to find the drive missing.
    QDir(usbDir()).removeRecursively();
    press(multi->pdfButton());
    EXPECT_EQ(shown(), "Error|Failed to save PDF data to USB drive.");
    EXPECT_TRUE(runs().isEmpty());
    // Creating the output path with all its parents would bring the drive's folder back on the
    // internal disk; it must still be absent.
    EXPECT_FALSE(QDir(usbDir()).exists());
}

// Without data nothing runs and no folder appears; the text follows the job mode.
TEST_F(Reports, EmptyJobIsRefusedWithTheTextOfTheJobMode)
{
    installGenerator(0);
    makeJob(0, "Empty", false);
    build();
    select(multi->jobList(), "Empty");
    press(multi->pdfButton());
    EXPECT_EQ(shown(), "Error|Failed to save PDF data.  Selected job currently contains no data.");
    closeAll();

    // The mode changes while the pages are open, and the single-job buttons follow without a
    // rebuild. They are enabled although the job is empty: missing data is found only when a
    // button is pressed.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    ASSERT_TRUE(allEnabled(singleButtons()));
    press(single->allButton());
    EXPECT_EQ(shown(), "Error|Failed to save PDF, Google, and ESRI data.  Currently no data has been collected.");
    EXPECT_TRUE(runs().isEmpty());
    // The check for data has to come before the dated folder is made, or each refusal would leave
    // an empty folder on the drive.
    EXPECT_FALSE(QDir(usbDir() + "/Reports").exists());
}

TEST_F(Reports, SingleJobPageReportsOnFolderZero)
{
    installGenerator(0);
    makeJob(0, "Only", true);
    // A second job with data makes sure that folder 0 is used by rule and not because it is the
    // only candidate.
    makeJob(1, "Other", true);
    ConfigSettings::Console::multiJobMode()->setValue(false);
    build();
    press(single->kmlButton());
    ASSERT_EQ(runs().size(), 1);
    EXPECT_EQ(runs().first(), expectedArguments("kml", reportsPath("2014_Apr_23"), jobPath(0)));
    EXPECT_EQ(
        shown(),
        QString(QStringLiteral("%1|Saved KML data to USB drive.").arg(CPopupMessage::s_strDefaultTitle)).toStdString());
}

// The single-job buttons need single-job mode, no running job and a USB drive, all at once.
TEST_F(Reports, SingleJobButtonsFollowModeJobAndDrive)
{
    ConfigSettings::Console::multiJobMode()->setValue(false);
    build(false);
    EXPECT_TRUE(noneEnabled(singleButtons()));

    QDir().mkpath(usbDir());
    // The signal is sent by hand, after the folder exists, so a page that looks at the drive and
    // one that trusts the signal's argument come to the same result.
    emit single->thumbDriveWatcher()->Changed(true);
    EXPECT_TRUE(allEnabled(singleButtons()));

    // The stored state is changed before the signal goes out, so whoever asks the services in
    // answer to it already gets the new value.
    services.job = true;
    emit services.jobStateChanged(true);
    EXPECT_TRUE(noneEnabled(singleButtons()));
    services.job = false;
    emit services.jobStateChanged(false);
    EXPECT_TRUE(allEnabled(singleButtons()));

    // The drive is present and no job runs at this point, so the mode alone decides the next two
    // checks.
    ConfigSettings::Console::multiJobMode()->setValue(true);
    EXPECT_TRUE(noneEnabled(singleButtons()));
    ConfigSettings::Console::multiJobMode()->setValue(false);
    EXPECT_TRUE(allEnabled(singleButtons()));
}

TEST_F(Reports, EmptyStoreLeavesNothingToPress)
{
    build();
    EXPECT_EQ(multi->jobList()->count(), 0);
    EXPECT_TRUE(noneEnabled(multiButtons()));
    EXPECT_EQ(multi->listLabel()->text(), "Internal Storage");
}

// A selection made without a drive stays useless: the drive's arrival clears it, and only a new
// selection enables the buttons.
TEST_F(Reports, ButtonsNeedADriveAndAFreshSelection)
{
    makeJob(0, "Bravo", true);
    build(false);
    select(multi->jobList(), "Bravo");
    // The selection is there but the drive is not; one of the two conditions is not enough.
    EXPECT_TRUE(noneEnabled(multiButtons()));

    QDir().mkpath(usbDir());
    emit multi->thumbDriveWatcher()->Changed(true);
    // The empty selection is what keeps the buttons off here, since the drive has arrived. The
    // same job has to be picked again.
    EXPECT_TRUE(multi->jobList()->selectedItems().isEmpty());
    EXPECT_TRUE(noneEnabled(multiButtons()));

    select(multi->jobList(), "Bravo");
    EXPECT_TRUE(allEnabled(multiButtons()));

    QDir(usbDir()).removeRecursively();
    // Removal clears the selection too, so plugging the drive back in would again need a new
    // choice.
    emit multi->thumbDriveWatcher()->Changed(false);
    EXPECT_TRUE(multi->jobList()->selectedItems().isEmpty());
    EXPECT_TRUE(noneEnabled(multiButtons()));
}

TEST_F(Reports, RunningJobLocksTheList)
{
    makeJob(0, "Bravo", true);
    build();
    select(multi->jobList(), "Bravo");
    ASSERT_TRUE(allEnabled(multiButtons()));

    services.job = true;
    emit services.jobStateChanged(true);
    EXPECT_FALSE(multi->jobList()->isEnabled());
    EXPECT_TRUE(multi->jobList()->selectedItems().isEmpty());
    EXPECT_TRUE(noneEnabled(multiButtons()));

    services.job = false;
    emit services.jobStateChanged(false);
    EXPECT_TRUE(multi->jobList()->isEnabled());
    // The end of the job gives the list back but not the earlier selection, so the buttons stay
    // off until a job is picked.
    EXPECT_TRUE(multi->jobList()->selectedItems().isEmpty());
    EXPECT_TRUE(noneEnabled(multiButtons()));
}

// The list follows the job manager: sorted by name, each row carrying its job's ID.
TEST_F(Reports, ListFollowsTheInternalJobs)
{
    const QString zulu = makeJob(0, "Zulu", true);
    build();
    select(multi->jobList(), "Zulu");
    // The job is made through the manager, not written to disk by makeJob(), because the manager's
    // change is what the open list has to follow.
    ASSERT_TRUE(QMJM::manager().newJob("Mike"));
    EXPECT_EQ(rows(multi->jobList()), (QStringList{"Mike", "Zulu"}));
    // Mike sorts ahead and pushes Zulu from row 0 to row 1; the ID must move with the name, or a
    // save would report on another job. The rebuild also drops the selection made before it.
    EXPECT_EQ(multi->jobList()->item(1)->data(Qt::UserRole).toString(), zulu);
    EXPECT_TRUE(multi->jobList()->selectedItems().isEmpty());
    EXPECT_TRUE(noneEnabled(multiButtons()));
}

// The menu opens either page straight away; back then leads out of the area.
TEST_F(Reports, ShownPagesKeepNoHistory)
{
    build();
    EXPECT_EQ(area->currentIndex(), 0);
    // Switching to the single-job page and back would leave an entry behind if showPage() recorded
    // where it came from.
    EXPECT_TRUE(area->showPage(1));
    EXPECT_TRUE(area->showPage(0));
    EXPECT_TRUE(area->history().isEmpty());
    EXPECT_EQ(multi->title(), "Reports");
    EXPECT_EQ(single->title(), "Reports");
}

// Reports already derives from the test base class, so only the parameter interface is added. The
// pair holds the name used for the pictures and test names and the display type given to
// dataTab().
class ReportsShots : public Reports,
                     public ::testing::WithParamInterface<std::pair<const char*, Geometry::DisplayTypes>>
{
};

TEST_P(ReportsShots, PagesFitTheScreen)
{
    makeJob(0, "North field", true);
    makeJob(1, "South field with a long name", true);
    // build() is not called here, so the drive's folder is made by hand, before the tab is
    // created. The fixture's area, multi and single stay null; the local area below hides the
    // member and belongs to the menu.
    QDir().mkpath(usbDir());
    const auto tab = dataTab(GetParam().second);
    ToolsViewManagement* menu = tab->dataMenu();
    press(menu->reportsMultiJobButton());
    auto* area = qobject_cast<ToolsViewManageReports*>(menu->reportsArea());
    ASSERT_NE(area, nullptr);
    select(area->multiJobPage()->jobList(), "North field");
    EXPECT_TRUE(shoot(tab.get(), QStringLiteral("Reports_multi_%1").arg(GetParam().first)));
    for (QuenmarkPushButton* b : {area->multiJobPage()->pdfButton(), area->multiJobPage()->allButton()})
    {
        // mapTo() turns the button's top left corner into tab coordinates, so the whole button,
        // not just its corner, must lie inside the tab.
        EXPECT_TRUE(tab->rect().contains(QRect(b->mapTo(tab.get(), QPoint(0, 0)), b->size())));
        EXPECT_GE(b->height(), Geometry::scaleHeight(40));
    }

    // The mode is switched before the single-job page is opened, so the picture shows its buttons
    // enabled.
    ConfigSettings::Console::multiJobMode()->setValue(false);
    emit menu->reportsSingleJobButton()->takeAction(0);
    EXPECT_TRUE(shoot(tab.get(), QStringLiteral("Reports_single_%1").arg(GetParam().first)));
}

// The last argument names the runs by the first half of the pair, qvga and svga. Such names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Displays, ReportsShots,
                         ::testing::Values(std::make_pair("qvga", Geometry::QVGA),
                                           std::make_pair("svga", Geometry::SVGA)),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace ReportsPageTestFile
