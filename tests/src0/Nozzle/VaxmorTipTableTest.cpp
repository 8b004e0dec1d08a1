/*
 * Checks the built-in tip catalogue in two ways. One test walks over all rows and holds each to
 * general rules: unique names, grouped series, flows that fit the pressures, and bands without
 * gaps. The others pin one named tip, the answers for indexes, names and numbers outside the
 * tables, and the packed colours. Rows are fetched by index into a struct owned by the caller, and
 * findTip turns a name back into that index.
 */
#include "Nozzle/VaxmorTipTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace VaxmorTipTableTestFile {

using namespace VaxmorTipTable;
using namespace TipInfoCommon;

TEST(VaxmorTipTable, EveryRowIsAWorkingTip)
{
    std::set<std::string> setNames;
    int iPreviousSeries = 1;
    for (int i = 0; i < I_TIP_COUNT; ++i)
    {
        // A fresh zeroed row for each index means that a row getTipInfo failed to fill shows up as
        // a null name below, not as leftovers of the previous row.
        VaxmorTipInfo stRow{};
        getTipInfo(stRow, i);
        const TipInfo& stTip = stRow.stTip;
        ASSERT_NE(stTip.pacName, nullptr) << i;
        ASSERT_NE(stRow.pacText, nullptr) << i;
        EXPECT_TRUE(setNames.insert(stTip.pacName).second) << "duplicate name " << stTip.pacName;
        // Name and index must lead to each other, which also needs the names to be unique.
        EXPECT_EQ(findTip(stTip.pacName), i);

        EXPECT_GE(stRow.iSeries, iPreviousSeries) << "rows are grouped by series";
        iPreviousSeries = stRow.iSeries;
        EXPECT_EQ(isSeries(stRow.iSeries), 1) << i;
        EXPECT_GE(stRow.iSize, 1);
        EXPECT_LE(stRow.iSize, 14);
        // getSizeColor gives 0 for a size it does not know, so a nonzero colour shows that the
        // size is in its table.
        EXPECT_NE(getSizeColor(stRow.iSize), 0u) << stRow.iSize;

        EXPECT_FLOAT_EQ(stTip.fRatedPressure, 2.7579f);
        EXPECT_GT(stTip.fRatedFlow, 0.0f);
        // This stops the test on failure, because the sampling further down needs a range that is
        // not empty.
        ASSERT_LT(stTip.fMinPressure, stTip.fMaxPressure) << stTip.pacName;
        // Catalogue flows follow the square law of nozzle flow.
        EXPECT_NEAR(stTip.fMinFlow, stTip.fRatedFlow * std::sqrt(stTip.fMinPressure / stTip.fRatedPressure), 0.002)
            << stTip.pacName;
        // For T07-03, rated at about 1.893, the flow at 8 bar is 1.893 * sqrt(8 / 2.7579), or
        // about 3.224.
        EXPECT_NEAR(stTip.fMaxFlow, stTip.fRatedFlow * std::sqrt(stTip.fMaxPressure / stTip.fRatedPressure), 0.002)
            << stTip.pacName;
        // The way back from flow to pressure must meet the same row. The tolerance is relative,
        // 0.024 at 8 bar, because the rounding of the flow weighs more at high pressure.
        EXPECT_NEAR(pressureForFlow(stTip.fMaxFlow, 1, stTip.fRatedPressure, stTip.fRatedFlow, 1.0f),
                    stTip.fMaxPressure, 0.003f * stTip.fMaxPressure)
            << stTip.pacName;

        // Bands are either absent (both ends negative) or proper, and together cover the range: every
        // pressure from the minimum to the maximum has a class, and coarser classes lie lower.
        for (int iClass = XF; iClass <= UC; ++iClass)
        {
            if (hasDropSize(stTip, iClass))
                EXPECT_LT(beginPressure(stTip, iClass), endPressure(stTip, iClass)) << stTip.pacName;
            else
                EXPECT_LT(beginPressure(stTip, iClass), 0.0f) << stTip.pacName;
        }
        // Starting above the coarsest class lets the first sample pass whatever its class is.
        // After that the class number may only stay or fall as the pressure rises.
        int iLastClass = UC + 1;
        for (int iStep = 0; iStep <= 100; ++iStep)
        {
            // The last step takes the maximum itself, since the interpolated value could round to
            // just above it and then have no class.
            const float fPressure =
                iStep == 100 ? stTip.fMaxPressure
                             : stTip.fMinPressure + (stTip.fMaxPressure - stTip.fMinPressure) * iStep / 100.0f;
            const int iClass = dropSize(stTip, fPressure);
            ASSERT_NE(iClass, NoDropSize) << stTip.pacName << " at " << fPressure;
            EXPECT_LE(iClass, iLastClass) << stTip.pacName << " at " << fPressure;
            iLastClass = iClass;
        }
        EXPECT_EQ(dropSize(stTip, stTip.fMaxPressure + 0.01f), NoDropSize);
        EXPECT_EQ(dropSize(stTip, stTip.fMinPressure - 0.01f), NoDropSize);
    }
    // After the loop this holds the series of the last row, so a catalogue cut short at its end is
    // noticed.
    EXPECT_EQ(iPreviousSeries, 25) << "the last row belongs to the last series";
}

TEST(VaxmorTipTable, NamedTipCarriesItsSeriesSizeAndClasses)
{
    // Saved settings refer to tips by name: a name must keep meaning the same tip.
    const int iIndex = findTip("T07-03");
    // findTip returns -1 for an unknown name, and getTipInfo would then leave the row zeroed, so
    // the checks below would only mislead.
    ASSERT_GE(iIndex, 0);
    VaxmorTipInfo stRow{};
    getTipInfo(stRow, iIndex);
    EXPECT_EQ(stRow.iSeries, 7);
    EXPECT_EQ(stRow.iSize, 3);
    EXPECT_STREQ(stRow.pacText, "Air Induction Fan 110, size 03");
    EXPECT_STREQ(getSeriesCode(7), "T07");
    EXPECT_NEAR(stRow.stTip.fRatedFlow, 0.5 * 3.78541, 0.001);
    EXPECT_EQ(stRow.stTip.fMinPressure, 2.0f);
    EXPECT_EQ(stRow.stTip.fMaxPressure, 8.0f);
    // Both ends of the range have a class: the coarser XC at the lowest pressure and the finer M
    // at the highest.
    EXPECT_EQ(dropSize(stRow.stTip, 2.0f), XC);
    EXPECT_EQ(dropSize(stRow.stTip, 8.0f), M);
}

TEST(VaxmorTipTable, LookupsPastTheTables)
{
    VaxmorTipInfo stRow{};
    // 77 is no valid series, so finding it again proves that the call wrote nothing to this field.
    stRow.iSeries = 77;
    getTipInfo(stRow, I_TIP_COUNT);
    EXPECT_EQ(stRow.iSeries, 77) << "an index past the catalogue leaves the row untouched";
    getTipInfo(stRow, -1);
    EXPECT_EQ(stRow.iSeries, 77);
    getTipInfo(stRow, I_TIP_COUNT - 1);
    EXPECT_EQ(stRow.iSeries, 25);

    EXPECT_EQ(findTip("NO-SUCH-TIP"), -1);
    EXPECT_EQ(findTip(""), -1);
    VaxmorTipInfo stFirst{};
    getTipInfo(stFirst, 0);
    // The prefix is cut from a real catalogue name, so the test fails if findTip compares only the
    // leading characters.
    const std::string strPrefix = std::string(stFirst.stTip.pacName).substr(0, 3);
    EXPECT_EQ(findTip(strPrefix.c_str()), -1) << "names compare exactly";
}

TEST(VaxmorTipTable, SeriesTextsAndSizeColours)
{
    // 0 and 26 lie just outside the valid series 1 to 25. They have texts of their own but
    // isSeries rejects them, so a readable name is no proof of a valid series.
    EXPECT_STREQ(getSeriesName(0), "TipSeriesNone");
    EXPECT_STREQ(getSeriesName(26), "EndTipSeries");
    EXPECT_EQ(isSeries(0), 0);
    EXPECT_EQ(isSeries(26), 0);
    for (int iSeries : {27, 1000, -1})
    {
        EXPECT_STREQ(getSeriesName(iSeries), "Unk");
        EXPECT_STREQ(getSeriesVariant(iSeries), "Unk");
        EXPECT_STREQ(getSeriesCode(iSeries), "Unk");
        EXPECT_EQ(isSeries(iSeries), 0);
    }
    std::set<std::string> setCodes;
    for (int iSeries = 1; iSeries <= 25; ++iSeries)
    {
        EXPECT_EQ(isSeries(iSeries), 1);
        EXPECT_STRNE(getSeriesName(iSeries), "");
        // insert reports false for a code already present, which would mean two series sharing one
        // code.
        EXPECT_TRUE(setCodes.insert(getSeriesCode(iSeries)).second) << getSeriesCode(iSeries);
    }

    // The first component sits in the lowest byte: 225, 214 and 77 are 0xE1, 0xD6 and 0x4D, which
    // pack to 0x4DD6E1.
    EXPECT_EQ(getSizeColor(1), 225u | (214u << 8) | (77u << 16));
    EXPECT_EQ(getSizeColor(12), 13u | (18u << 8) | (26u << 16));
    EXPECT_EQ(getSizeColor(14), 224u | (223u << 8) | (219u << 16));
    // Sizes run from 1 to 14, and the neighbours on both sides give 0.
    EXPECT_EQ(getSizeColor(0), 0u);
    EXPECT_EQ(getSizeColor(15), 0u);
}

}  // namespace VaxmorTipTableTestFile
