/*
 * Reads the daemon's settings from text in which each line stands alone: a bad line is reported
 * with its number and parsing goes on. readConfig loads the file and hands its text to
 * parseConfig, which starts from the defaults and overwrites only what reads correctly. A later
 * valid port or timeout replaces an earlier one, while office addresses add up.
 */
#include "JobXferConfig.h"

#include "NetworkInterfaces.h"
#include "Tools/AppPaths.h"
#include "Tools/CTString.h"
#include "Tools/ToolsMisc.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace
{
// The number must fill the whole text and lie within both limits, so "7890x", "+5" and an empty
// value all fail. On failure out is left untouched.
bool bParseNumber(const std::string& text, long lMin, long lMax, long& out)
{
    long v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v < lMin || v > lMax)
        return false;
    out = v;
    return true;
}
} // namespace

std::string JobXfer::strConfigFile()
{
    return ToolsMisc::strJoinPath(AppPaths::strDataDir(), "jobxfer.conf");
}

JobXfer::SConfig JobXfer::parseConfig(const std::string& text, std::ostream& errors)
{
    SConfig cfg;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line))
    {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        line = CTString::trim(line);
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
        {
            errors << "jobxfer.conf:" << lineNo << ": not key = value\n";
            continue;
        }
        const std::string key = CTString::trim(line.substr(0, eq));
        const std::string value = CTString::trim(line.substr(eq + 1));
        // A number that fails its check falls through to the last branch: trigger_port = 70000 is
        // reported as ignored and the port keeps its value. The upper limit of 65535 also makes
        // the cast to uint16_t lossless.
        long n = 0;
        if (key == "office")
        {
            // A list that is given stays an allow-list even when none of it reads.
            cfg.bHasOfficeList = true;
            for (const CTString& item : CTString::split(value, " \t,"))
            {
                // Separators in a row, as in "a, b", can leave an empty item, which is not an
                // error.
                if (item.empty())
                    continue;
                uint32_t address = 0;
                if (NetworkInterfaces::bParseDottedQuad(item, address))
                    cfg.officeAddresses.push_back(address);
                else
                    errors << "jobxfer.conf:" << lineNo << ": not an IPv4 address: " << item << "\n";
            }
        }
        else if ((key == "trigger_port" || key == "office_port") && bParseNumber(value, 1, 65535, n))
            (key == "trigger_port" ? cfg.usTriggerPort : cfg.usOfficePort) = static_cast<uint16_t>(n);
        else if (key == "timeout_ms" && bParseNumber(value, 1, 3600 * 1000, n))
            cfg.timeout = std::chrono::milliseconds(n);
        else
            errors << "jobxfer.conf:" << lineNo << ": ignored: " << line << "\n";
    }
    return cfg;
}

JobXfer::SConfig JobXfer::readConfig(const std::string& path, std::ostream& errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return SConfig{};
    std::ostringstream text;
    // An empty file sets failbit on text, but str() still returns an empty string and the defaults
    // result.
    text << in.rdbuf();
    return parseConfig(text.str(), errors);
}
