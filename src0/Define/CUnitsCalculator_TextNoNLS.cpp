// Symbolic names and display texts of the rate codes. The names are what job files store, so they
// must never change.
#include "Define/CUnitsCalculator.h"

#include <cstring>

namespace
{
struct SCodeText
{
    int eCode;
    const char* pacName; // the name a code prints as; null: prints as "U_QUANT_AC"
    const char* pacText; // null: prints as "units"
};

// Searched by eCode, not by position, so gaps are allowed. Codes 6, 7, 10, 21 and 22 have no row
// and print with the fallback name and text.
constexpr SCodeText kCodeTexts[] = {
    {CUnitsCalculator::U_LBS_AC, "U_LBS_AC", "lbs/Ac"},
    {CUnitsCalculator::U_UST_AC, "U_UST_AC", "tons/Ac"},
    {CUnitsCalculator::U_MET_HA, "U_MET_HA", "tons/Ha"},
    {CUnitsCalculator::U_KG_HA, "U_KG_HA", "kg/Ha"},
    {CUnitsCalculator::U_USG_AC, "U_USG_AC", "gal/Ac"},
    {CUnitsCalculator::U_OZ_AC, "U_OZ_AC", "oz/Ac"},
    {CUnitsCalculator::U_DRYOZ_AC, "U_DRYOZ_AC", "dryoz/Ac"},
    {CUnitsCalculator::U_IMG_AC, "U_IMG_AC", "IMPG/Ac"},
    {CUnitsCalculator::U_LITER_HA, "U_LITER_HA", "l/Ha"},
    {CUnitsCalculator::U_MILLT_HA, "U_MILLT_HA", "ml/Ha"},
    {CUnitsCalculator::U_SEEDS_AC, "U_SEEDS_AC", "seed/Ac"},
    {CUnitsCalculator::U_COUNT_AC, "U_COUNT_AC", "#/Ac"},
    {CUnitsCalculator::U_SEEDS_HA, "U_SEEDS_HA", "seed/Ha"},
    {CUnitsCalculator::U_COUNT_HA, "U_COUNT_HA", "#/Ha"},
    {CUnitsCalculator::U_PERCENT, "U_%", "%"},
    {CUnitsCalculator::U_QUANT_AC, "U_QUANT_AC", "amt/Ac"},
    {CUnitsCalculator::U_GAL_MIN, nullptr, "gal/min"},
    {CUnitsCalculator::U_L_MIN, nullptr, "l/min"},
    {CUnitsCalculator::U_KSEED_AC, "U_KSEED_AC", "1000/Ac"},
    {CUnitsCalculator::U_KSEED_HA, "U_KSEED_HA", "1000/Ha"},
    {CUnitsCalculator::U_DSEED_AC, "U_DSEED_AC", "100/Ac"},
    {CUnitsCalculator::U_DSEED_HA, "U_DSEED_HA", "100/Ha"},
    {CUnitsCalculator::U_DRYOZ_1000FT, "U_DRYOZ_1000FT", "oz/1000ft"},
};

// Names that are still read from old files but no longer written.
struct SReadOnlyName
{
    const char* pacName;
    int eCode;
};
// Kept apart from kCodeTexts because a row there would make vGetCodeName write the name again.
// Reading "U_PNT_AC" gives code 10, but code 10 is written as "U_QUANT_AC".
constexpr SReadOnlyName kReadOnlyNames[] = {
    {"U_PNT_AC", CUnitsCalculator::U_PNT_AC},
};

// Null means the code has no row; both callers replace it with their fallback.
const SCodeText* pstFindCode(int eCode)
{
    for (const SCodeText& st : kCodeTexts)
    {
        if (st.eCode == eCode)
            return &st;
    }
    return nullptr;
}
} // namespace

int CUnitsCalculator::vGetCode(int& eCode, const char* acUnitString)
{
    eCode = U_QUANT_AC;
    if (acUnitString == nullptr)
        return 1;
    // Looks at no more than 15 bytes, so an unterminated field is turned away before strcmp could
    // run past it. The longest name, "U_DRYOZ_1000FT", has 14 characters and just passes.
    const size_t uLength = strnlen(acUnitString, I_CODE_NAME_SIZE);
    if (uLength == 0 || uLength >= static_cast<size_t>(I_CODE_NAME_SIZE))
        return 1;
    for (const SCodeText& st : kCodeTexts)
    {
        // The rows for gal/min and l/min have no name, and strcmp must not be given null.
        if (st.pacName != nullptr && strcmp(st.pacName, acUnitString) == 0)
        {
            eCode = st.eCode;
            return 0;
        }
    }
    for (const SReadOnlyName& st : kReadOnlyNames)
    {
        if (strcmp(st.pacName, acUnitString) == 0)
        {
            eCode = st.eCode;
            return 0;
        }
    }
    return 1;
}

// Codes without a name of their own do not survive a round trip: U_GAL_MIN is written as
// "U_QUANT_AC" and read back as 18.
void CUnitsCalculator::vGetCodeName(char* pacBuffer, int eCode)
{
    const SCodeText* pst = pstFindCode(eCode);
    const char* pacName = (pst != nullptr && pst->pacName != nullptr) ? pst->pacName : "U_QUANT_AC";
    // strncpy fills the rest with zeros, so all 15 bytes are written however short the name is.
    strncpy(pacBuffer, pacName, I_CODE_NAME_SIZE - 1);
    pacBuffer[I_CODE_NAME_SIZE - 1] = '\0';
}

// iLength does not count the terminating zero, so the buffer needs iLength + 1 bytes. Code 0 with
// length 3 gives "lbs".
void CUnitsCalculator::vGetText(char* pacBuffer, int eCode, int iLength)
{
    // A negative length leaves the buffer untouched, without even a terminating zero.
    if (iLength < 0)
        return;
    const SCodeText* pst = pstFindCode(eCode);
    const char* pacText = (pst != nullptr && pst->pacText != nullptr) ? pst->pacText : "units";
    strncpy(pacBuffer, pacText, static_cast<size_t>(iLength));
    pacBuffer[iLength] = '\0';
}
