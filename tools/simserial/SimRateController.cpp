/*
 * Cuts the byte stream from the pseudo-terminal into frames, checks their sums and answers them.
 * It has no thread of its own: the owner calls vService repeatedly, and bytes of an unfinished
 * frame wait in m_rx between calls. With answering off, frames are still consumed and their
 * identifiers returned, but nothing is sent and no target rate is stored.
 */
#include "simserial/SimRateController.h"

namespace SimSerial
{
SimRateController::SimRateController(const std::string& devicePath)
    : m_peer(devicePath)
{
}

std::vector<unsigned> SimRateController::vService()
{
    std::vector<unsigned> ids;
    const std::vector<unsigned char> in = m_peer.takeAvailable();
    m_rx.insert(m_rx.end(), in.begin(), in.end());
    for (;;)
    {
        if (m_rx.size() < 4)
            break;
        // Two identifier bytes, the length and the checksum make the 4; with at most four data
        // bytes a frame is 4 to 8 long.
        const size_t total = static_cast<size_t>(m_rx[2]) + 4;
        if (m_rx[2] > 4)
        {
            m_rx.erase(m_rx.begin()); // not a frame start: slide on
            continue;
        }
        if (m_rx.size() < total)
            break;
        const std::vector<unsigned char> frame(m_rx.begin(), m_rx.begin() + static_cast<long>(total));
        m_rx.erase(m_rx.begin(), m_rx.begin() + static_cast<long>(total));
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < frame.size(); ++i)
            sum += frame[i];
        // The last byte is the low byte of the sum of those before it: request 92 without data is
        // 5C 00 00 5C. A mismatch discards the whole frame and its identifier is not returned.
        if ((sum & 0xFF) != frame.back())
        {
            if (answering)
                m_peer.vSend(std::vector<unsigned char>{32});
            continue;
        }
        const unsigned id = static_cast<unsigned>(frame[0] | frame[1] << 8);
        ids.push_back(id);
        if (answering)
            vAnswer(id, frame);
    }
    return ids;
}

void SimRateController::vAnswer(unsigned id, const std::vector<unsigned char>& frame)
{
    std::vector<unsigned char> out{0};
    std::vector<unsigned char> data;
    switch (id)
    {
    case 92: data = {static_cast<unsigned char>(version >> 8), static_cast<unsigned char>(version)}; break;
    case 286: data = {static_cast<unsigned char>(workWidth >> 8), static_cast<unsigned char>(workWidth)}; break;
    case 287:
        data = {static_cast<unsigned char>(activeRate >> 24), static_cast<unsigned char>(activeRate >> 16),
                static_cast<unsigned char>(activeRate >> 8), static_cast<unsigned char>(activeRate)};
        break;
    case 288: data = {static_cast<unsigned char>(tripHectares >> 8), static_cast<unsigned char>(tripHectares)}; break;
    case 289: data = {implementStatus}; break;
    case 290: data = {tripMinutes, tripHours}; break;
    case 210:
        // Four data bytes make a frame of 8, low byte first. Since data stays empty, the console
        // gets just the 0 byte, whatever the length.
        if (frame.size() == 8)
            lastTargetRate = static_cast<std::uint32_t>(frame[3] | frame[4] << 8 | frame[5] << 16) |
                             static_cast<std::uint32_t>(frame[6]) << 24;
        break;
    default: out = {128}; break;
    }
    if (!data.empty())
    {
        // Unlike incoming frames, replies put the high byte first: 286 with width 18 leaves as 01
        // 1E 02 00 12 33 after the 0.
        out.push_back(static_cast<unsigned char>(id >> 8));
        out.push_back(static_cast<unsigned char>(id & 0xFF));
        out.push_back(static_cast<unsigned char>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
        unsigned sum = 0;
        // Starts at 1 because the leading 0 is the acknowledgement, not part of the frame.
        for (size_t i = 1; i < out.size(); ++i)
            sum += out[i];
        out.push_back(static_cast<unsigned char>(sum & 0xFF));
    }
    m_peer.vSend(out);
}
} // namespace SimSerial
