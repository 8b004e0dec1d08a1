// Application-rate units of the product channels. A rate code names a numerator unit over a
// denominator unit; a calculator converts values between two codes, mass to volume through a
// density. The formatters print masses, areas and lengths in metric or imperial units.
#pragma once

class CUnitsCalculator
{
public:
    enum EFundamentalUnit
    {
        I_ITEM = 0,
        I_POUND = 1,
        I_KILOGRAM = 2,
        I_US_TON = 3,
        I_METRIC_TON = 4,
        I_US_FLUID_OUNCE = 5,
        I_UNUSED_6 = 6,
        I_UNUSED_7 = 7,
        I_US_GALLON = 8,
        I_UNUSED_9 = 9,
        I_HUNDRED_POUNDS = 10,
        I_MILLILITER = 11,
        I_LITER = 12,
        I_TEN_LITERS = 13,
        I_IMPERIAL_GALLON = 14,
        I_ACRE = 15,
        I_SQUARE_FOOT = 16,
        I_HECTARE = 17,
        I_HUNDREDTH_HECTARE = 18,
        I_HOUR = 19,
        I_MINUTE = 20,
        I_BUSHEL = 21,
        I_THOUSAND_ITEMS = 22,
        I_HUNDRED_ITEMS = 23,
        I_END_OF_UNITS = 24
    };

    // Kinds of fundamental unit; sizes are in kilograms, liters, hectares, hours or items.
    enum EUnitKind
    {
        I_KIND_COUNT = 0,
        I_KIND_MASS = 1,
        I_KIND_VOLUME = 2,
        I_KIND_AREA = 3,
        I_KIND_TIME = 4
    };

    enum ECommonUnits
    {
        U_LBS_AC = 0,
        U_UST_AC = 1,
        U_MET_HA = 2,
        U_KG_HA = 3,
        U_USG_AC = 4,
        U_OZ_AC = 5,
        U_UNUSED_6 = 6,
        U_UNUSED_7 = 7,
        U_DRYOZ_AC = 8,
        U_IMG_AC = 9,
        U_PNT_AC = 10,
        U_LITER_HA = 11,
        U_MILLT_HA = 12,
        U_SEEDS_AC = 13,
        U_COUNT_AC = 14,
        U_SEEDS_HA = 15,
        U_COUNT_HA = 16,
        U_PERCENT = 17,
        U_QUANT_AC = 18,
        U_GAL_MIN = 19,
        U_L_MIN = 20,
        U_BUSHEL_AC = 21,
        U_CWT_AC = 22,
        U_KSEED_AC = 23,
        U_KSEED_HA = 24,
        U_DSEED_AC = 25,
        U_DSEED_HA = 26,
        U_DRYOZ_1000FT = 27
    };

    static constexpr int I_NUMERATOR = 0;
    static constexpr int I_DENOMINATOR = 1;
    // Room for the longest symbolic name and its terminating zero.
    static constexpr int I_CODE_NAME_SIZE = 15;

    // Converts nothing until both parts are set; no density known.
    CUnitsCalculator() = default;

    // Density in kilograms per liter; only a positive, finite value is taken.
    bool bSetDensity(double dKgPerLiter);

    // 0 and the code of a symbolic name; otherwise U_QUANT_AC and a non-zero result (also for an
    // empty name or one too long to be in the table: names come from job files).
    static int vGetCode(int& eCode, const char* acUnitString);
    // The symbolic name into a buffer of at least I_CODE_NAME_SIZE bytes.
    static void vGetCodeName(char* pacBuffer, int eCode);
    // At most iLength characters of the display text, then a zero at position iLength.
    static void vGetText(char* pacBuffer, int eCode, int iLength);

    static EFundamentalUnit eGetNumeratorUnit(int eCode);
    static EFundamentalUnit eGetDenominatorUnit(int eCode);
    // 0 with kind and size; 1 for the unused values and anything past the table.
    static int iGetUnitInfo(int eUnit, int& iKind, double& dSize);

    int iSetInOutUnits(int iNumerOrDenom, EFundamentalUnit eInUnit, EFundamentalUnit eOutUnit);
    int iSetCodes(int eInCode, int eOutCode);

    double dConvert(double dValue) const;
    double dCnvBack(double dValue) const;

    // "%.2lf" and a unit into a buffer of iSize bytes (at most iSize - 1 characters).
    static void vFormatMassRate(double dKgPerHa, bool bMetric, char* pacBuffer, int iSize);
    static void vFormatMass(double dKg, bool bMetric, char* pacBuffer, int iSize);
    static void vFormatArea(double dSquareMeters, bool bMetric, char* pacBuffer, int iSize);
    static void vFormatShortLength(double dMeters, bool bMetric, char* pacBuffer, int iSize);
    static void vFormatLength(double dMeters, bool bMetric, bool bAllowLarge, char* pacBuffer, int iSize);

private:
    int iNumerTypesSet = 0;
    int iDenomTypesSet = 0;
    int iDensityKnown = 0;
    double dFactor = 1.0;
    double dDensityCorrection = 1.0;
    double dDensity = 0.0;
};
