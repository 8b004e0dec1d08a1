// Display units: the keypad's range must take back every value shown at a range end, and an
// entry converted back lands inside the setting's range, never a displayed step beyond it.
#include "ToolsPages/DisplayUnits.h"

#include <gtest/gtest.h>

#include <optional>

namespace DisplayUnitsTestFile {

using namespace ToolsViewWidgets;

namespace
{
const double kFeet = displayUnit(UnitKind::Length, false).factor;
const double kPsi = displayUnit(UnitKind::Pressure, false).factor;

struct BackCase
{
    const char* name;
    double typed;
    double factor;
    double min;
    double max;
    std::optional<double> stored;
};

class TypedBack : public ::testing::TestWithParam<BackCase>
{
};
} // namespace

TEST_P(TypedBack, ConvertsAndClampsWithinOneDisplayedStep)
{
    const BackCase& c = GetParam();
    const std::optional<double> stored = storedFromTyped(c.typed, c.factor, c.min, c.max);
    ASSERT_EQ(stored.has_value(), c.stored.has_value()) << c.name;
    if (c.stored)
    {
        EXPECT_NEAR(*stored, *c.stored, 1e-9) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Units, TypedBack,
    ::testing::Values(BackCase{"feetInside", 2.0, kFeet, 0.01, 3.0, 0.6096},
                      BackCase{"feetAtShownMax", 246.063, kFeet, 0.0, 75.0, 75.0},
                      BackCase{"feetStepBeyond", 246.064, kFeet, 0.0, 75.0, std::nullopt},
                      BackCase{"psiAtShownMax", 1450.38, kPsi, 0.0, 100.0, 100.0},
                      BackCase{"psiStepBeyond", 1450.39, kPsi, 0.0, 100.0, std::nullopt},
                      BackCase{"psiJustBelowMin", 1.45037, kPsi, 0.1, 30.0, 0.1},
                      BackCase{"psiFarBelowMin", 1.45, kPsi, 0.1, 30.0, std::nullopt},
                      BackCase{"metricUnchanged", 30.0, 1.0, 0.1, 30.0, 30.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayUnits, ShownMaximumIsExactlyTheRangeEnd)
{
    // Not 75.0000024: the stored value is the setting's own maximum.
    EXPECT_EQ(*storedFromTyped(246.063, kFeet, 0.0, 75.0), 75.0);
}

TEST(DisplayUnits, KeypadRangeHoldsTheShownEnds)
{
    const KeypadRange feet = keypadRange(0.0, 75.0, kFeet);
    EXPECT_EQ(feet.minimum, 0.0);
    EXPECT_EQ(feet.maximum, 246.063);
    EXPECT_GE(feet.maximum, 75.0 * kFeet);

    // The shown minimum lies inside the range already: the range keeps its own end.
    const KeypadRange spacing = keypadRange(0.01f, 3.0f, kFeet);
    EXPECT_EQ(QString::number(spacing.minimum, 'g', 6), "0.0328084");
    EXPECT_EQ(QString::number(spacing.maximum, 'g', 6), "9.84252");
    EXPECT_LE(spacing.minimum, 0.0328084);
    EXPECT_GE(spacing.maximum, 9.84252);

    const KeypadRange alarm = keypadRange(0.0, 100.0, kPsi);
    EXPECT_EQ(alarm.maximum, 1450.38);
}

TEST(DisplayUnits, WordsFollowTheUnitSystem)
{
    EXPECT_EQ(displayUnit(UnitKind::Length, false).abbreviation, "ft");
    EXPECT_EQ(displayUnit(UnitKind::Length, true).word, "meters");
    EXPECT_EQ(displayUnit(UnitKind::Pressure, false).abbreviation, "psi");
    EXPECT_EQ(displayUnit(UnitKind::Pressure, true).factor, 1.0);
    EXPECT_DOUBLE_EQ(displayUnit(UnitKind::ShortLength, false).factor, 39.37007874);
}

}  // namespace DisplayUnitsTestFile
