// What both section module codecs share: the version request and reply, the automatic mode, the
// remote switch frame. Each family adds its own section frames.
#pragma once

#include "Hardware/BoomControlDevice.h"

#include <cstdint>

namespace BoomControlProtocol
{
class SectionModuleCodec : public BoomControlDevice
{
public:
    static constexpr uint8_t kKindVersion = 1;
    static constexpr uint8_t kKindAutoMode = 2;
    // Wait for sends while no module has answered yet, and the bound of every other send: the GUI
    // thread never waits on a full bus without limit.
    static constexpr int kUnknownSendWaitMs = 50;
    static constexpr int kKnownSendWaitMs = 20;

    using BoomControlDevice::BoomControlDevice;

    bool getVersion(std::string& primary, std::string& secondary, bool refresh, bool wait) override;
    SwathManager::SectionsStatus sectionStatus() override;
    void processIncoming(int waitMs) override;

    void sendAutoMode(bool enabled);
    bool remoteModePushed();
    bool remoteExtraPushed();
    // The wait the next send passes to the transport.
    int sendWaitMs() const { return m_bVersionKnown ? kKnownSendWaitMs : kUnknownSendWaitMs; }

protected:
    // A packet of the family's own kinds; false when the kind is not one of them.
    virtual bool bHandleSectionPacket(const RawPacket& packet) = 0;
    void send(const RawPacket& packet) { transport().sendPacket(packet, sendWaitMs()); }

    SwathManager::SectionsStatus m_reported{SwathManager::SectionsStatus::noneSet()};

private:
    void vTakeVersion(const RawPacket& packet);

    bool m_bVersionKnown = false;
    std::string m_primary;
    std::string m_secondary;
    bool m_bRemoteMode = false;
    bool m_bRemoteExtra = false;
};

// 24 bits, least significant byte first.
inline uint32_t uiGet24(const RawPacket& p, int first)
{
    return static_cast<uint32_t>(p.data[static_cast<size_t>(first)]) |
           static_cast<uint32_t>(p.data[static_cast<size_t>(first + 1)]) << 8 |
           static_cast<uint32_t>(p.data[static_cast<size_t>(first + 2)]) << 16;
}
inline void vPut24(RawPacket& p, int first, uint32_t v)
{
    for (int i = 0; i < 3; ++i)
        p.data[static_cast<size_t>(first + i)] = static_cast<uint8_t>(v >> (8 * i));
}
} // namespace BoomControlProtocol
