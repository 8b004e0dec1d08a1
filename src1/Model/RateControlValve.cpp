/*
 * Keeps the valve's settings as QVariants in one map; each setter and getter pair meets on a key
 * constant, and the getter converts back to a number. A stored 0 and a missing entry therefore
 * read alike. The setters store what they are given, so ranges and the order of the duty cycles
 * rest with the caller.
 */
#include "Model/RateControlValve.h"

namespace RateControl
{

namespace
{
const QString kType = QStringLiteral("Type");
const QString kLocation = QStringLiteral("Location");
const QString kGain = QStringLiteral("Gain");
const QString kStartupDutyCycle = QStringLiteral("StartupDutyCycle");
const QString kMinimumDutyCycle = QStringLiteral("MinimumDutyCycle");
const QString kMaximumDutyCycle = QStringLiteral("MaximumDutyCycle");
const QString kFrequency = QStringLiteral("Frequency");
const QString kRampTime = QStringLiteral("RampTime");
const QString kDither = QStringLiteral("Dither");
} // namespace

int Valve::type() const
{
    // A valve without the entry gives 0, which is neither Servo's 1 nor PWM's 2.
    return m_properties.value(kType).toInt();
}
int Valve::location() const
{
    return m_properties.value(kLocation).toInt();
}
double Valve::gain() const
{
    return m_properties.value(kGain).toDouble();
}
double Valve::startupDutyCycle() const
{
    return m_properties.value(kStartupDutyCycle).toDouble();
}
double Valve::minimumDutyCycle() const
{
    return m_properties.value(kMinimumDutyCycle).toDouble();
}
double Valve::maximumDutyCycle() const
{
    return m_properties.value(kMaximumDutyCycle).toDouble();
}
int Valve::frequency() const
{
    // The entry is a double, so a fraction given to setFrequency does not survive this conversion.
    return m_properties.value(kFrequency).toInt();
}
double Valve::rampTime() const
{
    return m_properties.value(kRampTime).toDouble();
}
double Valve::dither() const
{
    return m_properties.value(kDither).toDouble();
}

void Valve::setType(int type)
{
    // Servo and PWM call this after the base is copied, so a PWM made from a Servo goes from 1 to
    // 2 and keeps the other properties.
    m_properties.insert(kType, QVariant(type));
}
void Valve::setLocation(int location)
{
    m_properties.insert(kLocation, QVariant(location));
}
void Valve::setGain(double gain)
{
    m_properties.insert(kGain, QVariant(gain));
}
void Valve::setStartupDutyCycle(double dutyCycle)
{
    m_properties.insert(kStartupDutyCycle, QVariant(dutyCycle));
}
void Valve::setMinimumDutyCycle(double dutyCycle)
{
    m_properties.insert(kMinimumDutyCycle, QVariant(dutyCycle));
}
void Valve::setMaximumDutyCycle(double dutyCycle)
{
    m_properties.insert(kMaximumDutyCycle, QVariant(dutyCycle));
}
void Valve::setFrequency(double frequency)
{
    m_properties.insert(kFrequency, QVariant(frequency));
}
void Valve::setRampTime(double rampTime)
{
    m_properties.insert(kRampTime, QVariant(rampTime));
}
void Valve::setDither(double dither)
{
    // insert replaces an earlier value, so one entry is left however often this runs.
    m_properties.insert(kDither, QVariant(dither));
}

} // namespace RateControl
