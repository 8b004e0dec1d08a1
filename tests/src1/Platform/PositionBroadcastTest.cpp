#include "Platform/PositionBroadcast.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PositionBroadcastTestFile {

using PositionBroadcast::CBroadcaster;

namespace
{
class CListStandIn : public PositionBroadcast::IInterfaceLister
{
public:
    // An empty optional means the read failed; an engaged optional with no elements means there
    // are no addresses.
    std::optional<std::vector<in_addr>> broadcastAddresses() override
    {
        ++calls;
        return list;
    }
    std::optional<std::vector<in_addr>> list;
    int calls = 0;
};

in_addr loopback(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return a;
}

// A receiver on one loopback address; port 0 picks a free port.
struct SReceiver
{
    explicit SReceiver(const char* address, uint16_t port = 0)
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr = loopback(address);
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
        socklen_t n = sizeof(a);
        // Overwrites the address with the one the kernel bound, which is the only way to learn the
        // port when 0 was asked for.
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        this->port = ntohs(a.sin_port);
    }
    ~SReceiver() { close(fd); }
    // Returns an empty vector after ten seconds without data or when the read fails. The buffer is
    // larger than the 14-byte datagram, so an overlong one would show in the size.
    std::vector<uint8_t> receive()
    {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1)
            return {};
        std::vector<uint8_t> buf(64);
        const ssize_t n = recv(fd, buf.data(), buf.size(), 0);
        buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return buf;
    }
    bool bQuiet()
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }
    int fd;
    uint16_t port;
};

CPosition utm(double e, double n)
{
    CPosition p;
    CPosition::SUTMPos u;
    u.dEasting = e;
    u.dNorthing = n;
    EXPECT_TRUE(p.vInitialize(u, 14, CDefine::NORTH));
    return p;
}
} // namespace

TEST(PositionBroadcast, TheDatagramCarriesCentimetresTruncatedTowardZero)
{
    // 1.239 m is 123.9 cm, which truncates to 123 (0x7B), where rounding would give 124. On the
    // negative side -123.9 becomes -123 (0xFFFFFF85), where rounding down would give -124.
    const auto pos = utm(1.239, -1.239);
    const auto d2 = CBroadcaster::datagram(0x01020304, pos);
    ASSERT_TRUE(d2);
    ASSERT_NEAR(pos.dGetEasting(), 1.239, 1e-9);
    ASSERT_NEAR(pos.dGetNorthing(), -1.239, 1e-9);
    const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x7B, // pid, 123
                                           0xFF, 0xFF, 0xFF, 0x85,                         // -123
                                           14,   2};
    EXPECT_EQ(*d2, expected);
    EXPECT_FALSE(CBroadcaster::datagram(1, utm(3.0e7, 0.0))); // 3e9 cm does not fit
}

TEST(PositionBroadcast, SendsToEveryGivenAddressOnlyAndRetriesAFailedSetUp)
{
    const CPosition pos = utm(123.456, -7.891);
    SReceiver a("127.0.0.1");
    // The broadcaster takes a single port, so the second receiver must use the first one's; the
    // differing addresses let both bind it.
    SReceiver b("127.0.0.2", a.port);
    CListStandIn lister;
    CBroadcaster broadcaster(lister, a.port);
    EXPECT_FALSE(broadcaster.bBroadcast(pos)); // the list cannot be read: not ready
    EXPECT_FALSE(broadcaster.bReady());
    lister.list = std::vector<in_addr>{loopback("127.0.0.2"), loopback("127.0.0.1")};
    ASSERT_TRUE(broadcaster.bBroadcast(pos));
    const auto fromA = a.receive();
    const auto fromB = b.receive();
    ASSERT_EQ(fromA.size(), 14u);
    EXPECT_EQ(fromA, fromB);
    EXPECT_EQ(fromA, *CBroadcaster::datagram(static_cast<uint32_t>(getpid()), pos));
    // The list is taken once.
    lister.list = std::vector<in_addr>{};
    ASSERT_TRUE(broadcaster.bBroadcast(pos));
    // One call for the failed read and one for the successful read. The last broadcast used the
    // stored addresses, so emptying the lister had no effect on it.
    EXPECT_EQ(lister.calls, 2);
    EXPECT_EQ(a.receive().size(), 14u);
}

TEST(PositionBroadcast, AnEmptyListIsReadyAndSendsNothing)
{
    SReceiver a("127.0.0.1");
    CListStandIn lister;
    lister.list = std::vector<in_addr>{};
    CBroadcaster broadcaster(lister, a.port);
    EXPECT_TRUE(broadcaster.bBroadcast(utm(1.0, 1.0)));
    EXPECT_TRUE(broadcaster.bReady());
    EXPECT_TRUE(a.bQuiet());
}

}  // namespace PositionBroadcastTestFile
