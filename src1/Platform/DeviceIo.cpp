/*
 * Picks the back end for each device call and supplies the real one, which maps the board path
 * through HostPaths and passes the rest to the system calls. The choice is made anew on each call
 * from g_override and the environment, so descriptors should be used under the back end that
 * opened them.
 */
#include "Platform/DeviceIo.h"

#include "Tools/HostPaths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/can.h>
#include <linux/can/raw.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
class CRealBackend : public LibPlatform::Device::IBackend
{
public:
    int iOpen(const std::string& path, int flags) override
    {
        // Close-on-exec keeps programs started by this process from inheriting the device.
        return ::open(HostPaths::device(path).c_str(), flags | O_CLOEXEC);
    }
    int iClose(int fd) override { return ::close(fd); }
    int iIoctlValue(int fd, unsigned long request, unsigned long value) override
    {
        return ::ioctl(fd, request, value);
    }
    int iIoctlPtr(int fd, unsigned long request, void* arg) override { return ::ioctl(fd, request, arg); }
    ssize_t iRead(int fd, void* buf, size_t n) override { return ::read(fd, buf, n); }
    ssize_t iWrite(int fd, const void* buf, size_t n) override { return ::write(fd, buf, n); }

    int iOpenCan(const std::string& ifname) override
    {
        const int fd = ::socket(PF_CAN, SOCK_RAW | SOCK_CLOEXEC, CAN_RAW);
        if (fd < 0)
            return -1;
        ifreq ifr{};
        // Copies at most IFNAMSIZ - 1 characters; the zeroed structure supplies the terminator.
        std::strncpy(ifr.ifr_name, ifname.c_str(), IFNAMSIZ - 1);
        // Without the interface there is nothing to bind to: report no socket rather than bind
        // to whatever index the request left behind.
        if (::ioctl(fd, SIOCGIFINDEX, &ifr) < 0)
        {
            ::close(fd);
            return -1;
        }
        sockaddr_can addr{};
        addr.can_family = AF_CAN;
        addr.can_ifindex = ifr.ifr_ifindex;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0)
        {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int iSetCanErrorFilter(int fd, uint32_t mask) override
    {
        can_err_mask_t m = mask;
        return ::setsockopt(fd, SOL_CAN_RAW, CAN_RAW_ERR_FILTER, &m, sizeof(m));
    }
};

CRealBackend g_real;
// Borrowed pointer: it must stay valid until vSetBackend replaces it.
LibPlatform::Device::IBackend* g_override = nullptr;
} // namespace

LibPlatform::Device::IBackend& LibPlatform::Device::realBackend()
{
    return g_real;
}

bool LibPlatform::Device::bIsSimulated()
{
    // An installed back end outranks the environment: g_real gives false even with SV_BOARDSIM
    // set, and another one gives true without it.
    if (g_override)
        return g_override != &g_real;
    const char* v = std::getenv(ENV_BOARDSIM);
    return v && *v;
}

LibPlatform::Device::IBackend& LibPlatform::Device::backend()
{
    if (g_override)
        return *g_override;
    const char* v = std::getenv(ENV_BOARDSIM);
    // An empty SV_BOARDSIM counts as unset, matching bIsSimulated.
    return (v && *v) ? simBackend() : g_real;
}

void LibPlatform::Device::vSetBackend(IBackend* b)
{
    g_override = b;
}
