// The program's build date and version, taken from two texts compiled in at build time: the
// build-date text and the repository keyword naming the branch or tag the source came from.
#pragma once

#include <string>
#include <sys/time.h>

namespace SuiteVersions
{
std::string strGetBuildDate();    // "YYYY-MM-DD hh:mm:ss UTC"
timeval tmGetBuildDate();         // the build date as UTC seconds
std::string vGetRepositoryPath(); // "tags/QUENMARK-Ver-3_05", "branches/x" or ""
bool bIsTaggedBuild();
std::string strGetVersionTag(); // "3.05" in a tagged build, else ""
int iGetMajorVersion();
int iGetMinorVersion();
bool bIsBetaTag();
bool bIsReleaseBuild();
char cGetBetaLetter();
bool bHasVersionTag();

// The rules above applied to any two texts; the functions above apply them to the compiled ones.
namespace Parse
{
std::string strBuildDate(const std::string& buildDateText);
timeval tmBuildDate(const std::string& dateText);
std::string strRepositoryPath(const std::string& keyword);
bool bIsTagged(const std::string& repositoryPath);
std::string strVersionTag(const std::string& repositoryPath);
int iMajor(const std::string& version);
int iMinor(const std::string& version);
bool bIsBeta(const std::string& repositoryPath);
char cBetaLetter(const std::string& repositoryPath);
} // namespace Parse
} // namespace SuiteVersions
