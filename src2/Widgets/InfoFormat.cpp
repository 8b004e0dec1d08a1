/*
 * Turns the live figures of the installed Sources object into short localised texts and supplies
 * the unit texts that go beside them. Each call asks sources() and the culture setting afresh, so
 * a value and its unit agree only if both are fetched again after a setting changes. Areas, speed
 * and pressure arrive in metric units and rates in US units; conversion happens just before
 * formatting.
 */
#include "Widgets/InfoFormat.h"

#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "Geodetic/SpeedAndAngles.h"
#include "Nozzle/TipInfoCommon.h"
#include "Tools/UnitConversion.h"

#include <QLocale>
#include <QObject>
#include <QTime>

#include <cmath>

namespace InfoFormat
{
namespace
{
// The base class itself serves as the idle source, so s_sources never has to be null and callers
// of sources() need no check.
const Sources s_idle;
const Sources* s_sources = &s_idle;

constexpr double D_MS_TO_KMH = 3.6;
constexpr double D_MS_TO_MPH = 2.2369362912;
constexpr double D_M2_TO_HA = 0.0001;
constexpr double D_M2_TO_AC = 0.000247105381465;
constexpr double D_RAD_TO_DEG = 57.29577951308232;
// Exact by definition: the US gallon, the avoirdupois pound and the international acre.
constexpr double D_GAL_TO_L = 3.785411784;
constexpr double D_AC_TO_HA = 0.40468564224;
constexpr double D_LB_TO_KG = 0.45359237;

// The product of channel 0 is measured by mass (pounds, kilograms) or else by volume.
bool massRate()
{
    return ConfigSettings::RateCtrl::applicationUnits(0)->value() == QRLDevice::DCM::Units::Mass;
}
} // namespace

void setSources(const Sources* sources)
{
    // Only the pointer is kept: the object must stay alive until another one, or null, is set
    // here.
    s_sources = sources ? sources : &s_idle;
}

const Sources& sources()
{
    return *s_sources;
}

bool isMetric()
{
    return ConfigSettings::Culture::metric()->value();
}

QString speedText()
{
    // The cut-off takes the magnitude, so reversing reads its speed instead of 0.
    const double speed = dApplySpeedCutoff(std::fabs(sources().speed()), 0);
    // Conversion follows the cut-off, which is handed metres per second in either culture. 10 m/s
    // reads 36.0 in km/h and 22.4 in mph.
    return QString("%L1").arg(speed * (isMetric() ? D_MS_TO_KMH : D_MS_TO_MPH), 0, 'f', 1);
}

QString areaText(double squareMetres, bool metric)
{
    const double value = squareMetres * (metric ? D_M2_TO_HA : D_M2_TO_AC);
    // Larger areas get fewer decimals, which keeps the text short: 12345 m² reads 1.23 ha, 150 ha
    // reads 150.0 and 2000 ha has no decimals. Exactly 100 still has two.
    const int decimals = value > 1000.0 ? 0 : (value > 100.0 ? 1 : 2);
    return QString("%L1").arg(std::fabs(value), 0, 'f', decimals);
}

QString appliedAreaText()
{
    return areaText(sources().totalAppliedArea(), isMetric());
}

QString overlapAreaText()
{
    return areaText(sources().totalOverlapArea(), isMetric());
}

QString singleAppliedAreaText()
{
    return areaText(sources().singleAppliedArea(), isMetric());
}

QString durationText(unsigned long long milliseconds)
{
    // Part seconds and later part minutes are cut off, not rounded: 5430000 ms is 5430 s and reads
    // 01:30.
    const unsigned long long s = milliseconds / 1000;
    // Whole hours: a long job reads 25:00, not 01:00.
    return QObject::tr("%L1:%L2", "Display of time duration.  %L1 is hours, %L2 is minutes (HHH:MM).  Please "
                                  "modify to your locale's customary format.")
        .arg(s / 3600, 2, 10, QChar('0'))
        .arg((s / 60) % 60, 2, 10, QChar('0'));
}

QString durationText()
{
    return durationText(sources().accumAppliedTime());
}

QString currentTimeText()
{
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

QString swathText()
{
    if (!sources().haveSwathNumber())
        return "--";
    const int n = sources().swathNumber();
    // Only the plus sign has to be added, as a negative number brings its own minus: 3 reads +3, 0
    // stays 0.
    return QString("%1%L2").arg(n >= 1 ? "+" : "").arg(n);
}

QString headingText()
{
    if (!sources().haveMoved())
        return "--";
    // Adding a half before the cast rounds to the nearest degree. 359.7° thus becomes 360, which
    // the next step turns into 0, so north has a single reading.
    int degrees = static_cast<int>(0.5 + sources().bearing() * D_RAD_TO_DEG);
    if (degrees == 360)
        degrees = 0;
    return QString("%L1").arg(degrees);
}

double shownRate(double rate)
{
    // Rates already arrive per acre in US units. For metric, 10 gal/ac is 37.85 L on 0.4047 ha,
    // which gives about 93.54 L/ha.
    if (!isMetric())
        return rate;
    // Per acre to per hectare: the same amount spread over a hectare, which is larger.
    return rate * (massRate() ? D_LB_TO_KG : D_GAL_TO_L) / D_AC_TO_HA;
}

QString rateText(double rate)
{
    // Six significant digits without trailing zeros: 93.5396 stays as it is, 10.0 reads 10.
    return QObject::tr("%L1").arg(shownRate(rate), 0, 'g', 6);
}

QString targetRateText()
{
    // Channel 0 here and in activeRateText is also the channel whose units massRate looks at, so
    // the figure and its unit text describe the same product.
    return rateText(sources().targetRate(0));
}

QString activeRateText()
{
    return rateText(sources().activeRate(0));
}

QString pressureText()
{
    // A sensor that is absent and one that is not connected read the same, so a pressure of 0 is
    // not confused with having no reading.
    if (!sources().haveSystemPressureSensor() || !sources().systemPressureSensorConnected())
        return "?";
    const bool metric = isMetric();
    const double factor = UnitConversion::Pressure::cvtFactor(
        UnitConversion::Pressure::Bars, metric ? UnitConversion::Pressure::Bars : UnitConversion::Pressure::Psi);
    // One bar is about 14.5 psi, so bar needs a decimal where whole psi are fine enough.
    return QString("%L1").arg(std::fabs(sources().systemPressure() * factor), 0, 'f', metric ? 1 : 0);
}

QString dropSizeText()
{
    return QString::fromLatin1(TipInfoCommon::dropSizeName(sources().dropSize()));
}

QString dropSizeDescriptionText()
{
    switch (sources().dropSize())
    {
    case 1: return QObject::tr("Extremely Fine", "description of droplet size");
    case 2: return QObject::tr("Very Fine", "description of droplet size");
    case 3: return QObject::tr("Fine", "description of droplet size");
    case 4: return QObject::tr("Medium", "description of droplet size");
    case 5: return QObject::tr("Coarse", "description of droplet size");
    case 6: return QObject::tr("Very Coarse", "description of droplet size");
    case 7: return QObject::tr("Extremely Coarse", "description of droplet size");
    case 8: return QObject::tr("Ultra Coarse", "description of droplet size");
    // Any code outside 1 to 8, including the idle value 0, shows the name of code 0.
    default: return QString::fromLatin1(TipInfoCommon::dropSizeName(0));
    }
}

QString speedUnitText()
{
    return QString("%1").arg(isMetric() ? QObject::tr("km/h", "Abbr for kilometers per hour")
                                        : QObject::tr("mph", "Abbr for miles per hour"));
}

QString areaUnitText()
{
    return QString("%1").arg(isMetric() ? QObject::tr("ha", "Abbr for hectares") : QObject::tr("ac", "Abbr for acres"));
}

QString pressureUnitText()
{
    return QString("%1").arg(isMetric() ? QObject::tr("bar", "Metric unit of pressure")
                                        : QObject::tr("psi", "Abbr for US unit of pressure, pounds per square inch"));
}

QString rateUnitText()
{
    // These choices must stay in step with shownRate, which picks its factors by the same two
    // tests; otherwise a figure would stand beside the wrong unit.
    if (isMetric())
        return massRate() ? QObject::tr("kg/ha", "Abbr for kilograms/hectare")
                          : QObject::tr("L/ha", "Abbr for liters/hectare");
    return massRate() ? QObject::tr("lb/ac", "Abbr for pounds/acre") : QObject::tr("gal/ac", "Abbr for gallons/acre");
}

QString targetRateUnitText()
{
    return rateUnitText();
}

QString activeRateUnitText()
{
    return rateUnitText();
}

QString headingUnitText()
{
    // headingText shows dashes until the vehicle has moved, and dashes take no unit.
    if (!sources().haveMoved())
        return QString();
    return QObject::tr("deg", "deg is the Abbr for degrees (as in heading)");
}
} // namespace InfoFormat
