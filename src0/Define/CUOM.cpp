/*
 * Keeps a process-wide registry of unit groups and converts values between unit texts such as
 * "a/b". A table is parsed line by line into groups, each starting with its primary unit, and
 * further units carry their size in that primary. Texts are split at '/' and each element is
 * looked up in the registry, and checks, display texts and conversions all work on the resulting
 * elements. The registry must therefore be filled before unit texts can be recognised. Pointers
 * handed out from it stay valid only until it is cleared or loaded again.
 */
#include "Define/CUOM.h"

#include "Tools/SvAssert.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <vector>

namespace
{
struct SRegistry
{
    // Kept equal to the size of vGroups; whoever adds a group must raise it too.
    int iGroups = 0;
    // In table order; the addresses stay put until the registry is cleared.
    std::vector<std::unique_ptr<CUOM::SGroup>> vGroups;
    // Set by loading the default table only; parsing another table or adding groups by hand leaves
    // it as it was.
    bool bLoaded = false;
};

// The static is built on first use, so the registry is ready even when called during the start-up
// of other static objects.
SRegistry& registry()
{
    static SRegistry stRegistry;
    return stRegistry;
}

bool bIsSpecial(const char* pacText)
{
    // Compares with strcmp, so the text must not be null; callers taking outside text test for
    // that first.
    return strcmp(pacText, CUOM::AC_UNKNOWN) == 0 || strcmp(pacText, CUOM::AC_NONE) == 0;
}

// The match is exact and takes case into account. An abbreviation does not match, so abbreviated
// texts cannot be fed back as unit texts.
bool bUnitMatches(const CUOM::SUnit* pstUnit, const char* pacName)
{
    return pstUnit->strName == pacName || pstUnit->strSingle == pacName;
}

CUOM::SGroup* pstFindGroupMutable(const char* pacGroup)
{
    for (const auto& pst : registry().vGroups)
    {
        if (pst->strName == pacGroup)
            return pst.get();
    }
    return nullptr;
}

// Keeps iUnits in step with the vector, which the range checks by position depend on.
void vAppendUnit(CUOM::SGroup* pstGroup, std::unique_ptr<CUOM::SUnit> pstUnit)
{
    pstGroup->vUnits.push_back(std::move(pstUnit));
    ++pstGroup->iUnits;
}

// Numbers in unit texts and tables always use a decimal point, whatever locale the program set.
double dReadNumber(const char* pacText, const char** ppacEnd)
{
    // Created once and kept for the life of the process, so repeated conversions do not allocate a
    // locale each time.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    char* pacEnd = nullptr;
    const double dValue = strtod_l(pacText, &pacEnd, cLocale);
    *ppacEnd = pacEnd;
    return dValue;
}

// How many primary units one of this unit makes. A primary unit has no such text and counts as 1,
// as does a text that does not begin with a number. The opposite factor in optFrom plays no part
// here.
double dUnitSize(const CUOM::SUnit* pstUnit)
{
    if (!pstUnit->optTo)
        return 1.0;
    const char* pacText = pstUnit->optTo->c_str();
    const char* pacEnd = nullptr;
    const double dSize = dReadNumber(pacText, &pacEnd);
    return pacEnd == pacText ? 1.0 : dSize;
}

// One part of a unit text with the unit and group it was resolved to; both pointers belong to the
// registry.
struct SElement
{
    std::string strText;
    const CUOM::SUnit* pstUnit = nullptr;
    const CUOM::SGroup* pstGroup = nullptr;
};

// Elements between '/' characters, unchanged; false when any element is blank or no known unit.
bool bSplit(const char* pacText, std::vector<SElement>& vElements)
{
    vElements.clear();
    if (pacText == nullptr)
        return false;
    const char* pacStart = pacText;
    while (true)
    {
        const char* pacSlash = strchr(pacStart, '/');
        SElement stElement;
        stElement.strText = pacSlash != nullptr ? std::string(pacStart, pacSlash) : std::string(pacStart);
        // This refuses an empty text, a doubled '/' and a trailing '/', since each leaves a blank
        // element.
        if (stElement.strText.find_first_not_of(' ') == std::string::npos)
            return false;
        // The text is looked up with its spaces, so "a / b" looks for "a " and " b" and normally
        // fails where "a/b" succeeds.
        stElement.pstUnit = CUOM::pstFindUnit(stElement.strText.c_str(), &stElement.pstGroup);
        if (stElement.pstUnit == nullptr)
            return false;
        vElements.push_back(std::move(stElement));
        if (pacSlash == nullptr)
            return true;
        pacStart = pacSlash + 1;
    }
}

char* pacCopyOut(const std::string& strText, char* pacBuffer, int iSize)
{
    if (pacBuffer == nullptr || iSize <= 0)
        return nullptr;
    // A text that is too long is cut to leave room for the terminator: with iSize 4, at most three
    // characters are copied.
    const size_t uCount = std::min(strText.size(), static_cast<size_t>(iSize - 1));
    memcpy(pacBuffer, strText.data(), uCount);
    pacBuffer[uCount] = '\0';
    return pacBuffer;
}

bool bIsBlank(const std::string& strField)
{
    return strField.find_first_not_of(' ') == std::string::npos;
}

// At most seven fields; a blank field before a comma ends the splitting.
std::vector<std::string> vSplitFields(const std::string& strLine)
{
    std::vector<std::string> vFields;
    size_t uStart = 0;
    // After six fields the rest of the line becomes the seventh, commas included. The last field
    // is not tested for blankness, so callers that need it filled must do so.
    while (vFields.size() < 6)
    {
        const size_t uComma = strLine.find(',', uStart);
        if (uComma == std::string::npos)
            break;
        std::string strField = strLine.substr(uStart, uComma - uStart);
        // "A,B, ,D" gives only A and B; the short count then makes the line parser refuse it.
        if (bIsBlank(strField))
            return vFields;
        vFields.push_back(std::move(strField));
        uStart = uComma + 1;
    }
    vFields.push_back(strLine.substr(uStart));
    return vFields;
}

// 0 taken, 1 refused.
int iParseLine(const std::string& strLine)
{
    const std::vector<std::string> vFields = vSplitFields(strLine);
    // A line that begins with its separator has no keyword and no field.
    if (vFields.empty())
        return 1;
    const std::string& strKey = vFields[0];
    if (strKey == "$UNITP")
    {
        // The keyword counts as a field, so "$UNITP,length,meters,meter,m" has the five required:
        // group, primary name, single name and abbreviation.
        if (vFields.size() != 5 || bIsBlank(vFields[4]))
            return 1;
        return CUOM::iAddGroup(vFields[1].c_str(), vFields[2].c_str(), vFields[3].c_str(), vFields[4].c_str(), 0) == 0
                   ? 0
                   : 1;
    }
    const bool bSized = strKey == "$UNITX";
    const bool bTwoWay = strKey == "$UNITV";
    if (!bSized && !bTwoWay)
        return 1;
    // Both kinds carry the size in the primary unit as the sixth field; the two-way kind adds the
    // opposite factor as a seventh.
    if (vFields.size() != (bSized ? 6u : 7u))
        return 1;
    // A table naming a group it never declared is bad input, not a programming error.
    if (pstFindGroupMutable(vFields[1].c_str()) == nullptr)
        return 1;
    const char* pacFrom = bTwoWay ? vFields[6].c_str() : nullptr;
    return CUOM::iAddUnit(vFields[1].c_str(), vFields[2].c_str(), vFields[3].c_str(), vFields[4].c_str(),
                          vFields[5].c_str(), pacFrom, 0) == 0
               ? 0
               : 1;
}
} // namespace

// ---- loading and building -------------------------------------------------------------------

int CUOM::iParseTable(const char* pacText, int iLength)
{
    if (pacText == nullptr || iLength <= 0)
        return 1;
    // The text ends at iLength or at an earlier null byte, so the buffer need not be terminated.
    const std::string strText(pacText, strnlen(pacText, static_cast<size_t>(iLength)));
    int iTaken = 0;
    size_t uStart = 0;
    // The bound includes the size itself, and the last pass moves uStart one beyond it, which ends
    // the loop. A "\r\n" pair yields an empty line in between, which is skipped below.
    while (uStart <= strText.size())
    {
        size_t uEnd = strText.find_first_of("\r\n", uStart);
        if (uEnd == std::string::npos)
            uEnd = strText.size();
        std::string strLine = strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        const size_t uFirst = strLine.find_first_not_of(' ');
        if (uFirst == std::string::npos)
            continue;
        strLine.erase(0, uFirst);
        // The first refused line stops the parse, but groups and units taken before it stay in the
        // registry.
        if (iParseLine(strLine) != 0)
            return 1;
        ++iTaken;
    }
    return iTaken > 0 ? 0 : 1;
}

// Returns 2 and changes nothing when the group name is taken. Otherwise the primary unit becomes
// the first unit of the group, without a size text, so its size is 1 and the other units are
// measured against it.
int CUOM::iAddGroup(const char* pacGroup, const char* pacPrimary, const char* pacSingle, const char* pacAbbrev,
                    int iEdit)
{
    if (pstFindGroupMutable(pacGroup) != nullptr)
        return 2;
    SRegistry& stReg = registry();
    auto pstOwned = std::make_unique<SGroup>();
    // The plain pointer stays usable after the move below, because only ownership changes hands
    // and not the object's address.
    SGroup* pstGroup = pstOwned.get();
    pstGroup->strName = pacGroup;
    pstGroup->strPrimary = pacPrimary;
    pstGroup->iEdit = iEdit;
    stReg.vGroups.push_back(std::move(pstOwned));
    ++stReg.iGroups;

    auto pstUnit = std::make_unique<SUnit>();
    pstUnit->strName = pacPrimary;
    pstUnit->strSingle = pacSingle;
    pstUnit->strAbbrev = pacAbbrev;
    pstUnit->iEdit = iEdit;
    vAppendUnit(pstGroup, std::move(pstUnit));
    return 0;
}

int CUOM::iAddUnit(const char* pacGroup, const char* pacName, const char* pacSingle, const char* pacAbbrev,
                   const char* pacTo, const char* pacFrom, int iEdit)
{
    // Names are unique across all groups, since a unit text names no group. The two special texts
    // are refused because they would otherwise be both a unit and a marker.
    if (bIsSpecial(pacName) || pstFindUnit(pacName) != nullptr)
        return 2;
    SRegistry& stReg = registry();
    // Tables usually list units right behind their group, so the last group is tried before a full
    // search. The group must exist; the table parser checks this before calling.
    SGroup* pstGroup = (!stReg.vGroups.empty() && stReg.vGroups.back()->strName == pacGroup)
                           ? stReg.vGroups.back().get()
                           : pstFindGroupMutable(pacGroup);
    SV_ASSERT(pstGroup);
    auto pstUnit = std::make_unique<SUnit>();
    pstUnit->strName = pacName;
    pstUnit->strSingle = pacSingle;
    pstUnit->strAbbrev = pacAbbrev;
    if (pacTo != nullptr)
        pstUnit->optTo = pacTo;
    if (pacFrom != nullptr)
        pstUnit->optFrom = pacFrom;
    pstUnit->iEdit = iEdit;
    vAppendUnit(pstGroup, std::move(pstUnit));
    return 0;
}

// Destroys each group and unit, so pointers and texts obtained earlier must not be used
// afterwards. The loaded flag drops back to false as well.
void CUOM::vClear()
{
    registry() = SRegistry();
}

bool CUOM::bIsLoaded()
{
    return registry().bLoaded;
}

int CUOM::iLoadDefault()
{
    // Clearing comes first, because a group already present would be refused as a duplicate and
    // stop the parse.
    vClear();
    const char* pacTable = pacDefaultTable();
    iParseTable(pacTable, static_cast<int>(strlen(pacTable)));
    registry().bLoaded = true;
    return 0;
}

// ---- by position ----------------------------------------------------------------------------

int CUOM::iGetGroupCount()
{
    return registry().iGroups;
}

// Positions count from 1, so index 1 is the first group added and index 0 is out of range.
const CUOM::SGroup* CUOM::pstGetGroup(int iIndex)
{
    const int iGroups = registry().iGroups;
    SV_ASSERT(iIndex > 0);
    SV_ASSERT(iIndex <= iGroups);
    return registry().vGroups[static_cast<size_t>(iIndex - 1)].get();
}

const CUOM::SUnit* CUOM::pstGetUnit(int iIndex, int iUnitIndex)
{
    const SGroup* pstGroup = pstGetGroup(iIndex);
    SV_ASSERT(iUnitIndex > 0);
    SV_ASSERT(iUnitIndex <= pstGroup->iUnits);
    return pstGroup->vUnits[static_cast<size_t>(iUnitIndex - 1)].get();
}

const char* CUOM::pacGetGroupName(int iIndex)
{
    return pstGetGroup(iIndex)->strName.c_str();
}

const char* CUOM::pacGetGroupPrimary(int iIndex)
{
    return pstGetGroup(iIndex)->strPrimary.c_str();
}

int CUOM::iGetGroupUnits(int iIndex)
{
    return pstGetGroup(iIndex)->iUnits;
}

int CUOM::iGetGroupEdit(int iIndex)
{
    return pstGetGroup(iIndex)->iEdit;
}

const char* CUOM::pacGetUnitName(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strName.c_str();
}

const char* CUOM::pacGetUnitSingleName(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strSingle.c_str();
}

const char* CUOM::pacGetUnitAbbrev(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->strAbbrev.c_str();
}

// Null when the unit has no size text, as with a primary unit.
const char* CUOM::pacGetUnitTo(int iIndex, int iUnitIndex)
{
    const SUnit* pstUnit = pstGetUnit(iIndex, iUnitIndex);
    return pstUnit->optTo ? pstUnit->optTo->c_str() : nullptr;
}

// Null unless an opposite factor was given, so also for units from "$UNITX" lines.
const char* CUOM::pacGetUnitFrom(int iIndex, int iUnitIndex)
{
    const SUnit* pstUnit = pstGetUnit(iIndex, iUnitIndex);
    return pstUnit->optFrom ? pstUnit->optFrom->c_str() : nullptr;
}

int CUOM::iGetUnitEdit(int iIndex, int iUnitIndex)
{
    return pstGetUnit(iIndex, iUnitIndex)->iEdit;
}

// ---- by name --------------------------------------------------------------------------------

const CUOM::SGroup* CUOM::pstFindGroup(const char* pacGroup)
{
    return pacGroup != nullptr ? pstFindGroupMutable(pacGroup) : nullptr;
}

bool CUOM::bIsGroup(const char* pacGroup)
{
    return pstFindGroup(pacGroup) != nullptr;
}

const CUOM::SUnit* CUOM::pstFindGroupUnit(const char* pacGroup, const char* pacUnit)
{
    const SGroup* pstGroup = pstFindGroup(pacGroup);
    if (pstGroup == nullptr || pacUnit == nullptr)
        return nullptr;
    for (const auto& pst : pstGroup->vUnits)
    {
        if (bUnitMatches(pst.get(), pacUnit))
            return pst.get();
    }
    return nullptr;
}

// The first match in table order wins. The group is written only on a match, so a caller's
// variable keeps its old value when null is returned.
const CUOM::SUnit* CUOM::pstFindUnit(const char* pacUnit, const SGroup** ppstGroup)
{
    if (pacUnit == nullptr)
        return nullptr;
    for (const auto& pstGroup : registry().vGroups)
    {
        for (const auto& pst : pstGroup->vUnits)
        {
            if (bUnitMatches(pst.get(), pacUnit))
            {
                if (ppstGroup != nullptr)
                    *ppstGroup = pstGroup.get();
                return pst.get();
            }
        }
    }
    return nullptr;
}

const char* CUOM::pacGetAbbrev(const char* pacUnit)
{
    const SUnit* pst = pstFindUnit(pacUnit);
    return pst != nullptr ? pst->strAbbrev.c_str() : nullptr;
}

// Turns a single name into the full name too, since either one finds the unit. The text belongs to
// the registry.
const char* CUOM::pacGetName(const char* pacUnit)
{
    const SUnit* pst = pstFindUnit(pacUnit);
    return pst != nullptr ? pst->strName.c_str() : nullptr;
}

const char* CUOM::pacGetSingleName(const char* pacUnit)
{
    const SUnit* pst = pstFindUnit(pacUnit);
    return pst != nullptr ? pst->strSingle.c_str() : nullptr;
}

bool CUOM::bUnitExists(const char* pacUnit)
{
    if (pacUnit == nullptr)
        return false;
    // The special texts count as existing although no lookup returns a unit for them.
    return bIsSpecial(pacUnit) || pstFindUnit(pacUnit) != nullptr;
}

const char* CUOM::pacGetBaseUnit(const char* pacText)
{
    struct SBase
    {
        const char* pacFind;
        const char* pacBase;
    };
    // Longer names that hold a shorter one come first ("sq meters" before "meters").
    static constexpr SBase kBases[] = {
        {"centimeters", "centimeters"},
        {"kilometers", "kilometers"},
        {"sq meters", "sq meters"},
        {"meters", "meters"},
        {"feet", "feet"},
        {"inches", "inches"},
        {"miles", "miles"},
        {"hectares", "hectares"},
        {"acres", "acres"},
        {"kilograms", "kilograms"},
        {"grams", "grams"},
        {"tons", "tons"},
        {"pounds", "pounds"},
        {"ounces(dry)", "ounces(dry)"},
        {"liters", "liters"},
        {"ounces(US flu)", "ounces(US flu)"},
        {"gallons", "gallons"},
        {"pints", "pints"},
        {"quarts", "quarts"},
        {"seconds", "seconds"},
        {"minutes", "seconds"},
        {"hours", "hours"},
        {"bar", "bar"},
        {"psi", "psi"},
        {"count", "count"},
    };
    if (pacText == nullptr || *pacText == '\0')
        return nullptr;
    // Table order decides, not the place in the text: "gallons/acres" gives "acres", because that
    // entry comes before "gallons". The registry is not consulted, so this works before any table
    // is loaded.
    for (const SBase& st : kBases)
    {
        if (strstr(pacText, st.pacFind) != nullptr)
            return st.pacBase;
    }
    return nullptr;
}

// ---- unit texts -----------------------------------------------------------------------------

std::vector<std::string> CUOM::vstrSplit(const char* pacText)
{
    std::vector<std::string> vstr;
    std::vector<SElement> vElements;
    if (!bSplit(pacText, vElements))
        return vstr;
    for (const SElement& st : vElements)
        vstr.push_back(st.strText);
    return vstr;
}

bool CUOM::bIsValid(const char* pacText)
{
    if (pacText == nullptr)
        return false;
    std::vector<SElement> vElements;
    return bIsSpecial(pacText) || bSplit(pacText, vElements);
}

int CUOM::iCompatible(const char* pacA, const char* pacB)
{
    if (pacA == nullptr || pacB == nullptr)
        return 0;
    // A special text is compatible with anything, even with a text that is no known unit.
    if (bIsSpecial(pacA) || bIsSpecial(pacB))
        return 1;
    std::vector<SElement> vA;
    std::vector<SElement> vB;
    if (!bSplit(pacA, vA) || !bSplit(pacB, vB) || vA.size() != vB.size())
        return 0;
    for (size_t i = 0; i < vA.size(); ++i)
    {
        // Comparing addresses is enough, since a group name is registered only once. Order
        // matters: the first elements are compared with each other, then the second.
        if (vA[i].pstGroup != vB[i].pstGroup)
            return 0;
    }
    return 1;
}

char* CUOM::pacAbbrevText(const char* pacText, char* pacBuffer, int iSize)
{
    std::vector<SElement> vElements;
    if (!bSplit(pacText, vElements))
        return nullptr;
    std::string strOut;
    for (size_t i = 0; i < vElements.size(); ++i)
    {
        if (i > 0)
            strOut += '/';
        strOut += vElements[i].pstUnit->strAbbrev;
    }
    return pacCopyOut(strOut, pacBuffer, iSize);
}

char* CUOM::pacDisplayText(const char* pacText, char* pacBuffer, int iSize)
{
    std::vector<SElement> vElements;
    if (!bSplit(pacText, vElements))
        return nullptr;
    // The first element takes the full name and the later ones the single name, so "gallons/acres"
    // reads "gallons/acre" if the units are registered that way.
    std::string strOut = vElements[0].pstUnit->strName;
    for (size_t i = 1; i < vElements.size(); ++i)
        strOut += "/" + vElements[i].pstUnit->strSingle;
    return pacCopyOut(strOut, pacBuffer, iSize);
}

char* CUOM::pacPer(char* pacBuffer, int iMaxLen, const char* pacTop, const char* pacBottom)
{
    // The texts may come from a job file: a pair too long for the buffer is refused, not fatal.
    if (pacBuffer == nullptr || iMaxLen <= 0)
        return nullptr;
    // The 1 stands for the slash and the strict comparison leaves room for the terminator:
    // "gallons" and "acre" need 12 characters, so iMaxLen must be at least 13.
    if (pacTop == nullptr || pacBottom == nullptr ||
        !((1 + strlen((pacTop)) + strlen((pacBottom))) < static_cast<unsigned>(iMaxLen)))
    {
        pacBuffer[0] = '\0';
        return nullptr;
    }
    // Lengths are checked above; copied by hand so the optimiser sees no truncation.
    const size_t nTop = strlen(pacTop);
    const size_t nBottom = strlen(pacBottom);
    memcpy(pacBuffer, pacTop, nTop);
    pacBuffer[nTop] = '/';
    memcpy(pacBuffer + nTop + 1, pacBottom, nBottom);
    pacBuffer[nTop + 1 + nBottom] = '\0';
    return pacBuffer;
}

// Splits a text such as "12.5 gallons/acre" into 12.5 and its unit. If the unit is not recognised
// or does not fit, the number is still returned, with the unknown marker as its unit.
CUOM::SValue CUOM::stStr2Value(const char* pacText)
{
    SValue stValue;
    strcpy(stValue.acUnit, AC_UNKNOWN);
    if (pacText == nullptr)
        return stValue;
    const char* pacRest = nullptr;
    stValue.dValue = dReadNumber(pacText, &pacRest);
    while (*pacRest == ' ' || *pacRest == '\t')
        ++pacRest;
    std::vector<SElement> vElements;
    // A rate has at most two elements; anything else read from outside is an unknown unit.
    if (!bSplit(pacRest, vElements) || vElements.size() >= 3)
        return stValue;
    std::string strUnit = vElements[0].strText;
    for (size_t i = 1; i < vElements.size(); ++i)
        strUnit += "/" + vElements[i].strText;
    // The strict comparison keeps a byte for the terminator that strcpy writes.
    if (strUnit.size() < sizeof(stValue.acUnit))
        strcpy(stValue.acUnit, strUnit.c_str());
    return stValue;
}

// ---- conversions ----------------------------------------------------------------------------

double CUOM::dToPrimary(double dValue, const SUnit* pstUnit)
{
    return dValue * dUnitSize(pstUnit);
}

double CUOM::dFromPrimary(double dValue, const SUnit* pstUnit)
{
    return dValue / dUnitSize(pstUnit);
}

double CUOM::dConvertToPrimary(double dValue, const char* pacText)
{
    if (pacText == nullptr || bIsSpecial(pacText))
        return dValue;
    std::vector<SElement> vElements;
    if (!bSplit(pacText, vElements))
        return dValue;
    double dResult = dToPrimary(dValue, vElements[0].pstUnit);
    // Elements after the first are denominators, so their sizes divide: 10 with sizes 2 and 4
    // gives 10 * 2 / 4 = 5.
    for (size_t i = 1; i < vElements.size(); ++i)
        dResult = dFromPrimary(dResult, vElements[i].pstUnit);
    return dResult;
}

// Returns the value unchanged when a text is null, special or unknown, or when the groups differ.
// The result does not show this, so callers who must know have to check the texts beforehand.
double CUOM::dConvert(double dValue, const char* pacFrom, const char* pacTo)
{
    if (pacFrom == nullptr || pacTo == nullptr || bIsSpecial(pacFrom) || bIsSpecial(pacTo))
        return dValue;
    std::vector<SElement> vIn;
    std::vector<SElement> vOut;
    if (!bSplit(pacFrom, vIn) || !bSplit(pacTo, vOut) || vIn.size() != vOut.size())
        return dValue;
    for (size_t i = 0; i < vIn.size(); ++i)
    {
        if (vIn[i].pstGroup != vOut[i].pstGroup)
            return dValue;
    }
    double dResult = dValue * dUnitSize(vIn[0].pstUnit) / dUnitSize(vOut[0].pstUnit);
    // A larger unit below the slash makes the number larger: from size 1 to size 60, 5 becomes 5 /
    // (1 / 60) = 300.
    for (size_t i = 1; i < vIn.size(); ++i)
        dResult = dResult / (dUnitSize(vIn[i].pstUnit) / dUnitSize(vOut[i].pstUnit));
    return dResult;
}
