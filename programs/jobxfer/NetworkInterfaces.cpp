/*
 * Reads hardware and IPv4 addresses from the system and answers questions about them. Addresses
 * stay in network byte order, so the list from attachedNetworks(), the values from
 * bParseDottedQuad() and the test in bOnNetwork() fit together without swapping. Failures show as
 * an empty string, an empty list or false.
 */
#include "NetworkInterfaces.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

std::string NetworkInterfaces::strMacAddress(const std::string& interface, bool bSeparator)
{
    if (interface.empty() || interface.size() >= IFNAMSIZ)
        return {};
    const int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        return {};
    ifreq req{};
    // The name fits with its terminator: the length test above leaves at least one byte, and req
    // starts zeroed.
    std::memcpy(req.ifr_name, interface.data(), interface.size());
    const int rc = ioctl(sock, SIOCGIFHWADDR, &req);
    close(sock);
    if (rc != 0)
        return {};
    std::string text;
    char two[3];
    for (int i = 0; i < 6; ++i)
    {
        // Without the cast a byte such as 0xa4 could be sign-extended to ffffffa4, of which the
        // buffer would keep only "ff".
        std::snprintf(two, sizeof two, "%02x", static_cast<unsigned char>(req.ifr_hwaddr.sa_data[i]));
        if (bSeparator && i > 0)
            text += ':';
        text += two;
    }
    return text;
}

std::vector<NetworkInterfaces::SNetwork> NetworkInterfaces::SystemInterfaceLister::attachedNetworks()
{
    std::vector<SNetwork> networks;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return networks;
    for (const ifaddrs* p = list; p; p = p->ifa_next)
    {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || !(p->ifa_flags & IFF_UP))
            continue;
        SNetwork n;
        n.address = reinterpret_cast<const sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr;
        // An address without a mask gets all ones, so it matches only itself in bOnNetwork().
        n.netmask =
            p->ifa_netmask ? reinterpret_cast<const sockaddr_in*>(p->ifa_netmask)->sin_addr.s_addr : 0xffffffffu;
        networks.push_back(n);
    }
    freeifaddrs(list);
    return networks;
}

bool NetworkInterfaces::bOnNetwork(uint32_t address, const std::vector<SNetwork>& networks)
{
    for (const SNetwork& n : networks)
    {
        if ((address & n.netmask) == (n.address & n.netmask))
            return true;
    }
    return false;
}

std::string NetworkInterfaces::strDottedQuad(uint32_t address)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&address);
    // Fifteen characters for four three-digit octets and three dots, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

bool NetworkInterfaces::bParseDottedQuad(const std::string& text, uint32_t& address)
{
    in_addr a{};
    // inet_pton takes exactly four decimal octets, unlike inet_aton's shorthand forms.
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    address = a.s_addr;
    return true;
}
