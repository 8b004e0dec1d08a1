// Binds the serial rate controller provider to the settings catalogue: what it reads of
// "RateCtrl/enable" and "RateCtrl/communicationProtocol", and the one provider of the console.
#pragma once

#include "HardwareQt/KV9100Provider.h"

class ConfigKV9100Settings : public LibPlatformHardware::IKV9100Settings
{
public:
    bool rateControlEnabled() const override;
    bool kv9100Protocol() const override;
};

namespace LibPlatformHardware
{
// Built on first use on the port TPRC_TTY names, with "RateCtrl/enable" connected to enableTPRC.
// The job manager's owner connects its jobStateChanged(bool) to the provider's slot.
KV9100Provider* kv9100Provider();
} // namespace LibPlatformHardware
