/*
 * Checks the device calls from both ends: what they write is looked up in the simulated board's
 * models, and what is put into the models is read back through them. The tests hold board.mutex()
 * while they touch a model and make the device calls with it free.
 */
#include "LibSVFamily/SvFamily.h"
#include "Platform/BoardDevices.h"
#include "Platform/backlight_svbacklight.h"
#include "boardsim/SimBoard.h"

#include <gtest/gtest.h>

namespace LP = LibPlatform;

TEST(SimDevices, WrittenValuesReachTheBoard)
{
    BoardSim::CSimBoard board;
    EXPECT_TRUE(SVFamily::bInit()); // opens the speed output
    EXPECT_FALSE(SVFamily::bInit());
    struct Case
    {
        float speed;
        long long divisor;
    };
    // The divisor is 18432 over the speed: 2.0 gives 9216 and 0.5 gives 36864. For 150 the result
    // is 184, which is 18432 / 100 cut to a whole number, so the speed is capped; 0 gives 65536
    // instead of a division by zero.
    for (const Case& c : {Case{2.0f, 9216}, Case{0.5f, 36864}, Case{150.0f, 184}, Case{0.0f, 65536}})
    {
        SVFamily::Speed::vSetSpeed(c.speed);
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.speed.llLast(0x4004B701UL), c.divisor) << c.speed;
    }
    SVFamily::Speed::vDisable();
    LP::Leds::setLed(5, true, 1);
    LP::Backlight::vSetBrightness(50);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.speed.llLast(0x4004B702UL), 0);
        EXPECT_EQ(board.leds.llLast(0x4004B501UL), 0x3);
        // Percent is scaled to 0..255 and cut down: 50 gives 127.5, so 127.
        EXPECT_EQ(board.backlight.llLast(0x4004B601UL), 127);
    }
    LP::Leds::clearAll(0);
    LP::Leds::setLed(0, true, 0);
    LP::Leds::setLed(10, true, 1);
    LP::Backlight::vSetBrightness(100);
    std::lock_guard<std::mutex> lock(board.mutex());
    // One word carries all the LEDs: both set since clearAll are in it, and the 0x3 of LED 5 is
    // gone.
    EXPECT_EQ(board.leds.llLast(0x4004B501UL), 0x840);
    EXPECT_EQ(board.backlight.llLast(0x4004B601UL), 255);
}

TEST(SimDevices, InputsSetOnTheBoardAreRead)
{
    BoardSim::CSimBoard board;
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        board.temp0.m_auiWords[0] = 1;
        board.temp0.m_auiWords[3] = 2980;
        board.temp1.m_auiWords[3] = 2500;
        board.impStatus.m_auiWords[3] = 3;
        board.powerKey.m_uiWord = 1;
    }
    // The word is in tenths of a kelvin and the offset is 273: 2980 gives 298 - 273 = 25, and 2500
    // gives -23.
    EXPECT_FLOAT_EQ(LP::Temperature::readTemperature(0).fCelsius, 25.0f);
    EXPECT_FLOAT_EQ(LP::Temperature::readTemperature(1).fCelsius, -23.0f);
    EXPECT_EQ(LP::Temperature::readTemperature(2).uiWord0, 0U);
    EXPECT_EQ(LP::ImplementStatus::readState().iState, 3);
    // 2 means pressed and 1 not pressed; 0 is left for a device that cannot be opened, as the next
    // test shows.
    EXPECT_EQ(LP::PowerControl::getState(), 2);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        board.powerKey.m_uiBytes = 2; // a short read is "not pressed"
        board.temp0.m_failFrom = 0xB406UL;
        board.boardParam.m_strContent = "0";
    }
    EXPECT_EQ(LP::PowerControl::getState(), 1);
    LP::Temperature::setNotify(0, 7); // stops at the failing second request
    EXPECT_EQ(LP::Board::getVariant(), LP::Board::BramblewickVariant);
    std::lock_guard<std::mutex> lock(board.mutex());
    EXPECT_EQ(board.temp0.m_notifies[0xB405UL], 1);
    EXPECT_EQ(board.temp0.m_notifies[0xB407UL], 0);
}

TEST(SimDevices, MissingDeviceStaysClosedUntilItAppears)
{
    BoardSim::CSimBoard board;
    board.vRemoveDevice("/dev/vxpwrctrl");
    EXPECT_EQ(LP::PowerControl::getFd(), -1);
    EXPECT_EQ(LP::PowerControl::getState(), 0);
    ASSERT_TRUE(board.bRestoreDevice("/dev/vxpwrctrl"));
    // The failed open is not remembered, so the next call opens the device without any reset.
    EXPECT_NE(LP::PowerControl::getFd(), -1);
    EXPECT_EQ(LP::PowerControl::getState(), 1);
}

TEST(SimDevices, ClockIsTheBoardsOwn)
{
    BoardSim::CSimBoard board;
    tm t{};
    // tm counts years from 1900 and months from 0, so 124 and 4 are May 2024.
    t.tm_year = 124;
    t.tm_mon = 4;
    t.tm_mday = 2;
    t.tm_hour = 10;
    ASSERT_TRUE(SVFamily::bSetRtcTime(t));
    EXPECT_EQ(SVFamily::tGetRtcTime(), 1714644000); // 2024-05-02 10:00 UTC
    std::lock_guard<std::mutex> lock(board.mutex());
    EXPECT_EQ(board.rtc.m_iSets, 1);
}
