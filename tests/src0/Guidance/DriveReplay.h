// Reads the position fixes of a recorded NMEA drive (data/drives) for tests that replay it.
#pragma once

#include "Geodetic/CGPSPosition.h"
#include "TestEnv.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <vector>

namespace DriveReplay
{

inline std::filesystem::path drivePath(const std::string& name)
{
    return std::filesystem::path(TestEnv::strBesideSource(__FILE__, "../../../data/drives")) / name;
}

// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere letter, to signed degrees.
inline double dDegrees(const std::string& field, const std::string& hemi)
{
    const double v = std::strtod(field.c_str(), nullptr);
    const double deg = std::floor(v / 100.0);
    const double d = deg + (v - deg * 100.0) / 60.0;
    return hemi == "S" || hemi == "W" ? -d : d;
}

inline bool bChecksumOk(const std::string& s)
{
    const size_t star = s.find('*');
    if (s.empty() || s[0] != '$' || star == std::string::npos || star + 3 > s.size())
        return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(s[i]);
    return sum == std::strtoul(s.substr(star + 1, 2).c_str(), nullptr, 16);
}

// The GGA fixes of a recording in its order, as differential GPS positions of the given UTC day.
inline std::vector<CGPSPosition> readFixes(std::istream& in, time_t midnight)
{
    std::vector<CGPSPosition> fixes;
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("$GPGGA,", 0) != 0 || !bChecksumOk(line))
            continue;
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t comma; (comma = line.find_first_of(",*", start)) != std::string::npos; start = comma + 1)
            f.push_back(line.substr(start, comma - start));
        if (f.size() < 10)
            continue;
        const double hhmmss = std::strtod(f[1].c_str(), nullptr);
        const int hh = static_cast<int>(hhmmss / 10000);
        const int mm = static_cast<int>(hhmmss / 100) % 100;
        const double ss = hhmmss - hh * 10000 - mm * 100;
        const double secs = hh * 3600 + mm * 60 + ss;
        const timeval t{midnight + static_cast<time_t>(std::floor(secs)),
                        static_cast<suseconds_t>(std::lround((secs - std::floor(secs)) * 1e6))};
        const xyz p(dDegrees(f[4], f[5]), dDegrees(f[2], f[3]), std::strtod(f[9].c_str(), nullptr));
        const CPosition pos(CDefine::LATLONG, p, t, CDefine::NOZONE, CDefine::NOQUADRANT);
        fixes.emplace_back(pos, std::atoi(f[6].c_str()));
    }
    return fixes;
}

// The GGA fixes of a drive of data/drives.
inline std::vector<CGPSPosition> readFixes(const std::string& name, time_t midnight)
{
    std::ifstream in(drivePath(name));
    return readFixes(in, midnight);
}

} // namespace DriveReplay
