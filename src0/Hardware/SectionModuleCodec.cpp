/*
 * Keeps the version, mode flags and section states that a module reports, and asks for the version
 * when it is unknown. processIncoming sorts each packet by its first byte: version and mode are
 * handled here, and other kinds go to the subclass through bHandleSectionPacket. The getters call
 * processAll before they return a stored value.
 */
#include "Hardware/SectionModuleCodec.h"

#include <cstdio>

namespace BoomControlProtocol
{
bool SectionModuleCodec::getVersion(std::string& primary, std::string& secondary, bool refresh, bool wait)
{
    primary.clear();
    secondary.clear();
    processAll();
    if (refresh || !m_bVersionKnown)
    {
        // Asked until a module answers: each unanswered query repeats the request.
        m_bVersionKnown = false;
        // The old texts go too, so a query without an answer returns false with both strings
        // empty.
        m_primary.clear();
        m_secondary.clear();
        RawPacket request;
        request.data[0] = kKindVersion;
        request.length = 1;
        transport().sendPacket(request, kUnknownSendWaitMs);
        // Each packet starts a new wait of 500 ms, so the loop ends after that long without one.
        // Without wait, a later call can pick up the answer.
        if (wait)
            while (transport().hasPacket(500))
                processIncoming(0);
    }
    primary = m_primary;
    secondary = m_secondary;
    return m_bVersionKnown;
}

SwathManager::SectionsStatus SectionModuleCodec::sectionStatus()
{
    processAll();
    return m_reported;
}

bool SectionModuleCodec::remoteModePushed()
{
    processAll();
    return m_bRemoteMode;
}

bool SectionModuleCodec::remoteExtraPushed()
{
    processAll();
    return m_bRemoteExtra;
}

void SectionModuleCodec::sendAutoMode(bool enabled)
{
    RawPacket packet;
    packet.data[0] = kKindAutoMode;
    packet.data[1] = enabled ? 1 : 0;
    packet.length = 2;
    send(packet);
}

void SectionModuleCodec::vTakeVersion(const RawPacket& packet)
{
    m_primary.clear();
    m_secondary.clear();
    // High byte first, in hundredths: bytes 1 and 44 give 300 and the text "3.00".
    const unsigned hundredths = static_cast<unsigned>(packet.data[1]) * 256u + packet.data[2];
    char text[32];
    std::snprintf(text, sizeof(text), "%3.2f", static_cast<double>(static_cast<float>(hundredths) / 100.0f));
    m_primary = text;
    const uint8_t letter = packet.data[3];
    // Anything but an ASCII letter, such as the character '0', leaves m_secondary empty.
    if ((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
        m_secondary = std::string(1, static_cast<char>(letter));
    m_bVersionKnown = true;
}

void SectionModuleCodec::processIncoming(int waitMs)
{
    RawPacket packet;
    while (transport().getPacket(packet, waitMs))
    {
        switch (packet.data[0])
        {
        case kKindVersion:
            vTakeVersion(packet);
            break;
        case kKindAutoMode:
            // Two independent flags share the byte: 0x03 sets both, 0x02 just the second.
            m_bRemoteMode = (packet.data[1] & 0x01) != 0;
            m_bRemoteExtra = (packet.data[1] & 0x02) != 0;
            break;
        default:
            // Kinds of the other family are ignored.
            bHandleSectionPacket(packet);
            break;
        }
    }
}
} // namespace BoomControlProtocol
