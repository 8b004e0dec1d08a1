/*
 * Starts programs for the tests as child processes and captures what they print. Both ways of
 * running go through spawn, which sends stdout and stderr to two files under the test root and
 * gives the child an environment built from the test's own plus the requested changes. A bounded
 * run waits for the end, kills the program if it takes too long, then reads and removes the files.
 * A background run keeps the process id until the program is found to have ended or is stopped,
 * and its files can be read meanwhile.
 */
#include "ProgramProcess.h"

#include "TestEnv.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// Together with the process id this gives every start its own file names, also when threads start
// programs at the same time.
std::atomic<int> g_serial{0};

// A change with a value sets or replaces the variable, and one without a value removes it.
// Inherited entries of the same name are left out first, so no name appears twice.
std::vector<std::string> environment(const ProgramProcess::EnvChanges& changes)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
    {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (changes.count(name) == 0)
            env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            env.push_back(name + "=" + *value);
    return env;
}

// The pointers lead into the given strings, so the vector must stay alive and unchanged until the
// program is started. The null at the end is how posix_spawn finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// Starts the program with its output into two files; -1 when it could not be started.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const ProgramProcess::EnvChanges& changes,
            bool ownGroup, std::string& outFile, std::string& errFile)
{
    const std::string stem = TestEnv::root() + "/proc" + std::to_string(::getpid()) + "-" + std::to_string(++g_serial);
    outFile = stem + ".out";
    errFile = stem + ".err";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envv = environment(changes);
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(envv);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Group 0 means a new group whose number is the child's own process id. vStop relies on that
    // when it signals the negative id.
    if (ownGroup)
    {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &fa, &attr, argp.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}
} // namespace

ProgramProcess::SResult ProgramProcess::run(const std::string& program, const std::vector<std::string>& args,
                                            const EnvChanges& env, std::chrono::milliseconds bound)
{
    SResult r;
    std::string outFile, errFile;
    const pid_t pid = spawn(program, args, env, false, outFile, errFile);
    if (pid <= 0)
        return r;
    int status = 0;
    // The successful waitpid also collects the child, so it must not be waited for again. Only a
    // program that ran out of time is killed and then waited for below, which keeps it from
    // staying a zombie.
    const bool ended = TestEnv::bEventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, bound);
    if (!ended)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    r.bExited = ended && WIFEXITED(status);
    // -1 stands for a timeout or an end by signal, where there is no exit code.
    r.iExit = r.bExited ? WEXITSTATUS(status) : -1;
    r.out = TestEnv::readFile(outFile);
    r.err = TestEnv::readFile(errFile);
    ::unlink(outFile.c_str());
    ::unlink(errFile.c_str());
    return r;
}

ProgramProcess::CBackground::CBackground(const std::string& program, const std::vector<std::string>& args,
                                         const EnvChanges& env)
{
    m_pid = spawn(program, args, env, true, m_outFile, m_errFile);
}

ProgramProcess::CBackground::~CBackground()
{
    vStop();
}

bool ProgramProcess::CBackground::bRunning()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
    {
        // The child has been collected and the system may give its number to another process, so
        // the id is dropped before anything can signal it.
        m_pid = -1;
        return false;
    }
    return true;
}

// Linux lists here the direct children started by the main thread. The list is a snapshot, empty
// if the program is not running.
std::vector<pid_t> ProgramProcess::CBackground::children() const
{
    std::vector<pid_t> list;
    if (m_pid <= 0)
        return list;
    const std::string file = "/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/children";
    std::istringstream in(TestEnv::readFile(file));
    pid_t p = 0;
    while (in >> p)
        list.push_back(p);
    return list;
}

std::string ProgramProcess::CBackground::out() const
{
    return TestEnv::readFile(m_outFile);
}

std::string ProgramProcess::CBackground::err() const
{
    return TestEnv::readFile(m_errFile);
}

// Safe to repeat, as the destructor does after an explicit stop: the id is -1 by then and nothing
// is signalled.
void ProgramProcess::CBackground::vStop()
{
    if (m_pid <= 0)
        return;
    // The group is the program's own (set at start), so this reaches its workers and nothing else.
    ::kill(-m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}
