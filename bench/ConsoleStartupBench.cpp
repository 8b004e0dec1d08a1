// Start-up of the console program to its first frame: quenmark started as a process on the
// offscreen platform against the board daemon replaying the field drive, timed from the spawn to
// the end of the main window's first paint. That moment is marked by the run harness's line
// "$DUDO,INF,RunHarness,First frame", logged on the turn of the event loop after the paint; the
// time to the "Start GUI." line (main window about to be shown) and the console's own "Total
// startup time" are reported beside it. Each run is then hung up and waited for, untimed.
//
// The install root is kept from run to run, so every start after the first reads the settings it
// wrote, as a console in use does.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string g_root;

// A child with its standard output on a pipe; the rest of its output goes where ours goes.
struct SChild
{
    pid_t pid = -1;
    int out = -1;
    std::string pending;

    bool bStart(const std::vector<std::string>& argv)
    {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, p[1], 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int r = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        close(p[1]);
        out = p[0];
        if (r != 0)
            pid = -1;
        return r == 0;
    }

    // The next line, or nothing when the child closed its output or the bound passed.
    std::optional<std::string> optLine(Clock::time_point until)
    {
        for (;;)
        {
            const size_t eol = pending.find('\n');
            if (eol != std::string::npos)
            {
                std::string line = pending.substr(0, eol);
                pending.erase(0, eol + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            pollfd p{out, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1)
                return std::nullopt;
            char buf[4096];
            const ssize_t n = read(out, buf, sizeof(buf));
            if (n <= 0)
                return std::nullopt;
            pending.append(buf, static_cast<size_t>(n));
        }
    }

    // Ends the child with the signal and reaps it; its exit code, or -1 when a signal ended it.
    int iEnd(int sig)
    {
        if (pid <= 0)
            return -1;
        kill(pid, sig);
        // Keep reading, so a child logging its shutdown never blocks on a full pipe.
        while (optLine(Clock::now() + std::chrono::seconds(30)))
        {
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        pid = -1;
        close(out);
        out = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// The console sets the system clock from the drive's first GPS date, and it thinks it runs on the
// console board: as root it runs without the right to set the clock, so the host's stays as it is.
std::vector<std::string> consoleArgv()
{
    if (::geteuid() == 0)
        return {"/usr/bin/setpriv", "--bounding-set=-sys_time", "--", SV_QUENMARK};
    return {SV_QUENMARK};
}

double dSeconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    const std::string board = g_root + "/board";
    SChild boardd;
    if (!boardd.bStart({SV_SVBOARDD, "--folder", board, "--gps", SV_FIELD_DRIVE}) ||
        boardd.optLine(Clock::now() + std::chrono::seconds(20)) != "ready " + board)
    {
        state.SkipWithError("the board daemon did not start");
        return;
    }
    ::setenv("SV_BOARDSIM", board.c_str(), 1);

    double sumGui = 0, sumReported = 0;
    int runs = 0;
    for (auto _ : state)
    {
        SChild console;
        const Clock::time_point t0 = Clock::now();
        if (!console.bStart(consoleArgv()))
        {
            state.SkipWithError("quenmark did not start");
            break;
        }
        std::optional<Clock::time_point> gui, frame;
        double reported = 0;
        const Clock::time_point until = t0 + std::chrono::seconds(60);
        while (!frame)
        {
            const std::optional<std::string> line = console.optLine(until);
            if (!line)
                break;
            if (line->find("$DUDO,INF,Start GUI.") != std::string::npos)
                gui = Clock::now();
            else if (line->find("$DUDO,INF,RunHarness,First frame") != std::string::npos)
                frame = Clock::now();
            else if (line->rfind("Total startup time was ", 0) == 0)
                reported = std::atof(line->c_str() + std::strlen("Total startup time was "));
        }
        if (!frame || !gui)
        {
            console.iEnd(SIGKILL);
            state.SkipWithError("no \"Start GUI.\" or first-frame line from quenmark");
            break;
        }
        state.SetIterationTime(dSeconds(*frame - t0));
        sumGui += dSeconds(*gui - t0);
        sumReported += reported;
        ++runs;
        if (console.iEnd(SIGHUP) != 0)
        {
            state.SkipWithError("quenmark did not end with 0 on SIGHUP");
            break;
        }
    }
    boardd.iEnd(SIGTERM);
    if (runs > 0)
    {
        state.counters["start_gui_s"] = sumGui / runs;
        state.counters["reported_total_s"] = sumReported / runs;
        state.counters["startups"] = runs;
    }
    state.SetLabel("spawn to first frame, offscreen, simulated board");
}
} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/consolestartup-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    g_root = pattern;
    // The console's sandbox: nothing of the host's own install root, USB folder or devices.
    for (const char* sub : {"/install", "/usb", "/dev-root/dev"})
        fs::create_directories(g_root + sub);
    ::setenv("SV_INSTALL_ROOT", (g_root + "/install").c_str(), 1);
    ::setenv("SV_USB_ROOT", (g_root + "/usb").c_str(), 1);
    ::setenv("SV_DEVICE_ROOT", (g_root + "/dev-root").c_str(), 1);
    ::setenv("SVFAM_STDOUT_CONSOLE", "yes", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("SV_DISPLAY", "svga", 1);
    // Arms the harness, which marks the first frame; the bound only ends a console left behind.
    ::setenv("SV_RUN_SECONDS", "600", 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("StartupToFirstFrame", BM_StartupToFirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code e;
    fs::remove_all(g_root, e);
    return 0;
}
