/*
 * Chooses one of two section module providers and passes commands and queries on to it. Both
 * providers are watched for the end of their probes, and the first to report a present and
 * compatible device is adopted, at which point its status signals are connected to the ones of
 * this object. From then on later probe results are ignored until m_iActive goes back to None,
 * which a re-probe or a change of demo mode does. While nothing is adopted, queries give neutral
 * answers and commands are dropped.
 */
#include "HardwareQt/PvaProvider.h"

#include "HardwareQt/DynamicSdmProvider.h"
#include "HardwareQt/SdmProvider.h"
#include "Tools/ServiceRoot.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

namespace VaxmorModules
{
namespace
{
SectionModuleProvider* pProvider(int which)
{
    if (which == PvaProvider::Sdm)
        return sdmProvider();
    if (which == PvaProvider::DynamicSdm)
        return dynamicSdmProvider();
    return nullptr;
}
} // namespace

PvaProvider::PvaProvider()
{
    svCheckConnected(
        connect(sdmProvider(), &VaxmorModuleInterface_Qt::probeFinished, this, &PvaProvider::sdmProbeFinished));
    svCheckConnected(connect(dynamicSdmProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &PvaProvider::dynamicSdmProbeFinished));
    // Uses what the providers already know, without asking for a new probe. The SDM provider is
    // asked first, so it wins if both have a device.
    bool compatible = false;
    if (sdmProvider()->haveDevice(false, 0))
    {
        m_iActive = Sdm;
        compatible = sdmProvider()->deviceCompatible(false, -1);
    }
    else if (dynamicSdmProvider()->haveDevice(false, 0))
    {
        m_iActive = DynamicSdm;
        compatible = dynamicSdmProvider()->deviceCompatible(false, -1);
    }
    emit probeFinished(m_iActive != None, compatible);
}

SectionModuleProvider* PvaProvider::pActive()
{
    return pProvider(m_iActive);
}

bool PvaProvider::haveDevice(bool reprobe, int waitMs)
{
    if (reprobe)
    {
        // Must come before the two calls, because vProbeFinished() ignores results while a
        // provider is active. Their return values are not used: adoption comes through the
        // probeFinished signals, and the result below tells whether one has happened by now.
        m_iActive = None;
        sdmProvider()->haveDevice(true, waitMs);
        dynamicSdmProvider()->haveDevice(true, waitMs);
    }
    return m_iActive != None;
}

ModuleInfo* PvaProvider::moduleInfo()
{
    SectionModuleProvider* p = pActive();
    return p ? p->moduleInfo() : &m_info;
}

ModuleInfo* PvaProvider::secondModuleInfo()
{
    SectionModuleProvider* p = pActive();
    return p ? p->secondModuleInfo() : &m_info;
}

SwathManager::SectionsStatus PvaProvider::sectionStatus()
{
    SectionModuleProvider* p = pActive();
    return p ? p->sectionStatus() : SwathManager::SectionsStatus::noneSet();
}

int PvaProvider::activeProviderSections()
{
    SectionModuleProvider* p = pActive();
    return p ? p->numberOfSections() : 0;
}

void PvaProvider::setDemoModeEnabled(bool enabled)
{
    // Reset for switching on and off alike, so that the probe results that follow can choose a
    // provider afresh.
    m_iActive = None;
    sdmProvider()->setDemoModeEnabled(enabled);
    dynamicSdmProvider()->setDemoModeEnabled(enabled);
}

// With no active provider the request is lost, not stored: a provider adopted later does not get
// it from here, so the caller has to send it again.
void PvaProvider::setBoomStatus(SwathManager::SectionsStatus desiredStatus)
{
    if (SectionModuleProvider* p = pActive())
        p->setBoomStatus(desiredStatus);
}

void PvaProvider::setAutoMode(bool enabled)
{
    if (SectionModuleProvider* p = pActive())
        p->setAutoMode(enabled);
}

void PvaProvider::sdmProbeFinished(bool haveDevice, bool compatibleDevice)
{
    vProbeFinished(Sdm, haveDevice, compatibleDevice);
}

void PvaProvider::dynamicSdmProbeFinished(bool haveDevice, bool compatibleDevice)
{
    vProbeFinished(DynamicSdm, haveDevice, compatibleDevice);
}

void PvaProvider::vProbeFinished(EActive which, bool haveDevice, bool compatibleDevice)
{
    if (m_iActive != None)
        return;
    // A failure of one family is reported at once, without waiting for the other. If the SDM probe
    // ends with (false, false) and the dynamic one then with (true, true), listeners get
    // probeFinished(false, false) followed by probeFinished(true, true).
    if (!(haveDevice && compatibleDevice))
    {
        emit probeFinished(false, false);
        return;
    }
    m_iActive = which;
    // Clears forwarding left from an earlier adoption. Without it, adopting the same provider
    // again would connect its signals twice and deliver each report twice.
    disconnectDevices();
    SectionModuleProvider* p = pActive();
    svCheckConnected(connect(p, &SectionModuleProvider::boomStatusChanged, this, &PvaProvider::boomStatusChanged));
    svCheckConnected(connect(p, &SectionModuleProvider::remoteModeSwitchStatusChanged, this,
                             &PvaProvider::remoteModeSwitchStatusChanged));
    svCheckConnected(connect(p, &SectionModuleProvider::remoteExtraSwitchStatusChanged, this,
                             &PvaProvider::remoteExtraSwitchStatusChanged));
    emit probeFinished(true, compatibleDevice);
}

void PvaProvider::disconnectDevices()
{
    // Only the forwarding connections: the probe connections must stay, a later re-probe or a
    // change of demo mode adopts through them.
    for (int which : {Sdm, DynamicSdm})
    {
        SectionModuleProvider* p = pProvider(which);
        disconnect(p, &SectionModuleProvider::boomStatusChanged, this, &PvaProvider::boomStatusChanged);
        disconnect(p, &SectionModuleProvider::remoteModeSwitchStatusChanged, this,
                   &PvaProvider::remoteModeSwitchStatusChanged);
        disconnect(p, &SectionModuleProvider::remoteExtraSwitchStatusChanged, this,
                   &PvaProvider::remoteExtraSwitchStatusChanged);
    }
}

PvaProvider* pvaProvider()
{
    return &Services::service<PvaProvider>("VaxmorModules::pvaProvider");
}
} // namespace VaxmorModules
