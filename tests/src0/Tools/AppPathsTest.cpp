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
    EXPECT_EQ(AppPaths::strJobDir(7), r + "/quenmark/config/S0007");
    EXPECT_EQ(AppPaths::strJobDir(12345), r + "/quenmark/config/S12345");
}

TEST(AppPaths, RootFromUserAndHome)
{
    unsetenv("SV_INSTALL_ROOT");
    setenv("HOME", "/home/op/", 1);
    if (getuid() == 0)
    {
        EXPECT_EQ(AppPaths::strRootDir(), "/usr/local/vaxmor");
        EXPECT_EQ(AppPaths::strDataDir(), "/usr/local/vaxmor/quenmark/data");
    }
    else
    {
        EXPECT_EQ(AppPaths::strRootDir(), "/home/op/.vaxmor");
        EXPECT_EQ(AppPaths::strBinDir(), "/home/op/.vaxmor/bin");
        unsetenv("HOME");
        EXPECT_EQ(AppPaths::strRootDir(), "/usr/local/vaxmor");
    }
}
