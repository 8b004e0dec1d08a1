// The report program's command line: options around the one job folder in any order, the words
// compared without case, the last of an option winning, and the exit status of each kind of
// mistake with what it prints.
#include "DravelCommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace DravelCommandLineTestFile {

namespace
{

using DravelCommandLine::parse;
using TalvikReports::A4;
using TalvikReports::Letter;

// Passes argument lists straight to the parser and compares the returned options, run flag and
// exit status, and the text left in two string streams, with tables of expected values; no process
// is started. One table holds lines that lead to a run, the other lines that end at once with a
// status. The usage text and the removal of window server options are checked by direct calls. The
// tests share only the program path and the word conversion, so they can run in any order.
const std::string kArgv0 = "/usr/local/vaxmor/bin/dravel";

// Decodes with the local encoding, while the expected folders are decoded as UTF-8. The row with
// accented names therefore passes only where the local encoding is UTF-8.
std::vector<QString> words(const std::vector<const char*>& list)
{
    std::vector<QString> out;
    for (const char* w : list)
        out.push_back(QString::fromLocal8Bit(w));
    return out;
}

TEST(DravelCommandLine, LinesThatRun)
{
    struct SCase
    {
        std::vector<const char*> args;
        TalvikReports::EPaperSize paper;
        bool metric, pdf, kml, shp;
        const char* output;
        const char* job;
    };
    // A row without -r expects all three kinds, and one without -p expects Letter. In "-mpa4" the
    // m takes no value, so p follows in the same word and takes the rest, "a4". After "--" nothing
    // is an option, so "-job" is the folder.
    const SCase cases[] = {
        {{"/job"}, Letter, false, true, true, true, "", "/job"},
        {{"-r", "PDF", "-p", "A4", "-o", "/tmp/out", "/job"}, A4, false, true, false, false, "/tmp/out", "/job"},
        {{"-r", "pdf", "-r", "all", "/job"}, Letter, false, true, true, true, "", "/job"},
        {{"-r", "Kml", "/job"}, Letter, false, false, true, false, "", "/job"},
        {{"-r", "shp", "-p", "a4", "-p", "LETTER", "/job"}, Letter, false, false, false, true, "", "/job"},
        // The console's order: the job folder between the options.
        {{"-r", "pdf", "-o", "/out", "/job", "-p", "letter", "-m"}, Letter, true, true, false, false, "/out", "/job"},
        {{"-mpa4", "-o/out", "/job"}, A4, true, true, true, true, "/out", "/job"},
        {{"-o", "/out", "--", "-job"}, Letter, false, true, true, true, "/out", "-job"},
        {{"-o", "/médias/clé", "/tâche"}, Letter, false, true, true, true, "/médias/clé", "/tâche"},
    };
    for (const SCase& c : cases)
    {
        std::ostringstream out;
        std::ostringstream err;
        const auto parsed = parse(kArgv0, words(c.args), out, err);
        const std::string what = ::testing::PrintToString(c.args);
        // Stops the test at the first row that does not run, since its options would mean nothing;
        // the parser's error text goes into the message.
        ASSERT_TRUE(parsed.run) << what << err.str();
        EXPECT_EQ(parsed.options.paper, c.paper) << what;
        EXPECT_EQ(parsed.options.metric, c.metric) << what;
        EXPECT_EQ(parsed.options.pdf, c.pdf) << what;
        EXPECT_EQ(parsed.options.kml, c.kml) << what;
        EXPECT_EQ(parsed.options.shp, c.shp) << what;
        EXPECT_EQ(parsed.options.outputDir, QString::fromUtf8(c.output)) << what;
        EXPECT_EQ(parsed.options.jobDir, QString::fromUtf8(c.job)) << what;
        // A line that runs must print nothing on either stream.
        EXPECT_EQ(out.str(), "") << what;
        EXPECT_EQ(err.str(), "") << what;
    }
}

TEST(DravelCommandLine, LinesThatEndAtOnce)
{
    const std::string usage = DravelCommandLine::strUsage("dravel");
    // Mistakes in the options print the usage with the short name, but a missing folder prints it
    // with the whole path the program was called by, so both texts are needed.
    const std::string fullUsage = DravelCommandLine::strUsage(kArgv0);
    struct SCase
    {
        std::vector<const char*> args;
        int status;
        std::string out;
        std::string err;
    };
    // Help after a bad paper size still ends with 0, while the bad paper alone gives 1 and no
    // error text. Of -q, -w and -s only 'q' is reported, as reading stops at the first unknown
    // option. Two folders give 3 and no usage.
    const SCase cases[] = {
        {{"-h"}, 0, usage, ""},
        {{"-p", "a5", "-h", "/job"}, 0, usage, ""},
        {{"-p", "a5", "-r", "kml", "/job"}, 1, usage, ""},
        {{"-r", "html", "/job"}, 1, usage, ""},
        {{"-x", "/job"}, 1, usage, kArgv0 + ": invalid option -- 'x'\n"},
        {{"-q", "-w", "-s", "/job"}, 1, usage, kArgv0 + ": invalid option -- 'q'\n"},
        {{"/job", "-r"}, 1, usage, kArgv0 + ": option requires an argument -- 'r'\n"},
        {{"-m"}, 1, fullUsage, "Error: No input folder specified\n"},
        {{}, 1, fullUsage, "Error: No input folder specified\n"},
        {{"/a", "/b"}, 3, "", "Error: Too many input folders\n"},
    };
    for (const SCase& c : cases)
    {
        std::ostringstream out;
        std::ostringstream err;
        const auto parsed = parse(kArgv0, words(c.args), out, err);
        const std::string what = ::testing::PrintToString(c.args);
        EXPECT_FALSE(parsed.run) << what;
        EXPECT_EQ(parsed.status, c.status) << what;
        EXPECT_EQ(out.str(), c.out) << what;
        EXPECT_EQ(err.str(), c.err) << what;
    }
}

TEST(DravelCommandLine, UsageLinesArePaddedTo74Characters)
{
    std::istringstream text(DravelCommandLine::strUsage("dravel"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // getline yields no line after a final newline, so the empty ninth line means the text ends
    // with two newlines.
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0], "Usage:" + std::string(68, ' '));
    EXPECT_EQ(lines[1], "   dravel [-qws] [-m] [-r pdf|shp|kml|all] [-p a4|letter] [-o outputDir] jobfolder ");
    for (std::size_t i : {0U, 2U, 3U, 4U, 5U, 6U, 7U})
        EXPECT_EQ(lines[i].size(), 74U) << lines[i];
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[4], "   -r    Type of report to generate" + std::string(39, ' ')) << "every kind is made";
    EXPECT_EQ(lines[6], "   -o    Output directory" + std::string(49, ' '));
}

// The old window server's options are taken out before the line is read, so -qws does not read
// as -q -w -s.
TEST(DravelCommandLine, WindowServerOptionsAreTakenOut)
{
    std::vector<std::string> storage{"dravel", "-o", "/out",    "-qws", "/job", "-nograb",
                                     "-p",     "a4", "-dograb", "--",   "-qws"};
    std::vector<char*> argv;
    // The pointers lead into the strings of storage, which must stay unchanged while argv is in
    // use.
    for (std::string& s : storage)
        argv.push_back(s.data());
    // The closing null is not counted in argc, as in the arguments of main.
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    // Shortens the array in place and lowers argc: three of the eleven words go, leaving eight.
    DravelCommandLine::vStripWindowServerOptions(argc, argv.data());
    std::vector<std::string> left(argv.begin(), argv.begin() + argc);
    // The second -qws stays because it follows "--" and is thus no option.
    EXPECT_EQ(left, (std::vector<std::string>{"dravel", "-o", "/out", "/job", "-p", "a4", "--", "-qws"}));
    EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
}

} // namespace

}  // namespace DravelCommandLineTestFile
