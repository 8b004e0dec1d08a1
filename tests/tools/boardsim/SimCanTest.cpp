/*
 * Drives the CAN calls over a simulated bus, first within one process and then between separate
 * programs. Raw endpoints stand beside the library's own, so a frame sent on one side is checked
 * on the other. The tests that build their own board wait until it has accepted the expected
 * number of endpoints before the first frame, because a later one could miss it. Child programs
 * write to a pipe, and their first line, such as "attached" or "ready", tells the test when to go
 * on.
 */
#include "LibSVFamily/SvCan.h"
#include "PythonOracle.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace CAN = SVFamily::CAN;

// posix_spawn takes the environment as an argument, and POSIX leaves it to the program to declare
// this variable.
extern char** environ;

namespace
{
// Bound of every wait for something that must come: generous, so a loaded machine never fails it.
constexpr int kWaitMs = 20000;

// The board thread accepts endpoints in its own time.
void vWaitEndpoints(BoardSim::CSimBoard& board, int n)
{
    // The wait ends at n or more, so one endpoint too many fails the exact check below at once
    // instead of running into the time limit.
    EXPECT_TRUE(TestEnv::bEventually([&] { return board.iCanEndpoints() >= n; }));
    ASSERT_EQ(board.iCanEndpoints(), n);
}

// False on a timeout and on a read that is not one whole frame. A timeout of 0 takes only what is
// already waiting.
bool bReadFrame(int fd, can_frame& f, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) != 1)
        return false;
    return read(fd, &f, sizeof(f)) == sizeof(f);
}

// The identifier goes in unchanged, so callers add the flag bits themselves: 0x98EFFF10 is
// 0x18EFFF10 with the extended flag 0x80000000. The data must fit the frame's eight bytes.
can_frame frame(uint32_t id, std::initializer_list<uint8_t> data)
{
    can_frame f{};
    f.can_id = id;
    f.can_dlc = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data);
    return f;
}

// Starts a program with its standard output on a pipe.
pid_t spawn(const std::vector<std::string>& argv, int& outFd)
{
    int p[2];
    if (pipe(p) != 0)
        return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which outlive the posix_spawn call.
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // The program is not looked up in PATH, so argv[0] must be a path. Failure comes back as the
    // return value.
    const int r = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's write end closed, the reader sees the end of the output once the child is
    // gone.
    close(p[1]);
    outFd = p[0];
    return r == 0 ? pid : -1;
}

// Reads one byte at a time so that nothing behind the newline is swallowed before the next call.
// The timeout counts anew for each byte; on a timeout or the end of output the text so far is
// returned, just like a full line.
std::string readLine(int fd, int timeoutMs)
{
    std::string s;
    char c;
    while (true)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1 || read(fd, &c, 1) != 1 || c == '\n')
            return s;
        s.push_back(c);
    }
}

// Nobody reads the output, so it must fit in the pipe or the wait never ends. The read end stays
// open until the program has exited, so its writes do not fail. Death by a signal gives -1.
int run(const std::vector<std::string>& argv)
{
    int out = -1;
    const pid_t pid = spawn(argv, out);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(SimCan, SendPutsFramesOnTheBusButNeverBackToTheSender)
{
    BoardSim::CSimBoard board;
    ASSERT_NE(CAN::iGetFd(), -1);
    const int peer = board.iAttachCan();
    vWaitEndpoints(board, 2);

    const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case
    {
        uint32_t id;
        int length, format;
        uint32_t word;
        int dlc;
    };
    // An extended send gains the flag 0x80000000, so 0x18EFFFC0 arrives as 0x98EFFFC0. The length
    // is held to 0..8: 12 arrives as 8 and -3 as 0.
    for (const Case& c : {Case{0x18EFFFC0, 8, 1, 0x98EFFFC0, 8}, Case{0x123, 3, 0, 0x123, 3},
                          Case{0x18EFFFC0, 12, 1, 0x98EFFFC0, 8}, Case{0x18EFFFC0, -3, 1, 0x98EFFFC0, 0}})
    {
        for (int timeout : {-1, 0, 50})
        {
            ASSERT_TRUE(CAN::bSend(c.id, data, c.length, c.format, timeout));
            can_frame f{};
            ASSERT_TRUE(bReadFrame(peer, f, kWaitMs));
            EXPECT_EQ(f.can_id, c.word);
            EXPECT_EQ(f.can_dlc, c.dlc);
            EXPECT_EQ(std::memcmp(f.data, data, c.dlc), 0);
        }
    }
    uint32_t id;
    uint8_t buf[8];
    int len;
    bool ext;
    // The zero timeout looks only at what is already waiting after the twelve sends, four cases by
    // three timeouts.
    EXPECT_FALSE(CAN::bReceive(id, buf, len, ext, 0));
    close(peer);
}

TEST(SimCan, ReceiveMasksTheIdentifierAndLogsErrorFrames)
{
    BoardSim::CSimBoard board;
    ASSERT_NE(CAN::iGetFd(), -1);
    const int peer = board.iAttachCan();
    const int quiet = board.iAttachCan(); // no error filter: never sees error frames
    vWaitEndpoints(board, 3);

    uint32_t id = 0;
    uint8_t buf[8] = {};
    int len = 0;
    bool ext = false;
    can_frame f = frame(0x98EFFF10, {0xAA});
    // sizeof(can_frame) is 16: a frame is always written whole.
    ASSERT_EQ(write(peer, &f, sizeof(f)), 16);
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    EXPECT_EQ(id, 0x18EFFF10U);
    EXPECT_TRUE(ext);
    EXPECT_EQ(len, 1);
    // A standard frame without data right after an extended one shows that ext and len are set
    // anew and do not keep true and 1.
    f = frame(0x123, {});
    ASSERT_EQ(write(peer, &f, sizeof(f)), 16);
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    EXPECT_EQ(id, 0x123U);
    EXPECT_FALSE(ext);
    EXPECT_EQ(len, 0);

    // Error frames come only after the filter is set.
    board.vInjectCanFrame(frame(0x20000004, {0, 8, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(CAN::bReceive(id, buf, len, ext, 100));
    CAN::vSetErrorFilter(true);
    // The board thread serves an endpoint's packets in order: once a frame sent after the filter
    // has gone round, the filter is in place.
    const uint8_t mark[1] = {0x5A};
    ASSERT_TRUE(CAN::bSend(0x7FF, mark, 1, 0, -1));
    ASSERT_TRUE(bReadFrame(peer, f, kWaitMs));
    EXPECT_EQ(f.can_id, 0x7FFU);
    testing::internal::CaptureStdout();
    board.vInjectCanFrame(frame(0x20000004, {0, 8, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    // The error flag 0x20000000 is masked off as well, which leaves the error class 0x004.
    EXPECT_EQ(id, 0x004U);
    EXPECT_EQ(len, 8);
    board.vInjectCanFrame(frame(0x20000006, {0, 8, 0, 0, 0, 0, 0, 0})); // lost arbitration: no log
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    // The capture spans both error frames, so the exact text also proves that the second one added
    // nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "$DUDO,CAN_TX_Error,Kernel\n$DUDO,20000004,8,0008000000000000\n");
    // Everything the quiet endpoint got (the injected frames were forwarded before the calls returned).
    can_frame seen{};
    int frames = 0;
    while (bReadFrame(quiet, seen, 0))
    {
        ++frames;
        EXPECT_FALSE(seen.can_id & CAN_ERR_FLAG) << std::hex << seen.can_id;
    }
    EXPECT_EQ(frames, 3); // the two written by the peer and the mark
    close(peer);
    close(quiet);
}

TEST(SimCan, TwoProgramsExchangeFramesAndTheTraceReadsBack)
{
    BoardSim::CSimBoard board;
    const std::string trace = TestEnv::root() + "/can0.log";
    // Both logs are set before the first frame, as the checks at the end expect them to hold every
    // frame.
    ASSERT_TRUE(board.bSetCanTrace(trace));
    const std::string timing = TestEnv::root() + "/timing.log";
    ASSERT_TRUE(board.bSetTimingLog(timing));
    ASSERT_NE(CAN::iGetFd(), -1);

    int out = -1;
    const pid_t dumper = spawn({SV_BOARDSIM_CANTOOL, "dump", "-n", "1", "-t", "20000"}, out);
    ASSERT_GT(dumper, 0);
    EXPECT_EQ(readLine(out, kWaitMs), "attached");
    vWaitEndpoints(board, 2);

    const uint8_t data[3] = {0x01, 0xA2, 0xFF};
    ASSERT_TRUE(CAN::bSend(0x18EFFFC0, data, 3, 1, -1));
    EXPECT_EQ(readLine(out, kWaitMs), "18EFFFC0#01A2FF");
    int status = 0;
    // The dumper is not killed: it has to end by itself after the one frame asked for with -n 1.
    waitpid(dumper, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(out);

    EXPECT_EQ(run({SV_BOARDSIM_CANTOOL, "send", "0CF00400#1122334455667788", "7DF#02"}), 0);
    uint32_t id = 0;
    uint8_t buf[8] = {};
    int len = 0;
    bool ext = false;
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    EXPECT_EQ(id, 0x0CF00400U);
    EXPECT_TRUE(ext);
    EXPECT_EQ(len, 8);
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    EXPECT_EQ(id, 0x7DFU);
    EXPECT_FALSE(ext);
    // A malformed frame gives status 2 and puts nothing on the bus; the listing below has just the
    // three good frames.
    EXPECT_EQ(run({SV_BOARDSIM_CANTOOL, "send", "XYZ#01"}), 2);

    // The trace in candump's log format, read by an outside reader.
    const PythonOracle::SResult listing = PythonOracle::runScript(
        "import sys, can\n"
        "for m in can.CanutilsLogReader(sys.argv[1]):\n"
        "    print('%X %d %s %s' % (m.arbitration_id, m.is_extended_id, m.channel, m.data.hex()))\n",
        {trace});
    EXPECT_EQ(listing.status, 0);
    // The script prints identifiers without leading zeros, so 0CF00400 reads CF00400 here but
    // keeps its zero in the timing log.
    EXPECT_EQ(listing.text, "18EFFFC0 1 can0 01a2ff\n"
                            "CF00400 1 can0 1122334455667788\n"
                            "7DF 0 can0 02\n");

    // The timing log has the same frames, each behind a monotonic time in microseconds.
    std::ifstream in(timing);
    std::vector<std::string> frames;
    long long last = 0;
    long long us = 0;
    std::string bus, frame;
    while (in >> us >> bus >> frame)
    {
        // Two frames may share a microsecond, so equal times pass.
        EXPECT_GE(us, last);
        last = us;
        frames.push_back(bus + " " + frame);
    }
    EXPECT_EQ(frames,
              (std::vector<std::string>{"can0 18EFFFC0#01A2FF", "can0 0CF00400#1122334455667788", "can0 7DF#02"}));
}

TEST(SimCan, DaemonCarriesFramesBetweenTwoTools)
{
    const std::string folder = TestEnv::root() + "/board";
    int dout = -1;
    const pid_t daemon = spawn({SV_BOARDSIM_DAEMON, "--folder", folder}, dout);
    ASSERT_GT(daemon, 0);
    EXPECT_EQ(readLine(dout, kWaitMs), "ready " + folder);
    // Must come before the dumper starts, since spawn hands the environment of that moment to the
    // child. The 1 replaces a value left from before.
    setenv("SV_BOARDSIM", folder.c_str(), 1);

    int out = -1;
    const pid_t dumper = spawn({SV_BOARDSIM_CANTOOL, "dump", "-n", "1", "-t", "20000"}, out);
    EXPECT_EQ(readLine(out, kWaitMs), "attached");
    // The daemon accepts a bus's endpoints in the order they connected, and reads a sender's frame
    // only after accepting it: the dumper's endpoint and ours, opened first, hear the frame.
    ASSERT_NE(CAN::iGetFd(), -1);
    EXPECT_EQ(run({SV_BOARDSIM_CANTOOL, "send", "18FF0102#0A0B"}), 0);
    EXPECT_EQ(readLine(out, kWaitMs), "18FF0102#0A0B");
    // Our own endpoint heard it too.
    uint32_t id = 0;
    uint8_t buf[8] = {};
    int len = 0;
    bool ext = false;
    ASSERT_TRUE(CAN::bReceive(id, buf, len, ext, kWaitMs));
    EXPECT_EQ(id, 0x18FF0102U);
    int status = 0;
    waitpid(dumper, &status, 0);
    close(out);
    kill(daemon, SIGTERM);
    waitpid(daemon, &status, 0);
    // A daemon simply killed by SIGTERM would fail WIFEXITED, so it has to catch the signal and
    // leave with status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(dout);
}
