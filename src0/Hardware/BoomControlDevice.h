// A section module family's codec: turns packets into section states, versions and switch states
// and back. It reads what the provider pushed into the transport and sends through it.
#pragma once

#include "Hardware/BoomControlTransport.h"
#include "Hardware/SectionsStatus.h"

#include <string>

namespace BoomControlProtocol
{
class BoomControlDevice
{
public:
    // The transport is the provider's; it outlives the codec.
    explicit BoomControlDevice(Transport& transport) : m_transport(transport) {}
    virtual ~BoomControlDevice() = default;
    BoomControlDevice(const BoomControlDevice&) = delete;
    BoomControlDevice& operator=(const BoomControlDevice&) = delete;

    virtual bool getVersion(std::string& primary, std::string& secondary, bool refresh, bool wait) = 0;
    virtual SwathManager::SectionsStatus sectionStatus() = 0;
    virtual void setSectionStatus(SwathManager::SectionsStatus status) = 0;
    virtual void processIncoming(int waitMs) = 0;

    bool hasPacket() { return m_transport.hasPacket(0); }
    // Every query starts here, so answers reflect every packet already queued.
    void processAll()
    {
        while (hasPacket())
            processIncoming(0);
    }

protected:
    Transport& transport() { return m_transport; }

private:
    Transport& m_transport;
};
} // namespace BoomControlProtocol
