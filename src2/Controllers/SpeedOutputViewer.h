// Feeds the board's ground-speed pulse output with the GPS speed while the GPS is usable, and
// zero otherwise.
#pragma once

#include <QObject>

#include <functional>

namespace LibPlatformHardware
{
class SpeedOutputViewer : public QObject
{
    Q_OBJECT

public:
    // haveUsableGps: the model's usable-GPS test.
    explicit SpeedOutputViewer(std::function<bool()> haveUsableGps);

public slots:
    // Connected by the owner to the model's velocityChanged.
    void handleVelocity(double metersPerSecond, double direction);

private:
    std::function<bool()> m_haveUsableGps;
};
} // namespace LibPlatformHardware
