/*
 * Checks the board helpers by direct calls with fixed expected results. The conversions need no
 * setup, while the port name and board variant tests steer the code through an environment
 * variable and files in the test's own directories. The LED mask persists between calls, so its
 * test clears it between steps.
 */
#include "LibSVFamily/SvFamily.h"
#include "Platform/BoardDevices.h"
#include "Platform/backlight_svbacklight.h"
#include "TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace LP = LibPlatform;

TEST(BoardDevices, ValueConversions)
{
    struct SpeedCase
    {
        float speed;
        uint32_t divisor;
    };
    // The divisor is 18432 / speed, cut to an integer and held to 184..65536: 2.0 gives 9216, 150
    // would give 122 and 0.2 would give 92160. Zero and negative speeds take the upper limit.
    for (const SpeedCase& c : {SpeedCase{2.0f, 9216}, SpeedCase{0.5f, 36864}, SpeedCase{150.0f, 184},
                               SpeedCase{100.0f, 184}, SpeedCase{0.0f, 65536}, SpeedCase{-1.0f, 65536},
                               SpeedCase{0.2f, 65536}})
        EXPECT_EQ(SVFamily::Speed::uiDivisor(c.speed), c.divisor) << c.speed;

    // Levels are percentages: 50 * 255 / 100 = 127.5 gives 127.
    struct LevelCase
    {
        int level, value;
    };
    // Levels outside 0..255 come from a user's typing: clamped, never fatal.
    for (const LevelCase& c : {LevelCase{50, 127}, LevelCase{100, 255}, LevelCase{180, 255}, LevelCase{255, 255},
                               LevelCase{0, 0}, LevelCase{-5, 0}, LevelCase{1000, 255}})
        EXPECT_EQ(LP::Backlight::iDriverValue(c.level), c.value) << c.level;

    // Raw values are tenths of a kelvin, with 2730 as zero Celsius: (2980 - 2730) / 10 = 25.
    EXPECT_FLOAT_EQ(LP::Temperature::toCelsius(2980), 25.0f);
    EXPECT_FLOAT_EQ(LP::Temperature::toCelsius(2730), 0.0f);
    EXPECT_FLOAT_EQ(LP::Temperature::toCelsius(2500), -23.0f);
}

TEST(BoardDevices, LedMaskAndClampedIndex)
{
    LP::Leds::setLed(5, true, 0);
    // An LED number is not a bit number: LED 5 sets bits 0 and 1.
    EXPECT_EQ(LP::Leds::uiMask(), 0x3U);
    LP::Leds::clearAll(0);
    LP::Leds::setLed(-2, true, 0); // LED 0
    LP::Leds::setLed(14, true, 0); // LED 10
    EXPECT_EQ(LP::Leds::uiMask(), 0x840U);
    LP::Leds::clearAll(0);
    EXPECT_EQ(LP::Leds::uiMask(), 0U);
}

TEST(BoardDevices, SerialPortNames)
{
    const std::string port = TestEnv::root() + "/myport";
    std::ofstream(port) << "";
    setenv("ZUZEVEZIROVO_COM0", port.c_str(), 1);
    EXPECT_EQ(std::string(SVFamily::pcGetComDevice(0)), port);
    setenv("ZUZEVEZIROVO_COM0", (TestEnv::root() + "/missing").c_str(), 1);
    EXPECT_STREQ(SVFamily::pcGetComDevice(0), "/dev/ttymxc0");
    EXPECT_STREQ(SVFamily::pcGetComDevice(2), "/dev/ttymxc2");
    EXPECT_EQ(SVFamily::pcGetComDevice(3), nullptr);
}

TEST(BoardDevices, BoardVariantFromParameterFile)
{
    const std::string dir = TestEnv::deviceRoot() + "/sys/module/platform_mx51talvik/parameters";
    EXPECT_EQ(LP::Board::getVariant(), LP::Board::K27Variant); // missing file
    std::filesystem::create_directories(dir);
    struct Case
    {
        const char* content;
        LP::Board::Variant variant;
    };
    for (const Case& c : {Case{"0", LP::Board::BramblewickVariant}, Case{"1", LP::Board::K27Variant},
                          Case{"", LP::Board::K27Variant}})
    {
        // The temporary stream closes with this statement, so the text is written before
        // getVariant() reads it. A variant cached from an earlier pass would fail here.
        std::ofstream(dir + "/k27") << c.content;
        EXPECT_EQ(LP::Board::getVariant(), c.variant) << c.content;
    }
    EXPECT_EQ(LP::Board::getBoardType(), LP::Board::K27Board);
    EXPECT_TRUE(LP::Board::isTarget());
}
