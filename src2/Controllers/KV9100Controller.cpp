/*
 * Lets values through in stages: the protocol signal connects the device signal, and a compatible
 * device connects the two value signals. Each value signal then makes a slot fetch the current
 * figure from the provider's protocol object and write it into the rate-control model. The slots
 * that connect first drop their own connections, so repeated signals do not lead to double
 * updates.
 */
#include "Controllers/KV9100Controller.h"

#include "Controllers/KV9100Settings.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

namespace
{
constexpr int kChannel = 0;
constexpr int kLastDemoStep = 8;
} // namespace

// Only the protocol signal is connected here, so no reported value reaches the model before the
// provider has emitted it with true.
KV9100Controller::KV9100Controller() : QObject(nullptr)
{
    svCheckConnected(connect(LibPlatformHardware::kv9100Provider(),
                             &LibPlatformHardware::KV9100Provider::enableProtocolSig, this, &KV9100Controller::enable,
                             Qt::UniqueConnection));
}

void KV9100Controller::enable(bool on)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    // Dropped first: a repeated enable connects once, and the unique connection is never refused.
    disconnect(provider, &LibPlatformHardware::KV9100Provider::haveDeviceRxd, this, &KV9100Controller::haveDeviceRxd);
    if (!on)
        return;
    svCheckConnected(connect(provider, &LibPlatformHardware::KV9100Provider::haveDeviceRxd, this,
                             &KV9100Controller::haveDeviceRxd, Qt::UniqueConnection));
}

void KV9100Controller::haveDeviceRxd(bool compatibleDevice)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    // Both are dropped before the test: a repeated compatible report can then connect again
    // without being refused as a duplicate, and an incompatible one ends the updates.
    disconnect(provider, &LibPlatformHardware::KV9100Provider::activeRateChanged, this,
               &KV9100Controller::updateActiveRates);
    disconnect(provider, &LibPlatformHardware::KV9100Provider::tripHectaresChanged, this,
               &KV9100Controller::updateTripHectares);
    if (!compatibleDevice)
        return;
    svCheckConnected(connect(provider, &LibPlatformHardware::KV9100Provider::activeRateChanged, this,
                             &KV9100Controller::updateActiveRates, Qt::UniqueConnection));
    svCheckConnected(connect(provider, &LibPlatformHardware::KV9100Provider::tripHectaresChanged, this,
                             &KV9100Controller::updateTripHectares, Qt::UniqueConnection));
}

void KV9100Controller::updateActiveRates()
{
    RateControlModel::model().setActiveRate(kChannel, LibPlatformHardware::kv9100Provider()->protocol()->activeRate());
}

void KV9100Controller::changeDemoRate()
{
    // The target is set before the step advances, so the first call gives 1000000. After step 8
    // comes 1 and not 16.
    RateControlModel::model().setTargetRate(kChannel, m_demoStep * 1000000.0);
    m_demoStep = m_demoStep >= kLastDemoStep ? 1 : m_demoStep * 2;
}

void KV9100Controller::updateTripHectares()
{
    RateControlModel::model().setTripHectares(
        static_cast<double>(LibPlatformHardware::kv9100Provider()->protocol()->tripHectares()));
}
