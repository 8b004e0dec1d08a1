// Runs a Python oracle: /usr/bin/python3, where Debian installs the modules the oracles import
// (another python3 may come first on PATH). Started with an argument list, never through a shell,
// so paths with spaces or quotes reach the script as they are.
#pragma once

#include <string>
#include <vector>

namespace PythonOracle
{
struct SResult
{
    int status = -1;  // the exit code; -1 when python3 could not run or was killed
    std::string text; // standard output (and standard error when asked for)

    bool bOk() const { return status == 0; }
    // The output's lines without their line ends.
    std::vector<std::string> lines() const;
};

struct SOptions
{
    std::string input;        // standard input
    bool bWithStderr = false; // standard error into text as well (otherwise it reaches the test log)
};

// A file beside a test source: file is that source's __FILE__, which a compiler cache may leave
// relative to the build folder.
std::string strBeside(const char* file, const std::string& name);

// python3 with these arguments: a script's path first, then its arguments.
SResult run(const std::vector<std::string>& args, const SOptions& options = {});
// A script given as text, with its arguments.
SResult runScript(const std::string& script, const std::vector<std::string>& args = {}, const SOptions& options = {});
} // namespace PythonOracle
