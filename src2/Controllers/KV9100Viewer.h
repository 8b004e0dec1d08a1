// Carries the rate-control model's target rate to the serial rate controller: at once when it
// changes and again every second, while the protocol is on and a compatible controller answers.
#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class KV9100Viewer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSendIntervalMs = 1000;

    KV9100Viewer();
    ~KV9100Viewer() override;

    const QTimer& sendTimer() const { return *m_sendTimer; }

private slots:
    void enableViewer(bool on);
    void haveDeviceRxd(bool compatibleDevice);
    void targetRateChanged(int chan, double value);
    void sendTargetRates();

private:
    std::unique_ptr<QTimer> m_sendTimer;
};
