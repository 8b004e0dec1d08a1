// The serial rate controller's framing over a serial port: frames are assembled byte by byte from
// whatever the port has, so a receive with time-out 0 never blocks. A longer receive sleeps on the
// port for the time left on the process clock.
#pragma once

#include "Hardware/KV9100Packet.h"

#include <deque>

class CComPort;

class KV9100ComPortTransport : public KV9100Protocol::Transport
{
public:
    // Sets 9600 baud and opens the port when it is closed. The port is not owned.
    explicit KV9100ComPortTransport(CComPort* port);

    void sendPacket(const KV9100Protocol::Packet& packet) override;
    bool receivePacket(KV9100Protocol::Packet& packet, int timeoutMs) override;

    virtual void beforeSend() {}
    virtual void afterSend() {}
    // True when b completed a frame or was a one-byte answer.
    virtual bool processByte(unsigned char b, KV9100Protocol::Packet& packet);

private:
    CComPort* m_port;
    std::deque<unsigned char> m_rx;
    bool m_bZeroSeen = false;
};
