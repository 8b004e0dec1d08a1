#include "Tools/Diagnostics.h"

#include "Tools/HostPaths.h"
#include "VoRev/SuiteVersions.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <strings.h>

namespace
{
std::ostream* g_console = nullptr;
std::ostream* g_gpsLog = nullptr;
std::ostream* g_devErr = nullptr;
Diagnostics::GpsLogPathFn g_gpsLogPath = nullptr;
// The GPS log fell back to the console only because no one could name its file yet.
bool g_gpsLogWithoutProvider = false;

bool consoleIsStdout()
{
    const char* v = std::getenv("SVFAM_STDOUT_CONSOLE");
    return v && strcasecmp(v, "yes") == 0;
}
} // namespace

void Diagnostics::vSetGpsLogPathProvider(GpsLogPathFn fn)
{
    g_gpsLogPath = fn;
    // The streams are made before the platform starts, so the GPS log is decided again once the
    // driver can name its file; a stream decided with a provider stays.
    if (fn && g_gpsLogWithoutProvider)
    {
        g_gpsLog = nullptr;
        g_gpsLogWithoutProvider = false;
    }
}

void Diagnostics::vInitStreams()
{
    // Created on the heap and never closed: sentences may be written from static destructors.
    if (!g_console)
    {
        if (consoleIsStdout())
            g_console = &std::cout;
        else
            g_console = new std::ofstream(HostPaths::device("/dev/console"), std::ios::out | std::ios::trunc);
    }
    if (!g_gpsLog)
    {
        const std::string path = g_gpsLogPath ? g_gpsLogPath() : std::string();
        g_gpsLogWithoutProvider = !g_gpsLogPath;
        if (path.empty())
            g_gpsLog = g_console;
        else
            g_gpsLog = new std::ofstream(path, std::ios::out | std::ios::trunc);
    }
    if (!g_devErr)
    {
        if (SuiteVersions::bIsTaggedBuild())
            g_devErr = new std::ofstream("/dev/null", std::ios::out);
        else
            g_devErr = &std::cerr;
    }
}

std::ostream& Diagnostics::console()
{
    if (!g_console)
        vInitStreams();
    return *g_console;
}

std::ostream& Diagnostics::gpsLog()
{
    if (!g_gpsLog)
        vInitStreams();
    return *g_gpsLog;
}

std::ostream& Diagnostics::devErr()
{
    if (!g_devErr)
        vInitStreams();
    return *g_devErr;
}
