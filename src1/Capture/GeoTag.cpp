/*
 * Writes a position, heading and date into an image by running an outside tool, and finds the
 * program's own path. geoTagImage takes the position apart for geoTagFile, which runs the list
 * made by geoTagArguments and judges success by the exit status alone. executablePath is separate
 * and keeps its answer after the first call.
 */
#include "Capture/GeoTag.h"

#include "Tools/AppPaths.h"
#include "Tools/CommandRunner.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
// Shortest text that reads back to the same value, never in exponent form: a coordinate must not
// lose metres to six significant digits.
template <typename T> std::string strFixed(T v)
{
    // Large enough for any double in fixed form: the largest has 309 digits before the point.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    // to_chars writes no closing zero, so the string is built from the range it reports.
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}
} // namespace

std::vector<std::string> geoTagArguments(const std::string& file, double altitude, const std::string& date,
                                         double heading, int msOfDay, double longitude, double latitude)
{
    // The order must stay program, options each followed by its value, then the file. The cast to
    // float selects the float form of to_chars: a float 0.1 prints as "0.1", where its widened
    // double would print as "0.10000000149011612".
    return {AppPaths::strRootDir() + "/bin/plimmet",
            "-a",
            // The position keeps its altitude in single precision: print that value, not its widening.
            strFixed(static_cast<float>(altitude)),
            "-d",
            date,
            "-h",
            strFixed(heading),
            "-x",
            strFixed(longitude),
            "-y",
            strFixed(latitude),
            "-t",
            std::to_string(msOfDay),
            file};
}

bool geoTagFile(const std::string& file, double altitude, const std::string& date, double heading, int msOfDay,
                double longitude, double latitude)
{
    const int status =
        commandRunner().iRun(geoTagArguments(file, altitude, date, heading, msOfDay, longitude, latitude));
    // A failure is only logged here; the sync below runs either way, and the caller learns of the
    // failure from the result.
    if (status != 0)
        std::fprintf(stderr, "system(): plimmet exited with status %d\n", status);
    ::sync();
    return status == 0;
}

bool geoTagImage(const std::string& file, const CPosition& pos, double heading, const std::string& date)
{
    // Widening the altitude to double is exact, so the cast back to float in geoTagArguments
    // restores the same value.
    return geoTagFile(file, static_cast<double>(pos.fGetAltitude()), date, heading, pos.iGetMsOfDay(), pos.dGetLong(),
                      pos.dGetLat());
}

const char* executablePath()
{
    // The caller gets a pointer to this one buffer and must not free it. The extra byte is for the
    // zero that readlink does not write.
    static char buf[4096 + 1];
    static bool bRead = false;
    if (!bRead)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buf, 4096);
        if (n <= 0)
            std::strcpy(buf, "/tmp/foo.exe");
        else
            buf[n] = '\0';
        bRead = true;
    }
    return buf;
}
