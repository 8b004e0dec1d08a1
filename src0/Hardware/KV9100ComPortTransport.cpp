/*
 * Sends packets with a checksum byte appended and rebuilds received frames from single bytes.
 * receivePacket feeds each byte to processByte, which collects identifier, length and data in m_rx
 * and fills the packet once the checksum fits. m_rx and m_bZeroSeen outlive the call, so a frame
 * may arrive spread over several receives. One-byte answers skip the assembly and are handed out
 * at once.
 */
#include "Hardware/KV9100ComPortTransport.h"

#include "Hardware/CComPort.h"
#include "Tools/SvClock.h"

#include <chrono>
#include <iostream>

namespace
{
// Recognises one-byte answers where a frame could also start. 0x01, the high byte of the
// identifiers 0x011E to 0x0122, must stay out of this list or those frames would never begin.
bool bIsErrByte(unsigned char b)
{
    switch (b)
    {
    case 0: case 2: case 16: case 17: case 18: case 32: case 64: case 128: return true;
    default: return false;
    }
}

// The data length each reply may carry; -1 for identifiers that never carry a reply.
int iReplyLength(unsigned id)
{
    switch (id)
    {
    case 0x011E: case 0x005C: case 0x0122: case 0x0120: return 2;
    case 0x011F: return 4;
    case 0x0121: return 1;
    default: return -1;
    }
}

bool bKnownId(unsigned id)
{
    return id == 0x005C || id == 0x00D2 || (id >= 0x011E && id <= 0x0122);
}
} // namespace

KV9100ComPortTransport::KV9100ComPortTransport(CComPort* port)
    : m_port(port)
{
    m_port->iSetBaudRate(9600);
    if (!m_port->iIsOpen())
        m_port->iOpen();
}

void KV9100ComPortTransport::sendPacket(const KV9100Protocol::Packet& packet)
{
    unsigned char frame[9];
    // Capped at 8 so that the checksum still fits in frame[8].
    const int n = packet.length < 0 ? 0 : (packet.length > 8 ? 8 : packet.length);
    unsigned sum = 0;
    for (int i = 0; i < n; ++i)
    {
        frame[i] = packet.data[i];
        sum += packet.data[i];
    }
    // The low byte of the sum: the request 1F 01 00 (hex) goes out with checksum 20.
    frame[n] = static_cast<unsigned char>(sum & 0xFF);
    beforeSend();
    unsigned long ulWritten = 0;
    // A failed write is only logged; afterSend still runs, so each beforeSend has its partner.
    if (m_port->iWriteByteBuffer(frame, static_cast<unsigned long>(n + 1), &ulWritten) != 0)
        std::cout << "Error while writing packet (KV9100ComPortTransport::sendPacket)" << std::endl;
    afterSend();
}

bool KV9100ComPortTransport::receivePacket(KV9100Protocol::Packet& packet, int timeoutMs)
{
    const SvClock::MonoTime deadline = SvClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        unsigned char b = 0;
        // Bytes already waiting are read before the clock is looked at, so a time-out of 0 still
        // collects them.
        if (m_port->iReadByte(&b) == I_RES_OK)
        {
            if (processByte(b, packet))
                return true;
            continue;
        }
        // Nothing waiting: sleep on the port until a byte comes or the time left is up.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SvClock::now()).count();
        // The time left is rounded up, so a last fraction of a millisecond counts as 1 and does
        // not end the wait early.
        if (left <= 0)
            return false;
        char c = 0;
        const int iRes = m_port->iReadChar(&c, static_cast<long>(left));
        if (iRes == I_RES_OK)
        {
            if (processByte(static_cast<unsigned char>(c), packet))
                return true;
        }
        else if (iRes != CComPort::I_RES_BUFFER_EMPTY)
            return false; // closed or hung up: no byte will come before the time is up
    }
}

bool KV9100ComPortTransport::processByte(unsigned char b, KV9100Protocol::Packet& packet)
{
    const size_t n = m_rx.size();
    if (n == 0)
    {
        if (bIsErrByte(b))
        {
            packet = KV9100Protocol::Packet();
            // With data[0] at 0, the two bytes read high byte first give the answer itself: 16
            // reads as identifier 16.
            packet.data[1] = b;
            packet.length = -1;
            m_bZeroSeen = b == 0;
            return true;
        }
        // A 0 taken as an acknowledgement may have been the high byte of the version reply.
        if (m_bZeroSeen && b == 0x5C)
            m_rx.push_back(0);
        m_rx.push_back(b);
        m_bZeroSeen = false;
        return false;
    }
    if (n == 1)
    {
        // Both bytes are dropped when they form no known identifier, and the search starts again
        // with the next byte.
        const unsigned id = static_cast<unsigned>(m_rx[0]) << 8 | b;
        if (bKnownId(id))
            m_rx.push_back(b);
        else
            m_rx.clear();
        return false;
    }
    const unsigned id = static_cast<unsigned>(m_rx[0]) << 8 | m_rx[1];
    if (n == 2)
    {
        // The length must match the identifier exactly, which also bounds how far m_rx can grow.
        if (iReplyLength(id) >= 0 && b == iReplyLength(id))
            m_rx.push_back(b);
        else
        {
            std::cout << "Invalid data length byte" << std::endl;
            m_rx.clear();
        }
        return false;
    }
    // Three header bytes plus the data, 4 + 3 = 7 for identifier 0x011F. Once m_rx holds that
    // many, b is the checksum.
    const size_t total = static_cast<size_t>(m_rx[2]) + 3;
    if (n < total)
    {
        m_rx.push_back(b);
        return false;
    }
    unsigned sum = 0;
    for (unsigned char c : m_rx)
        sum += c;
    // The sum covers header and data: 01 21 01 01 (hex) needs the checksum 24.
    if ((sum & 0xFF) != b)
    {
        std::cout << "Checksum Error" << std::endl;
        m_rx.clear();
        return false;
    }
    packet = KV9100Protocol::Packet();
    size_t i = 0;
    for (; i < m_rx.size() && i < 7; ++i)
        packet.data[i] = m_rx[i];
    // The checksum follows the data; after the longest frame of 7 bytes it lands in data[7].
    if (i < 8)
        packet.data[i] = b;
    packet.length = m_rx[2];
    m_rx.clear();
    return true;
}
