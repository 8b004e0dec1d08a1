/*
 * Runs a Python interpreter as a child process, feeds it input and collects its output and exit
 * status. run() connects the child through two pipes, serves both from one poll loop until the
 * output ends, and then reaps the child. runScript() first saves the script text under the test
 * root and passes its path to run(). When the pipes, the process or the script file cannot be
 * created, the caller gets a default SResult.
 */
#include "PythonOracle.h"

#include "TestEnv.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
const char* const PYTHON = "/usr/bin/python3";

// Sets the descriptor to -1, so a second call does nothing and the poll loop can tell that this
// end is closed.
void vClose(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

std::string PythonOracle::strBeside(const char* file, const std::string& name)
{
    return TestEnv::strBesideSource(file, name);
}

// Splits at newlines and strips trailing carriage returns. Empty lines are kept, but a final
// newline adds none: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> PythonOracle::SResult::lines() const
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

PythonOracle::SResult PythonOracle::run(const std::vector<std::string>& args, const SOptions& options)
{
    SResult result;
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if (::pipe2(in, O_CLOEXEC) != 0)
        return result;
    if (::pipe2(out, O_CLOEXEC) != 0)
    {
        vClose(in[0]);
        vClose(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lack the close-on-exec flag, so the child keeps them and none of the
    // original pipe ends.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (options.bWithStderr)
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(PYTHON));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, PYTHON, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies now. If out[1] stayed open here, the read below would never see
    // the end of the output.
    vClose(in[0]);
    vClose(out[1]);
    if (spawned != 0)
    {
        vClose(in[1]);
        vClose(out[0]);
        return result;
    }

    // Feed the input while reading the output, so neither side fills its pipe and waits for the other.
    size_t written = 0;
    if (options.input.empty())
        vClose(in[1]);
    else
        ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    // Without this a script that exits before reading its input would end the test on SIGPIPE.
    const sighandler_t oldPipe = ::signal(SIGPIPE, SIG_IGN);
    // The end of the output stops the loop, even with input left unsent.
    while (out[0] >= 0)
    {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        const nfds_t n = in[1] >= 0 ? 2 : 1;
        if (::poll(fds, n, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        // Error and hang-up flags count too: the write then fails and closes the input, where
        // ignoring them would make poll return at once forever.
        if (n == 2 && fds[1].revents)
        {
            const ssize_t w = ::write(in[1], options.input.data() + written, options.input.size() - written);
            if (w > 0)
                written += static_cast<size_t>(w);
            if (w < 0 && errno != EAGAIN && errno != EINTR)
                vClose(in[1]);
            else if (written == options.input.size())
                vClose(in[1]);
        }
        if (fds[0].revents)
        {
            char buf[4096];
            const ssize_t r = ::read(out[0], buf, sizeof buf);
            if (r > 0)
                result.text.append(buf, static_cast<size_t>(r));
            else if (r == 0 || (errno != EAGAIN && errno != EINTR))
                vClose(out[0]);
        }
    }
    vClose(in[1]);
    vClose(out[0]);
    ::signal(SIGPIPE, oldPipe);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    // A child ended by a signal has no exit code and gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

PythonOracle::SResult PythonOracle::runScript(const std::string& script, const std::vector<std::string>& args,
                                              const SOptions& options)
{
    // From a file rather than standard input, so the script keeps its input and tracebacks name lines.
    static int serial = 0;
    // The counter gives each call in this process a file of its own.
    const std::string path = TestEnv::root() + "/oracle-" + std::to_string(++serial) + ".py";
    {
        std::ofstream f(path, std::ios::trunc);
        f << script;
        if (!f.flush())
            return SResult{};
    }
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, options);
}
