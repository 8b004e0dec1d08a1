// The serial rate controller on the console: owns its port, transport and protocol engine,
// switches the protocol on and off from the settings and the job state, watches whether a
// controller answers, polls the values the console shows and forwards the target rate.
#pragma once

#include "Hardware/KV9100ComPortTransport.h"
#include "HardwareQt/KV9100_Qt.h"
#include "Hardware/RCComPort.h"

#include <QObject>
#include <QTimer>

#include <string>

namespace LibPlatformHardware
{
// What the provider reads of the settings ("RateCtrl/enable" and "RateCtrl/communicationProtocol");
// the application supplies it, so this layer needs nothing above it.
class IKV9100Settings
{
public:
    virtual ~IKV9100Settings() = default;
    virtual bool rateControlEnabled() const = 0;
    virtual bool kv9100Protocol() const = 0;
};

class KV9100Provider : public QObject
{
    Q_OBJECT

public:
    static constexpr int kEnableDelayMs = 20000;
    static constexpr int kSearchPollMs = 2000;
    static constexpr int kFoundPollMs = 15000;
    static constexpr int kRxPollMs = 5;
    static constexpr int kRequestMs = 1000;
    static constexpr int kLostAfterS = 20;
    static constexpr int kKeepAliveAfterS = 10;

    // The settings object is not owned and outlives the provider. The application connects the
    // enable setting's change to enableTPRC and the job manager's jobStateChanged to jobStateChanged.
    KV9100Provider(CComPort::EComPort ePort, const IKV9100Settings* settings);
    ~KV9100Provider() override;

    const std::string& versionText() const { return m_strVersion; }
    bool haveDevice() const { return m_bFound; }
    KV9100_Qt* protocol() { return &m_engine; }
    int setPort(CComPort::EComPort ePort) { return m_port.iSetPort(ePort); }

    QTimer* pollTimer() const { return m_pollTimer; }
    QTimer* requestTimer() const { return m_requestTimer; }
    QTimer* enableDelayTimer() const { return m_enableDelayTimer; }

    // The port identity TPRC_TTY names (unset: the SPI port).
    static CComPort::EComPort portFromEnvironment();

signals:
    void enableProtocolSig(bool enable);
    void haveDeviceRxd(bool compatibleDevice);
    void activeRateChanged();
    void impStatusChanged(bool value);
    void tripHectaresChanged();
    void tripTimeChanged(int min);
    void workWidthChanged(int value);
    void softwareRevUpdated(float rev);

public slots:
    void sendTargetRate(double value);
    void enableTPRC(bool enable);
    void enableProtocol(bool enable);
    void enableProtocol() { enableProtocol(true); }
    void jobStateChanged(bool jobActive);
    void pollForDevice();
    void handleComRxBuffer();

private slots:
    void enableProtocolDelay(int msecDelay);
    void reqActiveRate() { m_engine.requestActiveRate(); }
    void reqTripHectares() { m_engine.requestTripHectares(); }

private:
    RCComPort m_port;
    KV9100ComPortTransport m_transport;
    KV9100_Qt m_engine;
    std::string m_strVersion;
    bool m_bFound = false;
    const IKV9100Settings* m_settings;
    QTimer* m_pollTimer;
    QTimer* m_rxTimer;
    QTimer* m_requestTimer;
    QTimer* m_enableDelayTimer;
};
} // namespace LibPlatformHardware
