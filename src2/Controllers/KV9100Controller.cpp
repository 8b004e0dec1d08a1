#include "Controllers/KV9100Controller.h"

#include "Controllers/KV9100Settings.h"
#include "Model/RateControlModel.h"
#include "Tools/SvAssert.h"

namespace
{
constexpr int kChannel = 0;
constexpr int kLastDemoStep = 8;
} // namespace

KV9100Controller::KV9100Controller() : QObject(nullptr)
{
    const bool okay = static_cast<bool>(connect(LibPlatformHardware::kv9100Provider(), SIGNAL(enableProtocolSig(bool)),
                                                this, SLOT(enable(bool)), Qt::UniqueConnection));
    SV_ASSERT(okay);
}

void KV9100Controller::enable(bool on)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    // Dropped first, so a repeated enable makes it once and the assertion only catches a bad name.
    disconnect(provider, SIGNAL(haveDeviceRxd(bool)), this, SLOT(haveDeviceRxd(bool)));
    if (!on)
        return;
    const bool okay = static_cast<bool>(
        connect(provider, SIGNAL(haveDeviceRxd(bool)), this, SLOT(haveDeviceRxd(bool)), Qt::UniqueConnection));
    SV_ASSERT(okay);
}

void KV9100Controller::haveDeviceRxd(bool compatibleDevice)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    disconnect(provider, SIGNAL(activeRateChanged()), this, SLOT(updateActiveRates()));
    disconnect(provider, SIGNAL(tripHectaresChanged()), this, SLOT(updateTripHectares()));
    if (!compatibleDevice)
        return;
    bool okay = static_cast<bool>(
        connect(provider, SIGNAL(activeRateChanged()), this, SLOT(updateActiveRates()), Qt::UniqueConnection));
    SV_ASSERT(okay);
    okay = static_cast<bool>(
        connect(provider, SIGNAL(tripHectaresChanged()), this, SLOT(updateTripHectares()), Qt::UniqueConnection));
    SV_ASSERT(okay);
}

void KV9100Controller::updateActiveRates()
{
    RateControlModel::model().setActiveRate(kChannel, LibPlatformHardware::kv9100Provider()->protocol()->activeRate());
}

void KV9100Controller::changeDemoRate()
{
    RateControlModel::model().setTargetRate(kChannel, m_demoStep * 1000000.0);
    m_demoStep = m_demoStep >= kLastDemoStep ? 1 : m_demoStep * 2;
}

void KV9100Controller::updateTripHectares()
{
    RateControlModel::model().setTripHectares(
        static_cast<double>(LibPlatformHardware::kv9100Provider()->protocol()->tripHectares()));
}
