/*
 * Packs five-byte packets into nine-byte serial frames, repeats the last one until it is
 * acknowledged, and picks incoming frames out of the byte stream. Sending runs from vSendPacket
 * through vCopyToOutputBuffer, which numbers and keeps the frame, to vService, which writes it.
 * Receiving feeds each byte to bProcessByte and ends in vService, so repeats depend on the caller
 * polling. Just one frame is kept: a new send replaces one still waiting for its acknowledgement.
 */
#include "Hardware/CPVAComPortTransport.h"

#include "Hardware/CComPort.h"
#include "Tools/SvAssert.h"

CPVAComPortTransport::CPVAComPortTransport(CComPort* port)
    : m_port(port)
{
    m_port->iSetBaudRate(9600);
    m_port->iSetWordLength(CComPort::Word8);
    m_port->iSetStopBits(CComPort::OneStopBit);
    m_port->iSetParity(CComPort::NoParity);
    if (!m_port->bIsOpen())
        m_port->iOpen();
}

std::uint8_t CPVAComPortTransport::uiChkSum(const std::vector<unsigned char>& frame)
{
    std::uint8_t x = 0;
    // Covers start byte, sequence number and payload; byte 7 is the checksum itself.
    for (size_t i = 0; i < 7 && i < frame.size(); ++i)
        x ^= frame[i];
    return x;
}

std::uint8_t CPVAComPortTransport::uiChkSum(const std::deque<unsigned char>& frame)
{
    std::uint8_t x = 0;
    for (size_t i = 0; i < 7 && i < frame.size(); ++i)
        x ^= frame[i];
    return x;
}

void CPVAComPortTransport::vSendPacket(const PalvorineProtocol::SPacket& packet, bool noAck)
{
    std::vector<unsigned char> frame(PACKET_LENGTH, 0);
    frame[0] = START_BYTE;
    for (size_t i = 0; i < 5; ++i)
        frame[2 + i] = packet.bytes[i];
    frame[8] = END_BYTE;
    frame[7] = uiChkSum(frame);
    vCopyToOutputBuffer(frame);
    vService(false);
    // Cleared only after the write, because vService sends nothing unless the flag is set; the
    // frame goes out once and is not repeated.
    if (noAck)
        m_bAwaitingAck = false;
}

void CPVAComPortTransport::vCopyToOutputBuffer(const std::vector<unsigned char>& frame)
{
    SV_ASSERT(frame.size() == PACKET_LENGTH && frame.front() == START_BYTE && frame.back() == END_BYTE);
    vPreTransmit();
    // Seven bits, so 127 is followed by 0; bit 7 is kept for marking acknowledgements. The number
    // is under the checksum, which therefore has to be made again below.
    m_uiSequence = static_cast<std::uint8_t>((m_uiSequence + 1) & 0x7F);
    m_lastFrame = frame;
    m_lastFrame[1] = static_cast<unsigned char>((m_lastFrame[1] & 0x80) | m_uiSequence);
    m_lastFrame[7] = uiChkSum(m_lastFrame);
    m_bAwaitingAck = true;
    vPostTransmit();
}

void CPVAComPortTransport::vService(bool onlyWhenDue)
{
    vPreTransmit();
    if (m_bAwaitingAck && (!onlyWhenDue || m_clRetransmit.iElapsedMs() > m_iRetransmitMs))
    {
        unsigned long n = 0;
        m_port->iWriteByteBuffer(m_lastFrame.data(), m_lastFrame.size(), &n);
        m_clRetransmit.vStart();
    }
    vPostTransmit();
}

bool CPVAComPortTransport::bReceivePacket(PalvorineProtocol::SPacket& packet, int waitMs)
{
    CStopwatch clWatch;
    bool bGot = false;
    for (;;)
    {
        unsigned char b = 0;
        if (m_port->iReadByte(&b) == 0)
        {
            if (bProcessByte(b, packet.bytes))
            {
                bGot = true;
                break;
            }
            continue;
        }
        if (waitMs == 0 || clWatch.iElapsedMs() >= waitMs)
            break;
    }
    vService(true);
    return bGot;
}

void CPVAComPortTransport::vResync()
{
    if (m_rx.empty())
        return;
    m_rx.pop_front();
    while (!m_rx.empty() && m_rx.front() != START_BYTE)
        m_rx.pop_front();
}

bool CPVAComPortTransport::bProcessByte(std::uint8_t byte, std::uint8_t* payload)
{
    const size_t n = m_rx.size();
    if (n == 0)
    {
        if (byte == START_BYTE)
            m_rx.push_back(byte);
        return false;
    }
    if (n < PACKET_LENGTH - 1)
    {
        m_rx.push_back(byte);
        return false;
    }
    m_rx.push_back(byte);
    if (byte != END_BYTE)
    {
        // The supposed start byte did not begin a frame: look for a later one among the bytes
        // already held, so that a real frame begun there is not lost.
        vResync();
        return false;
    }
    bool bGood = false;
    if (m_rx[7] == uiChkSum(m_rx))
    {
        bGood = true;
        for (int i = 0; i < 5; ++i)
            payload[i] = m_rx[2 + static_cast<size_t>(i)];
        const std::uint8_t seq = m_rx[1] & 0x7F;
        if (m_rx[1] & 0x80)
        {
            // An acknowledgement of an earlier frame carries another number and must not stop the
            // repeats of the current one.
            if (m_lastFrame.size() > 2 && seq == (m_lastFrame[1] & 0x7F))
                m_bAwaitingAck = false;
        }
        else if (payload[0] != 'P' && payload[0] != 'C')
        {
            // Echoes the sequence number with bit 7 set: for number 5, byte 1 is 0x85 and the
            // checksum 0xF0 ^ 0x85 = 0x75.
            std::vector<unsigned char> ack{START_BYTE, static_cast<unsigned char>(0x80 | seq), 0, 0, 0, 0, 0, 0, END_BYTE};
            ack[7] = uiChkSum(ack);
            unsigned long w = 0;
            m_port->iWriteByteBuffer(ack.data(), ack.size(), &w);
        }
    }
    // Both a good and a bad frame leave the buffer; any start byte inside a bad one begins the next.
    for (int i = 0; i < 8 && !m_rx.empty(); ++i)
        m_rx.pop_front();
    vResync();
    return bGood;
}
