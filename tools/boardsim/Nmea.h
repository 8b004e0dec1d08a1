// NMEA 0183 sentences as the simulated GPS receiver sends them: checksum and field split.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace BoardSim::Nmea
{
// The two hexadecimal checksum digits of a sentence body (between "$" and "*").
std::string strChecksum(const std::string& body);
// Fields of a sentence with a valid checksum ("GPGGA", "123519.00", ...); nothing when the line is
// not a sentence or its checksum is wrong.
std::optional<std::vector<std::string>> fields(const std::string& line);
// The sentence type without the talker ("GGA").
std::string strType(const std::vector<std::string>& f);
// Seconds of the day of an hhmmss.ss field; nothing when malformed.
std::optional<double> secondsOfDay(const std::string& field);
// Degrees of a ddmm.mmmm or dddmm.mmmm field with its hemisphere letter.
std::optional<double> degrees(const std::string& value, const std::string& hemisphere);
} // namespace BoardSim::Nmea
