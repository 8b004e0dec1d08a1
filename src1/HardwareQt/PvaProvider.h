// The one object through which the console commands the boom sections: forwards to whichever
// section provider first reported a compatible module, and forwards its reports back.
#pragma once

#include "Hardware/SectionsStatus.h"
#include "HardwareQt/VaxmorModuleInterface.h"

namespace VaxmorModules
{
class SectionModuleProvider;

class PvaProvider : public VaxmorModuleInterface_Qt
{
    Q_OBJECT

public:
    // Which provider is in use. pProvider() turns None into a null pointer, which the forwarding
    // methods test before each use.
    enum EActive
    {
        Sdm = 0,
        DynamicSdm = 1,
        None = 2,
    };

    PvaProvider();

    bool haveDevice(bool reprobe, int waitMs) override;
    // An adopted provider counts as compatible, so this has the same effect as haveDevice(): with
    // reprobe set it drops the current choice and probes both families again.
    bool deviceCompatible(bool reprobe, int waitMs) override { return haveDevice(reprobe, waitMs); }
    ModuleInfo* moduleInfo() override;
    ModuleInfo* secondModuleInfo() override;

    SwathManager::SectionsStatus sectionStatus();
    int activeProviderSections();
    int activeProvider() const { return m_iActive; }

signals:
    void boomStatusChanged(SwathManager::SectionsStatus sections);
    void remoteModeSwitchStatusChanged(bool remoteModePushed);
    void remoteExtraSwitchStatusChanged(bool remoteExtraPushed);

public slots:
    void setDemoModeEnabled(bool enabled);
    void setBoomStatus(SwathManager::SectionsStatus desiredStatus);
    void setAutoMode(bool enabled);

private slots:
    void sdmProbeFinished(bool haveDevice, bool compatibleDevice);
    void dynamicSdmProbeFinished(bool haveDevice, bool compatibleDevice);
    void disconnectDevices();

private:
    void vProbeFinished(EActive which, bool haveDevice, bool compatibleDevice);
    SectionModuleProvider* pActive();

    // Holds an EActive value as an int.
    int m_iActive = None;
    // Returned by both moduleInfo() and secondModuleInfo() while no provider is active, so callers
    // get a valid record then too, the same one from each.
    ModuleInfo m_info{"PVA", "PVA Device"};
};

PvaProvider* pvaProvider();
} // namespace VaxmorModules
