/*
 * Adds and removes a channel's sensors; Sensors is public, so only addSensor keeps inputs and ids
 * unique.
 */
#include "Model/RateControlChannel.h"

namespace RateControl
{

bool Channel::addSensor(Sensor sensor)
{
    for (const Sensor& s : Sensors)
        if (s.Input == sensor.Input || s.Id == sensor.Id)
            return false;
    Sensors.append(sensor);
    return true;
}

bool Channel::removeSensor(Sensor sensor)
{
    return Sensors.removeOne(sensor);
}

} // namespace RateControl
