// A day's job under power cuts: the recording program is killed (SIGKILL) at 20 random moments of
// the synthetic 100 ha field and started again each time from the last fix whose append it had
// reported. Every start must load the job's files, give back at least the coverage of that
// append, and the finished day must cover what an uncut day covers.
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kCuts = 20;

// One run of the program, its output read line by line.
class CDay
{
public:
    // With an output file the program writes there and runs on its own; else through a pipe here.
    CDay(const std::string& folder, long from, const std::string& outputFile = std::string())
    {
        if (!outputFile.empty())
        {
            m_pid = ::fork();
            if (m_pid == 0)
            {
                const int fd = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(fd, STDOUT_FILENO);
                vExec(folder, std::to_string(from));
            }
            m_out = m_pid > 0 ? std::fopen("/dev/null", "r") : nullptr;
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // A small pipe keeps the program close behind the lines read, so a kill lands near its cut.
        ::fcntl(fds[0], F_SETPIPE_SZ, 4096);
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            vExec(folder, std::to_string(from));
        }
        ::close(fds[1]);
        m_out = ::fdopen(fds[0], "r");
    }
    ~CDay()
    {
        kill();
        if (m_out)
            std::fclose(m_out);
    }
    CDay(const CDay&) = delete;
    CDay& operator=(const CDay&) = delete;

    bool bStarted() const { return m_pid > 0 && m_out; }

    // The program's next line without its end, past the log lines between them; false at the end
    // of the output.
    bool bLine(std::string& line)
    {
        char buffer[512];
        do
        {
            if (!m_out || !std::fgets(buffer, sizeof buffer, m_out))
                return false;
            line = buffer;
        } while (line.rfind("$DUDO", 0) == 0);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        return true;
    }

    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        reap();
    }

    // Exit status, or 128 + signal.
    int reap()
    {
        if (m_pid <= 0)
            return m_status;
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        m_pid = -1;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return m_status;
    }

private:
    [[noreturn]] static void vExec(const std::string& folder, const std::string& from)
    {
        const char* argv[] = {SV_JOBDAY, "--folder", folder.c_str(), "--from", from.c_str(), nullptr};
        ::execv(SV_JOBDAY, const_cast<char**>(argv));
        ::_exit(127);
    }

    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    int m_status = -1;
};

struct SLine
{
    std::string kind;
    double first = 0.0;
    double second = 0.0;
};

SLine parse(const std::string& line)
{
    SLine out;
    std::istringstream in(line);
    in >> out.kind >> out.first >> out.second;
    return out;
}

// The area an uncut day covered, from the output it left in its file.
double dWholeDay(CDay& day, const std::string& outputFile)
{
    EXPECT_EQ(day.reap(), 0);
    std::ifstream in(outputFile);
    std::string line;
    double done = -1.0;
    while (std::getline(in, line))
        if (parse(line).kind == "done")
            done = parse(line).first;
    return done;
}
} // namespace

TEST(JobDay, EveryRestartAfterAKillResumesTheJobWithItsLastAppend)
{
    const std::string cutFolder = TestEnv::root() + "/cut/Job0";
    // The uncut day runs beside the cut one; its area is read at the end.
    const std::string uncutOutput = TestEnv::root() + "/uncut.out";
    CDay uncut(TestEnv::root() + "/whole/Job0", 0, uncutOutput);
    ASSERT_TRUE(uncut.bStarted());

    std::mt19937 random(20261214);
    long from = 0;
    long total = 0;
    double kept = 0.0; // the area of the last append reported before the kill
    std::vector<long> cuts;
    for (int run = 0; run <= kCuts; ++run)
    {
        CDay day(cutFolder, from);
        ASSERT_TRUE(day.bStarted());
        std::string line;
        ASSERT_TRUE(day.bLine(line));
        const SLine loaded = parse(line);
        ASSERT_EQ(loaded.kind, "loaded") << line;
        // Nothing of what the last reported append held is lost.
        EXPECT_GE(loaded.first, kept - 1e-6 * kept - 0.01) << "start " << run << " from fix " << from;
        if (run == 0)
        {
            total = static_cast<long>(loaded.second);
            ASSERT_GT(total, 10 * kCuts);
            // The moments of the cuts: fixes spread at random over the day.
            std::uniform_int_distribution<long> at(5, total - 2000);
            for (int i = 0; i < kCuts; ++i)
                cuts.push_back(at(random));
            std::sort(cuts.begin(), cuts.end());
        }
        if (run == kCuts)
        {
            double done = -1.0;
            while (day.bLine(line))
                if (parse(line).kind == "done")
                    done = parse(line).first;
            ASSERT_EQ(day.reap(), 0);
            const double whole = dWholeDay(uncut, uncutOutput);
            ASSERT_GT(whole, 900000.0) << "the field is about 100 ha";
            // Fixes after a cut are fed again, so the day covers about what an uncut day covers:
            // each start begins with the sections off, and they need the first fixes and their
            // switch-on delay before they spray again (about 0.7% over the 20 starts).
            std::printf("uncut day %.1f m2, day with %d cuts %.1f m2\n", whole, kCuts, done);
            EXPECT_LE(done, whole + 0.001 * whole);
            EXPECT_GE(done, whole - 0.015 * whole);
            break;
        }

        // Run to the cut's fix, then kill at once: the program is somewhere in the next fixes.
        long lastFix = from;
        double lastArea = kept;
        bool killed = false;
        while (day.bLine(line))
        {
            const SLine l = parse(line);
            ASSERT_NE(l.kind, "error") << line;
            if (l.kind != "fix")
                continue;
            lastFix = static_cast<long>(l.first);
            lastArea = l.second;
            if (!killed && lastFix >= cuts[static_cast<size_t>(run)])
            {
                day.kill();
                killed = true;
            }
        }
        ASSERT_TRUE(killed) << "the day ended before cut " << run;
        // The restart goes on from the last append the program reported: at most the five fixes
        // after it are lost, and they are fed again.
        from = lastFix;
        kept = lastArea;
    }

    // No file was put aside as unreadable on the way.
    for (const auto& entry : fs::directory_iterator(cutFolder))
        EXPECT_NE(entry.path().extension(), ".bad") << entry.path();
}
