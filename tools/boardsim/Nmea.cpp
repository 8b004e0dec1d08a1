/*
 * Checks NMEA sentences and converts their fields. fields is the gate: it passes only a line with
 * a matching checksum, split at its commas, and strType, secondsOfDay and degrees then work on the
 * pieces. Malformed input yields an empty result.
 */
#include "boardsim/Nmea.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
bool bParseDouble(const std::string& s, double& d)
{
    // On an empty string strtod would stop at the terminator at once, and the field would pass as
    // 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    d = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}
} // namespace

std::string BoardSim::Nmea::strChecksum(const std::string& body)
{
    unsigned char x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    char out[3];
    std::snprintf(out, sizeof(out), "%02X", x);
    return out;
}

std::optional<std::vector<std::string>> BoardSim::Nmea::fields(const std::string& lineIn)
{
    std::string line = lineIn;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    if (line.size() < 4 || line[0] != '$')
        return std::nullopt;
    const size_t star = line.rfind('*');
    // Exactly two characters must follow the star. The shortest sentence, "$*00", yields one empty
    // field.
    if (star == std::string::npos || star + 3 != line.size())
        return std::nullopt;
    const std::string body = line.substr(1, star - 1);
    std::string given = line.substr(star + 1);
    for (char& c : given)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (given != strChecksum(body))
        return std::nullopt;
    std::vector<std::string> f;
    size_t start = 0;
    // Empty fields are kept so that indexes hold: "A,,B" gives three.
    for (;;)
    {
        const size_t comma = body.find(',', start);
        f.push_back(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return f;
}

std::string BoardSim::Nmea::strType(const std::vector<std::string>& f)
{
    if (f.empty() || f[0].size() < 3)
        return std::string();
    return f[0].substr(f[0].size() - 3);
}

std::optional<double> BoardSim::Nmea::secondsOfDay(const std::string& field)
{
    double v = 0;
    if (field.size() < 6 || !bParseDouble(field, v))
        return std::nullopt;
    const int hh = std::atoi(field.substr(0, 2).c_str());
    const int mm = std::atoi(field.substr(2, 2).c_str());
    double ss = 0;
    if (!bParseDouble(field.substr(4), ss))
        return std::nullopt;
    if (hh > 23 || mm > 59 || ss >= 61)
        return std::nullopt;
    // 123519.00 gives 12 * 3600 + 35 * 60 + 19 = 45319. Seconds may go up to just below 61, which
    // leaves room for a leap second.
    return hh * 3600.0 + mm * 60.0 + ss;
}

std::optional<double> BoardSim::Nmea::degrees(const std::string& value, const std::string& hemisphere)
{
    double v = 0;
    // dddmm.mmmm reaches 18000 at most; anything larger (or not finite) is no position.
    if (!bParseDouble(value, v) || !(std::fabs(v) <= 18000.0))
        return std::nullopt;
    // 4807.038 splits into 48 degrees and 7.038 minutes, so 48.1173. The limit above also keeps
    // the cast to int in range.
    const double deg = static_cast<int>(v / 100);
    double d = deg + (v - deg * 100) / 60.0;
    if (hemisphere == "S" || hemisphere == "W")
        d = -d;
    else if (hemisphere != "N" && hemisphere != "E")
        return std::nullopt;
    return d;
}
