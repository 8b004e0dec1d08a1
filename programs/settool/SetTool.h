// The settings tool: one action per run on the console's settings file, its result in the exit code.
// No application object and no event loop: the store is only read, or committed once.
#pragma once

#include <ostream>
#include <string>

namespace SetTool
{
enum EExit : int
{
    ExitOkay = 0,
    ExitMismatch = 1, // compare: the values differ, or no such setting
    ExitNotDone = 2,  // print or change: no such setting, or nothing changed
    ExitUsage = 3,    // wrong operand count
};

// Parses the command line with getopt ("cqh") and runs the action.
int iRun(int argc, char** argv, std::ostream& out);

void vPrintUsage(const std::string& programName, std::ostream& out);
bool bCheckSetting(const std::string& name, const std::string& value, std::ostream& out);
bool bSetSetting(const std::string& operand, std::ostream& out);
bool bPrintSetting(const std::string& name, std::ostream& out);
void vDumpSettings(std::ostream& out);
} // namespace SetTool
