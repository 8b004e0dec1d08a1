#include "Controllers/KV9100Viewer.h"

#include "Controllers/KV9100Settings.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

namespace
{
// The controller has one channel: the model's first.
constexpr int kViewerChannel = 0;
} // namespace

KV9100Viewer::KV9100Viewer() : QObject(nullptr), m_sendTimer(std::make_unique<QTimer>())
{
    m_sendTimer->setInterval(kSendIntervalMs);
    svCheckConnected(connect(LibPlatformHardware::kv9100Provider(),
                             &LibPlatformHardware::KV9100Provider::enableProtocolSig, this, &KV9100Viewer::enableViewer,
                             Qt::UniqueConnection));
}

KV9100Viewer::~KV9100Viewer() = default;

void KV9100Viewer::enableViewer(bool on)
{
    LibPlatformHardware::KV9100Provider* provider = LibPlatformHardware::kv9100Provider();
    // Dropped first: a repeated enable connects once, and the unique connection is never refused.
    disconnect(provider, &LibPlatformHardware::KV9100Provider::haveDeviceRxd, this, &KV9100Viewer::haveDeviceRxd);
    if (!on)
    {
        haveDeviceRxd(false);
        return;
    }
    svCheckConnected(connect(provider, &LibPlatformHardware::KV9100Provider::haveDeviceRxd, this,
                             &KV9100Viewer::haveDeviceRxd, Qt::UniqueConnection));
}

void KV9100Viewer::haveDeviceRxd(bool compatibleDevice)
{
    RateControlModel::Model* model = &RateControlModel::model();
    disconnect(model, &RateControlModel::Model::targetRateChanged, this, &KV9100Viewer::targetRateChanged);
    m_sendTimer->stop();
    disconnect(m_sendTimer.get(), &QTimer::timeout, this, &KV9100Viewer::sendTargetRates);
    if (!compatibleDevice)
        return;
    svCheckConnected(connect(model, &RateControlModel::Model::targetRateChanged, this, &KV9100Viewer::targetRateChanged,
                             Qt::UniqueConnection));
    svCheckConnected(
        connect(m_sendTimer.get(), &QTimer::timeout, this, &KV9100Viewer::sendTargetRates, Qt::UniqueConnection));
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
