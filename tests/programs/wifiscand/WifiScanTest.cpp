// The WiFi scan daemon: its command line and start-up as a process against the test supplicant,
// a worker's hour on a fake sleeper.
#include "WifiScan.h"
#include "Platform/WLanControl.h"
#include "ProgramProcess.h"
#include "TestEnv.h"
#include "simservices/TestSupplicant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The cases compare whole outputs with this text, so the padding blanks and the empty last line
// count as much as the words.
const std::string USAGE = std::string("Usage: ") + WIFISCAND_PROGRAM + "                          \n" +
                          "  This runs a background scan for access points.   \n"
                          "  Options-                                         \n"
                          "     -n    Don't detach                            \n"
                          "     -q    quiet (only valid when -n is used)      \n"
                          "\n";

ProgramProcess::SResult wifiscand(const std::vector<std::string>& args)
{
    return ProgramProcess::run(WIFISCAND_PROGRAM, args);
}

// The supplicant is made on demand and not in SetUp, so that a test can also run the daemon with
// none there. Each test gets a fixture of its own, and with it a fresh list of commands.
class WifiScanDaemon : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(strWpaLocalFolder()); }

    // The first call creates the supplicant on the control directory and later calls return the
    // same one. A test that wants the daemon to get past its start-up check must call this before
    // starting it, or the daemon ends with exit code 4.
    SimServices::CTestSupplicant& supplicant()
    {
        if (!m_sup)
            m_sup = std::make_unique<SimServices::CTestSupplicant>(LibPlatform::WLan::strControlDirectory());
        return *m_sup;
    }
    int count(const std::string& command)
    {
        // Held in a local so that begin and end belong to the same list.
        const std::vector<std::string> all = supplicant().commands();
        return static_cast<int>(std::count(all.begin(), all.end(), command));
    }
    // Waits for at least n, not exactly n: the daemon goes on sending while this polls, so an
    // exact count could be stepped over.
    bool bCount(const std::string& command, int n)
    {
        return TestEnv::bEventually([&] { return count(command) >= n; });
    }

    // Null until supplicant() is first called. It outlives the daemons that tests hold as locals,
    // since those end with the test body.
    std::unique_ptr<SimServices::CTestSupplicant> m_sup;
};

// Scans, reassociations and sleeps in the order a worker makes them.
class Recorder : public WifiScan::IScanner, public WifiScan::ISleeper
{
public:
    void vScan() override { log.push_back("scan"); }
    void vReassociate() override { log.push_back("reassociate"); }
    // Returns at once and only adds up the seconds, so an hour of the worker's time passes without
    // waiting. The scanner and the sleeper share one object so that one log shows their calls in
    // relative order.
    void vSleepSeconds(unsigned s) override
    {
        log.push_back("sleep " + std::to_string(s));
        slept += s;
    }
    std::vector<std::string> log;
    unsigned slept = 0;
};
} // namespace

TEST_F(WifiScanDaemon, CommandLineErrorsAndHelp)
{
    // With a supplicant present, exit code 4 for a missing one cannot hide the codes tested here,
    // and its command list can show that nothing was sent.
    supplicant();
    struct Case
    {
        std::vector<std::string> args;
        int exit;
        std::string out;
        std::string err;
    };
    // Help prints the usage to standard output with 0; errors print it to standard error with 2 or
    // 3. The mixed rows fix the precedence: help wins over an extra operand, and an unknown option
    // wins over a help option after it.
    const Case cases[] = {
        {{"-h"}, 0, USAGE, ""},
        {{"-n", "-h", "extra"}, 0, USAGE, ""},
        {{"-x"}, 2, "", "Unrecognized option\n" + USAGE},
        {{"-n", "-x", "-h"}, 2, "", "Unrecognized option\n" + USAGE},
        {{"-n", "extra"}, 3, "", "Error:  Too many arguments\n\n" + USAGE},
        {{"extra", "-q"}, 3, "", "Error:  Too many arguments\n\n" + USAGE},
    };
    for (const Case& c : cases)
    {
        const ProgramProcess::SResult r = wifiscand(c.args);
        EXPECT_TRUE(r.bExited) << c.args[0];
        EXPECT_EQ(r.iExit, c.exit) << c.args[0];
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
    }
    // None of them asked the supplicant anything.
    EXPECT_TRUE(supplicant().commands().empty());
}

TEST_F(WifiScanDaemon, WithoutTheSupplicantItEndsWithFour)
{
    // Detached or not: the check comes first, so no daemon is left behind.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-n"}, std::vector<std::string>{}})
    {
        const ProgramProcess::SResult r = wifiscand(args);
        EXPECT_TRUE(r.bExited);
        EXPECT_EQ(r.iExit, 4);
        EXPECT_EQ(r.out, "Checking for 802.11... No 802.11 found\n");
        EXPECT_EQ(r.err, "Could not connect to supplicant.  Exiting.\n");
    }
}

TEST_F(WifiScanDaemon, WorkerScansReassociatesAndReportsProgress)
{
    supplicant();
    // With -n the daemon stays in the foreground, so the test can read its output and list its
    // children.
    ProgramProcess::CBackground daemon(WIFISCAND_PROGRAM, {"-n"});
    ASSERT_TRUE(daemon.bStarted());
    ASSERT_TRUE(bCount("SCAN", 1));
    ASSERT_TRUE(bCount("REASSOCIATE", 1));
    // The first periodic scan, 4 s after the reassociation.
    ASSERT_TRUE(
        TestEnv::bEventually([&] { return daemon.out().find("Back from initiating scan.\n") != std::string::npos; }));
    EXPECT_TRUE(daemon.bRunning());
    EXPECT_EQ(daemon.children().size(), 1U);
    const std::string out = daemon.out();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(out.rfind("Checking for 802.11... ", 0), 0U) << out;
    EXPECT_NE(out.find("Found 802.11\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Initiating scan...\nBack from initiating scan.\n"), std::string::npos) << out;
    // An exact count holds here: one scan at the worker's start and one periodic scan, with the
    // next a further 67 seconds away.
    EXPECT_EQ(count("SCAN"), 2);
    const std::vector<std::string> all = supplicant().commands();
    // Whatever was sent before the first scan is left out; from there on the order must match
    // exactly.
    const std::vector<std::string> scans(std::find(all.begin(), all.end(), "SCAN"), all.end());
    EXPECT_EQ(scans, (std::vector<std::string>{"SCAN", "REASSOCIATE", "SCAN"}));
}

TEST_F(WifiScanDaemon, QuietWorkerIsReplacedWhenItDies)
{
    supplicant();
    ProgramProcess::CBackground daemon(WIFISCAND_PROGRAM, {"-n", "-q"});
    ASSERT_TRUE(bCount("SCAN", 1));
    std::vector<pid_t> workers;
    // The assignment inside the condition keeps the list that ended the wait, so workers[0] exists
    // once this has passed.
    ASSERT_TRUE(TestEnv::bEventually([&] { return (workers = daemon.children()).size() == 1; }));
    ::kill(workers[0], SIGKILL);

    // The supervisor starts a new worker, which begins again with a scan and a reassociation,
    // then scans on its period without a progress line.
    ASSERT_TRUE(bCount("SCAN", 2));
    ASSERT_TRUE(bCount("REASSOCIATE", 1));
    // The third scan is the new worker's first periodic one, the kind that prints progress when
    // not quiet. Without waiting for it, the check for missing output below would prove nothing.
    ASSERT_TRUE(bCount("SCAN", 3));
    EXPECT_TRUE(daemon.bRunning());
    const std::vector<pid_t> now = daemon.children();
    ASSERT_EQ(now.size(), 1U);
    EXPECT_NE(now[0], workers[0]);
    EXPECT_EQ(daemon.out().find("Initiating"), std::string::npos) << daemon.out();
}

TEST(WifiScanOptions, QuietCountsOnlyWithoutDetaching)
{
    struct Case
    {
        std::vector<std::string> args;
        bool detach;
        bool quietWorker;
    };
    // Quiet alone still detaches and does not count as quiet. With -n it counts in either order,
    // and also when both letters share one word.
    const Case cases[] = {
        {{}, true, false},           {{"-q"}, true, false},       {{"-n"}, false, false},
        {{"-n", "-q"}, false, true}, {{"-q", "-n"}, false, true}, {{"-qn"}, false, true},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> argv{"wifiscand"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // These pointers lead into the strings of argv, which must not grow or change after this
        // loop.
        std::vector<char*> p;
        for (std::string& a : argv)
            p.push_back(a.data());
        // The closing null follows the usual form of an argument list and is not part of the count
        // passed below.
        p.push_back(nullptr);
        ::optind = 0; // a fresh scan of a new argument list
        const WifiScan::SOptions o = WifiScan::parseOptions(static_cast<int>(argv.size()), p.data());
        EXPECT_EQ(o.bDetach, c.detach) << argv.size();
        EXPECT_EQ(o.bQuietWorker(), c.quietWorker) << argv.size();
        EXPECT_FALSE(o.bBadOption || o.bOperands || o.bHelp);
    }
}

TEST(WifiScanWorker, OneWorkerLivesAnHourOfScans)
{
    for (const bool quiet : {false, true})
    {
        Recorder r;
        std::ostringstream out;
        EXPECT_EQ(WifiScan::iRunWorker(r, r, quiet, out), 0);
        std::vector<std::string> expected{"scan", "sleep 4", "reassociate", "sleep 4"};
        std::string lines;
        // The start takes 4 + 4 = 8 seconds and each round 67. After 53 rounds that is 3559, still
        // short of 3600; the 54th brings it to 3626, so the last round runs past the hour.
        for (int i = 0; i < 54; ++i)
        {
            expected.insert(expected.end(), {"scan", "sleep 67"});
            lines += "Initiating scan...\nBack from initiating scan.\n";
        }
        EXPECT_EQ(r.log, expected);
        EXPECT_EQ(r.slept, 3626U);
        // Quiet changes only the printed lines; the log above must be the same in both runs.
        EXPECT_EQ(out.str(), quiet ? "" : lines);
    }
}
