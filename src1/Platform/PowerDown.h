// The orderly power-down of the board: detach, flush, stop every other process, unmount the flash
// file systems, remount read-only, then ask the power device to cut the power until it does.
#pragma once

#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

namespace LibPlatform::PowerDown
{
inline constexpr unsigned long SVPOW_IOC_POWOFF = 0xB201UL;

struct ProcessInfo
{
    std::string name;
    int pid = -1;
    int ppid = -1;
    int euid = -1;
    int uid = -1;
    bool kernelThread = false;
};

struct MountEntry
{
    std::string device;
    std::string mountPoint;
    std::string type;
    unsigned long flags = 0;
};

// What the power-down does to the machine. The real one acts; the simulated board's one only
// records what the board would do, and ends the program where the board would lose power.
class ISystem
{
public:
    virtual ~ISystem() = default;
    virtual int iDaemon() = 0;
    virtual bool bSetDirtyExpire() = 0;
    virtual void vSync() = 0;
    virtual int iKill(pid_t pid, int sig) = 0;
    virtual int iUmount2(const std::string& target, int flags) = 0;
    virtual int iMount(const std::string& device, const std::string& target, const std::string& type,
                       unsigned long flags) = 0;
    virtual int iStatvfs(const std::string& path, unsigned long& flags) = 0;
    virtual void vSleepMs(int ms) = 0;
    virtual int iOpenPowerDevice() = 0;
    virtual int iPowerOffRequest(int fd) = 0;
    virtual void vClosePowerDevice(int fd) = 0;
};

// The system in use: one a test installed; the recorder on the simulated board or with a device
// root set; the real machine otherwise.
ISystem& system();
void setSystem(ISystem* pSystem); // not owned; nullptr restores the choice by environment
ISystem& realSystem();

// Where the simulated power-down writes its record.
std::string strRecordPath();

[[noreturn]] void powerOff();
std::vector<ProcessInfo> listProcesses();
ProcessInfo readProcessStatus(int pid);
bool isSignalTarget(const ProcessInfo& info);
void stopProcess(std::ostream& log, const std::vector<ProcessInfo>& list, int sig);
void sleepMs(int ms);
std::vector<MountEntry> readMounts(std::ostream& log);
std::vector<std::string> unmountList(std::ostream& log, const std::string& prefix, int flags,
                                     const std::vector<std::string>& mountPoints);
void remountReadOnly(std::ostream& log, const std::string& mountPoint);
void unmountAll(std::ostream& log);
} // namespace LibPlatform::PowerDown
