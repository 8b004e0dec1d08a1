// Units of measure as outside input gives them: a units table ("$UNITP,..." lines) and unit texts
// from job files and settings ("pounds/acre", "12.5 gallons"). The table is parsed when the input
// starts with one, otherwise the built-in one is used; every further line is a unit text put
// through the lookups, splits, display texts, value reading, conversions and rate codes.
#include "FuzzSupport.h"

#include "Define/CUOM.h"
#include "Define/CUnitsCalculator.h"

#include <string>

namespace
{
void vText(const char* text, const char* other)
{
    CUOM::vstrSplit(text);
    CUOM::bIsValid(text);
    CUOM::iCompatible(text, other);
    char buffer[128];
    CUOM::pacAbbrevText(text, buffer, sizeof buffer);
    CUOM::pacDisplayText(text, buffer, sizeof buffer);
    CUOM::pacAbbrevText(text, buffer, 8);
    CUOM::pacDisplayText(text, buffer, 8);
    CUOM::pacPer(buffer, sizeof buffer, text, other);
    const CUOM::SValue value = CUOM::stStr2Value(text);
    CUOM::dConvertToPrimary(value.dValue, value.acUnit);
    CUOM::dConvertToPrimary(2.5, text);
    CUOM::dConvert(2.5, text, other);
    CUOM::dConvert(2.5, other, text);
    CUOM::pacGetBaseUnit(text);
    const CUOM::SGroup* group = nullptr;
    if (const CUOM::SUnit* unit = CUOM::pstFindUnit(text, &group))
    {
        CUOM::dToPrimary(3.0, unit);
        CUOM::dFromPrimary(3.0, unit);
    }
    CUOM::bIsGroup(text);
    CUOM::pstFindGroupUnit(text, other);
    CUOM::pacGetAbbrev(text);
    CUOM::pacGetName(text);
    CUOM::pacGetSingleName(text);
    CUOM::bUnitExists(text);

    int code = 0;
    CUOM::iChanUOMToCode(text, code);
    CUOM::pacCodeToChanUOM(code, buffer, sizeof buffer);
    if (CUnitsCalculator::vGetCode(code, text) == 0)
    {
        char name[CUnitsCalculator::I_CODE_NAME_SIZE];
        CUnitsCalculator::vGetCodeName(name, code);
        CUnitsCalculator::vGetText(buffer, code, 40);
        CUnitsCalculator calc;
        if (calc.iSetCodes(code, code) == 0)
            calc.dConvert(1.0);
    }
}
} // namespace

int SvFuzz::unitsText(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    const std::vector<std::string_view> input = parts(view(data, size), 2);
    std::string_view texts = input.back();
    CUOM::vClear();
    if (input.size() == 2 || input.front().substr(0, 5) == "$UNIT")
    {
        const std::string table(input.front());
        CUOM::iParseTable(table.c_str(), static_cast<int>(table.size()));
        if (input.size() == 1)
            texts = {};
        // Walk every group and unit the table gave.
        for (int g = 1; g <= CUOM::iGetGroupCount(); ++g)
        {
            CUOM::pacGetGroupName(g);
            CUOM::pacGetGroupPrimary(g);
            for (int u = 1; u <= CUOM::iGetGroupUnits(g); ++u)
            {
                CUOM::pacGetUnitName(g, u);
                CUOM::pacGetUnitAbbrev(g, u);
                CUOM::pacGetUnitTo(g, u);
                CUOM::dToPrimary(1.0, CUOM::pstGetUnit(g, u));
            }
        }
    }
    else
    {
        CUOM::iLoadDefault();
    }

    std::string previous = "meters";
    std::size_t start = 0;
    while (start <= texts.size())
    {
        std::size_t end = texts.find('\n', start);
        if (end == std::string_view::npos)
            end = texts.size();
        const std::string line(texts.substr(start, end - start));
        vText(line.c_str(), previous.c_str());
        previous = line;
        start = end + 1;
    }
    CUOM::vClear();
    return 0;
}
