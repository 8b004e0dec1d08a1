// A rate-control module on the CAN bus. No frames are exchanged with one: presence comes from the
// demo flag alone; the records serve the About page.
#pragma once

#include "HardwareQt/ModuleInfo.h"

#include <QObject>
#include <QTimer>

namespace LibPlatformHardware
{
class RateControlProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 1000;

    RateControlProvider();

    void setEnabled(bool demo);
    bool haveDevice(bool reprobe);
    ModuleInfo* moduleInfo() { return &m_info; }
    ModuleInfo* secondModuleInfo() { return &m_secondInfo; }

signals:
    void haveDeviceRxd(bool deviceDetected, bool compatibleDevice);

private slots:
    void pollForDevice();

private:
    // Waits kPollMs on the process clock, with the event loop running.
    void listen();

    ModuleInfo m_info{"RC", "Rate Control Module"};
    ModuleInfo m_secondInfo{"RC", "Rate Control Module"};
    bool m_bFound = false;
    bool m_bDemo = false;
    QTimer m_firstPoll;
};

RateControlProvider* rateControlProvider();
} // namespace LibPlatformHardware
