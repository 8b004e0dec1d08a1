// Geo-tags an image through the outside tool plimmet (install root, bin) and finds the running
// program's own path.
#pragma once

#include "Geodetic/CPosition.h"

#include <string>
#include <vector>

// The tool's argument list (program first): altitude, date, heading, longitude, latitude, time of
// day in milliseconds, then the file. Numbers keep their full precision in fixed notation.
std::vector<std::string> geoTagArguments(const std::string& file, double altitude, const std::string& date,
                                         double heading, int msOfDay, double longitude, double latitude);
// True when the tool exits with status 0.
bool geoTagFile(const std::string& file, double altitude, const std::string& date, double heading, int msOfDay,
                double longitude, double latitude);
bool geoTagImage(const std::string& file, const CPosition& pos, double heading, const std::string& date);
// The running program's path ("/tmp/foo.exe" when it cannot be read).
const char* executablePath();
