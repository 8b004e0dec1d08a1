// The input/output module's packet layer: a packet of up to eight bytes, a transport with a
// one-packet look-ahead, and its CAN form with a fixed receive queue of 20.
#pragma once

#include "Hardware/CTFixedQueue.h"

#include <array>
#include <cstdint>

namespace VorraProtocol
{
struct RawPacket
{
    // '0' fill: bytes past a short received frame read as the character '0'.
    std::array<uint8_t, 8> data{0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    int length = 8;
};

class Transport
{
public:
    virtual ~Transport() = default;

    virtual bool hasPacket(int waitMs);
    virtual bool getPacket(RawPacket& packet, int waitMs);
    virtual bool sendPacket(const RawPacket& packet, int waitMs) = 0;
    virtual bool receivePacket(RawPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    RawPacket m_pending;
};
} // namespace VorraProtocol

class VorraCanTransport : public VorraProtocol::Transport
{
public:
    // Priority 6, PF 0xEF, destination the module (162), source the console (192).
    static constexpr uint32_t kSendId = 0x18EFA2C0u;
    static constexpr int kQueueSize = 20;

    bool sendPacket(const VorraProtocol::RawPacket& packet, int waitMs) override;
    bool receivePacket(VorraProtocol::RawPacket& packet, int waitMs) override;
    virtual bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) = 0;

    // False when the queue was full and the frame was dropped.
    bool pushFrame(const uint8_t* data, int length);

private:
    CTFixedQueue<VorraProtocol::RawPacket, kQueueSize, false, 0> m_queue;
};
