/*
 * Reads the two settings from the catalogue at each call, so a change counts from the next
 * question on. One service object holds the settings reader and the provider together.
 */
#include "Controllers/KV9100Settings.h"

#include "ConfigSettings/RateSettings.h"
#include "Tools/CheckedConnection.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

bool ConfigKV9100Settings::rateControlEnabled() const
{
    return ConfigSettings::RateCtrl::enable()->value();
}

bool ConfigKV9100Settings::kv9100Protocol() const
{
    return ConfigSettings::RateCtrl::communicationProtocol()->value() == RateControl::KV9100;
}

namespace
{
// The provider reads its settings through this for as long as it lives.
struct SKV9100
{
    // Must stay declared before the provider: members are built in this order and destroyed in
    // reverse, so the settings outlive the provider that points to them.
    ConfigKV9100Settings settings;
    LibPlatformHardware::KV9100Provider provider{LibPlatformHardware::KV9100Provider::portFromEnvironment(), &settings};
};

std::unique_ptr<SKV9100> pMakeKV9100()
{
    auto made = std::make_unique<SKV9100>();
    // Changes of the enable setting reach the provider through this connection.
    svCheckConnected(QObject::connect(ConfigSettings::RateCtrl::enable(), &ConfigSettings::SettingsValueBool::changed,
                                      &made->provider, &LibPlatformHardware::KV9100Provider::enableTPRC,
                                      Qt::UniqueConnection));
    return made;
}
} // namespace

LibPlatformHardware::KV9100Provider* LibPlatformHardware::kv9100Provider()
{
    return &Services::service<SKV9100>("LibPlatformHardware::kv9100Provider", pMakeKV9100).provider;
}
