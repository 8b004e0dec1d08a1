/*
 * Checks how Geometry chooses a display type and scales lengths meant for a 320 by 240 base screen
 * to the actual one. The type comes from SV_DISPLAY, from the application's screen, or from an
 * explicit setScreenSize. This state is global, so tests that depend on it call
 * TestEnv::vFreshServices after changing the environment and before asking for a size.
 */
#include "GuiTestApp.h"
#include "Common/ScreenScaling.h"
#include "TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct EnvCase
{
    const char* value;
    Geometry::DisplayTypes type;
    QSize base; // scaleSize(320, 240)
    int width100;
    int height100;
    // The result of scale(), which uses one factor for both directions. It follows the smaller
    // one: HVGA has 480/320 = 1.5 and 272/240 = 1.13, so 100 becomes 113 here and not 150.
    int common100;
};

class GeometryFromEnvironment : public testing::TestWithParam<EnvCase>
{
};

TEST_P(GeometryFromEnvironment, DecidesTypeAndFactors)
{
    const EnvCase& c = GetParam();
    setenv("SV_DISPLAY", c.value, 1);
    TestEnv::vFreshServices();
    EXPECT_EQ(Geometry::displayType(), c.type);
    EXPECT_EQ(Geometry::scaleSize(320, 240), c.base);
    EXPECT_EQ(Geometry::screenWidth(), c.base.width());
    EXPECT_EQ(Geometry::screenHeight(), c.base.height());
    EXPECT_EQ(Geometry::scaleWidth(100), c.width100);
    EXPECT_EQ(Geometry::scaleHeight(100), c.height100);
    EXPECT_EQ(Geometry::scale(100), c.common100);
}

// Without an application there is no screen to ask, so anything but an exact lower-case name falls
// back to the base screen here.
INSTANTIATE_TEST_SUITE_P(Types, GeometryFromEnvironment,
                         testing::Values(EnvCase{"qvga", Geometry::QVGA, {320, 240}, 100, 100, 100},
                                         EnvCase{"hsvga", Geometry::HSVGA, {400, 300}, 125, 125, 125},
                                         EnvCase{"vga", Geometry::VGA, {640, 480}, 200, 200, 200},
                                         EnvCase{"hvga", Geometry::HVGA, {480, 272}, 150, 113, 113},
                                         EnvCase{"svga", Geometry::SVGA, {800, 600}, 250, 250, 250},
                                         EnvCase{"VGA", Geometry::QVGA, {320, 240}, 100, 100, 100},
                                         EnvCase{" vga", Geometry::QVGA, {320, 240}, 100, 100, 100}));

TEST(Geometry, VgaScalesFontsTwice)
{
    setenv("SV_DISPLAY", "vga", 1);
    TestEnv::vFreshServices();
    EXPECT_EQ(Geometry::scale(10), 20);
    EXPECT_EQ(Geometry::currentDisplayTypeName(), "VGA");
    EXPECT_EQ(Geometry::screenAspect(), Geometry::Standard);
    EXPECT_FLOAT_EQ(Geometry::screenAspectRatio(), 4.0f / 3.0f);
}

TEST(Geometry, RoundsHalfUp)
{
    setenv("SV_DISPLAY", "hsvga", 1); // factor 1.25
    TestEnv::vFreshServices();
    EXPECT_EQ(Geometry::scale(2), 3);  // 2.5
    EXPECT_EQ(Geometry::scale(1), 1);  // 1.25
    EXPECT_EQ(Geometry::scale(6), 8);  // 7.5
    EXPECT_EQ(Geometry::scale(0), 0);
}

TEST(Geometry, WideScreenIsCutToTheBaseAspect)
{
    // The environment belongs to the whole process, so a value set by an earlier test would still
    // be there.
    unsetenv("SV_DISPLAY");
    TestEnv::vFreshServices();
    Geometry::setScreenSize(1280, 720, Geometry::Standard);
    EXPECT_EQ(Geometry::displayType(), Geometry::Custom);
    // The full height of 720 is kept and the width cut to 720 * 4 / 3 = 960. Both factors are then
    // 3, as 960/320 and 720/240.
    EXPECT_EQ(Geometry::screenWidth(), 960);
    EXPECT_EQ(Geometry::screenHeight(), 720);
    EXPECT_EQ(Geometry::scaleWidth(100), 300);
    EXPECT_EQ(Geometry::scaleHeight(100), 300);
    EXPECT_EQ(Geometry::scale(100), 300);
    // A custom size still maps to a named type: 960 by 720 gives SVGA, 800 by 600, the largest
    // Standard size in the table above.
    EXPECT_EQ(Geometry::displayTypeFor(Geometry::Standard), Geometry::SVGA);
    EXPECT_EQ(Geometry::currentDisplayTypeName(), "Custom");
}

TEST(Geometry, TallScreenKeepsItsWidth)
{
    TestEnv::vFreshServices();
    Geometry::setScreenSize(600, 800, Geometry::Standard);
    EXPECT_EQ(Geometry::screenWidth(), 600);
    // Here the width is the limit, so the height becomes 600 * 3 / 4 = 450.
    EXPECT_EQ(Geometry::screenHeight(), 450);
    // VGA is 640 by 480, slightly more than 600 by 450, so the chosen type need not fit inside the
    // screen.
    EXPECT_EQ(Geometry::displayTypeFor(Geometry::Standard), Geometry::VGA);
}

TEST(Geometry, TableSizesSelectTheirType)
{
    TestEnv::vFreshServices();
    Geometry::setScreenSize(480, 272, Geometry::HD);
    EXPECT_EQ(Geometry::displayType(), Geometry::HVGA);
    Geometry::setScreenSize(480, 272, Geometry::Standard); // size alone is not enough
    EXPECT_EQ(Geometry::displayType(), Geometry::Custom);
    // 272 * 4 / 3 is 362.67, so the cut width is rounded down, unlike the scaled lengths, which
    // round half up.
    EXPECT_EQ(Geometry::screenWidth(), 362);
    EXPECT_EQ(Geometry::screenHeight(), 272);
}

TEST(Geometry, ScreenOfTheApplicationDecidesWithoutTheVariable)
{
    unsetenv("SV_DISPLAY");
    const std::string config = TestEnv::root() + "/screen.json";
    // The file has to be complete before GuiTestApp is made, since the application gets its screen
    // from it.
    QFile f(QString::fromStdString(config));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens":[{"name":"s","x":0,"y":0,"width":1280,"height":720,"logicalDpi":96,)"
            R"("logicalBaseDpi":96,"dpr":1}]})");
    f.close();
    GuiTestApp app(config);
    // Comes after the application is made, so that the display type is worked out again with a
    // screen to ask. The 1280 by 720 screen is then cut to 960 by 720, as in the test with
    // setScreenSize.
    TestEnv::vFreshServices();
    EXPECT_EQ(Geometry::displayType(), Geometry::Custom);
    EXPECT_EQ(Geometry::scaleSize(320, 240), QSize(960, 720));
}

TEST(Geometry, BaseScreenGivesUnitFactors)
{
    TestEnv::vFreshServices();
    Geometry::setScreenSize(320, 240, Geometry::Standard);
    EXPECT_EQ(Geometry::displayType(), Geometry::QVGA);
    EXPECT_EQ(Geometry::scaleSize(57, 33), QSize(57, 33));
    EXPECT_EQ(Geometry::scale(33), 33);
}

TEST(Geometry, Names)
{
    EXPECT_EQ(Geometry::displayTypeName(Geometry::HVGA), "HVGA");
    // Numbers outside the known types and aspects give "Unknown" as name, and an unknown aspect
    // gives the neutral ratio 1.
    EXPECT_EQ(Geometry::displayTypeName(6), "Unknown");
    EXPECT_EQ(Geometry::aspectName(Geometry::Wide), "Wide");
    EXPECT_EQ(Geometry::aspectName(-1), "Unknown");
    EXPECT_FLOAT_EQ(Geometry::aspectRatio(Geometry::HD), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(Geometry::aspectRatio(static_cast<Geometry::Aspects>(9)), 1.0f);
}

TEST(GeometryDeathTest, CustomIsNotAFixedType)
{
    // The pattern is matched against what the dying child process writes to stderr, so the text of
    // the assertion is part of the check.
    EXPECT_DEATH(Geometry::setDisplayType(Geometry::Custom), "1==0");
    EXPECT_DEATH(Geometry::setBaseDisplayType(Geometry::Custom), "1==0");
}
} // namespace
