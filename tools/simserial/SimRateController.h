// A scripted serial rate controller on a pseudo-terminal: acknowledges each frame the console sends
// with a 0 byte and answers requests with the values set here.
#pragma once

#include "simserial/PtyPeer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SimSerial
{
class SimRateController
{
public:
    explicit SimRateController(const std::string& devicePath);

    bool bOk() const { return m_peer.bOk(); }
    PtyPeer& peer() { return m_peer; }

    // Reads what the console sent and answers every complete frame; returns the frames' identifiers.
    std::vector<unsigned> vService();

    bool answering = true;
    std::uint16_t version = 300;        // revision x 100
    std::uint32_t activeRate = 12345;   // x 1000
    std::uint16_t tripHectares = 250;   // x 100
    std::uint16_t workWidth = 18;
    std::uint8_t implementStatus = 1;
    std::uint8_t tripMinutes = 5;
    std::uint8_t tripHours = 2;
    std::uint32_t lastTargetRate = 0;   // as received, x 1000

private:
    void vAnswer(unsigned id, const std::vector<unsigned char>& frame);

    PtyPeer m_peer;
    std::vector<unsigned char> m_rx;
};
} // namespace SimSerial
