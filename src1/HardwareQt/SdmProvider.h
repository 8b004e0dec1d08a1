// The section control cable and the section driver module (sources 176..180).
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/SectionModuleProvider.h"

namespace VaxmorModules
{
class SdmProvider : public SectionModuleProvider
{
    Q_OBJECT

public:
    SdmProvider();

protected:
    void populateVersionTags() override;

private slots:
    void handleSdmCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                             int dataLength);
};

SdmProvider* sdmProvider();
} // namespace VaxmorModules
