// Positions and files for the geo data object tests.
#pragma once

#include "Geodetic/CPosition.h"
#include "TestEnv.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace AgDataTest
{
// 2014-02-15 12:34:56 UTC
constexpr time_t kTime = 1392467696;

// The working zone is process-wide: every test starts without one.
class ZoneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPosition::iUTMZONE = 0;
        CPosition::iUTMHEMISPHERE = 0;
    }
};

// Easting and northing in zone 32 north (fixing it as the working zone).
inline CPosition at(double x, double y)
{
    return CPosition(CDefine::UTM, xyz(x, y, 0.0), timeval{kTime, 0}, 32, CDefine::NORTH);
}

inline CPosition atLatLon(double lat, double lon, float alt = 0.0F, time_t t = kTime)
{
    CPosition p;
    p.vSetLatLonPos(CPosition::SLatLonPos(lat, lon, alt, timeval{t, 0}));
    return p;
}

inline std::string pathOf(const char* name)
{
    return TestEnv::root() + "/" + name;
}

inline std::string writeRaw(const char* name, const std::string& bytes)
{
    const std::string p = pathOf(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

inline std::string header(const char* type)
{
    return std::string("$FH___,\"") + type + "\"\r\n$FV___,1.4\r\n$MDAT_,02152014\r\n";
}
} // namespace AgDataTest
