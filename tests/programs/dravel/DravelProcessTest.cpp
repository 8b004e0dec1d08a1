// The report program run as a process, as the console runs it, on a job recorded over the field
// drive through the job manager: the PDF it writes (as poppler reads it), the folders it makes and
// leaves alone, the console's locale and local time, and the statuses it ends with.
#include "../../src2/Reports/PdfProbe.h"
#include "DravelRunFixture.h"

#include "AgData/AppliedRegionsFile.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/JobInfo.h"

#include <QColor>
#include <QFile>
#include <QImage>

#include <cmath>
#include <fcntl.h>
#include <map>
#include <sys/wait.h>

namespace DravelProcessTestFile {

namespace
{

using namespace JobTest;
using namespace DravelTest;

TEST_F(DravelRun, ThePdfOfAFieldJobOnA4InMetricUnits)
{
    vRecordFieldJob();
    const auto before = folderBytes(job());
    // The console's command line.
    const auto r = dravel({"-o", out(), job(), "-p", "a4", "-m", "-qws", "-r", "pdf"});
    ASSERT_TRUE(r.bExited);
    EXPECT_EQ(r.iExit, 0) << r.out << r.err;
    const std::string pdf = out() + "/report.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << "the output folder made with its parents";
    EXPECT_EQ(folderBytes(job()), before) << "the job folder is only read";
    EXPECT_FALSE(fs::exists(out() + "/report.kml"));

    const PdfProbe::SInfo info = PdfProbe::info(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.width, 595.28, 0.5);
    EXPECT_NEAR(info.height, 841.89, 0.5);

    const std::string text = PdfProbe::text(pdf, 1);
    char area[32];
    std::snprintf(area, sizeof area, "%.1f (ha)", appliedArea / 10000.0);
    for (const std::string& caption :
         {std::string("Application"), std::string("Report Created:"), std::string("Customer"),
          std::string("Client: Jones"), std::string("Job: Oats"), std::string("Application Statistics"),
          std::string("Applied Area / Hr:"), std::string("Start Time: 9:00"), std::string("End Time: 9:30"),
          std::string("Total Run Time:"), std::string(area), std::string("Implement Width: 15.00 m"),
          std::string("Latitude: 38.")})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;

    // The coverage page: the applied area in colour, fitted into the frame.
    const QImage page = PdfProbe::page(pdf, 2, 36, TestEnv::root() + "/page2");
    ASSERT_FALSE(page.isNull());
    int coloured = 0;
    int left = page.width(), right = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
        {
            const QColor c = page.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
            {
                ++coloured;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(coloured, page.width() * page.height() / 50) << "the applied area shows";
    EXPECT_GT(right - left, page.width() / 3) << "fitted to the frame";
}

TEST_F(DravelRun, DatesAndTimesAreLocalInTheConsolesLocale)
{
    vRecordFieldJob();
    // The console's own settings, committed as the console commits them.
    ASSERT_TRUE(ConfigSettings::Culture::language()->setStrValue("de"));
    ASSERT_TRUE(ConfigSettings::Culture::country()->setStrValue("DE"));
    ConfigSettings::commitAll();
    const auto r = dravel({"-r", "pdf", "-o", out(), job()}, {{"TZ", "Europe/Berlin"}});
    ASSERT_EQ(r.iExit, 0) << r.out << r.err;
    const std::string text = PdfProbe::text(out() + "/report.pdf", 1);
    // 09:00 UTC is 11:00 in Berlin in June; German short dates.
    for (const char* value : {"Start Date: 12.06.24", "Start Time: 11:00", "End Time: 11:30"})
        EXPECT_NE(text.find(value), std::string::npos) << value << "\n" << text;
    EXPECT_NE(r.out.find("dravel: failed to load language file!"), std::string::npos) << "no German texts built";
}

TEST_F(DravelRun, FailuresEndWithANonZeroStatusAndNoReport)
{
    fs::create_directories(job());
    struct SCase
    {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    std::ofstream(TestEnv::root() + "/file") << "x";
    const SCase cases[] = {
        {"no job folder", {"-r", "pdf", "-o", out(), TestEnv::root() + "/nothing"}, 1, "no job folder"},
        {"output folder under a file", {"-r", "pdf", "-o", TestEnv::root() + "/file/out", job()}, 1, "output folder"},
        {"KML into a folder under a file",
         {"-r", "kml", "-o", TestEnv::root() + "/file/out", job()},
         1,
         "output folder"},
        {"shape files of an empty job", {"-r", "SHP", "-o", out(), job()}, 1, "nothing for shape files"},
        {"bad paper", {"-p", "a5", job()}, 1, ""},
        {"unknown option", {"-x", job()}, 1, "invalid option -- 'x'"},
        {"two folders", {job(), job()}, 3, "Error: Too many input folders"},
        {"no folder", {"-qws"}, 1, "Error: No input folder specified"},
    };
    for (const SCase& c : cases)
    {
        const auto r = dravel(c.args);
        EXPECT_TRUE(r.bExited) << c.what;
        EXPECT_EQ(r.iExit, c.status) << c.what << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_FALSE(fs::exists(out() + "/report.pdf")) << c.what;
    }

    // A Job.info that does not read: no report at all.
    vWriteFile(job() + "/Job.info", "<?xml version=\"1.0\"?>\n<JobInfo formatVersion=\"1.0\">\n  <JobName>Oa");
    const auto damaged = dravel({"-r", "pdf", "-o", out(), job()});
    EXPECT_EQ(damaged.iExit, 1) << damaged.err;
    EXPECT_NE(damaged.err.find("Job.info"), std::string::npos) << damaged.err;
    EXPECT_FALSE(fs::exists(out() + "/report.pdf"));

    // All three asked for: the PDF is still written, the run still fails.
    fs::remove(job() + "/Job.info");
    const auto all = dravel({"-o", out(), job()});
    EXPECT_EQ(all.iExit, 1);
    EXPECT_TRUE(fs::exists(out() + "/report.pdf"));
}

} // namespace

namespace
{

// Output that cannot be written is a failure, not a success.
TEST_F(DravelRun, AUsageTextThatCannotBeWrittenEndsWithStatusOne)
{
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const std::string errPath = TestEnv::root() + "/err.txt";
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ProgramProcess::SSpawn spawn;
    spawn.argv = {SV_DRAVEL, "-h"};
    spawn.iOut = full;
    spawn.iErr = err;
    const pid_t pid = ProgramProcess::pidSpawn(spawn);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(full);
    ::close(err);
    EXPECT_EQ(ProgramProcess::iExitCode(status), 1);
    EXPECT_NE(TestEnv::readFile(errPath).find("cannot write to standard output"), std::string::npos);
}

// Folder names reach the program as UTF-8 bytes, the local encoding.
TEST_F(DravelRun, FolderNamesAreReadInTheLocalEncoding)
{
    const std::string folder = TestEnv::root() + "/Tâche é";
    const std::string output = TestEnv::root() + "/Rapports/Août";
    fs::create_directories(folder);
    const auto r = dravel({"-r", "pdf", "-o", output, folder});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(fs::exists(output + "/report.pdf"));
}

} // namespace

}  // namespace DravelProcessTestFile
