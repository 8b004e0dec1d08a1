// The serial boom section controller's framing over a serial port: nine-byte frames with a sequence
// number, an XOR checksum and acknowledgements; the last frame sent is repeated every 200 ms while
// packets are read until its acknowledgement arrives.
#pragma once

#include "Hardware/PalvorineTransport.h"
#include "Tools/CStopwatch.h"

#include <deque>
#include <vector>

class CComPort;

class CPVAComPortTransport : public PalvorineProtocol::CTransport
{
public:
    static constexpr int PACKET_LENGTH = 9;
    static constexpr unsigned char START_BYTE = 0xF0;
    static constexpr unsigned char END_BYTE = 0xF1;

    // Sets 9600 baud 8N1 and opens the port unless it is open. The port is not owned.
    explicit CPVAComPortTransport(CComPort* port);

    void vSendPacket(const PalvorineProtocol::SPacket& packet, bool noAck) override;
    bool bReceivePacket(PalvorineProtocol::SPacket& packet, int waitMs) override;
    virtual void vService(bool onlyWhenDue);
    virtual void vPreTransmit() {}
    virtual void vPostTransmit() {}
    virtual void vCopyToOutputBuffer(const std::vector<unsigned char>& frame);
    virtual bool bProcessByte(std::uint8_t byte, std::uint8_t* payload);

    static std::uint8_t uiChkSum(const std::vector<unsigned char>& frame);
    static std::uint8_t uiChkSum(const std::deque<unsigned char>& frame);

    bool bAwaitingAck() const { return m_bAwaitingAck; }

private:
    void vResync();

    int m_iRetransmitMs = 200;
    CComPort* m_port;
    std::deque<unsigned char> m_rx;
    std::uint8_t m_uiSequence = 42;
    bool m_bAwaitingAck = false;
    std::vector<unsigned char> m_lastFrame;
    CStopwatch m_clRetransmit;
};
