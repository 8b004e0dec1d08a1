// How the tools pages show a stored value: the unit system decides the factor and the words.
// Settings keep metres, bar and seconds; pages show feet, inches or psi in US units.
#pragma once

#include <QString>

#include <optional>

namespace ToolsViewWidgets
{
enum class UnitKind
{
    Length,       // metres or feet
    ShortLength,  // metres or inches
    Pressure,     // bar or psi
    Seconds       // the same in both systems
};

struct DisplayUnit
{
    double factor;        // display value = stored value * factor
    QString abbreviation; // "ft", "m", "psi", "sec" ...
    QString word;         // "feet", "meters" ...: the keypad's refusal names it
};

// For the unit system in "Culture/metric".
DisplayUnit displayUnit(UnitKind kind);
DisplayUnit displayUnit(UnitKind kind, bool metric);

// A number as the keypad shows it: general notation, six significant digits.
double toKeypadPrecision(double value);

struct KeypadRange
{
    double minimum;
    double maximum;
};

// The stored range in display units, widened to the values the keypad shows for its ends, so a
// value displayed at an end can be entered again.
KeypadRange keypadRange(double storedMinimum, double storedMaximum, double factor);

// A value typed in display units, back in stored units. A result just outside the stored range
// (within one displayed step) is the range's end; farther out there is none.
std::optional<double> storedFromTyped(double typed, double factor, double storedMinimum, double storedMaximum);
} // namespace ToolsViewWidgets
