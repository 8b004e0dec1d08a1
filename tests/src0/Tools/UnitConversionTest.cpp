/*
 * Checks the unit conversion tables from three sides: selected conversions against literal values,
 * the agreement of each table with itself, and the stop when an end enumerator is passed as a
 * unit. The consistency check needs no reference values. It walks plain unit indexes through a
 * callback, so one routine can serve tables whose enum types differ.
 */
#include "Tools/UnitConversion.h"

#include <gtest/gtest.h>

#include <functional>

namespace UnitConversionTestFile {

using namespace UnitConversion;

TEST(UnitConversion, ValuesTakeEachTablesOwnConstants)
{
    EXPECT_DOUBLE_EQ(Pressure::cvtValue(2.0, Pressure::Bars, Pressure::Psi), 29.0075476);
    // 30 / 14.5037738, the factor implied by the line above, is about 2.0684. The explicit 1e-14
    // allows a little more rounding than the 4 ULPs of EXPECT_DOUBLE_EQ.
    EXPECT_NEAR(Pressure::cvtValue(30.0, Pressure::Psi, Pressure::Bars), 2.06842718410294, 1e-14);
    // Survey mile, not the international 1609.344.
    EXPECT_DOUBLE_EQ(Length::cvtValue(1.0, Length::Miles, Length::Meters), 1609.347218688);
    EXPECT_DOUBLE_EQ(Length::cvtValue(10.0, Length::Inches, Length::Meters), 0.254);
    EXPECT_DOUBLE_EQ(Area::cvtFactor(Area::Acres, Area::Hectares), 0.40469);
    // The two area factors are reciprocals, 1 / 0.40469 = 2.471027206..., so a change to one calls
    // for a change to the other.
    EXPECT_DOUBLE_EQ(Area::cvtFactor(Area::Hectares, Area::Acres), 2.471027206009538);
    EXPECT_DOUBLE_EQ(Volume::cvtValue(3.0, Volume::GallonsLiquidUS, Volume::Liters), 3.0 * 3.78541);
    EXPECT_DOUBLE_EQ(Volume::cvtFactor(Volume::QuartUK, Volume::OunceLiquidUK), 40.0);
    EXPECT_DOUBLE_EQ(AngularMeasure::cvtValue(180.0, AngularMeasure::Degrees, AngularMeasure::Radians),
                     3.141592653589793);
}

namespace
{
// Every table must be square-consistent: the diagonal is 1, a round trip is close to 1 and a path
// through a third unit lands close to the direct factor. A mistyped entry breaks one of these.
void checkTable(const char* name, int n, const std::function<double(int, int)>& factor, double tolerance)
{
    // n is the table's end enumerator, so the units must be numbered from 0 without gaps for the
    // callbacks' casts to give real units.
    for (int a = 0; a < n; ++a)
    {
        EXPECT_EQ(factor(a, a), 1.0) << name << " unit " << a;
        for (int b = 0; b < n; ++b)
        {
            EXPECT_NEAR(factor(a, b) * factor(b, a), 1.0, tolerance) << name << " " << a << "<->" << b;
            for (int c = 0; c < n; ++c)
            {
                const double direct = factor(a, c);
                // Dividing by the direct factor makes the tolerance relative, so tiny and huge
                // factors are held to the same standard.
                EXPECT_NEAR(factor(a, b) * factor(b, c) / direct, 1.0, tolerance)
                    << name << " " << a << "->" << b << "->" << c;
            }
        }
    }
}
} // namespace

TEST(UnitConversion, TablesAreConsistentAcrossEveryPair)
{
    checkTable(
        "angular", AngularMeasure::EndAngularMeasureUnits,
        [](int a, int b) { return AngularMeasure::cvtFactor(AngularMeasure::Units(a), AngularMeasure::Units(b)); },
        1e-12);
    checkTable(
        "pressure", Pressure::EndPressureUnits,
        [](int a, int b) { return Pressure::cvtFactor(Pressure::Units(a), Pressure::Units(b)); }, 1e-8);
    // Survey and international feet are mixed on purpose: they differ by 2 ppm.
    checkTable(
        "length", Length::EndLengthUnits,
        [](int a, int b) { return Length::cvtFactor(Length::Units(a), Length::Units(b)); }, 1e-5);
    checkTable(
        "area", Area::EndAreaUnits, [](int a, int b) { return Area::cvtFactor(Area::Units(a), Area::Units(b)); }, 1e-4);
    // Each tolerance follows how finely its table's constants agree: volume is allowed 0.2
    // percent, pressure only 1e-8.
    checkTable(
        "volume", Volume::EndVolumeUnits,
        [](int a, int b) { return Volume::cvtFactor(Volume::Units(a), Volume::Units(b)); }, 2e-3);
}

TEST(UnitConversionDeathTest, EndEnumeratorStopsWithItsName)
{
    // The call runs in a child process and the pattern is matched against its stderr. The pattern
    // is the asserted condition, so renaming a parameter or an end enumerator breaks it.
    EXPECT_DEATH(Pressure::cvtValue(1.0, Pressure::EndPressureUnits, Pressure::Bars),
                 "from != EndPressureUnits && to != EndPressureUnits");
    EXPECT_DEATH(Length::cvtFactor(Length::Feet, Length::EndLengthUnits),
                 "from != EndLengthUnits && to != EndLengthUnits");
    EXPECT_DEATH(Area::cvtFactor(Area::EndAreaUnits, Area::Acres), "from != EndAreaUnits && to != EndAreaUnits");
    EXPECT_DEATH(Volume::cvtValue(1.0, Volume::Liters, Volume::EndVolumeUnits),
                 "from != EndVolumeUnits && to != EndVolumeUnits");
    EXPECT_DEATH(AngularMeasure::cvtFactor(AngularMeasure::EndAngularMeasureUnits, AngularMeasure::Degrees),
                 "from != EndAngularMeasureUnits && to != EndAngularMeasureUnits");
}

}  // namespace UnitConversionTestFile
