// The machine's network interfaces as the transfer daemon needs them: the hardware address that
// names the archives, and the IPv4 networks the console is attached to right now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace NetworkInterfaces
{
// Two lower-case hexadecimal digits per byte, ':' between bytes when asked; empty when unreadable.
std::string strMacAddress(const std::string& interface, bool bSeparator);

// One address of an interface that is up; both in network order.
struct SNetwork
{
    uint32_t address = 0;
    uint32_t netmask = 0;
};

class IInterfaceLister
{
public:
    virtual ~IInterfaceLister() = default;
    virtual std::vector<SNetwork> attachedNetworks() = 0;
};

// getifaddrs: every IPv4 address of every interface that is up, loopback included.
class SystemInterfaceLister : public IInterfaceLister
{
public:
    std::vector<SNetwork> attachedNetworks() override;
};

// Whether the address (network order) lies on one of the networks.
bool bOnNetwork(uint32_t address, const std::vector<SNetwork>& networks);

// Dotted quad of an address in network order, first octet first.
std::string strDottedQuad(uint32_t address);
// False for anything but four decimal octets.
bool bParseDottedQuad(const std::string& text, uint32_t& address);
} // namespace NetworkInterfaces
