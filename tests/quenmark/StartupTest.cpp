// The console program run as a process on the board daemon: its start-up order, a refused command
// line, and the two ways out of the event loop that signals start.
#include "StartupProcess.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace StartupTestFile {

using StartupProcess::CBoard;
using StartupProcess::CConsole;

namespace
{
class StartupTest : public ::testing::Test
{
protected:
    // Where each expected line first appears, searching after the one before; fails on a miss.
    static void vExpectInOrder(const std::string& text, const std::vector<std::string>& expected)
    {
        const std::vector<std::string> got = StartupProcess::lines(text);
        size_t at = 0;
        for (const std::string& line : expected)
        {
            while (at < got.size() && got[at].rfind(line, 0) != 0)
                ++at;
            ASSERT_LT(at, got.size()) << "missing, or out of order: " << line << "\nin:\n" << text;
            ++at;
        }
    }

    int m_argc = 1;
    char m_arg0[16] = "test_Quenmark";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    CBoard board;
};

const std::vector<std::string> kStartup = {
    "$DUDO,INF,Saved sane tty settings",
    "$DUDO,INF,Restoring sane tty settings",
    "$DUDO,INF,Restored tty sanity",
    "$DUDO,INF,Initializing controllers",
    "$DUDO,INF,Create hardware singletons",
    "$DUDO,INF,Instantiate hardware providers.",
    "$DUDO,INF,Start GUI framework.",
    "$DUDO,INF,Framework is started.  ",
    "$DUDO,INF,Process initial events.",
    "Total startup time was ",
    "$DUDO,INF,Start GUI.",
};
} // namespace

TEST_F(StartupTest, RefusedCommandLinePrintsTheUsageAndBuildsNothing)
{
    ASSERT_TRUE(board.bReady());
    struct Case
    {
        QStringList args;
        std::vector<std::string> said; // the parser's lines before the usage text
    };
    const Case cases[] = {
        // Qt takes its own options first; what is left is the console's.
        {{"-platform", "offscreen", "--bogus"}, {"Unknown argument: --bogus", "Found Invalid Arg"}},
        {{"--help"}, {"Found Invalid Arg"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        CConsole console(board, c.args);
        ASSERT_TRUE(console.bStarted());
        EXPECT_EQ(console.iWaitForExit(), 0);
        const std::string out = console.out();
        std::vector<std::string> expected{"$DUDO,INF,Restored tty sanity"};
        expected.insert(expected.end(), c.said.begin(), c.said.end());
        expected.push_back("Usage-  ./quenmark [--no-ogl] [--gfx-applied mode] [Options]...    ");
        expected.push_back("                If not set, the default is /dev/ttyspi0.");
        vExpectInOrder(out, expected);
        EXPECT_EQ(out.find("Initializing controllers"), std::string::npos);
        EXPECT_EQ(out.find("Bye bye!"), std::string::npos);
    }
}

TEST_F(StartupTest, HangUpAfterAFullStartEndsQuietly)
{
    ASSERT_TRUE(board.bReady());
    // The options the old window server took are accepted and change nothing.
    CConsole console(board, {"-qws", "-nograb", "--NO-OGL", "--gfx-applied", "3f"});
    ASSERT_TRUE(console.bStarted());
    ASSERT_TRUE(console.bWaitForLine("$DUDO,INF,Start GUI.")) << console.out() << console.err();
    ASSERT_EQ(::kill(static_cast<pid_t>(console.pid()), SIGHUP), 0);
    EXPECT_EQ(console.iWaitForExit(), 0);
    const std::string out = console.out();
    std::vector<std::string> expected = kStartup;
    for (const char* line :
         {"$DUDO,INF,Left QApplication", "$DUDO,INF,committed settings in ", "$DUDO,INF,Stack cleaned in ",
          "$DUDO,INF,SigHup,Exiting application", "$DUDO,INF,Bye bye!"})
        expected.push_back(line);
    vExpectInOrder(out, expected);
    EXPECT_EQ(out.find("Found Invalid Arg"), std::string::npos);
    // The board report goes to the developer stream.
    vExpectInOrder(console.err(), {"Board:     K27Board   ", "Variant:   K27Variant           "});
}

TEST_F(StartupTest, PowerSignalRunsTheStagesAndPowersTheBoardOff)
{
    ASSERT_TRUE(board.bReady());
    CConsole console(board, {});
    ASSERT_TRUE(console.bStarted());
    ASSERT_TRUE(console.bWaitForLine("$DUDO,INF,Start GUI.")) << console.out() << console.err();
    ASSERT_EQ(::kill(static_cast<pid_t>(console.pid()), SIGPWR), 0);
    // The simulated board ends the program where the real one would lose its power.
    EXPECT_EQ(console.iWaitForExit(), 0);
    const std::string out = console.out();
    std::vector<std::string> expected;
    for (int stage = 10; stage >= 0; --stage)
        expected.push_back("$DUDO,INF,PowerDown" + std::to_string(stage));
    for (const char* line :
         {"$DUDO,INF,MainWindow,Stage0", "$DUDO,INF,MainWindow,Stage0,committed settings in ",
          "$DUDO,INF,MainWindow,Stage0,About to sync and sleep",
          "$DUDO,INF,MainWindow,Stage0,About to exit QApplication", "$DUDO,INF,Left QApplication",
          "$DUDO,INF,committed settings in ", "$DUDO,INF,Stack cleaned in ", "$DUDO,INF,Starting OS shutdown"})
        expected.push_back(line);
    vExpectInOrder(out, expected);
    EXPECT_EQ(out.find("Bye bye!"), std::string::npos);
    const std::vector<std::string> record =
        StartupProcess::lines(TestEnv::readFile(board.folder() + "/powerdown.record"));
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.front(), "sync"); // stage 0's own flush comes first
    EXPECT_EQ(record.back(), "power off");
}

}  // namespace StartupTestFile
