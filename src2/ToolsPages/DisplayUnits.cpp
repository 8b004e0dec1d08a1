/*
 * Converts between stored settings and the numbers a keypad shows, and supplies the unit words.
 * displayUnit() picks factor and texts, keypadRange() turns the stored limits into limits for
 * typing, and storedFromTyped() takes an entry back. The two conversions belong together: rounding
 * to six digits can push a displayed limit slightly past the stored one, so the first widens the
 * range and the second pulls such an entry back to the limit.
 */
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

const char* const kContext = "ToolsViewWidgets::DisplayUnits";

QString unitText(const char* text, const char* role)
{
    return QCoreApplication::translate(kContext, text, role);
}

// The texts unitText looks up, where lupdate sees them: filed under kContext, not the namespace.
[[maybe_unused]] const char* const kTextsForTranslators[][2] = {
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "m", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "meters", "units"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "ft", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "feet", "units"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "in", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "inches", "units"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "bar", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "bar", "units"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "psi", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "psi", "units"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "sec", "units abbreviation"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::DisplayUnits", "seconds", "units"),
};

// One unit of the last of six significant digits, for a number of this size.
double displayedStep(double value)
{
    // Zero has no logarithm, so it gets no tolerance.
    if (value == 0.0)
        return 0.0;
    // Rounding comes first because it can add a digit: 999999.7 is shown as 1e+06, so the exponent
    // is 6 and the step 10, not 1. For 123.456 the exponent is 2 and the step 0.001.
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
        return metric ? DisplayUnit{1.0, unitText("m", "units abbreviation"), unitText("meters", "units")}
                      : DisplayUnit{kFeetPerMetre, unitText("ft", "units abbreviation"), unitText("feet", "units")};
    case UnitKind::ShortLength:
        return metric ? DisplayUnit{1.0, unitText("m", "units abbreviation"), unitText("meters", "units")}
                      : DisplayUnit{kInchesPerMetre, unitText("in", "units abbreviation"), unitText("inches", "units")};
    case UnitKind::Pressure:
        return metric ? DisplayUnit{1.0, unitText("bar", "units abbreviation"), unitText("bar", "units")}
                      : DisplayUnit{kPsiPerBar, unitText("psi", "units abbreviation"), unitText("psi", "units")};
    case UnitKind::Seconds:
        break;
    }
    // Seconds leave the switch and end here, with factor 1 in both unit systems.
    return DisplayUnit{1.0, unitText("sec", "units abbreviation"), unitText("seconds", "units")};
}

double toKeypadPrecision(double value)
{
    return QString::number(value, 'g', kKeypadDigits).toDouble();
}

KeypadRange keypadRange(double storedMinimum, double storedMaximum, double factor)
{
    const double low = storedMinimum * factor;
    const double high = storedMaximum * factor;
    // A maximum of 10 m is 32.80839895 ft but shows as 32.8084, which is larger, so 32.8084
    // becomes the upper limit. Taking the smaller or larger of the two means rounding never
    // narrows the range. The factor must be positive, or low and high would change places.
    return KeypadRange{std::min(low, toKeypadPrecision(low)), std::max(high, toKeypadPrecision(high))};
}

std::optional<double> storedFromTyped(double typed, double factor, double storedMinimum, double storedMaximum)
{
    const double stored = typed / factor;
    if (stored >= storedMinimum && stored <= storedMaximum)
        return stored;
    // With a maximum of 10 m, typing 32.8084 ft gives about 10.0000003 m. The step is 0.0001 ft,
    // about 0.00003 m, so the result is 10. Typing 33 ft gives about 10.06 m, too far out, and
    // yields no value.
    const double step = displayedStep(typed) / factor;
    if (stored < storedMinimum && storedMinimum - stored <= step)
        return storedMinimum;
    if (stored > storedMaximum && stored - storedMaximum <= step)
        return storedMaximum;
    return std::nullopt;
}

} // namespace ToolsViewWidgets
