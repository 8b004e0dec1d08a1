// The process's log streams. Log sentences are NMEA-like lines: "$DUDO,INF,...", "$DUDO,ERR,...",
// "$DUDO,DBG,...", "$DUDO,CON,...", written with a flush so each line reaches the console at once.
#pragma once

#include <ostream>
#include <string>

namespace Diagnostics
{
inline constexpr const char* INF = "$DUDO,INF,";
inline constexpr const char* ERR = "$DUDO,ERR,";
inline constexpr const char* DBG = "$DUDO,DBG,";
inline constexpr const char* CON = "$DUDO,CON,";

// Creates the three streams that do not exist yet; later calls change nothing.
void vInitStreams();

// Standard output when SVFAM_STDOUT_CONSOLE is "yes" (any case), else /dev/console.
std::ostream& console();
// The GPS driver's log file when it names one, else the console stream.
std::ostream& gpsLog();
// Standard error, or nothing at all in a release build.
std::ostream& devErr();

// The GPS log path comes from the platform library, which sits above this layer: it hands in a
// function that answers the path once the GPS device is reachable. Without one the path is empty,
// and a GPS log made then is made again at its next use once a function is handed in.
using GpsLogPathFn = std::string (*)();
void vSetGpsLogPathProvider(GpsLogPathFn fn);
} // namespace Diagnostics
