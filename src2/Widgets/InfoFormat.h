// The short texts of the information fields: speed, areas, times, pass number, heading, rates,
// pressure and drop size, each with its unit text, so a value reads the same on every page.
// Every function reads its source at the moment of the call and keeps no state.
#pragma once

#include <QString>

namespace InfoFormat
{
// Where the live values come from. The console's models install one at start-up; without one
// every value is the idle value below (no speed, no area, no pass number, no sensor).
class Sources
{
public:
    virtual ~Sources() = default;
    virtual double speed() const { return 0.0; } // m/s, signed
    virtual double totalAppliedArea() const { return 0.0; } // m²
    virtual double totalOverlapArea() const { return 0.0; }
    virtual double singleAppliedArea() const { return 0.0; }
    virtual unsigned long long accumAppliedTime() const { return 0; } // ms of the current job
    virtual bool haveSwathNumber() const { return false; }
    virtual int swathNumber() const { return 0; }
    virtual bool haveMoved() const { return false; }
    virtual double bearing() const { return 0.0; } // compass bearing, radians
    virtual double targetRate(int /*channel*/) const { return 0.0; }
    virtual double activeRate(int /*channel*/) const { return 0.0; }
    virtual bool haveSystemPressureSensor() const { return false; }
    virtual bool systemPressureSensorConnected() const { return false; }
    virtual double systemPressure() const { return 0.0; } // bar
    virtual int dropSize() const { return 0; } // TipInfoCommon::DropSize
};

// Not owned; null restores the idle values.
void setSources(const Sources* sources);
const Sources& sources();

bool isMetric();

QString speedText();
QString appliedAreaText();
QString overlapAreaText();
QString singleAppliedAreaText();
QString durationText();
QString currentTimeText();
QString swathText();
QString headingText();
QString targetRateText();
QString activeRateText();
QString pressureText();
QString dropSizeText();
QString dropSizeDescriptionText();

QString speedUnitText();
QString areaUnitText();
QString pressureUnitText();
// The rate units follow the culture and whether the product is measured by mass or volume.
QString rateUnitText();
QString targetRateUnitText();
QString activeRateUnitText();
QString headingUnitText();

// The pieces, for callers that hold the value themselves.
QString areaText(double squareMetres, bool metric);
// The rate controllers count per acre in US units (gallons, or pounds for a product measured by
// mass); metric shows litres or kilograms per hectare.
double shownRate(double rate);
QString rateText(double rate);
QString durationText(unsigned long long milliseconds);
} // namespace InfoFormat
