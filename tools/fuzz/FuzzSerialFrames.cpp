// Bytes from the serial modules: the rate controller's frames (the first part, assembled byte by
// byte as the port delivers them and handed to its protocol engine, which has requests waiting)
// and the tilt module's sentences (the part after "\n--\n").
#include "FuzzSupport.h"

#include "Hardware/RCComPort.h"
#include "Hardware/KV9100ComPortTransport.h"
#include "Hardware/KV9100Protocol.h"
#include "Hardware/TiltSentenceParsers.h"

#include <deque>

namespace
{
class PacketQueue : public KV9100Protocol::Transport
{
public:
    void sendPacket(const KV9100Protocol::Packet&) override {}
    bool receivePacket(KV9100Protocol::Packet& packet, int) override
    {
        if (packets.empty())
            return false;
        packet = packets.front();
        packets.pop_front();
        return true;
    }
    std::deque<KV9100Protocol::Packet> packets;
};

class RateController : public KV9100Protocol::KV9100
{
public:
    using KV9100::KV9100;
    void startErrByteTimer(int) override {}
    void stopErrByteTimer() override {}
    void startResponseTimer(int) override {}
    void stopResponseTimer() override {}
};
} // namespace

int SvFuzz::serialFrames(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    const std::vector<std::string_view> input = parts(view(data, size), 2);
    const std::string_view rate = input.empty() ? std::string_view() : input[0];
    const std::string_view tilt = input.size() > 1 ? input[1] : std::string_view();

    // No such port in the sandbox: the framing never reads from it, only from the bytes given.
    RCComPort port(CComPort::Com4);
    KV9100ComPortTransport framing(&port);
    PacketQueue queue;
    KV9100Protocol::Packet packet;
    for (const char c : rate)
    {
        if (framing.processByte(static_cast<unsigned char>(c), packet))
        {
            queue.packets.push_back(packet);
            packet = KV9100Protocol::Packet();
        }
    }

    RateController controller(&queue);
    controller.requestVersion();
    controller.requestWorkWidth();
    controller.requestActiveRate();
    controller.requestTripHectares();
    controller.requestImplementStatus();
    controller.requestTripTime();
    controller.setTargetRate(120);
    // Each pass handles what waits; a lost reply times out as the timer would say.
    for (std::size_t guard = 0; guard <= queue.packets.size() + 8 && controller.hasPacket(); ++guard)
    {
        controller.processIncoming(0);
        controller.readAll();
    }
    controller.onResponseTimeout();
    controller.onErrByteTimeout();
    controller.activeRate();
    controller.tripTimeMinutes();
    controller.softwareRevision();

    STiltSentenceParser tiltSentence;
    SStatusSentenceParser status;
    for (const char c : tilt)
    {
        tiltSentence.bFeed(c);
        status.bFeed(c);
    }
    return 0;
}
