// Hands the tilt sensor's ground offset of the antenna to the field application model while tilt
// correction is on and the vehicle moves; standing still the sensor's readings are not trusted and
// the last accepted correction stays.
#pragma once

#include <QObject>

class TiltController : public QObject
{
    Q_OBJECT

public:
    // 1 mile per hour, in metres per second.
    static constexpr double kMinSpeed = 0.4470400001707478;

    TiltController();

    bool enabled() const { return m_enabled; }

private slots:
    void handleTiltEnableChanged(bool enabled);
    void handleTiltChanged(double east, double north);

private:
    bool m_enabled;
};
