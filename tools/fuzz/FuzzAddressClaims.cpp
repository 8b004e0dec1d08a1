// Frames other nodes put on the bus, as the address-claim daemon receives them: groups of thirteen
// bytes (the raw identifier with its flags, little-endian; the length byte as the kernel gives it;
// eight data bytes). The bus is a socket pair standing in for can0, so nothing reaches a real
// interface. What the daemon sends back must always be one of its own claims.
#include "FuzzSupport.h"

#include "AddressClaimer.h"
#include "J1939.h"
#include "LibSVFamily/SvCan.h"
#include "Platform/DeviceIo.h"

#include <linux/can.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace
{
namespace Dev = LibPlatform::Device;

// Hands out the daemon's end of a socket pair as its CAN endpoint; no other device exists.
class CPairBackend : public Dev::IBackend
{
public:
    explicit CPairBackend(int fd) : m_fd(fd) {}
    int iOpen(const std::string&, int) override { return -1; }
    int iClose(int fd) override { return ::close(fd); }
    int iIoctlValue(int, unsigned long, unsigned long) override { return -1; }
    int iIoctlPtr(int, unsigned long, void*) override { return -1; }
    ssize_t iRead(int fd, void* buf, size_t n) override { return ::read(fd, buf, n); }
    ssize_t iWrite(int fd, const void* buf, size_t n) override { return ::write(fd, buf, n); }
    int iOpenCan(const std::string&) override { return m_fd; }
    int iSetCanErrorFilter(int, uint32_t) override { return 0; }

private:
    int m_fd;
};

// Reads what the daemon sent; any frame but an eight-byte claim of its own is a fault.
void vCheckSent(int peer, const CAddressClaimer& claimer)
{
    can_frame f{};
    while (::recv(peer, &f, sizeof f, MSG_DONTWAIT) == static_cast<ssize_t>(sizeof f))
    {
        const J1939::SId id = J1939::stSplitId(f.can_id & CAN_EFF_MASK);
        bool bOurs = false;
        for (int i = 0; i < CAddressClaimer::kEntries; ++i)
            bOurs = bOurs || (f.can_id & CAN_EFF_MASK) == claimer.uiClaimId(i);
        if (!(f.can_id & CAN_EFF_FLAG) || f.can_dlc != 8 || id.pgn != J1939::kPgnAddressClaimed || !bOurs)
            __builtin_trap();
    }
}
} // namespace

int SvFuzz::addressClaims(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    CPairBackend backend(fds[0]);
    Dev::vSetBackend(&backend);
    SVFamily::CAN::vResetForTest();

    CAddressClaimer claimer;
    claimer.vClaimAll();
    vCheckSent(fds[1], claimer);
    bool abLost[CAddressClaimer::kEntries] = {};
    for (std::size_t at = 0; at + 13 <= size && at < 13 * 256; at += 13)
    {
        can_frame f{};
        std::memcpy(&f.can_id, data + at, 4);
        f.can_dlc = data[at + 4];
        std::memcpy(f.data, data + at + 5, 8);
        if (::send(fds[1], &f, sizeof f, MSG_DONTWAIT) != static_cast<ssize_t>(sizeof f))
            break;
        CAddressClaimer::SFrame got;
        if (claimer.bReceiveForUs(got))
        {
            if (got.length < 0 || got.length > 8)
                __builtin_trap();
            claimer.vHandle(got);
        }
        vCheckSent(fds[1], claimer);
        // An address given up stays given up.
        for (int i = 0; i < CAddressClaimer::kEntries; ++i)
        {
            if (abLost[i] && !claimer.entry(i).lost)
                __builtin_trap();
            abLost[i] = claimer.entry(i).lost;
        }
    }

    // Closes the daemon's end, so the next run opens afresh.
    SVFamily::CAN::vResetForTest();
    Dev::vSetBackend(nullptr);
    ::close(fds[1]);
    return 0;
}
