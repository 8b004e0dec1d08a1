// Carries what the serial rate controller reports, its measured rate and its trip area, into the
// rate-control model (channel 0: the controller has one channel). It follows the provider's
// signals: protocol on, a compatible controller answering, new values received.
#pragma once

#include <QObject>

class KV9100Controller : public QObject
{
    Q_OBJECT

public:
    KV9100Controller();

private slots:
    void enable(bool on);
    void haveDeviceRxd(bool compatibleDevice);
    void updateActiveRates();
    void changeDemoRate();
    void updateTripHectares();

private:
    // The demonstration target steps 1, 2, 4, 8 (times a million) and starts again.
    int m_demoStep = 1;
};
