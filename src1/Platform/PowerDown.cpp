/*
 * Runs the shutdown sequence against an exchangeable system object, so the same steps either act
 * on the machine or are written to a record file. powerOff drives everything: it signals the
 * processes found under /proc, hands the flash mounts to unmountAll, then loops on the power
 * device. The helpers fetch the system object anew through system(), while powerOff keeps the
 * reference it got at the start, so an override has to be installed before the sequence begins.
 * Failures are logged to the console and the sequence carries on, since a step that fails must not
 * keep the power on.
 */
#include "Platform/PowerDown.h"

#include "Platform/DeviceIo.h"
#include "Platform/SimBackend.h"
#include "Tools/HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <mutex>
#include <signal.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace PD = LibPlatform::PowerDown;
namespace Dev = LibPlatform::Device;

namespace
{
std::string strProc()
{
    return HostPaths::device("/proc");
}

class CRealSystem : public PD::ISystem
{
public:
    // The arguments make daemon() change to the root directory and point the standard streams at
    // /dev/null. It forks, so the process id differs afterwards.
    int iDaemon() override { return daemon(0, 0); }
    bool bSetDirtyExpire() override
    {
        std::ofstream f(HostPaths::device("/proc/sys/vm/dirty_expire_centisecs"));
        f << "10\n";
        // Closing first flushes the buffer, so a write the kernel refuses shows up in the stream
        // state that is returned.
        f.close();
        return static_cast<bool>(f);
    }
    void vSync() override { sync(); }
    int iKill(pid_t pid, int sig) override { return kill(pid, sig); }
    int iUmount2(const std::string& target, int flags) override { return umount2(target.c_str(), flags); }
    int iMount(const std::string& device, const std::string& target, const std::string& type,
               unsigned long flags) override
    {
        return mount(device.c_str(), target.c_str(), type.c_str(), flags, nullptr);
    }
    int iStatvfs(const std::string& path, unsigned long& flags) override
    {
        struct statvfs st{};
        const int r = statvfs(path.c_str(), &st);
        if (r == 0)
            flags = st.f_flag;
        return r;
    }
    void vSleepMs(int ms) override { PD::sleepMs(ms); }
    int iOpenPowerDevice() override { return Dev::iOpen("/dev/svpow", O_RDONLY); }
    int iPowerOffRequest(int fd) override { return Dev::iIoctlValue(fd, PD::SVPOW_IOC_POWOFF, 0); }
    void vClosePowerDevice(int fd) override { Dev::iClose(fd); }
};

// The simulated board's power-down: nothing outside the board is touched; each action is a line
// of the record, and the power cut ends the program.
class CRecordingSystem : public PD::ISystem
{
public:
    // The comma operator records the line and then yields the 0 that powerOff takes as success.
    int iDaemon() override { return vRecord("detach"), 0; }
    bool bSetDirtyExpire() override { return vRecord("dirty_expire_centisecs 10"), true; }
    void vSync() override { vRecord("sync"); }
    int iKill(pid_t pid, int sig) override
    {
        vRecord("kill " + std::to_string(pid) + " " + std::to_string(sig));
        return 0;
    }
    int iUmount2(const std::string& target, int flags) override
    {
        vRecord("umount2 " + target + " " + std::to_string(flags));
        return 0;
    }
    int iMount(const std::string& device, const std::string& target, const std::string& type,
               unsigned long flags) override
    {
        vRecord("mount " + device + " " + target + " " + type + " " + std::to_string(flags));
        return 0;
    }
    int iStatvfs(const std::string& path, unsigned long& flags) override
    {
        // Reading the file system state changes nothing, so the real call serves here and the
        // recorded mount flags are genuine.
        return m_real.iStatvfs(path, flags);
    }
    void vSleepMs(int ms) override { PD::sleepMs(ms); }
    int iOpenPowerDevice() override
    {
        const int fd = Dev::iOpen("/dev/svpow", O_RDONLY);
        // Falls back to /dev/null when no power device can be opened. powerOff needs a valid
        // descriptor to reach the power-off request, and that request is what ends the simulated
        // run; without it the loop would go on retrying.
        return fd == -1 ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : fd;
    }
    int iPowerOffRequest(int fd) override
    {
        // The board model hears the request too, where one is attached.
        Dev::iIoctlValue(fd, PD::SVPOW_IOC_POWOFF, 0);
        vRecord("power off");
        // Ends at once, without static destructors or exit handlers, much as a power cut would.
        // The record is complete by then because vRecord closes its file after each line.
        std::_Exit(0);
    }
    void vClosePowerDevice(int fd) override { Dev::iClose(fd); }

private:
    void vRecord(const std::string& line)
    {
        // Opened in append mode for each line, so lines of an earlier run stay in front of the new
        // ones.
        std::ofstream f(PD::strRecordPath(), std::ios::app);
        f << line << "\n";
    }
    CRealSystem m_real;
};

CRealSystem g_realSystem;
CRecordingSystem g_recordingSystem;
PD::ISystem* g_systemOverride = nullptr;

void vWriteFlushed(std::ostream& log, const std::string& text)
{
    log << text << std::flush;
}
} // namespace

PD::ISystem& PD::realSystem()
{
    return g_realSystem;
}

PD::ISystem& PD::system()
{
    if (g_systemOverride)
        return *g_systemOverride;
    // A variable that is set but empty counts as not set.
    const char* root = std::getenv(HostPaths::ENV_DEVICE_ROOT);
    if (Dev::bIsSimulated() || (root && *root))
        return g_recordingSystem;
    return g_realSystem;
}

void PD::setSystem(ISystem* pSystem)
{
    g_systemOverride = pSystem;
}

std::string PD::strRecordPath()
{
    const std::string board = Dev::strBoardFolder();
    if (!board.empty())
        return board + "/powerdown.record";
    return HostPaths::device("/powerdown.record");
}

void PD::sleepMs(int ms)
{
    if (ms <= 0)
        return;
    // Splits the time into seconds and nanoseconds: 1500 ms gives 1 s and 500000000 ns.
    timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) != 0)
    {
        if (errno != EINTR)
            break;
        // A signal cut the sleep short, so it goes on with the time left rather than starting
        // over.
        req = rem;
    }
}

// Picks fields by their exact first word, so a key such as TracerPid: is not mistaken for Pid:. If
// the file cannot be opened the defaults remain, with pid -1, which isSignalTarget rejects.
PD::ProcessInfo PD::readProcessStatus(int pid)
{
    ProcessInfo info;
    std::ifstream f(strProc() + "/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
    {
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key))
            continue;
        if (key == "Name:")
            ls >> info.name;
        else if (key == "Pid:")
            ls >> info.pid;
        else if (key == "PPid:")
            ls >> info.ppid;
        else if (key == "Uid:")
            ls >> info.uid >> info.euid;
    }
    // On Linux, pid 2 is the kernel's thread daemon and the parent of the other kernel threads.
    info.kernelThread = info.pid == 2 || info.ppid == 2;
    return info;
}

std::vector<PD::ProcessInfo> PD::listProcesses()
{
    std::vector<ProcessInfo> list;
    const std::string proc = strProc();
    glob_t g{};
    // A pattern without matches is also a non-zero result, so an unreadable or empty /proc gives
    // an empty list.
    if (glob((proc + "/[0-9]*").c_str(), GLOB_NOSORT, nullptr, &g) != 0)
    {
        globfree(&g);
        return list;
    }
    for (size_t i = 0; i < g.gl_pathc; ++i)
    {
        const std::string path = g.gl_pathv[i];
        const std::string num = path.substr(proc.size() + 1);
        // The pattern only demands a leading digit; this keeps names made of digits alone. With
        // /proc as the folder, "/proc/123" is cut after 6 characters to "123".
        if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st{};
        if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        list.push_back(readProcessStatus(std::atoi(num.c_str())));
    }
    globfree(&g);
    return list;
}

bool PD::isSignalTarget(const ProcessInfo& info)
{
    // A vanished process reads as pid -1, and kill(-1) would reach every process: only positive
    // pids other than our own are ever signalled.
    return info.pid > 0 && info.pid != getpid() && info.pid != 1 && !info.kernelThread;
}

void PD::stopProcess(std::ostream& log, const std::vector<ProcessInfo>& list, int sig)
{
    for (const ProcessInfo& p : list)
    {
        if (!isSignalTarget(p))
            continue;
        // ESRCH means the process ended after the list was made, which is the wanted outcome and
        // not worth a log line.
        if (system().iKill(p.pid, sig) != 0 && errno != ESRCH)
            log << "$DUDO,ERR,stopping pid " << p.pid << " with " << sig << " : " << std::strerror(errno) << "\n";
    }
}

std::vector<PD::MountEntry> PD::readMounts(std::ostream& log)
{
    std::vector<MountEntry> list;
    std::ifstream f(strProc() + "/mounts");
    std::string line;
    while (std::getline(f, line))
    {
        std::istringstream ls(line);
        MountEntry e;
        if (!(ls >> e.device))
            continue;
        ls >> e.mountPoint >> e.type;
        // The flags come from statvfs, not from the option text in the mounts file. When the call
        // fails the entry is still listed, with flags 0.
        if (system().iStatvfs(e.mountPoint, e.flags) != 0)
            log << "$DUDO,ERR,stavfs " << e.mountPoint << ": " << std::strerror(errno) << "\n";
        list.push_back(e);
    }
    return list;
}

// Tries each mount point once and returns the ones that failed, in the same order, so that
// unmountAll can feed them to the next, stronger attempt. The caller's prefix carries the log
// level, as a failure in an early round is expected and one in the last is an error.
std::vector<std::string> PD::unmountList(std::ostream& log, const std::string& prefix, int flags,
                                         const std::vector<std::string>& mountPoints)
{
    std::vector<std::string> failed;
    for (const std::string& m : mountPoints)
    {
        vWriteFlushed(log, "$DUDO,INF,Unmounting " + m + "\n");
        if (system().iUmount2(m, flags) != 0)
        {
            log << prefix << m << ": " << std::strerror(errno) << "\n";
            failed.push_back(m);
        }
        log << std::flush;
        system().vSleepMs(10);
    }
    return failed;
}

void PD::remountReadOnly(std::ostream& log, const std::string& mountPoint)
{
    unsigned long flags = 0;
    // Serves as a check that the mount point can be queried; the flags used for the remount come
    // from the entry found below.
    if (system().iStatvfs(mountPoint, flags) != 0)
    {
        log << "$DUDO,ERR,stavfs " << mountPoint << ": " << std::strerror(errno) << "\n";
        return;
    }
    MountEntry found;
    for (const MountEntry& e : readMounts(log))
        if (e.mountPoint == mountPoint)
        {
            found = e;
            break;
        }
    // MS_REMOUNT changes the existing mount in place, so this works where unmounting is refused,
    // as for the root. Flags of 0 become 0 | 1 | 32 = 33, the number seen in a simulated record.
    if (system().iMount(found.device, found.mountPoint, found.type, found.flags | MS_RDONLY | MS_REMOUNT) != 0)
        log << "$DUDO,ERR,remount failed: " << std::strerror(errno) << "\n";
}

void PD::unmountAll(std::ostream& log)
{
    vWriteFlushed(log, "$DUDO,INF,Unmounting file systems\n");
    std::vector<std::string> points;
    for (const MountEntry& e : readMounts(log))
        if (e.type == "jffs2")
            points.push_back(e.mountPoint);
    // A plain unmount comes first, and each later round gets only what the previous one left.
    std::vector<std::string> left = unmountList(log, "$DUDO,INF,unmount ", 0, points);
    // MNT_EXPIRE takes two rounds: the first call marks an unused mount as expired and fails with
    // EAGAIN, the second unmounts it if nothing touched it in between.
    left = unmountList(log, "$DUDO,INF,MNT_EXPIRE ", MNT_EXPIRE, left);
    left = unmountList(log, "$DUDO,INF,MNT_EXPIRE ", MNT_EXPIRE, left);
    left = unmountList(log, "$DUDO,ERR,MNT_FORCE ", MNT_FORCE, left);
    for (const std::string& m : left)
        remountReadOnly(log, m);
    log << "$DUDO,INF,remount / as read-only\n";
    remountReadOnly(log, "/");
    vWriteFlushed(log, "$DUDO,INF,Finished unmounting file systems\n");
}

void PD::powerOff()
{
    // Opened before detaching; the stream stays usable in the detached process.
    std::ofstream log(HostPaths::device("/dev/console"), std::ios::out | std::ios::trunc);
    ISystem& sys = system();
    if (sys.iDaemon() != 0)
        vWriteFlushed(log, std::string("$DUDO,ERR,Could not detach: ") + std::strerror(errno) + "\n");
    vWriteFlushed(log, "$DUDO,INF,Sync'ing\n");
    // Shortens the age at which the kernel writes dirty pages to 10 hundredths of a second, so
    // data written after the sync also goes out soon.
    sys.bSetDirtyExpire();
    sys.vSync();

    log << "$DUDO,INF,Sending SIGTERM to all processes\n";
    for (int i = 0; i < 3; ++i)
    {
        // The list is read again in each round, so processes started since the last one are
        // signalled too.
        stopProcess(log, listProcesses(), SIGTERM);
        sys.vSleepMs(1);
    }
    log << "$DUDO,INF,Sent SIGTERM to all processes\n";
    const std::vector<ProcessInfo> remaining = listProcesses();
    size_t targets = 0;
    // Counts for the log line alone, with the test stopProcess applies. Five listed processes
    // including pid 1, pid 2 and this one give 2.
    for (const ProcessInfo& p : remaining)
        targets += isSignalTarget(p) ? 1 : 0;
    log << "$DUDO,INF,Sending SIGKILL to " << targets << " remaining processes\n";
    for (int i = 0; i < 3; ++i)
        stopProcess(log, listProcesses(), SIGKILL);
    // Gives killed processes a moment to go and release their files, which would otherwise keep
    // the file systems busy.
    sys.vSleepMs(10);
    log << std::flush;

    unmountAll(log);
    sys.vSleepMs(300);
    vWriteFlushed(log, "$DUDO,INF,Powering down.  \n \n \n");
    sys.vSleepMs(100);

    // There is no way out of this loop, as the function is declared noreturn: it ends when the
    // power goes or, on the simulated board, when the request exits the program. Otherwise the
    // device is opened afresh about every five seconds.
    for (;;)
    {
        const int fd = sys.iOpenPowerDevice();
        if (fd != -1)
        {
            if (sys.iPowerOffRequest(fd) != 0)
                vWriteFlushed(log, std::string("$DUDO,ERR,SVPOW_IOC_POWOFF failed: ") + std::strerror(errno) + "\n");
            sys.vClosePowerDevice(fd);
        }
        else
        {
            vWriteFlushed(log, std::string("$DUDO,ERR,Could not open /dev/svpow: ") + std::strerror(errno) + "\n");
        }
        sys.vSleepMs(5000);
        vWriteFlushed(log, "$DUDO,ERR,Power is still on\n");
    }
}
