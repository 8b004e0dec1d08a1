#include "Controllers/KV9100Viewer.h"

#include "Controllers/KV9100Settings.h"
#include "Model/RateControlModel.h"
#include "Tools/SvAssert.h"

namespace
{
// The controller has one channel: the model's first.
constexpr int kViewerChannel = 0;
} // namespace

KV9100Viewer::KV9100Viewer() : QObject(nullptr), m_sendTimer(std::make_unique<QTimer>())
{
    m_sendTimer->setInterval(kSendIntervalMs);
    const bool okay = static_cast<bool>(connect(LibPlatformHardware::kv9100Provider(), SIGNAL(enableProtocolSig(bool)),
                                                this, SLOT(enableViewer(bool)), Qt::UniqueConnection));
    SV_ASSERT(okay);
}

KV9100Viewer::~KV9100Viewer() = default;

void KV9100Viewer::enableViewer(bool on)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    // Dropped first, so a repeated enable makes it once and the assertion only catches a bad name.
    disconnect(provider, SIGNAL(haveDeviceRxd(bool)), this, SLOT(haveDeviceRxd(bool)));
    if (!on)
    {
        haveDeviceRxd(false);
        return;
    }
    const bool okay = static_cast<bool>(
        connect(provider, SIGNAL(haveDeviceRxd(bool)), this, SLOT(haveDeviceRxd(bool)), Qt::UniqueConnection));
    SV_ASSERT(okay);
}

void KV9100Viewer::haveDeviceRxd(bool compatibleDevice)
{
    RateControlModel::Model* model = &RateControlModel::model();
    disconnect(model, SIGNAL(targetRateChanged(int, double)), this, SLOT(targetRateChanged(int, double)));
    m_sendTimer->stop();
    disconnect(m_sendTimer.get(), SIGNAL(timeout()), this, SLOT(sendTargetRates()));
    if (!compatibleDevice)
        return;
    bool okay = static_cast<bool>(connect(model, SIGNAL(targetRateChanged(int, double)), this,
                                          SLOT(targetRateChanged(int, double)), Qt::UniqueConnection));
    SV_ASSERT(okay);
    okay = static_cast<bool>(
        connect(m_sendTimer.get(), SIGNAL(timeout()), this, SLOT(sendTargetRates()), Qt::UniqueConnection));
    SV_ASSERT(okay);
    m_sendTimer->start();
}

void KV9100Viewer::targetRateChanged(int chan, double value)
{
    // Only the controller's own channel: another channel's target would drive its valve to a
    // rate meant for a different product until the next periodic send.
    if (chan != kViewerChannel)
        return;
    LibPlatformHardware::kv9100Provider()->sendTargetRate(value);
}

void KV9100Viewer::sendTargetRates()
{
    LibPlatformHardware::kv9100Provider()->sendTargetRate(RateControlModel::model().targetRate(kViewerChannel));
}
