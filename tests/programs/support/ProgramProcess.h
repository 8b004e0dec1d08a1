// Runs a built program as a child process of the test, with the test's environment (its sandbox)
// plus changes, and collects its exit status and output. Shared by the small programs' tests.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ProgramProcess
{
// Environment changes: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// How to start a child: argv[0] is the program's path. Each stream names the descriptor the child
// gets as its standard input, output or error; -1 leaves the test's own.
struct SSpawn
{
    std::vector<std::string> argv;
    EnvChanges env;
    int iIn = -1;
    int iOut = -1;
    int iErr = -1;
    bool bOwnGroup = false; // in a process group of its own, so the group can be killed
};

// Starts the child with the test's current environment plus the changes; -1 when it could not be
// started. The caller still owns the descriptors it passed.
pid_t pidSpawn(const SSpawn& spawn);

// The exit code of a wait status; -1 when the child was ended by a signal.
int iExitCode(int status);

struct SResult
{
    bool bExited = false; // ended by itself (false: killed, or still running at the bound)
    int iExit = -1;
    std::string out;
    std::string err;
};

// Runs the program to its end (standard input from /dev/null). A program still running after the
// bound is killed and reported as not exited.
SResult run(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env = {},
            std::chrono::milliseconds bound = std::chrono::seconds(60));

// A program left running in a process group of its own (a daemon with its workers); the group
// is killed and the program reaped when this ends.
class CBackground
{
public:
    CBackground(const std::string& program, const std::vector<std::string>& args, const EnvChanges& env = {});
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    pid_t pid() const { return m_pid; }
    bool bStarted() const { return m_pid > 0; }
    // Whether it is still running; reaps it when it has ended.
    bool bRunning();
    // The children of the program (from /proc).
    std::vector<pid_t> children() const;
    std::string out() const;
    std::string err() const;
    // Kills the whole group and reaps the program.
    void vStop();

private:
    pid_t m_pid = -1;
    std::string m_outFile;
    std::string m_errFile;
};
} // namespace ProgramProcess
