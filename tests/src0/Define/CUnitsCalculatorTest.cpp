/*
 * Checks the conversion between numbered rate codes and the formatting of measured values for
 * display. A code stands for a numerator and a denominator unit; iSetCodes fixes both pairs on a
 * calculator object, after which dConvert and dCnvBack work in either direction. Converting
 * between mass and volume also needs a density, which must be set before the codes. Code names and
 * texts are checked against one table, and the death tests cover calls made before the units are
 * set.
 */
#include "Define/CUnitsCalculator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// One code with the name and the text it must print. The name is not unique: several codes share
// U_QUANT_AC.
struct SCodeCase
{
    int eCode;
    const char* pacName; // as printed
    const char* pacText;
};

// Names are what job files store: every code must print and read back as the table says.
const SCodeCase kCodeCases[] = {
    {0, "U_LBS_AC", "lbs/Ac"},     {1, "U_UST_AC", "tons/Ac"},
    {2, "U_MET_HA", "tons/Ha"},    {3, "U_KG_HA", "kg/Ha"},
    {4, "U_USG_AC", "gal/Ac"},     {5, "U_OZ_AC", "oz/Ac"},
    {6, "U_QUANT_AC", "units"},    {7, "U_QUANT_AC", "units"},
    {8, "U_DRYOZ_AC", "dryoz/Ac"}, {9, "U_IMG_AC", "IMPG/Ac"},
    {10, "U_QUANT_AC", "units"},   {11, "U_LITER_HA", "l/Ha"},
    {12, "U_MILLT_HA", "ml/Ha"},   {13, "U_SEEDS_AC", "seed/Ac"},
    {14, "U_COUNT_AC", "#/Ac"},    {15, "U_SEEDS_HA", "seed/Ha"},
    {16, "U_COUNT_HA", "#/Ha"},    {17, "U_%", "%"},
    {18, "U_QUANT_AC", "amt/Ac"},  {19, "U_QUANT_AC", "gal/min"},
    {20, "U_QUANT_AC", "l/min"},   {21, "U_QUANT_AC", "units"},
    {22, "U_QUANT_AC", "units"},   {23, "U_KSEED_AC", "1000/Ac"},
    {24, "U_KSEED_HA", "1000/Ha"}, {25, "U_DSEED_AC", "100/Ac"},
    {26, "U_DSEED_HA", "100/Ha"},  {27, "U_DRYOZ_1000FT", "oz/1000ft"},
    {28, "U_QUANT_AC", "units"},
};
} // namespace

TEST(CUnitsCalculator, CodesPrintTheirNamesAndTextsAndReadBack)
{
    for (const SCodeCase& st : kCodeCases)
    {
        char acName[CUnitsCalculator::I_CODE_NAME_SIZE];
        CUnitsCalculator::vGetCodeName(acName, st.eCode);
        EXPECT_STREQ(acName, st.pacName) << "code " << st.eCode;

        char acText[20];
        // The limit counts characters without the terminator, so 19 goes with a buffer of 20.
        CUnitsCalculator::vGetText(acText, st.eCode, 19);
        EXPECT_STREQ(acText, st.pacText) << "code " << st.eCode;

        // Nine codes print this name, so it cannot lead back to the code that printed it and is
        // left out of the round trip.
        if (std::string(st.pacName) != "U_QUANT_AC")
        {
            int eCode = -1;
            EXPECT_EQ(CUnitsCalculator::vGetCode(eCode, st.pacName), 0);
            EXPECT_EQ(eCode, st.eCode);
        }
    }

    char acShort[8];
    // A limit of 3 cuts "lbs/Ac" to "lbs" and the text is still terminated.
    CUnitsCalculator::vGetText(acShort, CUnitsCalculator::U_LBS_AC, 3);
    EXPECT_STREQ(acShort, "lbs");
}

TEST(CUnitsCalculator, ReadOnlyAndUnknownNames)
{
    int eCode = -1;
    // Works in one direction only: the name reads as code 10, but code 10 prints U_QUANT_AC.
    EXPECT_EQ(CUnitsCalculator::vGetCode(eCode, "U_PNT_AC"), 0);
    EXPECT_EQ(eCode, 10);
    // The shared name always reads as 18, so code 6, once written and read back, becomes 18.
    EXPECT_EQ(CUnitsCalculator::vGetCode(eCode, "U_QUANT_AC"), 0);
    EXPECT_EQ(eCode, 18);

    // Names come from job files: bad ones give code 18 and a failure, never an abort.
    for (const char* pacBad : {"U_NOPE", "u_lbs_ac", "", "U_LBS_AC_AND_MORE_TEXT", "U_LBS_AC "})
    {
        // Reset for each name, so that the 18 below must come from this call and not from the one
        // before.
        eCode = -1;
        EXPECT_NE(CUnitsCalculator::vGetCode(eCode, pacBad), 0) << '"' << pacBad << '"';
        EXPECT_EQ(eCode, 18) << '"' << pacBad << '"';
    }
}

TEST(CUnitsCalculator, HectareDenominatorMarksTheMetricCodes)
{
    // Runs past code 28, the last in the table, to show that codes without an entry do not count
    // as metric.
    for (int eCode = 0; eCode <= 30; ++eCode)
    {
        const bool bHectare = eCode == 2 || eCode == 3 || eCode == 11 || eCode == 12 || eCode == 15 || eCode == 16 ||
                              eCode == 24 || eCode == 26;
        EXPECT_EQ(CUnitsCalculator::eGetDenominatorUnit(eCode) == CUnitsCalculator::I_HECTARE, bHectare)
            << "code " << eCode;
    }
    EXPECT_EQ(CUnitsCalculator::eGetNumeratorUnit(27), CUnitsCalculator::I_ITEM);
    // A code far outside the table falls back to acres instead of failing.
    EXPECT_EQ(CUnitsCalculator::eGetDenominatorUnit(40), CUnitsCalculator::I_ACRE);
}

TEST(CUnitsCalculator, UnitInfoRefusesTheGaps)
{
    int iKind = -1;
    double dSize = -1.0;
    // Unit numbers are not contiguous. A refused number returns 1 and leaves iKind as it was, so
    // callers must check the result before using it.
    for (int eUnit : {6, 7, 9, 24, 100, -1})
    {
        EXPECT_EQ(CUnitsCalculator::iGetUnitInfo(eUnit, iKind, dSize), 1) << eUnit;
        EXPECT_EQ(iKind, -1);
    }
    EXPECT_EQ(CUnitsCalculator::iGetUnitInfo(CUnitsCalculator::I_IMPERIAL_GALLON, iKind, dSize), 0);
    EXPECT_EQ(iKind, CUnitsCalculator::I_KIND_VOLUME);
    EXPECT_DOUBLE_EQ(dSize, 4.546);
}

TEST(CUnitsCalculator, ConvertsBetweenCodes)
{
    CUnitsCalculator stLbsToKg;
    ASSERT_EQ(stLbsToKg.iSetCodes(CUnitsCalculator::U_LBS_AC, CUnitsCalculator::U_KG_HA), 0);
    EXPECT_NEAR(stLbsToKg.dConvert(1.0), 1.1208, 1e-4);
    // 0.45359237 kilograms per pound over 0.40469 hectares per acre. CUOM takes 0.404687 for the
    // acre, so exact results of the two classes cannot be compared with each other.
    EXPECT_DOUBLE_EQ(stLbsToKg.dConvert(1.0), 0.45359237 / 0.40469);
    EXPECT_DOUBLE_EQ(stLbsToKg.dCnvBack(stLbsToKg.dConvert(123.0)), 123.0);

    CUnitsCalculator stFlow;
    ASSERT_EQ(stFlow.iSetCodes(CUnitsCalculator::U_GAL_MIN, CUnitsCalculator::U_L_MIN), 0);
    // Both denominators are minutes and cancel, which leaves only the 3.78541 liters of a gallon.
    EXPECT_DOUBLE_EQ(stFlow.dConvert(2.0), 2.0 * 3.78541);

    CUnitsCalculator stSame;
    ASSERT_EQ(stSame.iSetCodes(CUnitsCalculator::U_KSEED_HA, CUnitsCalculator::U_KSEED_HA), 0);
    // Compared exactly: equal codes must not bring in any rounding.
    EXPECT_EQ(stSame.dConvert(7.5), 7.5);

    // Thousands of seeds per acre to hundreds per hectare.
    CUnitsCalculator stSeeds;
    ASSERT_EQ(stSeeds.iSetCodes(CUnitsCalculator::U_KSEED_AC, CUnitsCalculator::U_DSEED_HA), 0);
    // One thousand is ten hundreds, and one acre is 0.40469 hectares, so 1 becomes about 24.71.
    EXPECT_DOUBLE_EQ(stSeeds.dConvert(1.0), 10.0 / 0.40469);
}

TEST(CUnitsCalculator, MassAndVolumeNeedADensity)
{
    CUnitsCalculator stNoDensity;
    EXPECT_EQ(stNoDensity.iSetCodes(CUnitsCalculator::U_USG_AC, CUnitsCalculator::U_KG_HA), 1);

    CUnitsCalculator stVolumeToMass;
    // Zero and negative densities are refused and do not count as set, so iSetCodes still fails
    // afterwards.
    EXPECT_FALSE(stVolumeToMass.bSetDensity(0.0));
    EXPECT_FALSE(stVolumeToMass.bSetDensity(-1.0));
    EXPECT_EQ(stVolumeToMass.iSetCodes(CUnitsCalculator::U_USG_AC, CUnitsCalculator::U_KG_HA), 1);
    ASSERT_TRUE(stVolumeToMass.bSetDensity(1.2));
    ASSERT_EQ(stVolumeToMass.iSetCodes(CUnitsCalculator::U_USG_AC, CUnitsCalculator::U_KG_HA), 0);
    // One gallon is 3.78541 liters, at 1.2 kilograms per liter about 4.54 kilograms; divided by
    // 0.40469 that is about 11.22 kilograms per hectare.
    EXPECT_DOUBLE_EQ(stVolumeToMass.dConvert(1.0), 3.78541 * 1.2 / 0.40469);
    EXPECT_DOUBLE_EQ(stVolumeToMass.dCnvBack(3.78541 * 1.2 / 0.40469), 1.0);

    CUnitsCalculator stMassToVolume;
    ASSERT_TRUE(stMassToVolume.bSetDensity(0.8));
    ASSERT_EQ(stMassToVolume.iSetCodes(CUnitsCalculator::U_KG_HA, CUnitsCalculator::U_LITER_HA), 0);
    // From mass to volume the density divides: 8 kilograms at 0.8 are 10 liters. The hectares
    // cancel.
    EXPECT_DOUBLE_EQ(stMassToVolume.dConvert(8.0), 10.0);

    // A count never turns into a mass, density or not; nor does an area into a time.
    CUnitsCalculator stCount;
    ASSERT_TRUE(stCount.bSetDensity(1.0));
    EXPECT_EQ(stCount.iSetCodes(CUnitsCalculator::U_SEEDS_AC, CUnitsCalculator::U_LBS_AC), 1);
    // The numerators are both liters, yet minutes and hectares are different kinds, so the pair is
    // refused.
    EXPECT_EQ(stCount.iSetCodes(CUnitsCalculator::U_L_MIN, CUnitsCalculator::U_LITER_HA), 1);
}

// Googletest runs suites whose names end in DeathTest before the others.
TEST(CUnitsCalculatorDeathTest, ConvertingBeforeTheUnitsAreSetStops)
{
    CUnitsCalculator stNew;
    EXPECT_DEATH(stNew.dConvert(1.0), "iNumerTypesSet");
    CUnitsCalculator stRefused;
    EXPECT_EQ(stRefused.iSetCodes(CUnitsCalculator::U_USG_AC, CUnitsCalculator::U_KG_HA), 1);
    // A refused iSetCodes leaves the object unset, so ignoring its result leads to a stop at the
    // first conversion.
    EXPECT_DEATH(stRefused.dCnvBack(1.0), "iNumerTypesSet");
    CUnitsCalculator stHalf;
    // Sets the numerator pair alone. Both pairs are needed, so converting now stops at the
    // denominator check.
    EXPECT_EQ(
        stHalf.iSetInOutUnits(CUnitsCalculator::I_NUMERATOR, CUnitsCalculator::I_POUND, CUnitsCalculator::I_KILOGRAM),
        0);
    EXPECT_DEATH(stHalf.dConvert(1.0), "iDenomTypesSet");
    // The bars are escaped because the expected text is a regular expression, in which a plain bar
    // separates alternatives.
    EXPECT_DEATH(stHalf.iSetInOutUnits(2, CUnitsCalculator::I_POUND, CUnitsCalculator::I_KILOGRAM),
                 "iNumerOrDenom == I_NUMERATOR \\|\\| iNumerOrDenom == I_DENOMINATOR");
}

namespace
{
// The formatters are called through one pointer type, so a formatter with further parameters needs
// a wrapper.
struct SFormatCase
{
    void (*pfFormat)(double, bool, char*, int);
    double dValue;
    bool bMetric;
    const char* pacExpected;
};

// vFormatLength takes an extra flag that allows the larger unit. This wrapper and the next fix it
// to true and false to fit the pointer type.
void vLengthLarge(double d, bool b, char* p, int n)
{
    CUnitsCalculator::vFormatLength(d, b, true, p, n);
}
void vLengthSmall(double d, bool b, char* p, int n)
{
    CUnitsCalculator::vFormatLength(d, b, false, p, n);
}

// Input is metric throughout (meters, square meters, kilograms, kilograms per hectare); bMetric
// chooses only the output. The larger unit starts above its limit, not at it: 1000 m stays in
// meters. For miles the change lies between 1500 and 2000 m.
const SFormatCase kFormatCases[] = {
    {vLengthLarge, 1500.0, true, "1.50 km"},
    {vLengthSmall, 1500.0, true, "1500.00 m"},
    {vLengthLarge, 1000.0, true, "1000.00 m"},
    {vLengthLarge, 1500.0, false, "4921.26 ft"},
    {vLengthLarge, 2000.0, false, "1.24 mi"},
    {vLengthSmall, 2000.0, false, "6561.68 ft"},
    {CUnitsCalculator::vFormatArea, 10000.0, true, "1.00 Ha"},
    {CUnitsCalculator::vFormatArea, 10000.0, false, "2.47 Ac"},
    {CUnitsCalculator::vFormatMass, 1.0, true, "1.00 Kg"},
    {CUnitsCalculator::vFormatMass, 1.0, false, "2.20 Lbs"},
    {CUnitsCalculator::vFormatMassRate, 100.0, true, "100.00 Kg/Ha"},
    {CUnitsCalculator::vFormatMassRate, 100.0, false, "89.22 Lbs/Ac"},
    {CUnitsCalculator::vFormatShortLength, 0.5, true, "0.50 m"},
    {CUnitsCalculator::vFormatShortLength, 0.5, false, "19.69 in"},
};
} // namespace

TEST(CUnitsCalculator, FormatsMetricAndImperial)
{
    for (const SFormatCase& st : kFormatCases)
    {
        char acBuffer[32];
        st.pfFormat(st.dValue, st.bMetric, acBuffer, sizeof(acBuffer));
        EXPECT_STREQ(acBuffer, st.pacExpected) << st.dValue << (st.bMetric ? " metric" : " imperial");
    }

    // Filled beforehand, so the terminator must come from the call. "1.00 Ha" is cut to the four
    // characters that fit.
    char acSmall[5] = "xxxx";
    CUnitsCalculator::vFormatArea(10000.0, true, acSmall, sizeof(acSmall));
    EXPECT_STREQ(acSmall, "1.00");
}
