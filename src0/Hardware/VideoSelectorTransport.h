// The video selector's packet layer: a packet of up to eight bytes, a transport with a one-packet
// look-ahead, and its CAN form with a fixed receive queue of 20.
#pragma once

#include "Hardware/CTFixedQueue.h"

#include <array>
#include <cstdint>

namespace VideoSelectorProtocol
{
struct SRawPacket
{
    std::array<uint8_t, 8> data{0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    int length = 8;
};

class CTransport
{
public:
    virtual ~CTransport() = default;

    virtual bool hasPacket(int waitMs);
    virtual bool getPacket(SRawPacket& packet, int waitMs);
    virtual bool sendPacket(const SRawPacket& packet, int waitMs) = 0;
    virtual bool receivePacket(SRawPacket& packet, int waitMs) = 0;

private:
    bool m_bPending = false;
    SRawPacket m_pending;
};
} // namespace VideoSelectorProtocol

class CVideoSelectorCanTransport : public VideoSelectorProtocol::CTransport
{
public:
    // Priority 6, PF 0xEF, destination the selector (181), source the console (192).
    static constexpr uint32_t kSendId = 0x18EFB5C0u;

    bool sendPacket(const VideoSelectorProtocol::SRawPacket& packet, int waitMs) override;
    bool receivePacket(VideoSelectorProtocol::SRawPacket& packet, int waitMs) override;
    virtual bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) = 0;
    bool pushFrame(const uint8_t* data, int length);

private:
    CTFixedQueue<VideoSelectorProtocol::SRawPacket, 20, false, 0> m_queue;
};
