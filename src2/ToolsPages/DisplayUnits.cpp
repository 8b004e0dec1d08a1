#include "ToolsPages/DisplayUnits.h"

#include "ConfigSettings/CultureSettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace ToolsViewWidgets
{
namespace
{
constexpr double kFeetPerMetre = 3.280839895;
constexpr double kInchesPerMetre = 39.37007874;
constexpr double kPsiPerBar = 14.5037738;
constexpr int kKeypadDigits = 6;

QString tr(const char* text, const char* role)
{
    return QCoreApplication::translate("ToolsViewWidgets::DisplayUnits", text, role);
}

// One unit of the last of six significant digits, for a number of this size.
double displayedStep(double value)
{
    if (value == 0.0)
        return 0.0;
    const double exponent = std::floor(std::log10(std::fabs(toKeypadPrecision(value))));
    return std::pow(10.0, exponent - (kKeypadDigits - 1));
}
} // namespace

DisplayUnit displayUnit(UnitKind kind)
{
    return displayUnit(kind, ConfigSettings::Culture::metric()->value());
}

DisplayUnit displayUnit(UnitKind kind, bool metric)
{
    switch (kind)
    {
    case UnitKind::Length:
        return metric ? DisplayUnit{1.0, tr("m", "units abbreviation"), tr("meters", "units")}
                      : DisplayUnit{kFeetPerMetre, tr("ft", "units abbreviation"), tr("feet", "units")};
    case UnitKind::ShortLength:
        return metric ? DisplayUnit{1.0, tr("m", "units abbreviation"), tr("meters", "units")}
                      : DisplayUnit{kInchesPerMetre, tr("in", "units abbreviation"), tr("inches", "units")};
    case UnitKind::Pressure:
        return metric ? DisplayUnit{1.0, tr("bar", "units abbreviation"), tr("bar", "units")}
                      : DisplayUnit{kPsiPerBar, tr("psi", "units abbreviation"), tr("psi", "units")};
    case UnitKind::Seconds:
        break;
    }
    return DisplayUnit{1.0, tr("sec", "units abbreviation"), tr("seconds", "units")};
}

double toKeypadPrecision(double value)
{
    return QString::number(value, 'g', kKeypadDigits).toDouble();
}

KeypadRange keypadRange(double storedMinimum, double storedMaximum, double factor)
{
    const double low = storedMinimum * factor;
    const double high = storedMaximum * factor;
    return KeypadRange{std::min(low, toKeypadPrecision(low)), std::max(high, toKeypadPrecision(high))};
}

std::optional<double> storedFromTyped(double typed, double factor, double storedMinimum, double storedMaximum)
{
    const double stored = typed / factor;
    if (stored >= storedMinimum && stored <= storedMaximum)
        return stored;
    const double step = displayedStep(typed) / factor;
    if (stored < storedMinimum && storedMinimum - stored <= step)
        return storedMinimum;
    if (stored > storedMaximum && stored - storedMaximum <= step)
        return storedMaximum;
    return std::nullopt;
}

} // namespace ToolsViewWidgets
