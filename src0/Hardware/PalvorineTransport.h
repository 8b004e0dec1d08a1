// The serial boom section controller's packet and the transport interface under its client.
#pragma once

#include <cstdint>

namespace PalvorineProtocol
{
struct SPacket
{
    SPacket() = default;
    explicit SPacket(std::uint8_t kind) { bytes[0] = kind; }
    // Kind, then four data bytes.
    std::uint8_t bytes[5] = {0, 0, 0, 0, 0};
};

class CTransport
{
public:
    virtual ~CTransport() = default;
    virtual bool bHasPacket(int waitMs);
    virtual bool bGetPacket(SPacket& packet, int waitMs);
    virtual void vSendPacket(const SPacket& packet, bool noAck) = 0;
    virtual bool bReceivePacket(SPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    SPacket m_pending;
};
} // namespace PalvorineProtocol
