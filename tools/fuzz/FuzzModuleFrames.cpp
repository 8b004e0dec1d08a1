// CAN frames as the modules on the bus send them, into each module codec: both section module
// families, the steering controller, the input/output module and the video selector. The input is
// groups of nine bytes: the first picks the codec (low three bits) and the frame length (the rest,
// up to 8), then eight data bytes. Afterwards every codec is asked for what it decoded.
#include "FuzzSupport.h"

#include "Hardware/CantrelProtocol.h"
#include "Hardware/DynamicSdmProtocol.h"
#include "Hardware/TessavrineProtocol.h"
#include "Hardware/VideoSelectorProtocol.h"
#include "Hardware/VorraDevice.h"

#include <algorithm>
#include <deque>
#include <string>

namespace
{
// Hands out the frames queued for one codec and swallows what the codec sends.
class FrameQueue : public PacketTransport::LookAhead<PacketTransport::Packet>
{
public:
    bool sendPacket(const PacketTransport::Packet&, int) override { return true; }
    bool receivePacket(PacketTransport::Packet& packet, int) override
    {
        if (frames.empty())
            return false;
        packet = frames.front();
        frames.pop_front();
        return true;
    }
    std::deque<PacketTransport::Packet> frames;
};

class Selector : public VideoSelectorProtocol::CVideoSelector
{
public:
    using CVideoSelector::CVideoSelector;

protected:
    void vStartAckTimer(int) override {}
    void vStopAckTimer() override {}
};

class IoModule : public VorraProtocol::VorraDevice
{
public:
    using VorraDevice::VorraDevice;

protected:
    void startAckTimer(int) override {}
    void stopAckTimer() override {}
};
} // namespace

int SvFuzz::moduleFrames(const std::uint8_t* data, std::size_t size)
{
    FrameQueue queues[5];
    for (std::size_t at = 0; at + 1 < size; at += 9)
    {
        PacketTransport::Packet p;
        p.length = std::min(8, data[at] >> 3);
        const std::size_t n = std::min<std::size_t>(8, size - at - 1);
        std::copy_n(data + at + 1, n, p.data.begin());
        queues[(data[at] & 7) % 5].frames.push_back(p);
    }

    std::string a, b;
    DynamicSdmProtocol::DynamicSdm dynamic(queues[0]);
    dynamic.processAll();
    dynamic.sectionStatus();
    dynamic.getVersion(a, b, false, false);

    TessavrineProtocol::Tessavrine fixed(queues[1]);
    fixed.processAll();
    fixed.sectionStatus();
    fixed.getVersion(a, b, false, false);

    CantrelProtocol::CCantrel steering(&queues[2]);
    steering.processAll();
    steering.bGetVersion(a, b, false, 0);
    steering.bGetProtocolVersion(a, false, 0);
    steering.ulGetStatus();
    steering.dGetTiltCorrEasting();
    steering.dGetTiltAngleX();
    steering.stGetDisengageInfo();
    steering.stGetSasCalProgress();
    steering.stGetGyroNulls();
    steering.fGetCurvatureResponse();
    steering.usGetAdcReading();

    IoModule io(&queues[3]);
    io.processAll();
    io.softwareVersion(a, b, false, false);
    for (int channel = 0; channel < 8; ++channel)
    {
        io.analogValue(channel);
        io.inputFrequency(channel);
        io.inputLevel(channel);
    }

    Selector selector(&queues[4]);
    selector.processAll();
    selector.bGetVersion(a, b, false, false);
    selector.bGetSecondVersion(a);
    selector.uiGetInputCount();
    selector.usGetDetectedMask();
    selector.usGetActiveMask();
    return 0;
}
