/*
 * Checks how the controller translates product types to text codes and back, how it walks the
 * channels fed by a product, and what it holds after vInit. Products, channels and spans are
 * counted from 1, while channel masks use bit c - 1 for channel c. Values outside those ranges are
 * caller errors that end the process, which the death tests rely on.
 */
#include "Hardware/CControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Control, TypeCodesBothWays)
{
    struct Case
    {
        int type;
        const char* code;
    };
    // Types 5, 6 and 7 share one code, so the way back is not exact: 5 becomes "T_UNK", which
    // parses as 7.
    const Case cases[] = {{1, "T_DRY"}, {2, "T_LIQ"}, {3, "T_ANH"}, {4, "T_CNT"},
                          {5, "T_UNK"}, {6, "T_UNK"}, {7, "T_UNK"}};
    for (const Case& c : cases)
    {
        char out[8];
        std::memset(out, 'x', sizeof out);
        CControl::vGetTypeCode(out, c.type);
        EXPECT_STREQ(out, c.code);
        EXPECT_EQ(out[6], 'x'); // six bytes written, no more
    }

    struct Parse
    {
        const char* text;
        int type;
        int result;
    };
    // Only the first five characters are compared, with case, so trailing text is ignored but
    // "T_LI" is too short. Failure returns nonzero and still stores type 7.
    const Parse parses[] = {
        {"T_LIQ", 2, 0}, {"T_LIQUID FERT", 2, 0}, {"T_DRY", 1, 0}, {"T_ANH", 3, 0}, {"T_CNT,12", 4, 0},
        {"T_UNK", 7, 1}, {"T_LI", 7, 1},          {"", 7, 1},      {"t_liq", 7, 1},
    };
    for (const Parse& p : parses)
    {
        // A value no parse can give, so a result left unwritten would show.
        int type = -5;
        EXPECT_EQ(CControl::iGetTypeFromCode(&type, p.text) != 0, p.result != 0) << p.text;
        EXPECT_EQ(type, p.type) << p.text;
    }
}

TEST(Control, NextChannelOfAProduct)
{
    CControl control;
    EXPECT_EQ(control.iGetNextChan(1, 0), 1); // product k on channel k by default
    EXPECT_EQ(control.iGetNextChan(10, -3), 10);
    EXPECT_EQ(control.iGetNextChan(10, 10), 0);

    control.stProduct(3).uiChannelMask = (1U << 1) | (1U << 4); // channels 2 and 5
    EXPECT_EQ(control.iGetNextChan(3, 0), 2);
    EXPECT_EQ(control.iGetNextChan(3, 2), 5);
    EXPECT_EQ(control.iGetNextChan(3, 5), 0);
    // Sets only bits 16 to 31, which lie above the last channel, so the search must end at 0.
    control.stProduct(3).uiChannelMask = 0xFFFF0000U; // no channel 1..16
    EXPECT_EQ(control.iGetNextChan(3, 0), 0);
}

TEST(Control, DefaultsAfterInit)
{
    CControl control;
    // Changed first so that the loop proves vInit resets products already in use.
    control.stProduct(2).iType = CControl::I_LIQUID;
    control.vInit(42);
    EXPECT_EQ(control.iGetId(), 42);
    for (int k = 1; k <= CControl::I_MAX_PRODUCTS; ++k)
    {
        EXPECT_EQ(control.stProduct(k).iUnitCode, 18);
        EXPECT_EQ(control.stProduct(k).iControllerId, 42);
        EXPECT_EQ(control.stProduct(k).iType, CControl::I_NOT_CONFIGURED);
        EXPECT_EQ(control.stProduct(k).uiChannelMask, 1U << (k - 1));
    }
    for (int c = 1; c <= CControl::I_MAX_CHANNELS; ++c)
    {
        // The stored index counts from 0 although the accessor counts from 1.
        EXPECT_EQ(control.stChannel(c).iIndex, c - 1);
        EXPECT_EQ(control.stChannel(c).afLimits[2], -1000.0F);
    }
    for (int s = 1; s <= CDefine::I_MAX_SPANS; ++s)
        EXPECT_EQ(control.clSpan(s).iGetSpanNumber(), s);
}

TEST(ControlDeath, CallerErrors)
{
    char out[8];
    // The two calls sit just outside the valid types 1 to 7.
    EXPECT_DEATH(CControl::vGetTypeCode(out, 0), "iType > I_NOT_CONFIGURED");
    EXPECT_DEATH(CControl::vGetTypeCode(out, 8), "iType <= I_NOT_DEFINED");
    CControl control;
    EXPECT_DEATH(control.iGetNextChan(0, 1), "iProductOrder");
    EXPECT_DEATH(control.iGetNextChan(11, 1), "iProductOrder");
}
