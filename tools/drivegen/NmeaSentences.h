// The three sentences of a recorded epoch, formatted as a differential receiver sends them.
#pragma once

#include <cstdint>
#include <string>

namespace DriveGen
{
// UTC as whole days since 1970-01-01 and milliseconds into the day.
struct SUtc
{
    std::int64_t iDays = 0;
    std::int64_t iMsOfDay = 0;
};

SUtc stUtcFromMs(std::int64_t iUnixMs);
std::int64_t iUnixMsFromDate(int iYear, int iMonth, int iDay, int iHour, int iMinute, int iSecond);
void vCivilFromDays(std::int64_t iDays, int& rYear, int& rMonth, int& rDay);

struct SGgaFields
{
    std::int64_t iUnixMs = 0;
    double dLatDeg = 0.0;
    double dLonDeg = 0.0;
    int iQuality = 2;
    int iSatellites = 0;
    double dHdop = 0.0;
    double dAltitude = 0.0; // above mean sea level, m
    double dGeoidSep = 0.0; // geoid above ellipsoid, m
    double dDiffAge = 0.0;  // s
    int iStation = 0;
};

struct SVtgFields
{
    double dCourseDeg = 0.0; // true course over ground
    double dSpeedMps = 0.0;
};

// "$" + body + "*" + the two hex digits of the XOR of the body + CR LF.
std::string strSentence(const std::string& strBody);
std::string strGga(const SGgaFields& st);
std::string strVtg(const SVtgFields& st);
std::string strZda(std::int64_t iUnixMs);

// ddmm.mmmmmmm (latitude, iDegDigits 2) or dddmm.mmmmmmm (longitude, 3) of the absolute value.
std::string strDegMin(double dDeg, int iDegDigits);
} // namespace DriveGen
