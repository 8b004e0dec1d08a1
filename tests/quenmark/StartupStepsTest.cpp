// The start-up steps that decide texts and sizes, without starting the program.
#include "Startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SLineCase
{
    int value;
    const char* line;
};

// The label takes 11 characters; the name is padded to 11 for a board and 21 for a variant, giving
// 22 and 32.
TEST(StartupSteps, BoardAndVariantLinesKeepTheirFixedWidth)
{
    // Values on either side of the known ones, here 4 and -1, must give the padded Unknown text.
    const SLineCase boards[] = {{0, "Board:     Desktop    "}, {1, "Board:     TalvikBoard"},
                                {2, "Board:     K27Board   "}, {3, "Board:     LurBoard   "},
                                {4, "Board:     Unknown    "}, {-1, "Board:     Unknown    "}};
    for (const auto& c : boards)
    {
        EXPECT_EQ(Startup::strBoardLine(c.value), c.line) << c.value;
        EXPECT_EQ(Startup::strBoardLine(c.value).size(), 22u) << c.value;
    }
    const SLineCase variants[] = {{0, "Variant:   Unspecified          "}, {1, "Variant:   TalvikWithVidProc    "},
                                  {2, "Variant:   TalvikWithoutVidProc "}, {3, "Variant:   K27Variant           "},
                                  {4, "Variant:   BramblewickVariant   "}, {5, "Variant:   Unknown              "}};
    for (const auto& c : variants)
    {
        EXPECT_EQ(Startup::strVariantLine(c.value), c.line) << c.value;
        EXPECT_EQ(Startup::strVariantLine(c.value).size(), 32u) << c.value;
    }
}

TEST(StartupSteps, SplashFileFollowsTheDisplayType)
{
    // Types 2 and 3 share one picture, and a type outside 0 to 5 gives an empty name.
    const std::pair<int, QString> cases[] = {{0, "quenmark_splashscreen_320x240.png"},
                                             {1, "quenmark_splashscreen_400x300.png"},
                                             {2, "quenmark_splashscreen_640x480.png"},
                                             {3, "quenmark_splashscreen_640x480.png"},
                                             {4, "quenmark_splashscreen_800x600.png"},
                                             {5, "quenmark_splashscreen_custom.png"},
                                             {6, ""},
                                             {-1, ""}};
    for (const auto& [type, name] : cases)
        EXPECT_EQ(Startup::splashFileName(type), name) << type;
}

TEST(StartupSteps, FontGrowsByAQuarterOnlyForChineseAndJapanese)
{
    struct SCase
    {
        int pixelSize, width, target;
        const char* file;
        int expected;
    };
    // The size is scaled by target over measured width, then by 1.25 for the two languages, and
    // truncated: 10 * 322 / 250 is 12.88 and gives 12, 25 * 1.25 is 31.25 and gives 31. The
    // language is recognised by case and with its prefix, so "quenmark_ZH.qm" and "zh.qm" stay at
    // 10.
    const SCase cases[] = {
        {10, 322, 322, "quenmark_en.qm", 10},  {10, 300, 322, "quenmark_de.qm", 10}, // 10.73 truncated
        {10, 250, 322, "quenmark_en.qm", 12},  {10, 322, 322, "quenmark_zh.qm", 12}, // 12.5 truncated
        {10, 322, 322, "quenmark_ja.qm", 12},  {25, 805, 805, "quenmark_ja.qm", 31},
        {10, 322, 322, "quenmark_ZH.qm", 10},  {10, 322, 322, "zh.qm", 10},
        {10, 0, 322, "quenmark_en.qm", 10}, // nothing measured: the size stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(Startup::iScaledFontPixelSize(c.pixelSize, c.width, c.target, c.file), c.expected)
            << c.pixelSize << " " << c.width << " " << c.file;
}

TEST(StartupSteps, OnlyTheOldWindowServerOptionIsDropped)
{
    // The dropped option appears twice and apart, so removal must go on after the first hit.
    // "-nograb" also starts with a single dash and must stay.
    std::vector<std::string> words = {"quenmark", "-qws", "--no-ogl", "-qws", "-nograb", "--gfx-applied", "15"};
    std::vector<char*> argv;
    // argv only points into words, which must therefore stay unchanged while argv is used.
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(words.size());
    Startup::dropIgnoredArguments(argc, argv.data());
    // Seven words less two; the count is changed in place. This is an ASSERT because the string
    // checks below need those five entries.
    ASSERT_EQ(argc, 5);
    EXPECT_STREQ(argv[0], "quenmark");
    EXPECT_STREQ(argv[1], "--no-ogl");
    EXPECT_STREQ(argv[2], "-nograb");
    EXPECT_STREQ(argv[3], "--gfx-applied");
    EXPECT_STREQ(argv[4], "15");
    // The closing null must move up with the words, from index 7 to 5, so that code reading up to
    // the null stops at the new end.
    EXPECT_EQ(argv[5], nullptr);
}
} // namespace
