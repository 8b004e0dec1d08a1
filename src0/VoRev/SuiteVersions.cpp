/*
 * Works out the build date, repository path and version from two compiled-in texts. The functions
 * in Parse keep no state and build on each other: the path is cut from the keyword, the version
 * from the path, and the numbers from the version. The public functions apply them to one Identity
 * that is filled on first use and then kept. A keyword of another shape gives an empty path, from
 * which follow an empty version, numbers of 0 and a build that is neither beta nor release.
 */
#include "VoRev/SuiteVersions.h"

#include "VoRev/BuildIdentity.h"

#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
const char* const g_buildDateText = SV_BUILD_DATE_TEXT;
const char* const g_repositoryKeyword = SV_REPOSITORY_KEYWORD;

// The pieces between the separators; one more piece than separators, none for an empty text.
std::vector<std::string> split(const std::string& text, char separator)
{
    // Empty pieces are kept, so "/a//b" split at '/' gives "", "a", "" and "b". Callers that count
    // pieces or index them depend on this.
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type at = text.find(separator, start);
        if (at == std::string::npos)
        {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reads two digits as a number, "07" giving 7, and returns 0 when the text ends before the second
// one. The characters themselves are not checked, so the position must point at digits.
int pair(const std::string& s, size_t at)
{
    if (at + 1 >= s.size())
        return 0;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}
} // namespace

namespace SuiteVersions::Parse
{
std::string strBuildDate(const std::string& buildDateText)
{
    // Characters 13 to 35 where the text is long enough.
    if (buildDateText.size() <= 13)
        return std::string();
    // 23 is the length of "YYYY-MM-DD hh:mm:ss UTC"; substr takes less if the text ends sooner.
    // The length test above also keeps the start inside the text, since substr throws when it lies
    // beyond the end.
    return buildDateText.substr(13, 23);
}

timeval tmBuildDate(const std::string& d)
{
    struct tm t = {};
    // The fields sit at fixed columns, and struct tm counts years from 1900 and months from 0.
    // "2011-03-07 14:05:09 UTC" gives 20 * 100 + 11 - 1900 = 111 for the year and 2 for the month.
    t.tm_year = pair(d, 0) * 100 + pair(d, 2) - 1900;
    t.tm_mon = pair(d, 5) - 1;
    t.tm_mday = pair(d, 8);
    t.tm_hour = pair(d, 11);
    t.tm_min = pair(d, 14);
    t.tm_sec = pair(d, 17);
    timeval tv{};
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    tv.tv_sec = timegm(&t);
    return tv;
}

std::string strRepositoryPath(const std::string& keyword)
{
    const std::vector<std::string> pieces = split(keyword, '/');
    const long n = static_cast<long>(pieces.size());
    // The bound leaves at least one piece after the branch or tag name.
    // "/usr/local/Repository/tags/x/f" splits into 7 pieces, so i reaches 1, where "usr" stands,
    // and the result is "tags/x". The count is signed because n - 5 goes below zero for a short
    // keyword.
    for (long i = 0; i < n - 5; ++i)
    {
        if (pieces[i] == "usr" && pieces[i + 1] == "local" && pieces[i + 2] == "Repository")
        {
            if (pieces[i + 3] == "branches" || pieces[i + 3] == "tags")
                return pieces[i + 3] + "/" + pieces[i + 4];
            // The first match of the repository root decides: any directory other than branches or
            // tags gives an empty path and the search ends.
            return std::string();
        }
    }
    return std::string();
}

bool bIsTagged(const std::string& repositoryPath)
{
    // compare looks at no more characters than the path has, so an empty or short path is simply
    // not equal.
    return repositoryPath.compare(0, 5, "tags/") == 0;
}

std::string strVersionTag(const std::string& repositoryPath)
{
    if (!bIsTagged(repositoryPath))
        return std::string();
    // At least three pieces are needed and the last is the version: "tags/x-Ver-3_05" splits into
    // "tags/x", "Ver" and "3_05", which becomes "3.05".
    const std::vector<std::string> pieces = split(repositoryPath, '-');
    if (pieces.size() <= 2)
        return std::string();
    std::string v = pieces.back();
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
    // Without a dot the major number is 0, even for a version such as "3".
    return static_cast<int>(std::strtol(version.substr(0, dot).c_str(), nullptr, 10));
}

int iMinor(const std::string& version)
{
    const size_t dot = version.find('.');
    if (dot == std::string::npos)
        return 0;
    // strtol stops at the first character that is no digit, so the beta letter does no harm:
    // "3.05b" gives 5. Base 10 keeps the leading zero from meaning octal.
    return static_cast<int>(std::strtol(version.c_str() + dot + 1, nullptr, 10));
}

// Takes the repository path, not the version, and derives the version itself. A version ending in
// "05b" gives 'b', while "05", "05B" and "05rc" give 0.
char cBetaLetter(const std::string& repositoryPath)
{
    const std::string v = strVersionTag(repositoryPath);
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
    std::string buildDate = SuiteVersions::Parse::strBuildDate(g_buildDateText);
    std::string path = SuiteVersions::Parse::strRepositoryPath(g_repositoryKeyword);
    // Members are initialised in the order they are declared, so path must stay above version.
    std::string version = SuiteVersions::Parse::strVersionTag(path);
};

const Identity& identity()
{
    static const Identity id; // built once, on first use, so no static-order trouble
    return id;
}
} // namespace

std::string SuiteVersions::strGetBuildDate() { return identity().buildDate; }
timeval SuiteVersions::tmGetBuildDate() { return Parse::tmBuildDate(identity().buildDate); }
std::string SuiteVersions::vGetRepositoryPath() { return identity().path; }
bool SuiteVersions::bIsTaggedBuild() { return Parse::bIsTagged(identity().path); }
std::string SuiteVersions::strGetVersionTag() { return identity().version; }
int SuiteVersions::iGetMajorVersion() { return Parse::iMajor(identity().version); }
int SuiteVersions::iGetMinorVersion() { return Parse::iMinor(identity().version); }
bool SuiteVersions::bIsBetaTag() { return bIsTaggedBuild() && Parse::bIsBeta(identity().path); }
// A branch build is neither beta nor release. A tagged build without a beta letter counts as
// release even when no version could be read from its tag.
bool SuiteVersions::bIsReleaseBuild() { return bIsTaggedBuild() && !bIsBetaTag(); }
char SuiteVersions::cGetBetaLetter() { return bIsTaggedBuild() ? Parse::cBetaLetter(identity().path) : 0; }
bool SuiteVersions::bHasVersionTag() { return !identity().version.empty(); }
