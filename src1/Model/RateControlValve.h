// The control valve of a rate-control channel as the machine profile keeps it: a bag of named
// properties, shared between copies until one of them writes. A servo or PWM valve is a plain
// valve whose "Type" says which it is, so a channel can hold either by value.
#pragma once

#include "Hardware/RateControlTypes.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace RateControl
{

class Valve
{
public:
    Valve() = default;
    Valve(const Valve&) = default;
    Valve& operator=(const Valve&) = default;
    virtual ~Valve() = default;

    // Absent properties read as 0: a profile names only what it sets.
    int type() const;
    int location() const;
    double gain() const;
    double startupDutyCycle() const;
    double minimumDutyCycle() const;
    double maximumDutyCycle() const;
    int frequency() const;
    double rampTime() const;
    double dither() const;

    void setLocation(int location);
    void setGain(double gain);
    void setStartupDutyCycle(double dutyCycle);
    void setMinimumDutyCycle(double dutyCycle);
    void setMaximumDutyCycle(double dutyCycle);
    void setFrequency(double frequency);
    void setRampTime(double rampTime);
    void setDither(double dither);

protected:
    void setType(int type);

private:
    QMap<QString, QVariant> m_properties;
};

class Servo : public Valve
{
public:
    static constexpr int kType = 1;
    Servo() { setType(kType); }
    explicit Servo(const Valve& valve) : Valve(valve) { setType(kType); }
};

class PWM : public Valve
{
public:
    static constexpr int kType = 2;
    PWM() { setType(kType); }
    explicit PWM(const Valve& valve) : Valve(valve) { setType(kType); }
};

} // namespace RateControl
