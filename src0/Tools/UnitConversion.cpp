/*
 * Converts values between units by multiplying with a factor from a fixed table. Each quantity has
 * its own namespace with an enum, a flattened square table and the same pair of functions:
 * cvtValue multiplies by what cvtFactor returns, and cvtFactor reads the table through one shared,
 * checked helper. The enumerator order is the row and column order, so enum and table must change
 * together. Only a factor is applied, so units with an offset between them do not fit this scheme.
 */
#include "Tools/UnitConversion.h"

#include "Tools/SvAssert.h"

namespace
{
// Guards the table read itself; values past the end enumerator are a caller's error too.
template <int N> double tableEntry(const double (&table)[N * N], int from, int to)
{
    // Each index is checked by itself because a bad pair can still land inside the array: with N =
    // 2, from 0 and to 3 would read entry 3, which belongs to another pair.
    SV_ASSERT(from >= 0 && from < N && to >= 0 && to < N);
    return table[from * N + to];
}
} // namespace

namespace UnitConversion
{
namespace AngularMeasure
{
namespace
{
// The end enumerator doubles as the unit count. A unit added before it enlarges the table, and
// entries not supplied would be zero, so a new row and a new column are both needed.
constexpr int N = EndAngularMeasureUnits;
constexpr double kTable[N * N] = {
    1.0, 0.017453292519943295, //
    57.29577951308232, 1.0,    //
};
} // namespace

double cvtFactor(Units from, Units to)
{
    SV_ASSERT(from != EndAngularMeasureUnits && to != EndAngularMeasureUnits);
    return tableEntry<N>(kTable, from, to);
}

double cvtValue(double value, Units from, Units to)
{
    SV_ASSERT(from != EndAngularMeasureUnits && to != EndAngularMeasureUnits);
    return value * cvtFactor(from, to);
}
} // namespace AngularMeasure

namespace Volume
{
namespace
{
constexpr int N = EndVolumeUnits;
// Rows are the source unit, columns the target. Liters (5) to GallonsLiquidUS (7) reads entry 5 *
// 8 + 7 = 47, which is 0.264172, so 10 liters give 2.64172.
constexpr double kTable[N * N] = {
    1.0,     1.04084,  0.0625,  0.02602, 0.03125,  0.02957, 0.006505, 0.007812, //
    0.96075, 1.0,      0.06004, 0.025,   0.030023, 0.02841, 0.00625,  0.007505, //
    16.0,    16.6534,  1.0,     0.41633, 0.5,      0.47317, 0.104084, 0.125,    //
    38.4303, 40.0,     2.40189, 1.0,     1.20094,  1.13652, 0.25,     0.300237, //
    32.0,    33.3069,  2.0,     0.83267, 1.0,      0.94635, 0.208168, 0.25,     //
    33.814,  35.195,   2.11337, 0.87987, 1.05668,  1.0,     0.219969, 0.264172, //
    153.725, 160.0,    9.60759, 4.0,     4.80379,  4.54609, 1.0,      1.200949, //
    128.0,   133.2278, 8.0,     3.33069, 4.0,      3.78541, 0.832674, 1.0,      //
};
} // namespace

double cvtFactor(Units from, Units to)
{
    SV_ASSERT(from != EndVolumeUnits && to != EndVolumeUnits);
    return tableEntry<N>(kTable, from, to);
}

double cvtValue(double value, Units from, Units to)
{
    SV_ASSERT(from != EndVolumeUnits && to != EndVolumeUnits);
    return value * cvtFactor(from, to);
}
} // namespace Volume

namespace Pressure
{
namespace
{
constexpr int N = EndPressureUnits;
constexpr double kTable[N * N] = {
    1.0, 14.5037738,          //
    0.06894757280343135, 1.0, //
};
} // namespace

double cvtFactor(Units from, Units to)
{
    SV_ASSERT(from != EndPressureUnits && to != EndPressureUnits);
    return tableEntry<N>(kTable, from, to);
}

double cvtValue(double value, Units from, Units to)
{
    SV_ASSERT(from != EndPressureUnits && to != EndPressureUnits);
    // For example, 2 bars give 2 * 14.5037738 = 29.0075476 psi.
    return value * cvtFactor(from, to);
}
} // namespace Pressure

namespace Length
{
namespace
{
// Feet and miles to and from meters use the US survey foot; inches the international inch.
constexpr int N = EndLengthUnits;
// clang-format off
constexpr double kTable[N * N] = {
    1.0,                 12.0,              0.3048006096,   0.0001893939393939394,
    0.08333333333333333, 1.0,               0.0254,         1.5782828282828283e-05,
    3.2808333333464565,  39.37007874015748, 1.0,            0.000621369949497435,
    5280.0,              63360.0,           1609.347218688, 1.0,
};
// clang-format on
} // namespace

double cvtFactor(Units from, Units to)
{
    SV_ASSERT(from != EndLengthUnits && to != EndLengthUnits);
    // The route matters, as the factors rest on two definitions of the foot: 12 inches straight to
    // meters give 0.3048, but by way of feet 0.3048006096.
    return tableEntry<N>(kTable, from, to);
}

double cvtValue(double value, Units from, Units to)
{
    SV_ASSERT(from != EndLengthUnits && to != EndLengthUnits);
    return value * cvtFactor(from, to);
}
} // namespace Length

namespace Area
{
namespace
{
constexpr int N = EndAreaUnits;
// Three entries form a row, although each has its own line: Hectares to Acres is entry 1 * 3 + 0 =
// 3, the first of the second group.
constexpr double kTable[N * N] = {
    1.0,
    0.40469,
    4046.856422435462, //
    2.471027206009538,
    1.0,
    10000.0, //
    0.000247105381465,
    0.0001,
    1.0, //
};
} // namespace

double cvtFactor(Units from, Units to)
{
    SV_ASSERT(from != EndAreaUnits && to != EndAreaUnits);
    return tableEntry<N>(kTable, from, to);
}

double cvtValue(double value, Units from, Units to)
{
    SV_ASSERT(from != EndAreaUnits && to != EndAreaUnits);
    return value * cvtFactor(from, to);
}
} // namespace Area
} // namespace UnitConversion
