// The dynamic section driver modules (sources 182..191), 15 sections each.
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/SectionModuleProvider.h"

namespace VaxmorModules
{
class DynamicSdmProvider : public SectionModuleProvider
{
    Q_OBJECT

public:
    // With the ten sources 182 to 191 this gives 150 sections in all.
    static constexpr int kSectionsPerModule = 15;

    DynamicSdmProvider();

protected:
    void populateVersionTags() override;

private slots:
    // Takes the sender's address, the frame by reference and its length, the same shape as
    // OrmskerryHandler::handleNewCanMessage().
    void handleDynamicSdmCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                                    int dataLength);
};

DynamicSdmProvider* dynamicSdmProvider();
} // namespace VaxmorModules
