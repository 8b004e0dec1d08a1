// The section modules' transport over CAN: frames the provider receives are pushed into a fixed
// queue of 20; sends go out as one proprietary-A frame to every section module.
#pragma once

#include "Hardware/BoomControlTransport.h"
#include "Hardware/CTFixedQueue.h"

#include <cstdint>

class BoomControlProtocolCanTransport : public BoomControlProtocol::Transport
{
public:
    // Priority 6, PF 0xEF, destination global, source the console (192).
    static constexpr uint32_t kSendId = 0x18EFFFC0u;
    static constexpr int kQueueSize = 20;

    bool sendPacket(const BoomControlProtocol::RawPacket& packet, int waitMs) override;
    bool receivePacket(BoomControlProtocol::RawPacket& packet, int waitMs) override;
    virtual bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) = 0;

    // A received frame; length as the bus reported it (bytes past it stay '0'). False when the
    // queue was full and the frame was dropped.
    bool pushFrame(const uint8_t* data, int length);
    int queued() const { return m_queue.iCount(); }

private:
    CTFixedQueue<BoomControlProtocol::RawPacket, kQueueSize, false, 0> m_queue;
};
