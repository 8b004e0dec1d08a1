/*
 * Checks how the KV9100 provider reacts to the rate control enable setting, judged mainly by what
 * it prints. Protocol and enable are set before the provider is fetched, because the delayed
 * enable message is expected during that fetch. Later changes go through the settings alone.
 */
#include "Controllers/KV9100Settings.h"
#include "ConfigSettings/RateSettings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(KV9100Settings, ProviderFollowsTheEnableSetting)
{
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    ConfigSettings::RateCtrl::communicationProtocol()->setValue(RateControl::KV9100);
    ConfigSettings::RateCtrl::enable()->setValue(true);
    ::testing::internal::CaptureStdout();
    LibPlatformHardware::KV9100Provider* p = LibPlatformHardware::kv9100Provider();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("KV9100 Protocol to enable in 20000 msec\n"), std::string::npos) << out;
    // No device behind the default port here: opening failed and nothing is found.
    EXPECT_FALSE(p->haveDevice());

    ::testing::internal::CaptureStdout();
    ConfigSettings::RateCtrl::enable()->setValue(false);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Disabling KV9100 Protocol\n"), std::string::npos) << out;
    EXPECT_FALSE(p->pollTimer()->isActive());

    // The protocol changes while enable is still off, so the capture covers only the switching on,
    // which must print no "Enabling" for a provider whose protocol is not selected.
    ConfigSettings::RateCtrl::communicationProtocol()->setValue(RateControl::Varno);
    ::testing::internal::CaptureStdout();
    ConfigSettings::RateCtrl::enable()->setValue(true);
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("Enabling"), std::string::npos);
}
