/*
 * Feeds the KV9100 provider its rate control settings, read from the setting values at each call,
 * and builds that provider on first use.
 */
#include "App/KV9100Settings.h"

#include "ConfigSettings/RateSettings.h"
#include "Tools/SvAssert.h"

bool ConfigKV9100Settings::rateControlEnabled() const
{
    return ConfigSettings::RateCtrl::enable()->value();
}

bool ConfigKV9100Settings::kv9100Protocol() const
{
    return ConfigSettings::RateCtrl::communicationProtocol()->value() == RateControl::KV9100;
}

LibPlatformHardware::KV9100Provider* LibPlatformHardware::kv9100Provider()
{
    // Constructed before the provider and so destroyed after it, which keeps the provider's
    // pointer valid.
    static ConfigKV9100Settings settings;
    static KV9100Provider provider(KV9100Provider::portFromEnvironment(), &settings);
    // Static, so it connects once; a repeated unique connection would fail and trip the assertion.
    static const bool okay = static_cast<bool>(
        QObject::connect(ConfigSettings::RateCtrl::enable(), &ConfigSettings::SettingsValueBool::changed, &provider,
                         &KV9100Provider::enableTPRC, Qt::UniqueConnection));
    SV_ASSERT(okay);
    return &provider;
}
