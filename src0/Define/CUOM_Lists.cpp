// The built-in unit table and the fixed lists of unit texts beside the registry.
#include "Define/CUOM.h"

#include <cstring>

namespace
{
// One line per unit: "$UNITP" declares a group with its primary unit, "$UNITX" adds a unit with its
// size in the group's primary units.
constexpr const char kDefaultTable[] = "$UNITP,Length,meters,meter,m\n"
                                       "$UNITX,Length,millimeters,millimeter,mm,0.001\n"
                                       "$UNITX,Length,centimeters,centimeter,cm,0.01\n"
                                       "$UNITX,Length,decimeters,decimeter,dm,0.1\n"
                                       "$UNITX,Length,decameters,decameter,dam,10.0\n"
                                       "$UNITX,Length,hectometers,hectometer,hm,100.0\n"
                                       "$UNITX,Length,kilometers,kilometer,km,1000.0\n"
                                       "$UNITX,Length,inches,inch,in,0.0254\n"
                                       "$UNITX,Length,feet,foot,ft,0.3048\n"
                                       "$UNITX,Length,yards,yard,yd,0.9144\n"
                                       "$UNITX,Length,miles,mile,mi,1609.344\n"
                                       "$UNITP,Area,hectares,hectare,Ha\n"
                                       "$UNITX,Area,sq millimeters,sq millimeter,sqmm,0.0000000001\n"
                                       "$UNITX,Area,sq centimeters,sq centimeter,sqcm,0.00000001\n"
                                       "$UNITX,Area,sq decimeters,sq decimeter,sqdm,0.000001\n"
                                       "$UNITX,Area,sq meters,sq meter,sqm,0.0001\n"
                                       "$UNITX,Area,sq decameters,sq decameter,sqdam,0.01\n"
                                       "$UNITX,Area,sq kilometers,sq kilometer,sqkm,100.0\n"
                                       "$UNITX,Area,sq inches,sq inch,sqin,0.0000000645\n"
                                       "$UNITX,Area,sq feet,sq foot,sqft,0.00000929\n"
                                       "$UNITX,Area,sq yards,sq yard,sqyd,0.000083613\n"
                                       "$UNITX,Area,acres,acre,Ac,0.404687\n"
                                       "$UNITX,Area,sq miles,sq mile,sqmi,258.999\n"
                                       "$UNITP,Mass,kilograms,kilogram,kg\n"
                                       "$UNITX,Mass,milligrams,milligram,mg,0.000001\n"
                                       "$UNITX,Mass,centigrams,centigram,cg,0.00001\n"
                                       "$UNITX,Mass,decigrams,decigram,dg,0.0001\n"
                                       "$UNITX,Mass,grams,gram,g,0.001\n"
                                       "$UNITX,Mass,decagrams,decagram,dag,0.01\n"
                                       "$UNITX,Mass,hectograms,hectogram,hg,0.1\n"
                                       "$UNITX,Mass,tons(metric),ton(metric),tm,1000.0\n"
                                       "$UNITX,Mass,ounces(dry),ounce(dry),oz,0.02834952313\n"
                                       "$UNITX,Mass,pounds,pound,lb,0.45359237\n"
                                       "$UNITX,Mass,sacks,sack,sack,45.359237\n"
                                       "$UNITX,Mass,tons,ton,t,907.18474\n"
                                       "$UNITP,Volume,liters,liter,l\n"
                                       "$UNITX,Volume,milliliters,milliliter,ml,0.001\n"
                                       "$UNITX,Volume,centiliters,centiliter,cl,0.01\n"
                                       "$UNITX,Volume,deciliters,deciliter,dl,0.1\n"
                                       "$UNITX,Volume,decaliters,decaliter,dal,10.0\n"
                                       "$UNITX,Volume,hectoliters,hectoliter,hl,100.0\n"
                                       "$UNITX,Volume,kiloliters,kiloliter,kl,1000.0\n"
                                       "$UNITX,Volume,ounces(US flu),ounce(US flu),oz,0.0295735\n"
                                       "$UNITX,Volume,gallons,gallon,gal,3.78541\n"
                                       "$UNITX,Volume,gallons(imp),gallon(imp),gal,4.546\n"
                                       "$UNITX,Volume,bushels,bushel,bsh,35.23907\n"
                                       "$UNITX,Volume,pints,pint,pnt,0.473176\n"
                                       "$UNITX,Volume,quarts,quart,qt,0.94635\n"
                                       "$UNITX,Volume,cubic feet,cubic foot,cuft,28.31687\n"
                                       "$UNITP,Time,seconds,second,s\n"
                                       "$UNITX,Time,minutes,minute,min,60.0\n"
                                       "$UNITX,Time,hours,hour,hr,3600.0\n"
                                       "$UNITX,Time,days,day,day,86400.0\n"
                                       "$UNITP,Count,count,count,cnt\n"
                                       "$UNITX,Count,10 count,10 count,10 cnt,10.0\n"
                                       "$UNITX,Count,100 count,100 count,100 cnt,100.0\n"
                                       "$UNITX,Count,1000 count,1000 count,1000 cnt,1000.0\n"
                                       "$UNITX,Count,1000000 count,1000000 count,1000000 cnt,1000000.0\n"
                                       "$UNITX,Count,seeds,seed,sd,1.0\n"
                                       "$UNITX,Count,1000 seeds,1000 seeds,1000 sd,1000.0\n"
                                       "$UNITP,Pressure,bar,bar,bar\n"
                                       "$UNITX,Pressure,psi,psi,psi,0.068948\n";

// Index 0 and 18 are the unknown unit; the standard list continues the channel list.
constexpr const char* kStandardUnits[] = {
    "< Unknown >",
    "count/acre",
    "count/hectare",
    "ounces(dry)/acre",
    "gallons(imp)/acre",
    "kilograms/hectare",
    "1000 seeds/acre",
    "1000 seeds/hectare",
    "pounds/acre",
    "liters/hectare",
    "tons(metric)/hectare",
    "milliliters/hectare",
    "ounces(US flu)/acre",
    "pints/acre",
    "seeds/acre",
    "seeds/hectare",
    "gallons/acre",
    "tons/acre",
    "< Unknown >",
    "< None >",
    "meters",
    "centimeters",
    "feet",
    "inches",
    "kilometers",
    "miles",
    "hectares",
    "sq meters",
    "acres",
    "kilograms",
    "tons",
    "pounds",
    "ounces(dry)",
    "liters",
    "pints",
    "quarts",
    "ounces(US flu)",
    "gallons",
    "seconds",
    "minutes",
    "hours",
    "bar",
    "psi",
    "count",
};
// The highest index of the channel part of kStandardUnits, not a number of usable units. Index 18
// is itself "< Unknown >", so the rate texts a channel can really pick lie at 1 to 17, from
// "count/acre" to "tons/acre".
constexpr int I_CHANNEL_UNITS = 18;
// The last valid index of the whole list, where "count" stands. Because the array starts with the
// entry at index 0, it holds 44 texts.
constexpr int I_STANDARD_UNITS = 43;
// Stops the build when a text is added or removed without changing I_STANDARD_UNITS, since the
// range check in pacGetStandUOM relies on that constant. It checks the length only: inserting a
// text in the middle and raising the constant still compiles, but shifts the index of each later
// text.
static_assert(sizeof(kStandardUnits) / sizeof(kStandardUnits[0]) == I_STANDARD_UNITS + 1);

// Pairs a rate code with its unit text. Rows are searched by value in both directions, so their
// order carries no meaning, but a code or a text must not occur twice or the two directions would
// stop agreeing.
struct SCodeUnit
{
    int eCode;
    const char* pacText;
};

// Rate codes of the units calculator and the unit texts a channel stores for them.
constexpr SCodeUnit kCodeUnits[] = {
    {0, "pounds/acre"},         {1, "tons/acre"},           {2, "tons(metric)/hectare"}, {3, "kilograms/hectare"},
    {4, "gallons/acre"},        {5, "ounces(US flu)/acre"}, {8, "ounces(dry)/acre"},     {9, "gallons(imp)/acre"},
    {10, "pints/acre"},         {11, "liters/hectare"},     {12, "milliliters/hectare"}, {13, "seeds/acre"},
    {14, "count/acre"},         {15, "seeds/hectare"},      {16, "count/hectare"},       {23, "1000 seeds/acre"},
    {24, "1000 seeds/hectare"}, {25, "100 seeds/acre"},     {26, "100 seeds/hectare"},
};
// The code that stands for a text without a row in kCodeUnits. It must stay out of that table:
// this way code 18 turns into "< Unknown >", and "< Unknown >" turns back into 18.
constexpr int I_UNKNOWN_CODE = 18;
} // namespace

// Hands out the table as one zero-terminated text in static storage, so the pointer stays valid
// for the whole run and nobody has to free it.
const char* CUOM::pacDefaultTable()
{
    return kDefaultTable;
}

// The result is an inclusive upper index, so a loop over the channel units runs from 1 up to and
// including it.
int CUOM::iGetChanUOMCount()
{
    return I_CHANNEL_UNITS;
}

// The result is never null and points at static text, so it may be kept without copying.
const char* CUOM::pacGetChanUOM(int iIndex)
{
    // Both ends are inclusive, as index 0 and index 18 are real entries. An index past the channel
    // part is refused even though the shared array goes on: 20 gives "< Unknown >" here but
    // "meters" from pacGetStandUOM.
    if (iIndex < 0 || iIndex > I_CHANNEL_UNITS)
        return AC_UNKNOWN;
    return kStandardUnits[iIndex];
}

// Also an inclusive upper index. The channel units are part of this range, so index 8 means
// "pounds/acre" in both lists.
int CUOM::iGetStandUOMCount()
{
    return I_STANDARD_UNITS;
}

// Shares the array with pacGetChanUOM but opens it up to index 43. Entries from 19 on, beginning
// with "< None >", can be reached only through this method.
const char* CUOM::pacGetStandUOM(int iIndex)
{
    if (iIndex < 0 || iIndex > I_STANDARD_UNITS)
        return AC_UNKNOWN;
    return kStandardUnits[iIndex];
}

// Copies the text for a rate code into the caller's buffer and returns that buffer, or null when
// there is no room to write even a terminating zero. A code without a row is not reported as an
// error; it yields "< Unknown >".
char* CUOM::pacCodeToChanUOM(int eCode, char* pacBuffer, int iSize)
{
    // Must come before the copy: with a size of 0, iSize - 1 would be negative and become a huge
    // count in the cast to size_t.
    if (pacBuffer == nullptr || iSize <= 0)
        return nullptr;
    const char* pacText = AC_UNKNOWN;
    // The loop runs on after a hit, so the last matching row would win. The codes in the table are
    // unique, which leaves at most one match.
    for (const SCodeUnit& st : kCodeUnits)
    {
        if (st.eCode == eCode)
            pacText = st.pacText;
    }
    // strncpy writes no terminating zero when the text fills the space, so the next line sets it.
    // A text that is too long is cut without notice: code 0 with iSize 8 gives "pounds/".
    strncpy(pacBuffer, pacText, static_cast<size_t>(iSize - 1));
    pacBuffer[iSize - 1] = '\0';
    return pacBuffer;
}

// The reverse of pacCodeToChanUOM. Returns 0 when the text has a code and 1 otherwise.
int CUOM::iChanUOMToCode(const char* pacText, int& eCode)
{
    // Set before any return, so the caller gets a defined code even when the result is 1.
    eCode = I_UNKNOWN_CODE;
    if (pacText == nullptr)
        return 1;
    for (const SCodeUnit& st : kCodeUnits)
    {
        // The whole text must match, including case and plural form: "pounds/acre" gives 0, while
        // "pound/acre" or "Pounds/acre" falls through to 1. The registry's singular names and
        // abbreviations are not consulted.
        if (strcmp(st.pacText, pacText) == 0)
        {
            eCode = st.eCode;
            return 0;
        }
    }
    return 1;
}
