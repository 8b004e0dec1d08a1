#include "VoRev/SuiteVersions.h"

#include "VoRev/BuildIdentity.h"

#include <cstdlib>
#include <ctime>

namespace
{
const char* const g_buildDateText = SV_BUILD_DATE_TEXT;
const char* const g_repositoryKeyword = SV_REPOSITORY_KEYWORD;

int pair(const std::string& s, size_t at)
{
    if (at + 1 >= s.size())
        return 0;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}
} // namespace

namespace SuiteVersions::Parse
{
CTString strBuildDate(const std::string& buildDateText)
{
    return CTString::mid(buildDateText, 13, 35);
}

timeval tmBuildDate(const std::string& d)
{
    struct tm t = {};
    t.tm_year = pair(d, 0) * 100 + pair(d, 2) - 1900;
    t.tm_mon = pair(d, 5) - 1;
    t.tm_mday = pair(d, 8);
    t.tm_hour = pair(d, 11);
    t.tm_min = pair(d, 14);
    t.tm_sec = pair(d, 17);
    timeval tv{};
    tv.tv_sec = timegm(&t);
    return tv;
}

CTString strRepositoryPath(const std::string& keyword)
{
    const std::vector<CTString> pieces = CTString::split(keyword, "/");
    const long n = static_cast<long>(pieces.size());
    for (long i = 0; i < n - 5; ++i)
    {
        if (pieces[i] == "usr" && pieces[i + 1] == "local" && pieces[i + 2] == "Repository")
        {
            if (pieces[i + 3] == "branches" || pieces[i + 3] == "tags")
                return CTString(pieces[i + 3] + "/" + pieces[i + 4]);
            return CTString();
        }
    }
    return CTString();
}

bool bIsTagged(const std::string& repositoryPath)
{
    return CTString::startsWith(repositoryPath, "tags/");
}

CTString strVersionTag(const std::string& repositoryPath)
{
    if (!bIsTagged(repositoryPath))
        return CTString();
    const std::vector<CTString> pieces = CTString::split(repositoryPath, "-");
    if (pieces.size() <= 2)
        return CTString();
    CTString v = pieces.back();
    for (char& c : v)
        if (c == '_')
            c = '.';
    return v;
}

int iMajor(const std::string& version)
{
    const size_t dot = version.find('.');
    if (dot == std::string::npos)
        return 0;
    return static_cast<int>(std::strtol(version.substr(0, dot).c_str(), nullptr, 10));
}

int iMinor(const std::string& version)
{
    const size_t dot = version.find('.');
    if (dot == std::string::npos)
        return 0;
    return static_cast<int>(std::strtol(version.c_str() + dot + 1, nullptr, 10));
}

char cBetaLetter(const std::string& repositoryPath)
{
    const CTString v = strVersionTag(repositoryPath);
    if (v.empty())
        return 0;
    const char last = v.back();
    if (last < 'a' || last > 'z')
        return 0;
    if (v.size() >= 2)
    {
        const char before = v[v.size() - 2];
        if ((before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z'))
            return 0; // more than one letter is a name, not a beta mark
    }
    return last;
}

bool bIsBeta(const std::string& repositoryPath)
{
    return cBetaLetter(repositoryPath) != 0;
}
} // namespace SuiteVersions::Parse

namespace
{
struct Identity
{
    CTString buildDate = SuiteVersions::Parse::strBuildDate(g_buildDateText);
    CTString path = SuiteVersions::Parse::strRepositoryPath(g_repositoryKeyword);
    CTString version = SuiteVersions::Parse::strVersionTag(path);
};

const Identity& identity()
{
    static const Identity id; // built once, on first use, so no static-order trouble
    return id;
}
} // namespace

CTString SuiteVersions::strGetBuildDate() { return identity().buildDate; }
timeval SuiteVersions::tmGetBuildDate() { return Parse::tmBuildDate(identity().buildDate); }
CTString SuiteVersions::vGetRepositoryPath() { return identity().path; }
bool SuiteVersions::bIsTaggedBuild() { return Parse::bIsTagged(identity().path); }
CTString SuiteVersions::strGetVersionTag() { return identity().version; }
int SuiteVersions::iGetMajorVersion() { return Parse::iMajor(identity().version); }
int SuiteVersions::iGetMinorVersion() { return Parse::iMinor(identity().version); }
bool SuiteVersions::bIsBetaTag() { return bIsTaggedBuild() && Parse::bIsBeta(identity().path); }
bool SuiteVersions::bIsReleaseBuild() { return bIsTaggedBuild() && !bIsBetaTag(); }
char SuiteVersions::cGetBetaLetter() { return bIsTaggedBuild() ? Parse::cBetaLetter(identity().path) : 0; }
bool SuiteVersions::bHasVersionTag() { return !identity().version.empty(); }
