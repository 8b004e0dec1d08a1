/*
 * Checks the static unit registry of CUOM: loading its table, finding units, splitting and
 * converting unit texts, formatting, and the refusals. The registry is shared by the whole
 * process, so a fixture loads the built-in table before each of its tests and empties it
 * afterwards, while the tests for the empty state and for the parser manage it themselves. Lookups
 * by text answer unknown names with null, false or the unchanged value, whereas lookups by
 * position outside the registry stop the program. Positions count from 1, for groups and for units
 * within a group.
 */
#include "Define/CUOM.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A unit added by one test would otherwise still be there in the next and upset its counts, so
// every test gets a fresh table. The load is asserted in SetUp because googletest skips the test
// body after a fatal failure there.
class CUOMTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CUOM::iLoadDefault(), 0); }
    void TearDown() override { CUOM::vClear(); }
};

// One expected group. iUnits includes the primary unit, which sits at position 1, so pacLastUnit
// is found at position iUnits.
struct SGroupCase
{
    const char* pacName;
    const char* pacPrimary;
    int iUnits;
    const char* pacLastUnit;
};
} // namespace

// The placeholders "< None >" and "< Unknown >" are accepted even without a table. A conversion
// that finds no units hands back its input, so 5 miles stay 5.0.
TEST(CUOMEmpty, NothingIsFoundUntilLoaded)
{
    EXPECT_FALSE(CUOM::bIsLoaded());
    EXPECT_EQ(CUOM::iGetGroupCount(), 0);
    EXPECT_EQ(CUOM::pstFindUnit("meters"), nullptr);
    EXPECT_FALSE(CUOM::bIsValid("meters"));
    EXPECT_TRUE(CUOM::bIsValid("< None >"));
    EXPECT_TRUE(CUOM::bUnitExists("< Unknown >"));
    EXPECT_EQ(CUOM::dConvert(5.0, "miles", "feet"), 5.0);
}

TEST_F(CUOMTest, DefaultTableHoldsItsGroupsInOrder)
{
    // Counts of the built-in table as it stands, line by line.
    const SGroupCase kGroups[] = {
        {"Length", "meters", 11, "miles"}, {"Area", "hectares", 12, "sq miles"},
        {"Mass", "kilograms", 12, "tons"}, {"Volume", "liters", 14, "cubic feet"},
        {"Time", "seconds", 4, "days"},    {"Count", "count", 7, "1000 seeds"},
        {"Pressure", "bar", 2, "psi"},
    };
    EXPECT_TRUE(CUOM::bIsLoaded());
    ASSERT_EQ(CUOM::iGetGroupCount(), 7);
    for (int i = 1; i <= 7; ++i)
    {
        // Registry positions start at 1 and the array at 0, hence the shift by one.
        const SGroupCase& st = kGroups[i - 1];
        EXPECT_STREQ(CUOM::pacGetGroupName(i), st.pacName);
        EXPECT_STREQ(CUOM::pacGetGroupPrimary(i), st.pacPrimary);
        // Asserted, not just expected: the count serves as a position below, and one beyond the
        // group would stop the whole test program.
        ASSERT_EQ(CUOM::iGetGroupUnits(i), st.iUnits) << st.pacName;
        EXPECT_STREQ(CUOM::pacGetUnitName(i, 1), st.pacPrimary);
        EXPECT_EQ(CUOM::pacGetUnitTo(i, 1), nullptr) << "a primary unit has no size";
        EXPECT_STREQ(CUOM::pacGetUnitName(i, st.iUnits), st.pacLastUnit);
        EXPECT_TRUE(CUOM::bIsGroup(st.pacName));
    }
    EXPECT_STREQ(CUOM::pacGetUnitName(1, 2), "millimeters");
    EXPECT_STREQ(CUOM::pacGetUnitSingleName(1, 2), "millimeter");
    EXPECT_STREQ(CUOM::pacGetUnitAbbrev(1, 2), "mm");
    // Sizes are kept as text and say how many primary units make one of this unit: 1 millimeter is
    // 0.001 meters.
    EXPECT_STREQ(CUOM::pacGetUnitTo(1, 2), "0.001");
    // A unit without a reverse factor reports null rather than an empty text.
    EXPECT_EQ(CUOM::pacGetUnitFrom(1, 2), nullptr);
    EXPECT_STREQ(CUOM::pacGetUnitTo(2, 2), "0.0000000001");

    // Loading again starts from scratch rather than refusing every duplicate.
    ASSERT_EQ(CUOM::iLoadDefault(), 0);
    EXPECT_EQ(CUOM::iGetGroupCount(), 7);
    EXPECT_EQ(CUOM::iGetGroupUnits(1), 11);
}

// A lookup accepts the plural or the singular and leads to the same unit, so "acre" gives the
// entry named "acres". The optional second argument receives the group that holds it.
TEST_F(CUOMTest, FindsUnitsByNameOrSingularName)
{
    const CUOM::SGroup* pstGroup = nullptr;
    const CUOM::SUnit* pstUnit = CUOM::pstFindUnit("acre", &pstGroup);
    ASSERT_NE(pstUnit, nullptr);
    EXPECT_EQ(pstUnit->strName, "acres");
    EXPECT_EQ(pstGroup->strName, "Area");
    EXPECT_STREQ(CUOM::pacGetAbbrev("pounds"), "lb");
    EXPECT_STREQ(CUOM::pacGetName("gallon(imp)"), "gallons(imp)");
    EXPECT_STREQ(CUOM::pacGetSingleName("hours"), "hour");
    EXPECT_EQ(CUOM::pacGetAbbrev("furlongs"), nullptr);
    // The same unit is found only when the right group is named. An unknown group such as "Weight"
    // gives null and does not stop the program.
    EXPECT_NE(CUOM::pstFindGroupUnit("Mass", "pound"), nullptr);
    EXPECT_EQ(CUOM::pstFindGroupUnit("Volume", "pound"), nullptr);
    EXPECT_EQ(CUOM::pstFindGroupUnit("Weight", "pound"), nullptr);
    // Names are compared with their case: "meters" exists, "Meters" does not.
    EXPECT_FALSE(CUOM::bUnitExists("Meters"));
}

TEST_F(CUOMTest, ConvertsBetweenTexts)
{
    EXPECT_DOUBLE_EQ(CUOM::dConvert(1.0, "acres", "hectares"), 0.404687);
    // The numerator's factor is divided by the denominator's: 0.45359237 kilograms per pound over
    // 0.404687 hectares per acre gives about 1.1208.
    EXPECT_DOUBLE_EQ(CUOM::dConvert(1.0, "pounds/acre", "kilograms/hectare"), 0.45359237 / 0.404687);
    EXPECT_DOUBLE_EQ(CUOM::dConvert(1.0, "miles", "feet"), 1609.344 / 0.3048);
    // A denominator works the other way round from a numerator: a minute is 1/60 of an hour, so 2
    // liters per minute become 120 per hour.
    EXPECT_DOUBLE_EQ(CUOM::dConvert(2.0, "liters/minute", "liters/hour"), 120.0);
    EXPECT_DOUBLE_EQ(CUOM::dConvert(25000.0, "sq meters", "hectares"), 2.5);
    EXPECT_DOUBLE_EQ(CUOM::dConvertToPrimary(1.0, "pounds/acre"), 0.45359237 / 0.404687);
    // "km" is an abbreviation and finds no unit, so 3.0 comes back unchanged, which looks just
    // like a successful conversion by 1. Callers that must tell the two apart have to check the
    // text first.
    EXPECT_DOUBLE_EQ(CUOM::dConvertToPrimary(3.0, "km"), 3.0) << "abbreviations are not names";
    EXPECT_DOUBLE_EQ(CUOM::dConvertToPrimary(3.0, "kilometers"), 3000.0);
    // A placeholder on either side leaves the value as it is.
    EXPECT_EQ(CUOM::dConvert(7.0, "< None >", "feet"), 7.0);
    EXPECT_EQ(CUOM::dConvert(7.0, "meters", "< Unknown >"), 7.0);

    // Unit texts from a job file that do not fit convert nothing instead of stopping the program.
    EXPECT_EQ(CUOM::dConvert(7.0, "pounds/acre", "liters/hectare"), 7.0);
    // Here the numerators match but the number of parts differs, which is enough to leave the
    // value alone.
    EXPECT_EQ(CUOM::dConvert(7.0, "pounds/acre", "kilograms"), 7.0);
    EXPECT_EQ(CUOM::dConvert(7.0, "furlongs", "meters"), 7.0);
    // Blanks around the slash are not trimmed, so neither part matches a unit name.
    EXPECT_EQ(CUOM::dConvertToPrimary(7.0, "pounds / acre"), 7.0);
}

// Splitting is all or nothing: one empty or unknown part gives an empty vector, never the parts
// that did match. Plural and singular may be mixed freely.
TEST_F(CUOMTest, SplitsOnlyTextsOfKnownUnits)
{
    struct SCase
    {
        const char* pacText;
        int iCount;
    };
    // In "10 count/acre" the number belongs to the unit name, so the first part is "10 count" and
    // the total is 2.
    const SCase kCases[] = {
        {"pounds/acre", 2},
        {"pound/acres", 2},
        {"meters", 1},
        {"liters/hectare/minute", 3},
        {"pounds / acre", 0},
        {"pounds/", 0},
        {"/acre", 0},
        {"", 0},
        {"  ", 0},
        {"lb/Ac", 0},
        {"< None >", 0},
        {"10 count/acre", 2},
    };
    for (const SCase& st : kCases)
    {
        const std::vector<std::string> vstr = CUOM::vstrSplit(st.pacText);
        EXPECT_EQ(vstr.size(), static_cast<size_t>(st.iCount)) << '"' << st.pacText << '"';
        // "< None >" is the one text here that is valid although it splits into nothing.
        EXPECT_EQ(CUOM::bIsValid(st.pacText), st.iCount > 0 || std::string(st.pacText) == "< None >");
        if (!vstr.empty())
        {
            // The part comes back as it was written, not in its listed form: strcspn gives 5 for
            // "pound/acres", so "pound" is expected and not "pounds". Without a slash it spans the
            // whole text.
            EXPECT_EQ(vstr[0], std::string(st.pacText).substr(0, std::strcspn(st.pacText, "/")));
        }
    }
}

// Two texts fit when they have the same number of parts and the parts at each place belong to the
// same group. Pounds and liters therefore clash even though acres and hectares agree.
TEST_F(CUOMTest, CompatibilityNeedsTheSameShapeAndGroups)
{
    EXPECT_FALSE(CUOM::iCompatible("pounds/acre", "liters/hectare"));
    EXPECT_TRUE(CUOM::iCompatible("pounds/acre", "kilograms/hectare"));
    // A placeholder fits anything, even a text that names no unit.
    EXPECT_TRUE(CUOM::iCompatible("< None >", "anything at all"));
    EXPECT_TRUE(CUOM::iCompatible("feet", "< Unknown >"));
    EXPECT_FALSE(CUOM::iCompatible("pounds/acre", "pounds"));
    EXPECT_FALSE(CUOM::iCompatible("pounds/acre", "pounds/acre/hour"));
    // Unknown units are refused before being equal can help: a text does not fit itself if it is
    // not in the table.
    EXPECT_FALSE(CUOM::iCompatible("furlongs", "furlongs"));
}

TEST_F(CUOMTest, BaseUnitIsTheFirstListedNameInTheText)
{
    struct SCase
    {
        const char* pacText;
        const char* pacBase;
    };
    // "kilograms/hectares" gives "hectares" because Area is listed before Mass; with the singular
    // "hectare" only "kilograms" is left to match. "minutes" answers "seconds", so the result need
    // not occur in the text, and "1000 seeds/acre" gives null although "1000 seeds" is in the
    // table.
    const SCase kCases[] = {
        {"kilometers/hour", "kilometers"},
        {"sq meters", "sq meters"},
        {"minutes", "seconds"},
        {"seconds", "seconds"},
        {"liters/hectare", "liters"},
        {"1000 seeds/acre", nullptr},
        {"ounces(US flu)/acre", "ounces(US flu)"},
        {"psi", "psi"},
        {"kilograms/hectares", "hectares"},
        {"kilograms/hectare", "kilograms"},
    };
    // The list order decides, not the position in the text; singular names are no match.
    for (const SCase& st : kCases)
        EXPECT_STREQ(CUOM::pacGetBaseUnit(st.pacText), st.pacBase) << st.pacText;
    EXPECT_EQ(CUOM::pacGetBaseUnit(""), nullptr);
    EXPECT_EQ(CUOM::pacGetBaseUnit("furlongs"), nullptr);
}

TEST_F(CUOMTest, AbbreviationAndDisplayTexts)
{
    char acBuffer[40];
    EXPECT_STREQ(CUOM::pacAbbrevText("pounds/acre", acBuffer, sizeof(acBuffer)), "lb/Ac");
    // The display form has a plural numerator and a singular denominator whatever the input used,
    // so "kilograms/hectares" and "kilogram/hectare" end up the same.
    EXPECT_STREQ(CUOM::pacDisplayText("kilograms/hectares", acBuffer, sizeof(acBuffer)), "kilograms/hectare");
    EXPECT_STREQ(CUOM::pacDisplayText("kilogram/hectare", acBuffer, sizeof(acBuffer)), "kilograms/hectare");
    // A text that cannot be split gives null, so the result must be checked before it is printed.
    EXPECT_EQ(CUOM::pacAbbrevText("pounds / acre", acBuffer, sizeof(acBuffer)), nullptr);

    // Five bytes hold four characters and the terminator, so the display text is cut to "kilo" and
    // still ends properly.
    char acSmall[5];
    EXPECT_STREQ(CUOM::pacDisplayText("kilograms/hectare", acSmall, sizeof(acSmall)), "kilo");

    EXPECT_STREQ(CUOM::pacPer(acBuffer, sizeof(acBuffer), "pounds", "acre"), "pounds/acre");
    EXPECT_STREQ(CUOM::pacPer(acSmall, sizeof(acSmall), "lb", "a"), "lb/a");
    // Unlike the display text, this one is refused rather than cut: "lb/Ac" needs six bytes. The
    // result is null and the buffer is left as an empty string, not with the "lb/a" of the call
    // before.
    EXPECT_EQ(CUOM::pacPer(acSmall, sizeof(acSmall), "lb", "Ac"), nullptr);
    EXPECT_STREQ(acSmall, "");
}

TEST_F(CUOMTest, ReadsValuesWithUnits)
{
    struct SCase
    {
        const char* pacText;
        double dValue;
        const char* pacUnit;
    };
    // Blanks and tabs between number and unit are optional, and an exponent belongs to the number:
    // "-2e3meters" is -2000 meters. A text without a number reads as 0. Three-part units give "<
    // Unknown >" here although vstrSplit accepts them, and the number is kept in either case.
    const SCase kCases[] = {
        {"12.5 pounds/acre", 12.5, "pounds/acre"},
        {"3\t \tliters", 3.0, "liters"},
        {"-2e3meters", -2000.0, "meters"},
        {"7 furlongs", 7.0, "< Unknown >"},
        {"1 liters/hectare/minute", 1.0, "< Unknown >"},
        {"4", 4.0, "< Unknown >"},
        {"acres", 0.0, "acres"},
    };
    for (const SCase& st : kCases)
    {
        const CUOM::SValue stValue = CUOM::stStr2Value(st.pacText);
        EXPECT_DOUBLE_EQ(stValue.dValue, st.dValue) << st.pacText;
        EXPECT_STREQ(stValue.acUnit, st.pacUnit) << st.pacText;
    }
}

TEST_F(CUOMTest, AddingRefusesNamesAlreadyTaken)
{
    // The result 2 means that the name is taken. "meter" is refused because it is already the
    // singular of "meters".
    EXPECT_EQ(CUOM::iAddUnit("Length", "meter", "meter", "m", "1", nullptr, 0), 2);
    EXPECT_EQ(CUOM::iAddUnit("Length", "meters", "x", "m", "1", nullptr, 0), 2);
    EXPECT_EQ(CUOM::iAddUnit("Mass", "pound", "x", "x", "1", nullptr, 0), 2) << "names and singulars across groups";
    // The placeholders are reserved and cannot become units.
    EXPECT_EQ(CUOM::iAddUnit("Count", "< None >", "none", "-", "1", nullptr, 0), 2);
    EXPECT_EQ(CUOM::iAddGroup("Length", "leagues", "league", "lg", 0), 2);
    // Only the new name is compared, not the new singular.
    EXPECT_EQ(CUOM::iAddUnit("Length", "furlongs", "meter", "fur", "201.168", "0.00497", 1), 0);
    // The refused calls above left nothing behind: 11 built-in units plus the one accepted make
    // 12, and the new unit takes the last position.
    EXPECT_EQ(CUOM::iGetGroupUnits(1), 12);
    EXPECT_STREQ(CUOM::pacGetUnitFrom(1, 12), "0.00497");
    EXPECT_EQ(CUOM::iGetUnitEdit(1, 12), 1);
    EXPECT_DOUBLE_EQ(CUOM::dConvert(1.0, "furlongs", "meters"), 201.168);
}

TEST(CUOMParse, TableLinesAndTheirFailures)
{
    // Mixes the accepted line ends (CR LF, a lone CR and LF), leading blanks and empty lines. The
    // $UNITV line has one field more than $UNITX, and that field is the reverse factor.
    const std::string strGood = "  $UNITP,Speed,meters per second,meter per second,mps\r\n"
                                "\n   \n"
                                "$UNITX,Speed,knots,knot,kn,0.514444\r"
                                "$UNITV,Speed,furlongs per fortnight,furlong per fortnight,fpf,0.000166,6012.9\n";
    EXPECT_EQ(CUOM::iParseTable(strGood.c_str(), static_cast<int>(strGood.size())), 0);
    EXPECT_FALSE(CUOM::bIsLoaded()) << "only the default load marks the registry loaded";
    ASSERT_EQ(CUOM::iGetGroupCount(), 1);
    EXPECT_EQ(CUOM::iGetGroupUnits(1), 3);
    EXPECT_STREQ(CUOM::pacGetUnitTo(1, 3), "0.000166");
    EXPECT_STREQ(CUOM::pacGetUnitFrom(1, 3), "6012.9");
    EXPECT_NEAR(CUOM::dConvert(10.0, "knots", "meters per second"), 5.14444, 1e-12);
    CUOM::vClear();

    struct SCase
    {
        const char* pacText;
        // Groups still registered after the failure. Lines read before the bad one are not undone,
        // so a bad second line leaves the group of the first.
        int iGroupsKept;
    };
    const SCase kBad[] = {
        {"$UNITX,Length,feet,foot,ft\n", 0},                                  // one field short
        {"$UNITP,Length,meters,meter,m\n$UNITQ,Length,a,b,c,1\n", 1},         // unknown keyword; the group stays
        {"$UNITP,Length,meters,meter,\n", 0},                                 // blank last field
        {"$UNITP,Length,meters,meter,m\n$UNITX,Length,,foot,ft,0.3048\n", 1}, // blank field ends the split
        {"$UNITP,Length,meters,meter,m\n$UNITX,Area,acres,acre,Ac,0.4\n", 1}, // group never declared
        {"$UNITP,Length,meters,meter,m\n$UNITX,Length,meter,x,x,1\n", 1},     // duplicate name
        {",Length,meters,meter,m\n", 0},                                      // no keyword: no field at all
        {"$UNITP,Length,meters,meter,m\n  ,$UNITX\n", 1},                     // the same after blanks
        {"$UNITP,Length,meters,meter,m,extra\n", 0},                          // one field too many
        {"\n  \r\n", 0},                                                      // no line at all
        {"", 0},
    };
    for (const SCase& st : kBad)
    {
        EXPECT_EQ(CUOM::iParseTable(st.pacText, static_cast<int>(strlen(st.pacText))), 1) << st.pacText;
        EXPECT_EQ(CUOM::iGetGroupCount(), st.iGroupsKept) << st.pacText;
        // Empties the registry so that the next case counts only its own groups.
        CUOM::vClear();
    }

    // The length bounds the parse: the second line is never seen.
    const char* pacTwo = "$UNITP,Length,meters,meter,m\n$UNITQ";
    // 29 is the 28 characters of the first line plus its newline. A larger length would reach the
    // unfinished second line and make the parse fail.
    EXPECT_EQ(CUOM::iParseTable(pacTwo, 29), 0);
}

TEST_F(CUOMTest, UnitSizeFallsBackToOneWhenItDoesNotRead)
{
    // A size that is not a number is accepted when the unit is added; it shows only on use, where
    // it counts as 1 and 3 dozens stay 3.
    ASSERT_EQ(CUOM::iAddUnit("Count", "dozens", "dozen", "dz", "twelve", nullptr, 0), 0);
    const CUOM::SUnit* pstDozen = CUOM::pstFindUnit("dozen");
    EXPECT_EQ(CUOM::dToPrimary(3.0, pstDozen), 3.0);
    const CUOM::SUnit* pstTons = CUOM::pstFindUnit("tons");
    EXPECT_DOUBLE_EQ(CUOM::dToPrimary(2.0, pstTons), 2.0 * 907.18474);
    EXPECT_DOUBLE_EQ(CUOM::dFromPrimary(907.18474, pstTons), 1.0);
    // A primary unit has no size text and also converts by 1.
    EXPECT_EQ(CUOM::dToPrimary(2.0, CUOM::pstFindUnit("kilograms")), 2.0);
}

TEST_F(CUOMTest, FixedListsAndRateCodes)
{
    EXPECT_EQ(CUOM::iGetChanUOMCount(), 18);
    EXPECT_EQ(CUOM::iGetStandUOMCount(), 43);
    // The count is itself a valid position, as the lists are read from 1. Position 0 and the one
    // after the last give "< Unknown >" instead of stopping the program, unlike the group and unit
    // lookups.
    EXPECT_STREQ(CUOM::pacGetStandUOM(43), "count");
    EXPECT_STREQ(CUOM::pacGetStandUOM(0), "< Unknown >");
    EXPECT_STREQ(CUOM::pacGetStandUOM(19), "< None >");
    EXPECT_STREQ(CUOM::pacGetChanUOM(1), "count/acre");
    EXPECT_STREQ(CUOM::pacGetChanUOM(18), "< Unknown >");
    EXPECT_STREQ(CUOM::pacGetChanUOM(19), "< Unknown >");
    EXPECT_STREQ(CUOM::pacGetStandUOM(44), "< Unknown >");
    // Every listed text names units of the built-in table.
    for (int i = 0; i <= CUOM::iGetStandUOMCount(); ++i)
        EXPECT_TRUE(CUOM::bIsValid(CUOM::pacGetStandUOM(i))) << i << " " << CUOM::pacGetStandUOM(i);

    char acBuffer[32];
    int iKnown = 0;
    for (int eCode = 0; eCode <= 30; ++eCode)
    {
        ASSERT_NE(CUOM::pacCodeToChanUOM(eCode, acBuffer, sizeof(acBuffer)), nullptr);
        // Starts at a value that no check expects, so a call that leaves it untouched cannot pass.
        int eBack = -1;
        if (std::string(acBuffer) == "< Unknown >")
        {
            // Reading "< Unknown >" back fails but still writes code 18, so the return value has
            // to be checked, not the code.
            EXPECT_NE(CUOM::iChanUOMToCode(acBuffer, eBack), 0);
            EXPECT_EQ(eBack, 18);
            continue;
        }
        ++iKnown;
        EXPECT_EQ(CUOM::iChanUOMToCode(acBuffer, eBack), 0);
        EXPECT_EQ(eBack, eCode);
    }
    // Guards the loop itself: if every code printed "< Unknown >", all the checks inside would
    // still hold.
    EXPECT_EQ(iKnown, 19);
    EXPECT_STREQ(CUOM::pacCodeToChanUOM(2, acBuffer, sizeof(acBuffer)), "tons(metric)/hectare");
    EXPECT_STREQ(CUOM::pacCodeToChanUOM(10, acBuffer, sizeof(acBuffer)), "pints/acre");
    EXPECT_STREQ(CUOM::pacCodeToChanUOM(7, acBuffer, sizeof(acBuffer)), "< Unknown >");
    int eCode = -1;
    EXPECT_NE(CUOM::iChanUOMToCode("pounds / acre", eCode), 0);
    EXPECT_EQ(eCode, 18);
}

// EXPECT_DEATH runs the call in a child process and searches its error output for the text. The
// texts are the asserted conditions, so renaming a variable in one of them breaks this test.
TEST_F(CUOMTest, PositionLookupsOutsideTheRegistryStop)
{
    EXPECT_DEATH(CUOM::pstGetGroup(0), "iIndex > 0");
    EXPECT_DEATH(CUOM::pacGetGroupName(8), "iIndex <= iGroups");
    EXPECT_DEATH(CUOM::pstGetUnit(1, 0), "iUnitIndex > 0");
    // Pressure, the seventh group, has two units, so 3 is the first position past its end.
    EXPECT_DEATH(CUOM::pacGetUnitName(7, 3), "iUnitIndex <= pstGroup->iUnits");
    // Adding to a group that does not exist stops the program, whereas a table line with the same
    // mistake only makes iParseTable return 1.
    EXPECT_DEATH(CUOM::iAddUnit("Speed", "knots", "knot", "kn", "1", nullptr, 0), "pstGroup");
}
