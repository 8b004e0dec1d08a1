/*
 * Checks how a build's identity is read out of two stamped strings, a build date and a Subversion
 * HeadURL keyword. The parsers take their text as an argument, so a table can feed them made-up
 * keywords: the keyword yields a repository path, and the path yields the tag state, version and
 * beta letter. The last test looks at the values compiled into this very build and checks only
 * that they agree with each other.
 */
#include "VoRev/SuiteVersions.h"

#include <gtest/gtest.h>

namespace SuiteVersionsTestFile {

using namespace SuiteVersions;

namespace
{
// Puts path between the repository root and the source folder, the two markers around the part to
// be extracted.
std::string keyword(const std::string& path)
{
    return "$HeadURL: https://svn.example.invalid/usr/local/Repository/" + path + "/CodeBase/src0/VoRev/SuiteVersions $";
}
} // namespace

TEST(SuiteVersions, BuildDate)
{
    EXPECT_EQ(Parse::strBuildDate("!Build Date: 1901-01-01 00:00:00 UTC!"), "1901-01-01 00:00:00 UTC");
    // Two seconds before 2013-01-01 00:00:00 UTC, which is 1356998400.
    EXPECT_EQ(Parse::tmBuildDate("2012-12-31 23:59:58 UTC").tv_sec, 1356998398);
    EXPECT_EQ(Parse::tmBuildDate("2012-12-31 23:59:58 UTC").tv_usec, 0);
    // "1901-01-01 00:00:00 UTC" has 10 + 1 + 8 + 1 + 3 = 23 characters.
    EXPECT_EQ(strGetBuildDate().size(), 23u);
    EXPECT_EQ(tmGetBuildDate().tv_sec, Parse::tmBuildDate(strGetBuildDate()).tv_sec);
}

// One table row. It borrows its strings, so they must outlive the tests; beta is 0 when the tag
// has no letter.
struct VersionCase
{
    const char* keyword;
    const char* path;
    bool tagged;
    const char* version;
    int major;
    int minor;
    char beta;
};

class SuiteVersionsTable : public testing::TestWithParam<VersionCase>
{
};

TEST_P(SuiteVersionsTable, FromKeyword)
{
    const VersionCase& c = GetParam();
    const std::string path = Parse::strRepositoryPath(c.keyword);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(Parse::bIsTagged(path), c.tagged);
    const std::string v = Parse::strVersionTag(path);
    EXPECT_EQ(v, c.version);
    EXPECT_EQ(Parse::iMajor(v), c.major);
    EXPECT_EQ(Parse::iMinor(v), c.minor);
    EXPECT_EQ(Parse::cBetaLetter(path), c.beta);
    EXPECT_EQ(Parse::bIsBeta(path), c.beta != 0);
}

// Kept at namespace scope because the rows store c_str() pointers, which would dangle if they came
// from temporaries.
const std::string k305 = keyword("tags/QUENMARK-Ver-3_05");
const std::string k306b = keyword("tags/QUENMARK-Ver-3_06b");
const std::string kBranch = keyword("branches/feature-x");
const std::string kTrunk = keyword("trunk/x");
const std::string kOneDash = keyword("tags/QUENMARK_3_05");
const std::string kNoRoot = "$HeadURL: https://h/usr/local/Other/tags/QUENMARK-Ver-3_05/a/b/c $";
const std::string kNoDot = keyword("tags/QUENMARK-Ver-7");

// QUENMARK-Ver-3_06b becomes "3.06b": the underscore turns into a dot, then major is 3, minor 6
// and beta 'b'. A version without a dot, such as "7", keeps its text but gives 0 for both numbers.
INSTANTIATE_TEST_SUITE_P(
    Table, SuiteVersionsTable,
    testing::Values(VersionCase{k305.c_str(), "tags/QUENMARK-Ver-3_05", true, "3.05", 3, 5, 0},
                    VersionCase{k306b.c_str(), "tags/QUENMARK-Ver-3_06b", true, "3.06b", 3, 6, 'b'},
                    VersionCase{kBranch.c_str(), "branches/feature-x", false, "", 0, 0, 0},
                    VersionCase{kTrunk.c_str(), "", false, "", 0, 0, 0},
                    VersionCase{kOneDash.c_str(), "tags/QUENMARK_3_05", true, "", 0, 0, 0},
                    VersionCase{kNoRoot.c_str(), "", false, "", 0, 0, 0},
                    VersionCase{kNoDot.c_str(), "tags/QUENMARK-Ver-7", true, "7", 0, 0, 0}));

TEST(SuiteVersions, CompiledBuildIsConsistent)
{
    // A checkout built from no version tag is a development build.
    if (!bIsTaggedBuild())
    {
        EXPECT_EQ(strGetVersionTag(), "");
        EXPECT_FALSE(bHasVersionTag());
        EXPECT_FALSE(bIsReleaseBuild());
        EXPECT_FALSE(bIsBetaTag());
        EXPECT_EQ(cGetBetaLetter(), 0);
        EXPECT_EQ(iGetMajorVersion(), 0);
    }
    else
    {
        // A tagged build is either a release or a beta, never both.
        EXPECT_EQ(bIsReleaseBuild(), !bIsBetaTag());
    }
}

}  // namespace SuiteVersionsTestFile
