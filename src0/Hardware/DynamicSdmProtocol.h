// The dynamic section driver module codec: section states travel in blocks of 24, six blocks per
// update, so up to 144 sections are commanded and received.
#pragma once

#include "Hardware/SectionModuleCodec.h"

namespace DynamicSdmProtocol
{
constexpr uint8_t kKindStatus = 5;
constexpr int kBlockSections = 24;
constexpr int kBlocks = 6;
// The most sections the blocks carry; the receive side keeps exactly as many.
constexpr int kMaxSections = kBlockSections * kBlocks;

uint8_t messageKind(const uint8_t* data, int length);

class DynamicSdm : public BoomControlProtocol::SectionModuleCodec
{
public:
    using SectionModuleCodec::SectionModuleCodec;
    void setSectionStatus(SwathManager::SectionsStatus status) override;

protected:
    bool bHandleSectionPacket(const BoomControlProtocol::RawPacket& packet) override;
};
} // namespace DynamicSdmProtocol
