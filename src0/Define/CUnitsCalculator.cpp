/*
 * Converts application rates by boiling a pair of units down to one multiplier. A rate code is
 * looked up as a numerator and a denominator unit, each unit has a kind and a size within that
 * kind, and setting a part multiplies the ratio of the sizes into the calculator. Both parts must
 * be set before a value is converted, and a density must be given before a numerator that changes
 * between mass and volume. Factors pile up and are not reset, so each pair of codes needs a fresh
 * calculator. The static formatters at the end use none of this state.
 */
#include "Define/CUnitsCalculator.h"

#include "Tools/SvAssert.h"

#include <cmath>
#include <cstdio>

namespace
{
// One unit: its kind and its size in the base unit of that kind. Sizes can be compared only within
// one kind, and bExists keeps the zero size of an unused row from ever becoming a divisor.
struct SUnitInfo
{
    bool bExists;
    int iKind;
    double dSize;
};

// Indexed directly by EFundamentalUnit, so the row order must follow the enum values. A row left
// off the end would be zero-filled and count as not existing.
constexpr SUnitInfo kUnits[CUnitsCalculator::I_END_OF_UNITS] = {
    {true, CUnitsCalculator::I_KIND_COUNT, 1.0},          // item
    {true, CUnitsCalculator::I_KIND_MASS, 0.45359237},    // pound
    {true, CUnitsCalculator::I_KIND_MASS, 1.0},           // kilogram
    {true, CUnitsCalculator::I_KIND_MASS, 907.18474},     // US ton
    {true, CUnitsCalculator::I_KIND_MASS, 1000.0},        // metric ton
    {true, CUnitsCalculator::I_KIND_VOLUME, 0.0295735},   // US fluid ounce
    {false, 0, 0.0},                                      //
    {false, 0, 0.0},                                      //
    {true, CUnitsCalculator::I_KIND_VOLUME, 3.78541},     // US gallon
    {false, 0, 0.0},                                      //
    {true, CUnitsCalculator::I_KIND_MASS, 45.359237},     // hundred pounds
    {true, CUnitsCalculator::I_KIND_VOLUME, 0.001},       // milliliter
    {true, CUnitsCalculator::I_KIND_VOLUME, 1.0},         // liter
    {true, CUnitsCalculator::I_KIND_VOLUME, 10.0},        // ten liters
    {true, CUnitsCalculator::I_KIND_VOLUME, 4.546},       // imperial gallon
    {true, CUnitsCalculator::I_KIND_AREA, 0.40469},       // acre
    {true, CUnitsCalculator::I_KIND_AREA, 9.29036e-6},    // square foot
    {true, CUnitsCalculator::I_KIND_AREA, 1.0},           // hectare
    {true, CUnitsCalculator::I_KIND_AREA, 0.01},          // hundredth of a hectare
    {true, CUnitsCalculator::I_KIND_TIME, 1.0},           // hour
    {true, CUnitsCalculator::I_KIND_TIME, 0.01666666667}, // minute
    {true, CUnitsCalculator::I_KIND_VOLUME, 35.23907},    // bushel
    {true, CUnitsCalculator::I_KIND_COUNT, 1000.0},       // thousand items
    {true, CUnitsCalculator::I_KIND_COUNT, 100.0},        // hundred items
};

struct SRateUnits
{
    CUnitsCalculator::EFundamentalUnit eNumerator;
    CUnitsCalculator::EFundamentalUnit eDenominator;
};

using FU = CUnitsCalculator::EFundamentalUnit;
// Indexed directly by rate code, so a row may not be moved or removed; a new code goes at the end.
constexpr SRateUnits kRates[] = {
    {FU::I_POUND, FU::I_ACRE},             // 0 lbs/Ac
    {FU::I_US_TON, FU::I_ACRE},            // 1 tons/Ac
    {FU::I_METRIC_TON, FU::I_HECTARE},     // 2 tons/Ha
    {FU::I_KILOGRAM, FU::I_HECTARE},       // 3 kg/Ha
    {FU::I_US_GALLON, FU::I_ACRE},         // 4 gal/Ac
    {FU::I_US_FLUID_OUNCE, FU::I_ACRE},    // 5 oz/Ac
    {FU::I_ITEM, FU::I_ACRE},              // 6
    {FU::I_ITEM, FU::I_ACRE},              // 7
    {FU::I_ITEM, FU::I_ACRE},              // 8 dryoz/Ac
    {FU::I_IMPERIAL_GALLON, FU::I_ACRE},   // 9 IMPG/Ac
    {FU::I_ITEM, FU::I_ACRE},              // 10 pints/Ac, read only
    {FU::I_LITER, FU::I_HECTARE},          // 11 l/Ha
    {FU::I_MILLILITER, FU::I_HECTARE},     // 12 ml/Ha
    {FU::I_ITEM, FU::I_ACRE},              // 13 seed/Ac
    {FU::I_ITEM, FU::I_ACRE},              // 14 #/Ac
    {FU::I_ITEM, FU::I_HECTARE},           // 15 seed/Ha
    {FU::I_ITEM, FU::I_HECTARE},           // 16 #/Ha
    {FU::I_ITEM, FU::I_ITEM},              // 17 %
    {FU::I_ITEM, FU::I_ACRE},              // 18 amt/Ac
    {FU::I_US_GALLON, FU::I_MINUTE},       // 19 gal/min
    {FU::I_LITER, FU::I_MINUTE},           // 20 l/min
    {FU::I_BUSHEL, FU::I_ACRE},            // 21
    {FU::I_HUNDRED_POUNDS, FU::I_ACRE},    // 22
    {FU::I_THOUSAND_ITEMS, FU::I_ACRE},    // 23 1000/Ac
    {FU::I_THOUSAND_ITEMS, FU::I_HECTARE}, // 24 1000/Ha
    {FU::I_HUNDRED_ITEMS, FU::I_ACRE},     // 25 100/Ac
    {FU::I_HUNDRED_ITEMS, FU::I_HECTARE},  // 26 100/Ha
};
// 27 rows, which makes 0 to 26 the valid codes. U_DRYOZ_1000FT is 27 and takes the fallback units
// of the two getters below.
constexpr int I_RATE_CODES = static_cast<int>(sizeof(kRates) / sizeof(kRates[0]));

// This and the next constant serve the formatters and repeat the pound and acre sizes in kUnits.
// Change them together, or printed rates drift from converted ones.
constexpr double D_KG_PER_POUND = 0.45359237;
constexpr double D_HA_PER_ACRE = 0.40469;

void vPrint(char* pacBuffer, int iSize, double dValue, const char* pacUnit)
{
    if (pacBuffer == nullptr || iSize <= 0)
        return;
    // snprintf cuts the output to fit and still terminates it, so a short buffer can lose the unit
    // or trailing digits.
    snprintf(pacBuffer, static_cast<size_t>(iSize), "%.2lf %s", dValue, pacUnit);
}
} // namespace

// A refused value leaves an earlier density in force.
bool CUnitsCalculator::bSetDensity(double dKgPerLiter)
{
    // A zero or negative density would turn a mass-to-volume conversion into infinity or nonsense.
    if (!std::isfinite(dKgPerLiter) || dKgPerLiter <= 0.0)
        return false;
    // The density is read while the numerator is being set. Changing it afterwards does not alter
    // a factor already built.
    dDensity = dKgPerLiter;
    iDensityKnown = 1;
    return true;
}

// A code outside the table counts as items, and its denominator as acres, so an unknown code
// behaves like U_QUANT_AC instead of failing.
CUnitsCalculator::EFundamentalUnit CUnitsCalculator::eGetNumeratorUnit(int eCode)
{
    if (eCode < 0 || eCode >= I_RATE_CODES)
        return I_ITEM;
    return kRates[eCode].eNumerator;
}

CUnitsCalculator::EFundamentalUnit CUnitsCalculator::eGetDenominatorUnit(int eCode)
{
    if (eCode < 0 || eCode >= I_RATE_CODES)
        return I_ACRE;
    return kRates[eCode].eDenominator;
}

// On failure iKind and dSize keep the caller's values, so test the result before using them.
int CUnitsCalculator::iGetUnitInfo(int eUnit, int& iKind, double& dSize)
{
    if (eUnit < 0 || eUnit >= I_END_OF_UNITS || !kUnits[eUnit].bExists)
        return 1;
    iKind = kUnits[eUnit].iKind;
    dSize = kUnits[eUnit].dSize;
    return 0;
}

// Folds one part of the rate into the factor and marks it as set. Returns 1, with factor and flags
// untouched, when the units cannot be converted into each other.
int CUnitsCalculator::iSetInOutUnits(int iNumerOrDenom, EFundamentalUnit eInUnit, EFundamentalUnit eOutUnit)
{
    SV_ASSERT(iNumerOrDenom == I_NUMERATOR || iNumerOrDenom == I_DENOMINATOR);
    SV_ASSERT(eInUnit < I_END_OF_UNITS);
    SV_ASSERT(eOutUnit < I_END_OF_UNITS);

    int& iPartSet = (iNumerOrDenom == I_NUMERATOR) ? iNumerTypesSet : iDenomTypesSet;
    // Equal units need no factor, so this succeeds without looking at the table or the density.
    if (eInUnit == eOutUnit)
    {
        iPartSet = 1;
        return 0;
    }

    int iInKind = 0;
    int iOutKind = 0;
    double dInSize = 0.0;
    double dOutSize = 0.0;
    if (iGetUnitInfo(eInUnit, iInKind, dInSize) != 0 || iGetUnitInfo(eOutUnit, iOutKind, dOutSize) != 0)
        return 1;

    if (iInKind == iOutKind)
    {
        // A denominator works the other way round. From lbs/Ac to kg/Ha the numerator gives
        // 0.45359237 / 1.0, the denominator then divides by 0.40469, and the factor ends near
        // 1.1208: 100 lbs/Ac become 112.08 kg/Ha.
        if (iNumerOrDenom == I_NUMERATOR)
            dFactor = dFactor * dInSize / dOutSize;
        else
            dFactor = dFactor / dInSize * dOutSize;
        iPartSet = 1;
        return 0;
    }

    // From here on the kinds differ, which only a numerator with a known density can bridge.
    if (iNumerOrDenom == I_DENOMINATOR || !iDensityKnown)
        return 1;
    // Density is kilograms per liter, so liters are multiplied by it and kilograms divided. With
    // 1.2, one US gallon becomes 3.78541 * 1.2 / 0.45359237, about 10.01 pounds.
    if (iInKind == I_KIND_VOLUME && iOutKind == I_KIND_MASS)
        dDensityCorrection *= dDensity;
    else if (iInKind == I_KIND_MASS && iOutKind == I_KIND_VOLUME)
        dDensityCorrection /= dDensity;
    else
        return 1;
    dFactor = dFactor * dInSize / dOutSize;
    iNumerTypesSet = 1;
    return 0;
}

// The numerator goes first. If the denominator then fails, the numerator's factor is already in
// the object, so do not retry on the same calculator.
int CUnitsCalculator::iSetCodes(int eInCode, int eOutCode)
{
    const int iResult = iSetInOutUnits(I_NUMERATOR, eGetNumeratorUnit(eInCode), eGetNumeratorUnit(eOutCode));
    if (iResult != 0)
        return iResult;
    return iSetInOutUnits(I_DENOMINATOR, eGetDenominatorUnit(eInCode), eGetDenominatorUnit(eOutCode));
}

double CUnitsCalculator::dConvert(double dValue) const
{
    SV_ASSERT(iNumerTypesSet);
    SV_ASSERT(iDenomTypesSet);
    return dValue * dFactor * dDensityCorrection;
}

// Divides by the same product dConvert multiplies with. It cannot be zero through a unit or
// density, as the listed sizes and accepted densities are positive.
double CUnitsCalculator::dCnvBack(double dValue) const
{
    SV_ASSERT(iNumerTypesSet);
    SV_ASSERT(iDenomTypesSet);
    return dValue / (dFactor * dDensityCorrection);
}

// The input is always kg/Ha; bMetric picks only the output. 112.08 prints as "112.08 Kg/Ha" or
// "100.00 Lbs/Ac".
void CUnitsCalculator::vFormatMassRate(double dKgPerHa, bool bMetric, char* pacBuffer, int iSize)
{
    if (bMetric)
        vPrint(pacBuffer, iSize, dKgPerHa, "Kg/Ha");
    else
        vPrint(pacBuffer, iSize, dKgPerHa / D_KG_PER_POUND * D_HA_PER_ACRE, "Lbs/Ac");
}

void CUnitsCalculator::vFormatMass(double dKg, bool bMetric, char* pacBuffer, int iSize)
{
    if (bMetric)
        vPrint(pacBuffer, iSize, dKg, "Kg");
    else
        vPrint(pacBuffer, iSize, dKg / D_KG_PER_POUND, "Lbs");
}

// Takes square meters, not hectares: 10000 prints as "1.00 Ha" or "2.47 Ac".
void CUnitsCalculator::vFormatArea(double dSquareMeters, bool bMetric, char* pacBuffer, int iSize)
{
    if (bMetric)
        vPrint(pacBuffer, iSize, dSquareMeters * 0.0001, "Ha");
    else
        vPrint(pacBuffer, iSize, dSquareMeters * 0.000247105381465, "Ac");
}

void CUnitsCalculator::vFormatShortLength(double dMeters, bool bMetric, char* pacBuffer, int iSize)
{
    if (bMetric)
        vPrint(pacBuffer, iSize, dMeters, "m");
    else
        vPrint(pacBuffer, iSize, dMeters * 39.37007874, "in");
}

// The two limits differ at the edge: exactly 1000 m still prints as "1000.00 m", while 5280 ft
// already prints as "1.00 mi". With bAllowLarge, 2000 m gives "2.00 km" or "1.24 mi".
void CUnitsCalculator::vFormatLength(double dMeters, bool bMetric, bool bAllowLarge, char* pacBuffer, int iSize)
{
    if (bMetric)
    {
        if (bAllowLarge && dMeters > 1000.0)
            vPrint(pacBuffer, iSize, dMeters / 1000.0, "km");
        else
            vPrint(pacBuffer, iSize, dMeters, "m");
        return;
    }
    const double dFeet = dMeters * 3.280839895;
    if (bAllowLarge && dFeet >= 5280.0)
        vPrint(pacBuffer, iSize, dFeet / 5280.0, "mi");
    else
        vPrint(pacBuffer, iSize, dFeet, "ft");
}
