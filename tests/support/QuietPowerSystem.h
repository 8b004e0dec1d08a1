// The machine at power-down stage 0 for whole-console tests: nothing of the host is touched.
#pragma once

#include "Platform/PowerDown.h"

#include <string>
#include <sys/types.h>

namespace TestEnv
{
class CQuietSystem : public LibPlatform::PowerDown::ISystem
{
public:
    int iDaemon() override { return 0; }
    bool bSetDirtyExpire() override { return true; }
    void vSync() override {}
    int iKill(pid_t, int) override { return 0; }
    int iUmount2(const std::string&, int) override { return 0; }
    int iMount(const std::string&, const std::string&, const std::string&, unsigned long) override { return 0; }
    int iStatvfs(const std::string&, unsigned long&) override { return 0; }
    void vSleepMs(int) override {}
    int iOpenPowerDevice() override { return -1; }
    int iPowerOffRequest(int) override { return 0; }
    void vClosePowerDevice(int) override {}
};
} // namespace TestEnv
