// The section cable and section driver module codec: one frame carries sections 1..24.
#pragma once

#include "Hardware/SectionModuleCodec.h"

namespace TessavrineProtocol
{
constexpr uint8_t kKindStatus = 0;

// The kind byte of a received frame; 255 for a frame of no kind this family knows.
uint8_t messageKind(const uint8_t* data, int length);

class Tessavrine : public BoomControlProtocol::SectionModuleCodec
{
public:
    using SectionModuleCodec::SectionModuleCodec;
    void setSectionStatus(SwathManager::SectionsStatus status) override;

protected:
    bool bHandleSectionPacket(const BoomControlProtocol::RawPacket& packet) override;
};
} // namespace TessavrineProtocol
