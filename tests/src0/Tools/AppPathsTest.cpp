/*
 * Checks where the program looks for its folders and files. The first test runs under the test
 * environment's install root and expects fixed paths below it, and the second checks how the root
 * follows from the user and the home folder. That second test removes the override variable from
 * the process before it asks for the real paths.
 */
#include "Tools/AppPaths.h"

#include "TestEnv.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(AppPaths, OverrideRootGivesTheFoldersBelowIt)
{
    const std::string r = TestEnv::installRoot();
    EXPECT_EQ(AppPaths::strRootDir(), r);
    EXPECT_EQ(AppPaths::strBinDir(), r + "/bin");
    EXPECT_EQ(AppPaths::strDataDir(), r + "/quenmark/data");
    EXPECT_EQ(AppPaths::strWifiDir(), r + "/quenmark/wifi");
    EXPECT_EQ(AppPaths::strTransferDir(), r + "/quenmark/transfer");
    EXPECT_EQ(AppPaths::strHexFileDir(), r + "/quenmark/hexfile");
    EXPECT_EQ(AppPaths::strGuidelinesFile(), r + "/quenmark/data/guidelines.gln");
    EXPECT_EQ(AppPaths::strLastRunFile(), r + "/quenmark/data/lastrun.txt");
    // The job number is padded with zeros to at least four digits, and a longer one is kept whole.
    EXPECT_EQ(AppPaths::strJobDir(7), r + "/quenmark/config/S0007");
    EXPECT_EQ(AppPaths::strJobDir(12345), r + "/quenmark/config/S12345");
}

TEST(AppPaths, RootFromUserAndHome)
{
    EXPECT_EQ(AppPaths::strRootFor(true, "/home/op"), "/usr/local/vaxmor");
    EXPECT_EQ(AppPaths::strRootFor(false, "/home/op"), "/home/op/.vaxmor");
    EXPECT_EQ(AppPaths::strRootFor(false, "/home/op/"), "/home/op/.vaxmor");
    EXPECT_EQ(AppPaths::strRootFor(false, "/h"), "/h/.vaxmor");
    // Without a home folder an ordinary user gets the system-wide root too.
    EXPECT_EQ(AppPaths::strRootFor(false, nullptr), "/usr/local/vaxmor");

    // The override would otherwise win over the user and home rules checked below.
    unsetenv("SV_INSTALL_ROOT");
    if (getuid() == 0)
    {
        EXPECT_EQ(AppPaths::strDataDir(), "/usr/local/vaxmor/quenmark/data");
    }
    else if (std::getenv("HOME"))
    {
        EXPECT_EQ(AppPaths::strRootDir(), std::string(std::getenv("HOME")) + "/.vaxmor");
    }
}
