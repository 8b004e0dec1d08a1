/*
 * Ties the area counters to the field model and stores their readings at power-down. The base
 * class gets a function that reads the total applied area on demand, and is told when that total
 * is cleared. The power notifier's stage signal leads through handlePowerDown() to
 * saveAreaCounters().
 */
#include "Controllers/ModelAreaCounter.h"

#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "HardwareQt/PowerNotifier.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"
#include "Tools/SvClock.h"

#include <chrono>

namespace TalvikAreaCounter
{

// The function handed to the base class holds a reference to coverage, which must therefore
// outlive this counter.
ModelAreaCounter::ModelAreaCounter(FieldModelCoverage& coverage, QObject* powerSource)
    : AreaCounter([&coverage] { return coverage.totalAppliedArea(); })
{
    svCheckConnected(connect(&coverage, &FieldModelCoverage::totalAppliedAreaCleared, this,
                             &ModelAreaCounter::handleAppliedAreaCleared));
    // The source is known only as a QObject, so signal and slot are matched by name at run time; a
    // renamed one still compiles.
    svCheckConnected(connect(powerSource, SIGNAL(powerDown(int)), this, SLOT(handlePowerDown(int))));
}

void ModelAreaCounter::saveAreaCounters()
{
    for (int i = 0; i < iCounterCount; ++i)
    {
        ConfigSettings::SettingsValueRangeFloat* setting = ConfigSettings::Counters::areaCounter(i);
        const double reading = area(static_cast<CounterName>(i));
        const double low = static_cast<double>(setting->minimum());
        const double high = static_cast<double>(setting->maximum());
        // Written so that NaN goes to the low end too.
        const double stored = reading > high ? high : (reading >= low ? reading : low);
        // NaN differs from every number, so it is logged as well. With a range of 0 to 1000, 1200
        // is stored as 1000 and NaN as 0.
        if (stored != reading)
            Diagnostics::console() << Diagnostics::ERR << "Area counter " << i << " reading " << reading
                                   << " m2 outside " << low << " to " << high << " m2, stored as " << stored
                                   << std::endl;
        setting->setValue(static_cast<float>(stored));
    }
}

void ModelAreaCounter::handlePowerDown(int stage)
{
    // The signal comes for other stages too; without this test the counters would be written at
    // each of them.
    if (stage != LibPlatformHardware::PowerDownStage::SaveData)
        return;
    const SvClock::MonoTime start = SvClock::now();
    saveAreaCounters();
    const double seconds = std::chrono::duration<double>(SvClock::now() - start).count();
    Diagnostics::console() << "$DUDO,Area counter save: " << seconds << " seconds" << std::endl;
}

ModelAreaCounter* areaCounter()
{
    return &Services::service<ModelAreaCounter>("TalvikAreaCounter::areaCounter",
                                                []
                                                {
                                                    return std::make_unique<ModelAreaCounter>(
                                                        FieldApplicationModel::coveragePart(),
                                                        LibPlatformHardware::powerNotifier());
                                                });
}

} // namespace TalvikAreaCounter
