/*
 * Starts programs with posix_spawn and collects their exit status and output. Both run() and
 * CBackground go through spawnToFiles, which opens the streams, sends output and errors to files
 * under the test root and hands the descriptors to pidSpawn. With files in place of pipes, a child
 * cannot block on a full pipe, and its output can be read while it still runs. run() waits up to
 * its bound, whereas CBackground keeps the pid, and an m_pid of -1 means nothing is left to signal
 * or reap.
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
std::atomic<int> g_serial{0};

// Inherited entries named in changes are dropped first, then the changes that carry a value are
// appended, so a variable is replaced rather than listed twice and nullopt leaves it out.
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

// The result points into the strings of texts, which must outlive it unchanged. The closing null
// is the end mark posix_spawn needs on both argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> p;
    for (std::string& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

// Opened close-on-exec, so only the standard streams reach a child.
int iOpen(const std::string& path, int flags)
{
    return ::open(path.c_str(), flags | O_CLOEXEC, 0644);
}

// Starts the program with its output into two files; -1 when it could not be started.
pid_t spawnToFiles(const std::string& program, const std::vector<std::string>& args,
                   const ProgramProcess::EnvChanges& changes, bool ownGroup, std::string& outFile,
                   std::string& errFile)
{
    // For process 812 the first start gives proc812-1 and the next proc812-2: the pid separates
    // test processes sharing a root, the serial separates starts within one.
    const std::string stem = TestEnv::root() + "/proc" + std::to_string(::getpid()) + "-" + std::to_string(++g_serial);
    outFile = stem + ".out";
    errFile = stem + ".err";
    ProgramProcess::SSpawn s;
    s.argv.push_back(program);
    s.argv.insert(s.argv.end(), args.begin(), args.end());
    s.env = changes;
    s.bOwnGroup = ownGroup;
    s.iIn = iOpen("/dev/null", O_RDONLY);
    s.iOut = iOpen(outFile, O_WRONLY | O_CREAT | O_TRUNC);
    s.iErr = iOpen(errFile, O_WRONLY | O_CREAT | O_TRUNC);
    // A failed open must stop the start here, because pidSpawn would take its -1 as a request to
    // keep the test's own stream.
    const pid_t pid = s.iIn >= 0 && s.iOut >= 0 && s.iErr >= 0 ? ProgramProcess::pidSpawn(s) : -1;
    for (const int fd : {s.iIn, s.iOut, s.iErr})
        if (fd >= 0)
            ::close(fd);
    return pid;
}
} // namespace

pid_t ProgramProcess::pidSpawn(const SSpawn& spawn)
{
    if (spawn.argv.empty())
        return -1;
    std::vector<std::string> argv = spawn.argv;
    std::vector<std::string> envv = environment(spawn.env);
    std::vector<char*> argp = pointers(argv);
    std::vector<char*> envp = pointers(envv);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // dup2 clears close-on-exec on the copy, so the child keeps exactly these three.
    const int streams[] = {spawn.iIn, spawn.iOut, spawn.iErr};
    for (int target = 0; target < 3; ++target)
        if (streams[target] >= 0)
            posix_spawn_file_actions_adddup2(&fa, streams[target], target);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    if (spawn.bOwnGroup)
    {
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 makes the child the leader of a new group whose id equals its pid, which is why
        // vStop can signal -m_pid.
        posix_spawnattr_setpgroup(&attr, 0);
    }
    pid_t pid = -1;
    // posix_spawn returns an error number and leaves pid unspecified on failure, so it is set back
    // to -1.
    if (posix_spawn(&pid, argp[0], &fa, &attr, argp.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int ProgramProcess::iExitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramProcess::SResult ProgramProcess::run(const std::string& program, const std::vector<std::string>& args,
                                            const EnvChanges& env, std::chrono::milliseconds bound)
{
    SResult r;
    std::string outFile, errFile;
    const pid_t pid = spawnToFiles(program, args, env, false, outFile, errFile);
    if (pid <= 0)
        return r;
    int status = 0;
    // WNOHANG yields 0 while the child runs, so the condition first holds on the poll that reaps
    // it and fills status.
    const bool ended = TestEnv::bEventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, bound);
    if (!ended)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    r.bExited = ended && WIFEXITED(status);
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
    m_pid = spawnToFiles(program, args, env, true, m_outFile, m_errFile);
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
        // Once reaped, the pid may be reused by the system, so it is forgotten at once.
        m_pid = -1;
        return false;
    }
    return true;
}

std::vector<pid_t> ProgramProcess::CBackground::children() const
{
    std::vector<pid_t> list;
    if (m_pid <= 0)
        return list;
    // The main thread's id equals the process id, hence the pid twice; the kernel lists that
    // thread's children here, separated by spaces.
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
