// The input/output module's engine with its acknowledge timer on a Qt timer, and its CAN device.
#pragma once

#include "Hardware/VorraDevice.h"

#include <QObject>
#include <QTimer>

class VorraCanDevice : public VorraCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override;
};

class Vorra_Qt : public QObject, public VorraProtocol::VorraDevice
{
    Q_OBJECT

public:
    explicit Vorra_Qt(VorraProtocol::Transport* transport);

protected:
    void startAckTimer(int ms) override { m_pTimer->start(ms); }
    void stopAckTimer() override { m_pTimer->stop(); }

private slots:
    void handleAckTimer() { ackTimerExpired(); }

private:
    QTimer* m_pTimer;
};
