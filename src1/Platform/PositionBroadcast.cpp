/*
 * Sends a position as one UDP datagram to each broadcast address collected at set-up. The two free
 * functions at the end share one process-wide broadcaster; a send first runs the set-up, which
 * returns at once when it has already succeeded, then packs the position and loops over the stored
 * addresses. Calling the init function beforehand is therefore optional. The address list is read
 * until set-up succeeds and stays fixed from then on.
 */
#include "Platform/PositionBroadcast.h"

#include "Tools/Packing.h"
#include "Tools/ServiceRoot.h"

#include <arpa/inet.h>
#include <cmath>
#include <cstdio>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PositionBroadcast
{
std::optional<std::vector<in_addr>> SystemInterfaceLister::broadcastAddresses()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    std::vector<in_addr> out;
    for (ifaddrs* p = list; p; p = p->ifa_next)
    {
        // An entry may carry no address at all, so the pointer is tested before the family. The
        // broadcast address is meaningful only with IFF_BROADCAST set, as the same field holds the
        // peer address on point-to-point links.
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || !(p->ifa_flags & IFF_BROADCAST) ||
            !p->ifa_broadaddr)
            continue;
        out.insert(out.begin(), reinterpret_cast<const sockaddr_in*>(p->ifa_broadaddr)->sin_addr);
    }
    ::freeifaddrs(list);
    return out;
}

CBroadcaster::CBroadcaster(IInterfaceLister& lister, uint16_t port) : m_lister(lister), m_port(port) {}

CBroadcaster::~CBroadcaster()
{
    if (m_iSocket != -1)
        ::close(m_iSocket);
}

void CBroadcaster::vInit()
{
    if (m_bReady)
        return;
    m_addresses.clear();
    const auto list = m_lister.broadcastAddresses();
    if (list)
        m_addresses = *list;
    if (m_iSocket == -1)
    {
        m_iSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_iSocket == -1)
            perror("socket");
    }
    // An empty list still counts as success: the broadcaster becomes ready and a send then returns
    // true without sending anything. Only an unreadable list or a socket error leaves it not
    // ready.
    if (list && m_iSocket != -1)
    {
        const int one = 1;
        if (::setsockopt(m_iSocket, SOL_SOCKET, SO_BROADCAST, &one, sizeof(one)) != 0)
            perror("setsockopt");
        else
            m_bReady = true;
    }
    // A half-finished set-up gives its socket back, so the next attempt starts from the same state
    // as the first.
    if (!m_bReady && m_iSocket != -1)
    {
        ::close(m_iSocket);
        m_iSocket = -1;
    }
}

std::optional<std::vector<uint8_t>> CBroadcaster::datagram(uint32_t pid, const CPosition& pos)
{
    // Metres become whole centimetres by cutting towards zero: 12.349 gives 1234 and -0.129 gives
    // -12.
    const double e = std::trunc(pos.dGetEasting() * 100.0);
    const double n = std::trunc(pos.dGetNorthing() * 100.0);
    // A value outside 32 bits cannot be sent truthfully.
    auto fits = [](double v) { return std::isfinite(v) && v >= -2147483648.0 && v <= 2147483647.0; };
    if (!fits(e) || !fits(n))
        return std::nullopt;
    std::vector<uint8_t> out(DATAGRAM_SIZE);
    // Goes through int32_t because converting a negative double straight to an unsigned type is
    // undefined. -12 becomes 4294967284, its two's complement bit pattern.
    const auto bits = [](double v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); };
    if (!Packing::bPack(out.data(), FORMAT, pid, bits(e), bits(n), CPosition::iGetUTMZone(),
                        CPosition::iGetUTMHemisphere()))
        return std::nullopt;
    return out;
}

bool CBroadcaster::bBroadcast(const CPosition& pos)
{
    vInit();
    if (!m_bReady)
        return false;
    const auto d = datagram(static_cast<uint32_t>(::getpid()), pos);
    if (!d)
        return false;
    for (const in_addr& a : m_addresses)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_port);
        to.sin_addr = a;
        // A failed send is not reported: the next position follows soon.
        (void)::sendto(m_iSocket, d->data(), d->size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    }
    return true;
}
} // namespace PositionBroadcast

namespace
{
// The broadcaster asks the lister for the interfaces for as long as it lives.
struct SProcessBroadcaster
{
    // Must stay above the broadcaster, which keeps a reference to it: members are built in this
    // order and destroyed in reverse.
    PositionBroadcast::SystemInterfaceLister lister;
    PositionBroadcast::CBroadcaster broadcaster{lister};
};

PositionBroadcast::CBroadcaster& processBroadcaster()
{
    return Services::service<SProcessBroadcaster>("position broadcaster").broadcaster;
}
} // namespace

void initPositionBroadcast()
{
    processBroadcaster().vInit();
}

void broadcastPosition(const CPosition& pos)
{
    processBroadcaster().bBroadcast(pos);
}
