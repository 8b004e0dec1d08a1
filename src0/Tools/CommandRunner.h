// Every external program (init scripts, killall, the report generator, ln...) is started through
// this interface: an argument list, never a shell line, so no file or setting can inject a command,
// and tests can record the calls instead of running anything.
#pragma once

#include <string>
#include <vector>

class ICommandRunner
{
public:
    virtual ~ICommandRunner() = default;
    // Runs argv[0] (looked up on PATH) with the rest as arguments and waits for it.
    // Returns the exit status, 128 + signal when it was killed, -1 when it could not be started.
    virtual int iRun(const std::vector<std::string>& argv) = 0;
};

// The process's runner: a real fork/exec runner unless a test installed another.
ICommandRunner& commandRunner();
void setCommandRunner(ICommandRunner* runner); // not owned; nullptr restores the real one

class ProcessCommandRunner : public ICommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override;
};

// Records the calls and answers with a fixed status.
class RecordingCommandRunner : public ICommandRunner
{
public:
    int iRun(const std::vector<std::string>& argv) override
    {
        m_calls.push_back(argv);
        return m_iStatus;
    }
    std::vector<std::vector<std::string>> m_calls;
    int m_iStatus = 0;
};
