/*
 * Derives each reading from the running total and two offsets per counter, so no counter has to be
 * updated while area is applied. Reset, restore and clearing change only these offsets.
 */
#include "Controllers/AreaCounter.h"

#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/SettingsValueRange.h"

namespace TalvikAreaCounter
{

AreaCounter::AreaCounter(std::function<double()> totalAppliedArea, QObject* parent)
    : QObject(parent), m_totalAppliedArea(std::move(totalAppliedArea))
{
}

double AreaCounter::area(CounterName counter) const
{
    return m_totalAppliedArea() - m_zeroArea[counter] + m_initialArea[counter];
}

void AreaCounter::setInitialArea(CounterName counter, double area)
{
    m_initialArea[counter] = area;
}

void AreaCounter::setZeroArea(CounterName counter, double area)
{
    m_zeroArea[counter] = area;
}

void AreaCounter::resetAreaCounter(CounterName counter)
{
    m_zeroArea[counter] = m_totalAppliedArea();
    m_initialArea[counter] = 0.0;
}

void AreaCounter::restoreAreaCounters()
{
    for (int i = 0; i < iCounterCount; ++i)
    {
        const double stored = static_cast<double>(ConfigSettings::Counters::areaCounter(i)->value());
        // With a zero area of 0, the reading is total + (stored - total), which is the stored
        // figure, and grows with the total from there.
        m_initialArea[i] = stored - m_totalAppliedArea();
    }
}

void AreaCounter::saveAreaCounters()
{
    for (int i = 0; i < iCounterCount; ++i)
        ConfigSettings::Counters::areaCounter(i)->setValue(static_cast<float>(area(static_cast<CounterName>(i))));
}

void AreaCounter::handleAppliedAreaCleared(double priorArea)
{
    // With total 500 and zero area 200 the reading is 300; afterwards 0 - (-300) still gives 300.
    m_zeroArea[0] -= priorArea;
    m_zeroArea[1] -= priorArea;
}

} // namespace TalvikAreaCounter
