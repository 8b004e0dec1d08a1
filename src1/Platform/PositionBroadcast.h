// Announces a position on the local networks: one UDP datagram with the sender's process id, the
// easting and northing in centimetres and the working UTM zone and hemisphere, to the broadcast
// address of every interface that has one. The interface list is a seam so that tests stay on
// loopback.
#pragma once

#include "Geodetic/CPosition.h"

#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <vector>

namespace PositionBroadcast
{
inline constexpr uint16_t PORT = 33951;
inline constexpr const char* FORMAT = "!LLLBB";
inline constexpr int DATAGRAM_SIZE = 14;

// The IPv4 broadcast addresses to send to; nullopt when the list cannot be read.
class IInterfaceLister
{
public:
    virtual ~IInterfaceLister() = default;
    virtual std::optional<std::vector<in_addr>> broadcastAddresses() = 0;
};

// The system's interfaces (getifaddrs): every IPv4 entry with the broadcast flag, the system's
// last one first.
class SystemInterfaceLister : public IInterfaceLister
{
public:
    std::optional<std::vector<in_addr>> broadcastAddresses() override;
};

class CBroadcaster
{
public:
    // lister: not owned.
    explicit CBroadcaster(IInterfaceLister& lister, uint16_t port = PORT);
    ~CBroadcaster();
    CBroadcaster(const CBroadcaster&) = delete;
    CBroadcaster& operator=(const CBroadcaster&) = delete;

    // Tried again at every send until it succeeds.
    void vInit();
    bool bReady() const { return m_bReady; }
    // Sends one datagram to every address; false when nothing could be packed or set up.
    bool bBroadcast(const CPosition& pos);
    const std::vector<in_addr>& addresses() const { return m_addresses; }

    // The datagram for a position; nullopt when the centimetres do not fit 32 bits.
    static std::optional<std::vector<uint8_t>> datagram(uint32_t pid, const CPosition& pos);

private:
    IInterfaceLister& m_lister;
    uint16_t m_port;
    std::vector<in_addr> m_addresses;
    int m_iSocket = -1;
    bool m_bReady = false;
};
} // namespace PositionBroadcast

// The process's broadcaster on the system's interfaces and port 33951.
void initPositionBroadcast();
void broadcastPosition(const CPosition& pos);
