/*
 * Checks where diagnostic sentences end up: the console in a device file or on standard output,
 * the GPS log in its own file or on the console, and developer output on standard error. A stream
 * is settled on first use, so the tests set the environment variable, directories or log path
 * before the call that depends on them. The written text is then read back from the capture or the
 * file.
 */
#include "Tools/Diagnostics.h"

#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The streams are chosen once per process; each case runs in a process of its own.

struct ConsoleCase
{
    const char* value; // nullptr: unset
    bool toStdout;
};

class DiagnosticsConsole : public testing::TestWithParam<ConsoleCase>
{
};

TEST_P(DiagnosticsConsole, ChoosesStandardOutputOnlyForYes)
{
    const ConsoleCase& c = GetParam();
    const std::string dev = TestEnv::deviceRoot() + "/dev/console";
    // The directory must exist before the first console call, because opening a file for writing
    // does not create its directories.
    std::filesystem::create_directories(TestEnv::deviceRoot() + "/dev");
    if (c.value)
        setenv("SVFAM_STDOUT_CONSOLE", c.value, 1);
    else
        unsetenv("SVFAM_STDOUT_CONSOLE");

    // The capture must start before the sentence is written, and std::endl flushes it, so the text
    // is complete when it is read back.
    testing::internal::CaptureStdout();
    Diagnostics::console() << Diagnostics::INF << "Hello" << std::endl;
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string file = TestEnv::readFile(dev);
    if (c.toStdout)
    {
        EXPECT_EQ(out, "$DUDO,INF,Hello\n");
        // The other destination must stay empty, which shows that the sentence is not written
        // twice.
        EXPECT_EQ(file, "");
    }
    else
    {
        EXPECT_EQ(out, "");
        EXPECT_EQ(file, "$DUDO,INF,Hello\n");
    }
}

// Just the word "yes", in any mix of letter case, selects standard output. Other values, an empty
// one and an unset variable select the device file.
INSTANTIATE_TEST_SUITE_P(Values, DiagnosticsConsole,
                         testing::Values(ConsoleCase{"yes", true}, ConsoleCase{"YES", true}, ConsoleCase{"Yes", true},
                                         ConsoleCase{"1", false}, ConsoleCase{"true", false},
                                         ConsoleCase{"", false}, ConsoleCase{nullptr, false}));

TEST(Diagnostics, SentencePrefixes)
{
    EXPECT_STREQ(Diagnostics::INF, "$DUDO,INF,");
    EXPECT_STREQ(Diagnostics::ERR, "$DUDO,ERR,");
    EXPECT_STREQ(Diagnostics::DBG, "$DUDO,DBG,");
    EXPECT_STREQ(Diagnostics::CON, "$DUDO,CON,");
}

TEST(Diagnostics, StreamsAreCreatedOnceAndTheChoiceSticks)
{
    std::ostream& first = Diagnostics::console();
    // Neither a changed environment nor a second vInitStreams may replace the stream. Comparing
    // addresses shows that the object is still the same.
    unsetenv("SVFAM_STDOUT_CONSOLE");
    Diagnostics::vInitStreams();
    EXPECT_EQ(&Diagnostics::console(), &first);
}

TEST(Diagnostics, GpsLogFallsBackToTheConsoleWithoutALogPath)
{
    // With no provider set, both calls must return the same object, so log and console sentences
    // share one stream.
    EXPECT_EQ(&Diagnostics::gpsLog(), &Diagnostics::console());
}

namespace
{
// The provider takes no arguments, so the path it returns is kept here and must be set before the
// provider is asked.
std::string g_logPath;
std::string logPath() { return g_logPath; }
} // namespace

TEST(Diagnostics, GpsLogGoesToItsOwnTruncatedFile)
{
    g_logPath = TestEnv::root() + "/gps.log";
    {
        // The inner block closes the file, so the old line is on disk before gpsLog opens it. The
        // exact comparison below then proves that it was discarded.
        std::ofstream old(g_logPath);
        old << "from the last run\n";
    }
    Diagnostics::vSetGpsLogPathProvider(&logPath);
    Diagnostics::gpsLog() << Diagnostics::CON << "A" << std::endl;
    EXPECT_NE(&Diagnostics::gpsLog(), &Diagnostics::console());
    EXPECT_EQ(TestEnv::readFile(g_logPath), "$DUDO,CON,A\n");
}

TEST(Diagnostics, UnopenableConsoleDropsWritesQuietly)
{
    unsetenv("SVFAM_STDOUT_CONSOLE");
    // With the directory tree gone the device file cannot be opened. The write must return
    // normally, and the stream state is what reports the loss.
    std::filesystem::remove_all(TestEnv::deviceRoot());
    Diagnostics::console() << Diagnostics::ERR << "lost" << std::endl;
    EXPECT_FALSE(Diagnostics::console().good());
}

TEST(Diagnostics, DeveloperStreamIsStandardErrorInADevelopmentBuild)
{
    testing::internal::CaptureStderr();
    Diagnostics::devErr() << "detail" << std::endl;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "detail\n");
}

// The console makes its streams first and starts the platform, which names the GPS log, after.
TEST(Diagnostics, GpsLogNamedAfterTheStreamsWereMadeStillGetsItsFile)
{
    g_logPath = TestEnv::root() + "/gps-late.log";
    Diagnostics::vInitStreams();
    Diagnostics::vSetGpsLogPathProvider(&logPath);
    Diagnostics::gpsLog() << Diagnostics::CON << "MarkA" << std::endl;
    EXPECT_NE(&Diagnostics::gpsLog(), &Diagnostics::console());
    EXPECT_EQ(TestEnv::readFile(g_logPath), "$DUDO,CON,MarkA\n");
    // Once decided with the driver's answer, the stream stays what it is.
    g_logPath = TestEnv::root() + "/gps-other.log";
    // Setting the provider again with another path must not open a second file, so the new path
    // must not exist after the write.
    Diagnostics::vSetGpsLogPathProvider(&logPath);
    Diagnostics::gpsLog() << Diagnostics::CON << "MarkB" << std::endl;
    EXPECT_FALSE(std::filesystem::exists(g_logPath));
}
