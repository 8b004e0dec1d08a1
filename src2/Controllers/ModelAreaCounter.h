// The console's two area counters bound to the field application model: they run with the model's
// total applied area, keep their readings when a job's applied data are cleared, and are written
// to their settings at stage 5 of the power-down, and only then.
#pragma once

#include "Controllers/AreaCounter.h"

class FieldModelCoverage;

namespace TalvikAreaCounter
{

class ModelAreaCounter : public AreaCounter
{
    Q_OBJECT

public:
    // powerSource sends powerDown(int) (the power notifier); neither is owned.
    ModelAreaCounter(FieldModelCoverage& coverage, QObject* powerSource);

public slots:
    // Each reading into its setting, held to the setting's range; a reading beyond it is stored
    // as the nearest end and logged, so a long-lived counter still saves.
    void saveAreaCounters();

private slots:
    void handlePowerDown(int stage);
};

// Built on first use with the model's coverage and the power notifier.
ModelAreaCounter* areaCounter();

} // namespace TalvikAreaCounter
