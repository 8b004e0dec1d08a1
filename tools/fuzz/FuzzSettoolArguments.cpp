// The settings tool's command line as a shell script or a user types it: the input's NUL bytes
// separate the arguments. Every setting's text form is read by its own value parser, and a
// change is committed to the settings file, which the next run must read again.
#include "FuzzSupport.h"

#include "ConfigSettings/ConfigSettings.h"
#include "QtConfig/SettingsValueBase.h"
#include "SetTool.h"

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

int SvFuzz::settoolArguments(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    std::vector<std::string> args{"settool"};
    std::string current;
    for (std::size_t i = 0; i < size && args.size() < 16; ++i)
    {
        if (data[i] == 0)
        {
            args.push_back(current);
            current.clear();
        }
        else
        {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0)
        args.push_back(current);

    // Each run of the program starts with the stored defaults and a fresh option scan.
    static const bool created = [] {
        ConfigSettings::initAll();
        return true;
    }();
    (void)created;
    for (SettingsValueBase* s : ConfigSettings::settings())
        s->setDefault();

    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    optind = 0;
    opterr = 0;
    std::ostringstream out;
    const int rc = SetTool::iRun(static_cast<int>(args.size()), argv.data(), out);
    if (rc < SetTool::ExitOkay || rc > SetTool::ExitUsage)
        __builtin_trap();
    return 0;
}
