/*
 * Runs programs by fork and exec through one replaceable global runner, blocking the caller until
 * the child ends.
 */
#include "Tools/CommandRunner.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
ProcessCommandRunner g_process;
ICommandRunner* g_runner = &g_process;
} // namespace

ICommandRunner& commandRunner()
{
    return *g_runner;
}

void setCommandRunner(ICommandRunner* runner)
{
    g_runner = runner ? runner : &g_process;
}

int ProcessCommandRunner::iRun(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    // Built before the fork, so the child need not allocate; execvp requires the closing null
    // pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        execvp(args[0], args.data());
        // Leaves without the parent's exit handlers or buffered output; the caller sees 127.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        // A signal may interrupt the wait, which is then repeated.
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}
