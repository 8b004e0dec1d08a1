// Fixed factor tables between the units of a few quantities. Each table is square and indexed
// [from * N + to]; an entry is the factor that turns a value in "from" into one in "to". The tables
// are used as they stand: a round trip need not give the start value back exactly.
#pragma once

namespace UnitConversion
{
namespace AngularMeasure
{
enum Units
{
    Degrees,
    Radians,
    EndAngularMeasureUnits
};
double cvtFactor(Units from, Units to);
double cvtValue(double value, Units from, Units to);
} // namespace AngularMeasure

namespace Volume
{
enum Units
{
    OunceLiquidUS,
    OunceLiquidUK,
    PintLiquidUS,
    QuartUK,
    QuartLiquidUS,
    Liters,
    GallonsUK,
    GallonsLiquidUS,
    EndVolumeUnits
};
double cvtFactor(Units from, Units to);
double cvtValue(double value, Units from, Units to);
} // namespace Volume

namespace Pressure
{
enum Units
{
    Bars,
    Psi,
    EndPressureUnits
};
double cvtFactor(Units from, Units to);
double cvtValue(double value, Units from, Units to);
} // namespace Pressure

namespace Length
{
enum Units
{
    Feet,
    Inches,
    Meters,
    Miles,
    EndLengthUnits
};
double cvtFactor(Units from, Units to);
double cvtValue(double value, Units from, Units to);
} // namespace Length

namespace Area
{
enum Units
{
    Acres,
    Hectares,
    SquareMeters,
    EndAreaUnits
};
double cvtFactor(Units from, Units to);
double cvtValue(double value, Units from, Units to);
} // namespace Area
} // namespace UnitConversion
