// Whole runs of the program beside a scripted receiver on a pseudo-terminal and the simulated
// board, whose GPS device takes the driver calls.
#include "GpsConf.h"

#include "GpsConfPause.h"
#include "LibSVFamily/SvGps.h"
#include "TestEnv.h"
#include "Tools/HostPaths.h"
#include "Tools/UnixShims.h"
#include "boardsim/SimBoard.h"
#include "simgps/GpsControlModel.h"
#include "simgps/SimGpsReceiver.h"
#include "simserial/PtyPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// Starts the configurator as a separate process against a scripted receiver on a pseudo-terminal,
// then checks three results: the program's output and exit code, the commands the receiver heard,
// and the type and version left in the simulated driver. The fixture puts known old values in the
// driver first, so a run that changes nothing can be told from one that does. The receiver or peer
// has to exist before the program starts, because it provides the port to open. Command-line tests
// need no receiver, as those runs end before any configuring. The final test calls the program's
// entry function in-process instead, so that it can replace the pauses.
extern char** environ;

namespace GpsConfRunTestFile {

namespace
{
using Strings = std::vector<std::string>;
const char* const kPort = "/dev/ttymxc1";

// An exit code of -1 means the program could not be started or did not end by a normal exit, so it
// can't be mistaken for the 0 or 1 the tests expect.
struct SRun
{
    int iExit = -1;
    std::string out, err;
};

// Sends standard output and standard error to two files under the test root, waits for the program
// to end, and reads both files back. The files are truncated on each run, so no text carries over,
// but two runs at the same time would overwrite each other.
SRun run(const Strings& args)
{
    const std::string outFile = TestEnv::root() + "/gpsconf.out";
    const std::string errFile = TestEnv::root() + "/gpsconf.err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {GPSCONF_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    // The pointers refer to the characters inside the strings of argv, so they are gathered once
    // that list is complete. Adding a string afterwards could move the others and leave these
    // pointers dangling.
    std::vector<char*> pv;
    for (std::string& a : argv)
        pv.push_back(a.data());
    // The argument array has to end in a null pointer, which is how posix_spawn finds its end.
    pv.push_back(nullptr);
    pid_t pid = -1;
    SRun r;
    if (posix_spawn(&pid, GPSCONF_PROGRAM, &fa, nullptr, pv.data(), environ) == 0)
    {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only that case is retried.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        r.iExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = TestEnv::readFile(outFile);
    r.err = TestEnv::readFile(errFile);
    return r;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Empty lines are kept, but a closing line break adds none: "a\n\n" gives "a" and "".
Strings outLines(const std::string& text)
{
    Strings lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The lines heard from the first one equal to first on.
Strings heardFrom(const SimGps::CSimReceiver& rx, const std::string& first)
{
    const Strings all = rx.heardLines();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == first)
            return Strings(all.begin() + static_cast<long>(i), all.end());
    // An empty result means the line was never heard, and several tests use it as exactly that
    // check.
    return {};
}

// The program may end before the receiver's reader has taken the last bytes from the port.
void vHearLast(const SimGps::CSimReceiver& rx, const std::string& last)
{
    // The outcome of the wait is not checked here. If the line never comes, the caller's
    // comparison fails and shows what was heard instead.
    TestEnv::bEventually([&] {
        const Strings heard = rx.heardLines();
        return !heard.empty() && heard.back() == last;
    });
}

Strings repeat(const std::string& s, int n)
{
    return Strings(static_cast<size_t>(n), s);
}

Strings concat(std::initializer_list<Strings> parts)
{
    Strings out;
    for (const Strings& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The board is declared before the control model, which takes a reference to it: members are built
// in this order and destroyed in reverse, so the model never outlives its board.
class GpsConfRun : public testing::Test
{
protected:
    BoardSim::CSimBoard board;
    SimGps::CGpsControlModel control{board};

    void SetUp() override
    {
        ASSERT_TRUE(control.bAttached());
        // Whatever an earlier run left in the driver.
        std::lock_guard<std::mutex> lock(board.mutex());
        // Neither value is one that a configuring run is expected to leave: the tests look for
        // types 2 and 4 to 8, and for versions other than "old".
        board.gps.m_iReceiverType = 1;
        board.gps.m_strReceiverVersion = "old";
    }
    int driverType()
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        return board.gps.m_iReceiverType;
    }
    std::string driverVersion()
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        return board.gps.m_strReceiverVersion;
    }
};
} // namespace

// With no options GGA runs at 5 Hz and the other sentences are switched off with rate 0. Each rate
// command is expected twice, and the ZDA one, last of them, three times.
TEST_F(GpsConfRun, CsiReceiverWithDefaults)
{
    SimGps::CSimReceiver rx(SimGps::EKind::Csi, HostPaths::device(kPort));
    ASSERT_TRUE(rx.bOk());
    const SRun r = run({kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing CSI receiver\n")) << r.out;
    vHearLast(rx, "$JWAASPRN,,,AUTO");
    EXPECT_EQ(heardFrom(rx, "$JASC,GPGGA,5"), concat({repeat("$JASC,GPGGA,5", 2),
                                                      repeat("$JASC,GPGSA,0", 2),
                                                      repeat("$JASC,GPGSV,0", 2),
                                                      repeat("$JASC,GPVTG,0", 2),
                                                      repeat("$JASC,GPZDA,0", 3),
                                                      {"$JDIFF,WAAS", "$JWAASPRN,,,AUTO"}}));
    // The list of heard lines has no entry for the empty line sent before the satellite choice, so
    // that one is checked in the raw bytes.
    const std::vector<uint8_t> raw = rx.rawBytes();
    const std::string text(raw.begin(), raw.end());
    EXPECT_TRUE(has(text, "\r\n$JASC,GPZDA,0\r\n\r\n$JDIFF,WAAS\r\n$JWAASPRN,,,AUTO\r\n")) << text;
    // The satellite choice waits a second after the last rate.
    const std::vector<SimGps::SReceived> got = rx.received();
    // The last three entries are the final rate command, $JDIFF and $JWAASPRN. The gap is measured
    // between the first two of these, with 0.05 s of tolerance on the one-second pause.
    ASSERT_GE(got.size(), 2U);
    EXPECT_GE(got[got.size() - 2].dSeconds - got[got.size() - 3].dSeconds, 0.95);
    EXPECT_EQ(driverType(), 5);
    EXPECT_EQ(driverVersion(), "6.3Hx");
    // The console's reading of the driver agrees.
    EXPECT_TRUE(SVFamily::GPS::bIsCsiReceiver());
    EXPECT_EQ(SVFamily::GPS::eGetReceiverType(), 4);
}

TEST_F(GpsConfRun, V1ReceiverFoundAt9600IsMovedTo19200First)
{
    SimGps::CSimReceiver rx(SimGps::EKind::V1, HostPaths::device(kPort), 9600);
    ASSERT_TRUE(rx.bOk());
    const SRun r = run({kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing V1 receiver\n")) << r.out;
    // The default 5 Hz becomes a period for this receiver: 1 / 5 = 0.2 s. The old log is removed
    // before the new one is requested.
    const Strings gga = {"UNLOG GPGGA", "LOG GPGGALONG ONTIME 0.2"};
    vHearLast(rx, "sbascontrol disable");
    EXPECT_EQ(heardFrom(rx, "COM 19200"), concat({{"COM 19200"},
                                                  gga,
                                                  {"GGAQUALITY 1 WAAS 2"},
                                                  gga,
                                                  gga,
                                                  repeat("UNLOG GPGSA", 2),
                                                  repeat("UNLOG GPGSV", 2),
                                                  repeat("UNLOG GPVTG", 2),
                                                  repeat("UNLOG GPZDA", 3),
                                                  {"sbascontrol disable"}}));
    // The switch went out at 9600, everything after it at 19200.
    bool bSwitched = false;
    // The comparison above covers only the text, so this loop checks the line rate at which each
    // command arrived. Commands before the switch are left unchecked, because the search for the
    // receiver may try several rates.
    for (const SimGps::SReceived& got : rx.received())
    {
        if (got.text == "COM 19200")
        {
            EXPECT_EQ(got.lLineBaud, 9600);
            bSwitched = true;
        }
        else if (bSwitched)
        {
            EXPECT_EQ(got.lLineBaud, 19200) << got.text;
        }
    }
    // Without this the loop would also pass if the switch command had never been received.
    EXPECT_TRUE(bSwitched);
    EXPECT_EQ(rx.lBaud(), 19200);
    EXPECT_EQ(driverType(), 6);
    EXPECT_EQ(driverVersion(), "");
    EXPECT_FALSE(SVFamily::GPS::bIsCsiReceiver());
}

// The summary lists the satellites in ascending order, while the assignments run the other way:
// 135 goes to channel 12 and 133 to channel 13.
TEST_F(GpsConfRun, OemStarWithTwoSbasSatellites)
{
    SimGps::CSimReceiver rx(SimGps::EKind::OemStar, HostPaths::device(kPort), 9600);
    ASSERT_TRUE(rx.bOk());
    const SRun r = run({"-p", "133", "-p", "135", kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing OEM-Star receiver\n")) << r.out;
    EXPECT_TRUE(has(r.out, "\n  PRNs          133 135 \n")) << r.out;
    const Strings heard = rx.heardLines();
    // Guards the step back of four entries below, which would otherwise leave the front of a
    // shorter list.
    ASSERT_GE(heard.size(), 4U);
    EXPECT_EQ(Strings(heard.end() - 4, heard.end()), (Strings{"psrdiffsource sbas", "sbascontrol enable auto 0 none",
                                                              "ASSIGN 12 135 0 500", "ASSIGN 13 133 0 500"}));
    // Found after it was asked for 19200 at 9600: no further rate change.
    EXPECT_TRUE(heardFrom(rx, "COM 19200").empty());
    EXPECT_TRUE(heardFrom(rx, "log chanconfiglista once").empty());
    EXPECT_EQ(driverType(), 7);
    EXPECT_EQ(driverVersion(), "010201");
}

TEST_F(GpsConfRun, OemStarGKeepsAMatchingChannelLayout)
{
    SimGps::CSimReceiver rx(SimGps::EKind::OemStarG, HostPaths::device(kPort));
    ASSERT_TRUE(rx.bOk());
    rx.vSetPortPrefix(true);
    // The receiver already has the layout that -S calls for. The program should ask for the
    // current layout, find 3, and send no selectchanconfig.
    rx.vSetChanConfig(3);
    // GPS + GLONASS: no SBAS step at all.
    const SRun r = run({"-S", "-p", "131", kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing OEM-StarG receiver\n")) << r.out;
    EXPECT_FALSE(heardFrom(rx, "log chanconfiglista once").empty());
    for (const std::string& l : rx.heardLines())
    {
        EXPECT_FALSE(l.starts_with("selectchanconfig")) << l;
        EXPECT_FALSE(l.starts_with("sbascontrol") || l.starts_with("ASSIGN") || l.starts_with("psrdiff")) << l;
    }
    // Counting from the first of these to the end gives exactly three lines, so nothing else
    // follows the last sentence setting. The -p 131 option therefore has no effect with -S.
    EXPECT_EQ(heardFrom(rx, "UNLOG GPZDA").size(), 3U);
    EXPECT_EQ(driverType(), 8);
    EXPECT_EQ(driverVersion(), "010201");
}

TEST_F(GpsConfRun, NovatelReceiverGetsTheRatesSentenceAndMessages)
{
    SimGps::CSimReceiver rx(SimGps::EKind::Novatel, HostPaths::device(kPort));
    ASSERT_TRUE(rx.bOk());
    const SRun r = run({"-z", kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing Novatel receiver\n")) << r.out;
    const Strings heard = heardFrom(rx, "$PMCAG,004,908*5D");
    ASSERT_FALSE(heard.empty());
    // ZDA at 0.2 Hz goes as a 5 s period.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "$PMCAG,005,0,GGA,999,GSA,000,GSV,000,VTG,000,ZDA,005*2D"), 3);
    // This message is binary, so it is compared with the bytes of each received entry and not with
    // the text lines.
    const std::vector<uint8_t> m110 = {0x01, 0x6E, 0x91, 0x01, 0x40, 0x41, 0x01};
    int iMessages110 = 0;
    for (const SimGps::SReceived& got : rx.received())
        iMessages110 += got.bytes == m110 ? 1 : 0;
    EXPECT_EQ(iMessages110, 4);
    EXPECT_EQ(driverType(), 4);
    EXPECT_EQ(driverVersion(), "");
}

TEST_F(GpsConfRun, NoReceiverLeavesTheKindUnknown)
{
    // This peer opens the port but answers nothing, so each probe goes unanswered and the kind
    // stays Unknown, which the driver knows as 2. The run still counts as a success.
    SimSerial::PtyPeer peer(HostPaths::device(kPort));
    ASSERT_TRUE(peer.bOk());
    const SRun r = run({kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "\nInitializing Unknown receiver\n")) << r.out;
    const std::vector<uint8_t> raw = peer.takeAvailable();
    const std::string text(raw.begin(), raw.end());
    // The Novatel probe is the last thing said.
    EXPECT_TRUE(text.ends_with("$PMCAG,004,908*5D\r\n")) << text.substr(text.size() > 60 ? text.size() - 60 : 0);
    EXPECT_EQ(driverType(), 2);
    EXPECT_EQ(driverVersion(), "");
}

// With -x the port is still opened, yet not one byte may be written to it, even though a satellite
// was given. The driver is told the Unknown type and an empty version.
TEST_F(GpsConfRun, WithoutConfiguringOnlyTheDriverIsTold)
{
    SimSerial::PtyPeer peer(HostPaths::device(kPort));
    ASSERT_TRUE(peer.bOk());
    const SRun r = run({"-x", "-p", "131", kPort});
    EXPECT_EQ(r.iExit, 0) << r.err;
    EXPECT_TRUE(has(r.out, "Initializing driver without configuring GPS for port /dev/ttymxc1\n")) << r.out;
    EXPECT_FALSE(has(r.out, "Need to configure"));
    EXPECT_TRUE(has(r.out, "opened " + HostPaths::device(kPort))) << r.out;
    EXPECT_TRUE(peer.takeAvailable().empty());
    EXPECT_EQ(driverType(), 2);
    EXPECT_EQ(driverVersion(), "");
    // Taken only now because driverType() and driverVersion() lock the same mutex themselves.
    // Holding it any earlier in this thread would block them.
    std::lock_guard<std::mutex> lock(board.mutex());
    EXPECT_EQ(control.m_lastVersionBytes, std::vector<uint8_t>(60, 0));
    EXPECT_EQ(control.m_iTypeCalls, 1);
}

// No peer stands behind the port here, so the open fails. The version is still "old", which shows
// that the program gave up before sending the driver a version.
TEST_F(GpsConfRun, PortThatDoesNotOpenEndsWithOne)
{
    const SRun r = run({"-x", kPort});
    EXPECT_EQ(r.iExit, 1);
    EXPECT_TRUE(has(r.err, "open com port: ")) << r.err;
    EXPECT_EQ(driverVersion(), "old");
}

// The fixture is not used because it would attach the control device. A failed driver call is
// reported on standard error but leaves the exit code at 0.
TEST(GpsConfDriver, MissingControlDeviceIsReportedAndTheRunSucceeds)
{
    BoardSim::CSimBoard board;
    SimSerial::PtyPeer peer(HostPaths::device(kPort));
    const SRun r = run({"-x", kPort});
    EXPECT_EQ(r.iExit, 0);
    EXPECT_TRUE(has(r.err, "open gps_ctl: ")) << r.err;
}

TEST(GpsConfCommandLine, UsageErrorsAndHelp)
{
    struct Case
    {
        Strings args;
        int iExit;
        std::string err;
    };
    // Help succeeds only when a port is given as well. One bad satellite number ends the run even
    // if a good one follows it. The values 1e300 and -1e39 are finite as double but lie outside
    // the range of float, and the last case shows that options after the port are still parsed.
    const std::vector<Case> cases = {
        {{}, 1, ""},
        {{"-h", kPort}, 0, ""},
        {{"-h"}, 1, ""},
        {{"-U", "-C", kPort}, 1, ""},
        {{"-p", "119", kPort}, 1, "Invalid PRN# (119)\n"},
        {{"-p", "159", "-p", "130", kPort}, 1, "Invalid PRN# (159)\n"},
        {{"-p", "x", kPort}, 1, "Invalid PRN# (x)\n"},
        {{"-F", "abc", kPort}, 1, "Invalid GGA frequency (abc)\n"},
        {{"-F", "0", kPort}, 1, "Invalid GGA frequency (0)\n"},
        {{"-F", "-5", kPort}, 1, "Invalid GGA frequency (-5)\n"},
        {{"-A", "1e300", kPort}, 1, "Invalid GSA frequency (1e300)\n"},
        {{"-G", "-1e39", kPort}, 1, "Invalid GSV frequency (-1e39)\n"},
        {{"-V", "inf", kPort}, 1, "Invalid VTG frequency (inf)\n"},
        {{"-Z", "nan", kPort}, 1, "Invalid ZDA frequency (nan)\n"},
        {{"-q", kPort}, 1, "invalid option"},
        {{kPort, "-A"}, 1, "requires an argument"},
    };
    for (const Case& c : cases)
    {
        const SRun r = run(c.args);
        std::string what;
        for (const std::string& a : c.args)
            what += a + " ";
        EXPECT_EQ(r.iExit, c.iExit) << what;
        EXPECT_TRUE(r.out.starts_with(std::string("Usage: ") + GPSCONF_PROGRAM + " [options] port          \n"))
            << what << r.out;
        EXPECT_TRUE(has(r.err, c.err)) << what << r.err;
        // An empty text is found in any output, so the check above proves nothing for these cases.
        // They must leave standard error completely empty.
        if (c.err.empty())
        {
            EXPECT_EQ(r.err, "") << what;
        }
        EXPECT_FALSE(has(r.out, "Need to configure")) << what;
    }
}

TEST(GpsConfCommandLine, UsageText)
{
    const SRun r = run({"-h", kPort});
    const Strings lines = outLines(r.out);
    ASSERT_EQ(lines.size(), 21U);
    const Strings texts = {"   Options:",
                           "       -0    Permit RTCM type 0 messages.",
                           "       -a    Output GSA strings",
                           "       -A #  Frequency of GSA strings",
                           "       -C    Allow corrected GPS data only.",
                           "       -F #  Frequency of GGA messages",
                           "       -g    Output GSV strings",
                           "       -G #  Frequency of GSV messages",
                           "       -p #  PRN number that should be enabled",
                           "       -U    Allow uncorrected GPS data only.",
                           "       -S    Allow GPS+GLONASS data only",
                           "       -v    Output VTG strings",
                           "       -V #  Frequency of VTG strings",
                           "       -x    Don't configure receiver,",
                           "             just update the driver.",
                           "       -z    Output ZDA strings",
                           "       -Z #  Frequency of ZDA strings",
                           "",
                           "Note- You may only specify one of  -U, -C, or -S"};
    for (size_t i = 0; i < texts.size(); ++i)
    {
        EXPECT_EQ(lines[i + 1].size(), 52U) << i;
        EXPECT_EQ(lines[i + 1].substr(0, texts[i].size()), texts[i]);
        EXPECT_EQ(lines[i + 1].find_first_not_of(' ', texts[i].size()), std::string::npos) << i;
    }
    EXPECT_EQ(lines[20], "");
}

TEST(GpsConfCommandLine, SettingsSummaryAndUnknownPort)
{
    // Satellites are sorted and listed once, so 130, 130, 121 prints as "121 130". The text x
    // after -Z reads as 0, and -U prevails over -S. The port name is checked only after the
    // summary, so the summary appears although the run ends with 1.
    const SRun r = run({"-p", "130", "-p", "130", "-p", "121", "-a", "-A", "1", "-F", "2.5", "-Z", "x", "-S", "-U",
                        "/dev/ttyUSB0", "ignored"});
    EXPECT_EQ(r.iExit, 1);
    EXPECT_EQ(outLines(r.out),
              (Strings{"Need to configure GPS on port /dev/ttyUSB0 with settings:", "  bAllowType0   No",
                       "  bOutputGSA    Yes", "  fGSAFrequency 1", "  fGGAFrequency 2.5", "  PRNs          121 130 ",
                       "  bOutputVTG    No", "  fVTGFrequency 5", "  bOutputGSV    No", "  fGSVFrequency 0",
                       "  bOutputZDA    No", "  fZDAFrequency 0", "  GPS           Uncorrected only"}));
    EXPECT_TRUE(has(r.err, "/dev/ttyUSB0 is not one of /dev/ttymxc0, /dev/ttymxc1, /dev/ttymxc2")) << r.err;
    struct Case
    {
        Strings args;
        const char* pcGps;
    };
    // -S also gives way to -C, here with the options in the opposite order. With neither -U, -C
    // nor -S the summary says Any.
    for (const Case& c : {Case{{"-C"}, "Corrected only"}, Case{{"-C", "-S"}, "Corrected only"},
                          Case{{"-S"}, "GPS + GLONASS"}, Case{{}, "Any"}})
    {
        Strings args = c.args;
        args.push_back("/dev/ttyS0");
        const Strings out = outLines(run(args).out);
        ASSERT_EQ(out.size(), 13U);
        EXPECT_EQ(out[12], std::string("  GPS           ") + c.pcGps);
        // Without -Z the ZDA rate keeps its default of 0.2, in contrast to the 0 in the run above.
        EXPECT_EQ(out[11], "  fZDAFrequency 0.2");
    }
}

TEST_F(GpsConfRun, OemStarGChangesItsChannelsThenHearsNothingFor20s)
{
    SimGps::CSimReceiver rx(SimGps::EKind::OemStarG, HostPaths::device(kPort));
    ASSERT_TRUE(rx.bOk());
    // In-process, so the long pause can be skipped: what the receiver has heard when it starts is
    // what it heard before the silence.
    Strings heardAtPause;
    // Pauses under 20 s really elapse, since the receiver works in real time. The long one is
    // replaced by a wait until the layout command has arrived, followed by a copy of everything
    // heard so far.
    GpsConf::vSetPauseHook(
        [&](unsigned ms)
        {
            if (ms < 20000)
            {
                Shims::Sleep(ms);
                return;
            }
            TestEnv::bEventually([&] { return !heardFrom(rx, "selectchanconfig 3").empty(); });
            heardAtPause = rx.heardLines();
        });
    // The entry function takes pointers to writable characters, so the arguments are held in
    // strings of their own, which must outlive the call.
    std::string program = GPSCONF_PROGRAM;
    std::string gpsGlonass = "-S";
    std::string port = kPort;
    char* argv[] = {program.data(), gpsGlonass.data(), port.data(), nullptr};
    testing::internal::CaptureStdout();
    const int iExit = GpsConf::iRun(3, argv);
    const std::string out = testing::internal::GetCapturedStdout();
    // The hook refers to local variables of this test, so it has to be removed before they go out
    // of scope.
    GpsConf::vSetPauseHook(nullptr);
    EXPECT_EQ(iExit, 0);
    EXPECT_TRUE(has(out, "\nInitializing OEM-StarG receiver\n")) << out;
    ASSERT_FALSE(heardAtPause.empty());
    EXPECT_EQ(heardAtPause.back(), "selectchanconfig 3");
    EXPECT_EQ(rx.iChanConfig(), 3);
    // The layout command was the last line before the pause, so the entry after it is the first
    // thing sent once the silence is over: the start of the sentence settings.
    const Strings after = heardFrom(rx, "selectchanconfig 3");
    ASSERT_GE(after.size(), 2U);
    EXPECT_EQ(after[1], "UNLOG GPGGA");
    EXPECT_EQ(driverType(), 8);
}

}  // namespace GpsConfRunTestFile
