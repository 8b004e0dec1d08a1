// The steering controller's transport over CAN: frames the provider receives are pushed into a
// fixed queue of 50; sends go out as one proprietary-A frame to the steering controller.
#pragma once

#include "Hardware/CTFixedQueue.h"
#include "Hardware/CantrelTransport.h"

#include <cstdint>

class CCantrelCanTransport : public CantrelProtocol::CTransport
{
public:
    // Priority 6, PF 0xEF, destination the steering controller (208), source the console (192).
    static constexpr uint32_t kSendId = 0x18EFD0C0u;
    static constexpr int kQueueSize = 50;

    bool sendPacket(const CantrelProtocol::SRawPacket& packet, int waitMs) override;
    bool receivePacket(CantrelProtocol::SRawPacket& packet, int waitMs) override;
    virtual bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) = 0;

    // A received frame; at most eight bytes are taken, the rest stay '0'. False when the queue was
    // full and the frame was dropped.
    bool pushFrame(const uint8_t* data, int length);
    int queued() const { return m_queue.iCount(); }

private:
    CTFixedQueue<CantrelProtocol::SRawPacket, kQueueSize, false, 0> m_queue;
};
