/*
 * Checks the drop size classes, pressure bands, pressure arithmetic and display data of
 * TipInfoCommon against fixed numbers. The tests on classes and bands each build the same small
 * tip through one helper, so a test may alter a copy without touching another. The arithmetic and
 * display tests need no tip and pass plain arguments. Between them they pin both ends of each
 * range and the answers for input outside it.
 */
#include "Nozzle/TipInfoCommon.h"

#include <gtest/gtest.h>

namespace TipInfoCommonTestFile {

using namespace TipInfoCommon;

namespace
{
// A tip working from 1 to 6 bar: coarse (C) up to 3 bar, very coarse (VC) above, on purpose in the
// "wrong" order so that the touching point shows which class wins.
TipInfo stTwoBandTip()
{
    TipInfo stTip{};
    stTip.pacName = "TEST-01";
    stTip.fMinPressure = 1.0f;
    stTip.fMaxPressure = 6.0f;
    stTip.fRatedPressure = 2.7579f;
    stTip.fRatedFlow = 1.5f;
    // Every band has to be marked absent first, because the zeroed tip would otherwise hold bands
    // from 0 to 0, and the Bands test expects F_NO_BAND for M.
    for (auto& afBand : stTip.afBand)
        afBand[0] = afBand[1] = F_NO_BAND;
    // A band is stored at its class number minus one, so class 1 uses index 0.
    stTip.afBand[C - 1][0] = 1.0f;
    stTip.afBand[C - 1][1] = 3.0f;
    stTip.afBand[VC - 1][0] = 3.0f;
    stTip.afBand[VC - 1][1] = 6.0f;
    return stTip;
}
} // namespace

TEST(TipInfoCommon, DropSizeAtPressure)
{
    const TipInfo stTip = stTwoBandTip();
    struct SCase
    {
        float fPressure;
        DropSize eClass;
    };
    const SCase kCases[] = {
        {0.99f, NoDropSize}, {1.0f, C},  {2.0f, C},           {3.0f, C}, // touching bands: the finer class wins
        {3.01f, VC},         {6.0f, VC}, {6.01f, NoDropSize}, {-1.0f, NoDropSize},
    };
    for (const SCase& st : kCases)
        EXPECT_EQ(dropSize(stTip, st.fPressure), st.eClass) << st.fPressure;

    // The answer is a float flag, 1 or 0, and both ends of the range count as inside.
    EXPECT_EQ(pressureInRange(stTip, 6.0f), 1.0f);
    EXPECT_EQ(pressureInRange(stTip, 1.0f), 1.0f);
    EXPECT_EQ(pressureInRange(stTip, 6.001f), 0.0f);
    EXPECT_EQ(pressureInRange(stTip, 0.5f), 0.0f);

    // A range the bands leave uncovered has no class.
    TipInfo stGap = stTip;
    // VC now starts at 4, so 3.5 is still within the tip's 1 to 6 bar but between the two bands.
    stGap.afBand[VC - 1][0] = 4.0f;
    EXPECT_EQ(dropSize(stGap, 3.5f), NoDropSize);
}

TEST(TipInfoCommon, Bands)
{
    const TipInfo stTip = stTwoBandTip();
    EXPECT_TRUE(hasDropSize(stTip, C));
    EXPECT_TRUE(hasDropSize(stTip, VC));
    EXPECT_FALSE(hasDropSize(stTip, XF));
    EXPECT_FALSE(hasDropSize(stTip, UC));
    EXPECT_EQ(beginPressure(stTip, VC), 3.0f);
    EXPECT_EQ(endPressure(stTip, VC), 6.0f);
    EXPECT_EQ(beginPressure(stTip, M), F_NO_BAND);
    // Numbers such as 10 and 42 are answered with -1, while NoDropSize and EndDropSize stop the
    // program, as the death test below expects.
    EXPECT_EQ(beginPressure(stTip, 10), -1.0f);
    EXPECT_EQ(endPressure(stTip, 42), -1.0f);
}

TEST(TipInfoCommonDeathTest, BandOfNoClassStops)
{
    const TipInfo stTip = stTwoBandTip();
    EXPECT_DEATH(beginPressure(stTip, NoDropSize), "1==0");
    EXPECT_DEATH(endPressure(stTip, EndDropSize), "1==0");
}

TEST(TipInfoCommon, FlowAndPressure)
{
    EXPECT_FLOAT_EQ(rateTerm(100.0f, 5.0f, 0.5f), 1.5f);
    // Pressure goes with the square of the flow: 3.0 / 1.5 is 2, so 4 times the rated pressure.
    EXPECT_FLOAT_EQ(pressureForFlow(3.0f, 1, 2.7579f, 1.5f, 1.0f), 4.0f * 2.7579f);
    EXPECT_FLOAT_EQ(pressureForFlow(1.5f, 4, 2.7579f, 1.5f, 1.0f), 2.7579f);
    // The last argument scales the result linearly: (0.75 / 1.5)² * 2.0 is 0.5, times 1.2 gives
    // 0.6.
    EXPECT_FLOAT_EQ(pressureForFlow(0.75f, 1, 2.0f, 1.5f, 1.2f), 0.6f);
    // A zero second argument or a zero rated flow yields 0, not a division by zero.
    EXPECT_EQ(pressureForFlow(3.0f, 0, 2.7579f, 1.5f, 1.0f), 0.0f);
    EXPECT_EQ(pressureForFlow(3.0f, 1, 2.7579f, 0.0f, 1.0f), 0.0f);
}

TEST(TipInfoCommon, ClassNamesAndColours)
{
    struct SCase
    {
        int iClass;
        const char* pacName;
        uint32_t uColor;
    };
    // Colour 0 alone does not mark an unknown class, since UC has it too. Class 0 shares the "--"
    // text of unknown numbers but has a colour of its own.
    const SCase kCases[] = {
        {0, "--", 0xB1BBB4}, {1, "XF", 0xAF86A3}, {2, "VF", 0x3141EF}, {3, "F ", 0x1896F7},
        {4, "M ", 0x00F7FF}, {5, "C ", 0xC68600}, {6, "VC", 0x6BAE00}, {7, "XC", 0xF7F7F7},
        {8, "UC", 0x000000}, {9, "--", 0},        {-1, "--", 0},       {100, "--", 0},
    };
    for (const SCase& st : kCases)
    {
        EXPECT_STREQ(dropSizeName(st.iClass), st.pacName) << st.iClass;
        EXPECT_EQ(dropSizeColor(st.iClass), st.uColor) << st.iClass;
    }
}

}  // namespace TipInfoCommonTestFile
