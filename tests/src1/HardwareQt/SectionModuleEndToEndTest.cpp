// The console side in this process, the section module in the board daemon: two processes on one
// virtual bus, checked through the daemon's candump trace read by python3-can.
#include "HardwareQt/PvaProvider.h"
#include "PythonOracle.h"
#include "TestEnv.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the daemon
// inherits this process's environment.
extern char** environ;

namespace SectionModuleEndToEndTestFile {

namespace
{
// Reads one byte at a time, so nothing after the newline is taken from the pipe. The timeout
// applies to each byte, not to the line. On a timeout, an error or a closed pipe the text so far
// is returned, so callers must compare the whole line.
std::string readLine(int fd, int timeoutMs)
{
    std::string s;
    char c;
    for (;;)
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1 || read(fd, &c, 1) != 1 || c == '\n')
            return s;
        s.push_back(c);
    }
}

bool bLoopUntil(const std::function<bool()>& done)
{
    return TestEnv::bEventually([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    });
}

// Ends the daemon this test started, also when an assertion leaves early.
struct SDaemon
{
    pid_t pid = -1;
    ~SDaemon() { vStop(); }
    void vStop()
    {
        // Makes a second call harmless, as when the destructor follows an explicit stop. It also
        // keeps kill from getting 0 or -1, which would signal a whole group of processes.
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        int st = 0;
        // Blocks until the daemon has exited, so its trace is no longer being written when the
        // test reads it.
        waitpid(pid, &st, 0);
        pid = -1;
    }
};

SwathManager::SectionsStatus sections(std::initializer_list<unsigned> on)
{
    SwathManager::SectionsStatus s;
    // Sections are numbered from 1 and bits from 0: {1, 3} sets bits 0 and 2, which is the 05 in
    // the frames below.
    for (unsigned n : on)
        s.setBit(n - 1, true);
    return s;
}
} // namespace

TEST(SectionModuleEndToEnd, ScriptedSectionsThroughTheBoardDaemon)
{
    const std::string folder = TestEnv::root() + "/board";
    const std::string trace = TestEnv::root() + "/can0.log";
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The daemon's standard output becomes the write end of the pipe, where the ready line is read
    // from.
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    std::vector<std::string> argv = {SV_BOARDSIM_DAEMON, "--folder", folder, "--trace", trace, "--section-module", "180"};
    std::vector<char*> args;
    // The pointers refer to the strings in argv, so argv must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    // Declared before the spawn, so an assertion that leaves the test later still stops the
    // process.
    SDaemon daemon;
    ASSERT_EQ(posix_spawn(&daemon.pid, args[0], &fa, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's write end closed, a daemon that dies early closes the pipe and readLine
    // returns at once instead of using up its 20 seconds.
    close(p[1]);
    ASSERT_EQ(readLine(p[0], 20000), "ready " + folder);
    // Set before the provider is first fetched in this process, and only once the daemon has
    // reported this folder as ready.
    setenv("SV_BOARDSIM", folder.c_str(), 1);

    int argc = 1;
    char arg0[] = "test";
    char* qargv[] = {arg0, nullptr};
    QCoreApplication app(argc, qargv);
    auto* pva = VaxmorModules::pvaProvider();
    QSignalSpy status(pva, &VaxmorModules::PvaProvider::boomStatusChanged);
    ASSERT_TRUE(bLoopUntil([&] { return pva->activeProvider() == VaxmorModules::PvaProvider::Sdm; }));

    // The script: automatic on, sections 1 and 3, then 2, then all off.
    pva->setAutoMode(true);
    const SwathManager::SectionsStatus steps[] = {sections({1, 3}), sections({2}), sections({})};
    for (const auto& s : steps)
    {
        pva->setBoomStatus(s);
        // Each state must be reported back before the next is sent, so the frames of the three
        // steps cannot mix in the trace.
        ASSERT_TRUE(bLoopUntil([&] { return pva->sectionStatus() == s; }));
    }
    EXPECT_EQ(status.count(), 3);
    daemon.vStop();
    close(p[0]);

    const PythonOracle::SResult listing = PythonOracle::runScript(
        "import sys, can\n"
        "for m in can.CanutilsLogReader(sys.argv[1]):\n"
        "    print('%08X %s' % (m.arbitration_id, m.data.hex()))\n",
        {trace});
    ASSERT_TRUE(listing.bOk()) << listing.text;
    // In this order on the bus (the once-a-second refresh may come between them).
    const std::vector<std::string> expected = {
        "18EFFFC0 01",
        "18EFC0B4 01012c62",
        "18EFFFC0 0201",
        "18EFFFC0 00050000",
        "18EFC0B4 0005000000 80ff",
        "18EFFFC0 00020000",
        "18EFC0B4 0002000000 80ff",
        "18EFFFC0 00000000",
        "18EFC0B4 0000000000 80ff",
    };
    const auto lines = listing.lines();
    // Walks through the trace and moves on only when the next expected frame appears, so frames in
    // between are skipped but the order must hold. Address 180 is 0xB4, the ending of the module's
    // ids.
    size_t next = 0;
    for (const auto& l : lines)
    {
        std::string want = next < expected.size() ? expected[next] : std::string();
        want.erase(std::remove(want.begin() + 9, want.end(), ' '), want.end());
        if (next < expected.size() && l == want)
            ++next;
    }
    EXPECT_EQ(next, expected.size()) << listing.text;
}

}  // namespace SectionModuleEndToEndTestFile
