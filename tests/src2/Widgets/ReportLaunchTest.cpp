/*
 * Runs the report launcher against a small shell script that takes the place of the real report
 * program. The script writes its arguments to a record file and ends with a chosen exit status;
 * the tests compare that file, the printed command line, the returned result and what is left of
 * the output folder. The script has to be installed before generateReport is called, and the
 * record is read after it returns. The last test checks the mapping from process end to result
 * without starting a process.
 */
#include "GuiTestApp.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "Widgets/ReportLaunch.h"
#include "SoundTestRig.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ReportLaunchTestFile {

namespace QC = Quenmark::Common;

namespace
{
QString sandbox() { return QString::fromStdString(TestEnv::root()); }
// generateReport must start exactly this path: the first test compares the printed command with
// it, so a changed install location has to be changed here too.
QString program() { return QString::fromStdString(TestEnv::installRoot()) + "/bin/dravel"; }
QString record() { return sandbox() + "/dravel.args"; }

// The stand-in generator: one line per argument into the record, then the given exit status.
// With a fifo it first waits for a line on it, so a test can act while it runs.
void vInstallStandIn(int exitStatus, const QString& fifo = QString())
{
    QDir().mkpath(QFileInfo(program()).absolutePath());
    QFile f(program());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QString script = "#!/bin/sh\n";
    // Opening a fifo for reading blocks the shell until a writer opens it, and read then waits for
    // a full line. The record is therefore written only after the go.
    if (!fifo.isEmpty())
        script += "read go < '" + fifo + "'\n";
    // The quoted "$@" keeps an argument with a blank on one line of the record. The single >
    // empties the file first, so a second run replaces the record of the first.
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record() + "'\n";
    script += QString("exit %1\n").arg(exitStatus);
    f.write(script.toUtf8());
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Gives the arguments of the latest run. The script ends each line with a newline, so "-r\nall\n"
// splits into "-r", "all" and an empty string, which is dropped. A run without arguments gives an
// empty list, while a missing record gives the marker, so the two can be told apart.
QStringList recordedArguments()
{
    QFile f(record());
    if (!f.open(QIODevice::ReadOnly))
        return {"<not run>"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    lines.removeLast();
    return lines;
}

class ReportLaunch : public testing::Test
{
protected:
    ReportLaunch()
    {
        // The variable has to be set before the services are made anew, because the display type
        // is worked out from it afterwards.
        setenv("SV_DISPLAY", "qvga", 1);
        TestEnv::vFreshServices();
        QDir().mkpath(job);
        QDir().mkpath(out);
    }
    SoundTestRig rig;
    GuiTestApp app;
    // A blank in a folder name stays inside its argument.
    const QString job = sandbox() + "/data/Job 3";
    // Created by the constructor and left empty, so the failure tests can see whether
    // generateReport removes it again.
    const QString out = sandbox() + "/usb/Reports/2014_Apr_23";
};

TEST_F(ReportLaunch, MetricRunPassesEveryOptionAndSucceeds)
{
    vInstallStandIn(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportAll, true, TalvikReports::A4), QC::ReportOk);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The printed line joins the arguments with plain blanks, so "Job 3" looks like two words
    // there; the record below shows that the program received it as one.
    EXPECT_EQ(printed, ("cmd -> " + program() + " -r all -o " + out + " " + job + " -p a4 -m -qws\n").toStdString());
    EXPECT_EQ(recordedArguments(), (QStringList{"-r", "all", "-o", out, job, "-p", "a4", "-m", "-qws"}));
}

TEST_F(ReportLaunch, NonMetricRunLeavesTheEmptyPartOut)
{
    vInstallStandIn(0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportPdf, false, TalvikReports::Letter), QC::ReportOk);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The printed line keeps the empty part's blank; the program gets no empty argument.
    EXPECT_NE(printed.find("-p letter  -qws\n"), std::string::npos) << printed;
    EXPECT_EQ(recordedArguments(), (QStringList{"-r", "pdf", "-o", out, job, "-p", "letter", "-qws"}));
}

TEST_F(ReportLaunch, ReportKindsGiveTheirArgument)
{
    vInstallStandIn(0);
    const std::pair<QC::Reports, const char*> kinds[] = {
        {QC::ReportPdf, "pdf"}, {QC::ReportKml, "kml"}, {QC::ReportShp, "shp"}, {QC::ReportAll, "all"}};
    for (const auto& [which, argument] : kinds)
    {
        EXPECT_EQ(QC::generateReport(job, out, which, false, TalvikReports::A4), QC::ReportOk);
        // The kind follows "-r", at index 1. value() gives an empty string when the list is too
        // short, so a run that did not happen fails the comparison instead of ending the test
        // program.
        EXPECT_EQ(recordedArguments().value(1), argument);
    }
}

TEST_F(ReportLaunch, GeneratorFailureIsReportedAsFailed)
{
    vInstallStandIn(1);
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportPdf, true, TalvikReports::A4), QC::ReportFailed);
    EXPECT_EQ(recordedArguments().value(0), "-r"); // it did run
    EXPECT_FALSE(QFileInfo::exists(out)) << "a failed report leaves no empty folder";
}

TEST_F(ReportLaunch, AFailedReportKeepsWhatItWrote)
{
    vInstallStandIn(1);
    // One file makes the output folder non-empty, which is the difference from the test above,
    // where the folder goes away.
    QFile part(out + "/Job 3.pdf");
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.close();
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportAll, true, TalvikReports::A4), QC::ReportFailed);
    EXPECT_TRUE(part.exists());
}

TEST_F(ReportLaunch, MissingJobOrProgramFails)
{
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportPdf, true, TalvikReports::A4), QC::ReportFailed); // no program
    EXPECT_FALSE(QFileInfo::exists(out));
    // With the program now in place, only the missing job folder can cause the failure. The folder
    // is made again because the first call removed it, and the record proves that the generator
    // was not started.
    vInstallStandIn(0);
    QDir().mkpath(out);
    EXPECT_EQ(QC::generateReport(sandbox() + "/none", out, QC::ReportPdf, true, TalvikReports::A4),
              QC::ReportFailed);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(recordedArguments(), QStringList{"<not run>"});
}

TEST_F(ReportLaunch, WaitMessageStaysUpAndTheGuiRunsUntilTheEnd)
{
    QWidget window;
    window.resize(320, 240);
    window.show();
    // The overlay manager needs its window before generateReport can show the wait message on it,
    // and it is destroyed at the end while that window still exists.
    COverlayManager::vInitialize(&window);
    const QString fifo = sandbox() + "/go";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    vInstallStandIn(0, fifo);

    bool sawWait = false;
    bool ranDuringReport = false;
    // Ticks inside the report's event loop until the generator is reading its go: proof that the
    // GUI runs while the generator does.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&]
                     {
                         // A non-blocking open for writing fails as long as nobody reads the fifo.
                         // A blocking one would hold the GUI thread here and stop the event loop
                         // under test.
                         const int fd = ::open(fifo.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
                         if (fd < 0)
                             return; // not reading yet
                         ranDuringReport = true;
                         COverlayInterface* shown = COverlayManager::pclGetInstance()->pclGetCurrent();
                         // The cast of a null pointer gives null, so having no overlay at all also
                         // counts as not seen.
                         sawWait = dynamic_cast<CWaitMessage*>(shown) && shown->isVisible();
                         // The newline is needed: the script's read returns only at the end of a
                         // line.
                         EXPECT_EQ(::write(fd, "go\n", 3), 3);
                         ::close(fd);
                         ticker.stop();
                     });
    // An interval of 0 fires on each pass of the event loop, so the ticker runs only if
    // generateReport keeps that loop going.
    ticker.start(0);
    EXPECT_EQ(QC::generateReport(job, out, QC::ReportPdf, true, TalvikReports::A4), QC::ReportOk);
    EXPECT_TRUE(ranDuringReport);
    EXPECT_TRUE(sawWait);
    EXPECT_EQ(recordedArguments().value(1), "pdf");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(COverlayManager::pclGetInstance()->pclGetCurrent(), nullptr); // the notice is gone
    COverlayManager::vDestroy();
}

// The arguments tell whether the program started, the error number if it did not, whether it ended
// normally, and its exit status. Of the two start errors tried, ENOMEM gives the low-memory result
// and ENOENT the general failure.
TEST(ReportOutcome, ThreeResults)
{
    EXPECT_EQ(QC::reportOutcome(true, 0, true, 0), QC::ReportOk);
    EXPECT_EQ(QC::reportOutcome(true, 0, true, 1), QC::ReportFailed);
    EXPECT_EQ(QC::reportOutcome(true, 0, false, 0), QC::ReportFailed); // crashed
    EXPECT_EQ(QC::reportOutcome(false, ENOMEM, false, 0), QC::ReportLowMemory);
    EXPECT_EQ(QC::reportOutcome(false, ENOENT, false, 0), QC::ReportFailed);
}
} // namespace

}  // namespace ReportLaunchTestFile
