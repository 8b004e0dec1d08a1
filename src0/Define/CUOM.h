// Process-wide registry of units of measure, grouped by the quantity they measure. Each group has
// a primary unit; every other unit carries its size in primary units as decimal text. A unit text
// names one unit ("meters") or a rate of units separated by "/" ("pounds/acre"); values convert
// between texts of the same shape whose units lie pairwise in the same groups.
//
// The registry is empty until iLoadDefault() parses the built-in table. It is not locked: load and
// read it on one thread. Texts handed out point into the registry and live until it is cleared.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CUOM
{
public:
    struct SUnit
    {
        std::string strName;   // plural, the main name
        std::string strSingle; // singular name
        std::string strAbbrev;
        std::optional<std::string> optTo;   // size of one unit in primary units
        std::optional<std::string> optFrom; // kept for the table's sake; no conversion reads it
        int iEdit = 0;
    };

    struct SGroup
    {
        std::string strName;
        std::string strPrimary;
        int iUnits = 0;
        int iEdit = 0;
        // In table order; the addresses stay put until the registry is cleared.
        std::vector<std::unique_ptr<SUnit>> vUnits;
    };

    static constexpr int I_VALUE_UNIT_SIZE = 51;
    struct SValue
    {
        double dValue = 0.0;
        char acUnit[I_VALUE_UNIT_SIZE] = {};
    };

    static constexpr const char* AC_UNKNOWN = "< Unknown >";
    static constexpr const char* AC_NONE = "< None >";
    static constexpr const char* AC_METERS = "meters";
    static constexpr const char* AC_SQUARE_METERS = "sq meters";

    // Loading and building.
    static int iLoadDefault();
    static int iParseTable(const char* pacText, int iLength);
    static int iAddGroup(const char* pacGroup, const char* pacPrimary, const char* pacSingle, const char* pacAbbrev,
                         int iEdit);
    static int iAddUnit(const char* pacGroup, const char* pacName, const char* pacSingle, const char* pacAbbrev,
                        const char* pacTo, const char* pacFrom, int iEdit);
    static void vClear();
    static bool bIsLoaded();

    // By position: groups 1..iGetGroupCount(), units 1..iGetGroupUnits(group).
    static int iGetGroupCount();
    static const SGroup* pstGetGroup(int iIndex);
    static const SUnit* pstGetUnit(int iIndex, int iUnitIndex);
    static const char* pacGetGroupName(int iIndex);
    static const char* pacGetGroupPrimary(int iIndex);
    static int iGetGroupUnits(int iIndex);
    static int iGetGroupEdit(int iIndex);
    static const char* pacGetUnitName(int iIndex, int iUnitIndex);
    static const char* pacGetUnitSingleName(int iIndex, int iUnitIndex);
    static const char* pacGetUnitAbbrev(int iIndex, int iUnitIndex);
    static const char* pacGetUnitTo(int iIndex, int iUnitIndex);
    static const char* pacGetUnitFrom(int iIndex, int iUnitIndex);
    static int iGetUnitEdit(int iIndex, int iUnitIndex);

    // By name; a unit is found by its name or its singular name.
    static const SGroup* pstFindGroup(const char* pacGroup);
    static bool bIsGroup(const char* pacGroup);
    static const SUnit* pstFindGroupUnit(const char* pacGroup, const char* pacUnit);
    static const SUnit* pstFindUnit(const char* pacUnit, const SGroup** ppstGroup = nullptr);
    static const char* pacGetAbbrev(const char* pacUnit);
    static const char* pacGetName(const char* pacUnit);
    static const char* pacGetSingleName(const char* pacUnit);
    static bool bUnitExists(const char* pacUnit);
    static const char* pacGetBaseUnit(const char* pacText);

    // Unit texts. The units of a text in order; empty when the text does not split into known units.
    static std::vector<std::string> vstrSplit(const char* pacText);
    static bool bIsValid(const char* pacText);
    static int iCompatible(const char* pacA, const char* pacB);
    static char* pacAbbrevText(const char* pacText, char* pacBuffer, int iSize);
    static char* pacDisplayText(const char* pacText, char* pacBuffer, int iSize);
    // "top/bottom"; null and an empty buffer when the two do not fit.
    static char* pacPer(char* pacBuffer, int iMaxLen, const char* pacTop, const char* pacBottom);
    static SValue stStr2Value(const char* pacText);

    // Conversions. Texts that are "< None >", "< Unknown >", that do not split or do not match in
    // shape and groups convert nothing: the value comes back unchanged.
    static double dConvertToPrimary(double dValue, const char* pacText);
    static double dConvert(double dValue, const char* pacFrom, const char* pacTo);
    static double dToPrimary(double dValue, const SUnit* pstUnit);
    static double dFromPrimary(double dValue, const SUnit* pstUnit);

    // Fixed lists: channel units 1..18, standard units up to 43, rate codes to channel texts.
    static int iGetChanUOMCount();
    static const char* pacGetChanUOM(int iIndex);
    static int iGetStandUOMCount();
    static const char* pacGetStandUOM(int iIndex);
    static char* pacCodeToChanUOM(int eCode, char* pacBuffer, int iSize);
    static int iChanUOMToCode(const char* pacText, int& eCode);

private:
    static const char* pacDefaultTable();
};
