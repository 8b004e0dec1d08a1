// The articulated gyro module (source 209): found and versioned for the About page. It speaks the
// steering controller's protocol, and the handler listens to it only while a probe runs.
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "HardwareQt/CCantrelCanDevice.h"
#include "Hardware/CantrelProtocol.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"

#include <cstdint>

namespace VaxmorModules
{
class OrmskerryHandler : public VaxmorModuleBase_Qt
{
    Q_OBJECT

public:
    OrmskerryHandler();
    ~OrmskerryHandler() override;

    bool haveDevice(bool reprobe, int waitMs) override;

protected slots:
    void startProbe(int waitTime) override;
    void finishProbe() override;

protected:
    void sendProbeRequest() override;
    bool probeAnswered() override;
    void populateVersionTags() override;
    bool detectDevice() override;
    bool checkCompatible() override;
    void setupDemoModule() override {}

private slots:
    void handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                             int dataLength);

private:
    CCantrelCanDevice m_device;
    CantrelProtocol::CCantrel m_engine{&m_device};
    uint32_t m_uiModuleType = 0;
};

OrmskerryHandler* ormskerryHandler();
} // namespace VaxmorModules
