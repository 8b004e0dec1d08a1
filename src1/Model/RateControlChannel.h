// One product line of the implement as the machine profile keeps it: its control valve, the
// sensors that measure it, and what the valve does when the master or status switch goes off.
#pragma once

#include "Model/RateControlValve.h"

#include <QList>
#include <QString>

namespace RateControl
{

class Channel
{
public:
    struct Sensor
    {
        int Id = 0;
        int Input = 0;
        int Type = 0;
        QString Name;
        double Calibration = 0.0;
        QString CalibrationBasis;
        int StatusAlarm = Off; // StatusAlarmType
        double LowAlarm = 0.0;
        double HighAlarm = 0.0;
        int AlarmDelay = 0;

        bool operator==(const Sensor&) const = default;
    };

    Channel() = default;

    // Appends the sensor unless one already sits on its input or carries its id: two sensors on
    // one input cannot both be read. Returns whether it was added.
    bool addSensor(Sensor sensor);
    // Removes the first sensor equal in every field; false when there is none.
    bool removeSensor(Sensor sensor);

    QList<Sensor> Sensors;
    Valve ControlValve;
    int MasterSwitchResponse = 0; // 0 close, 1 hold, 2 otherwise
    int StatusSwitchResponse = 0;
};

} // namespace RateControl
