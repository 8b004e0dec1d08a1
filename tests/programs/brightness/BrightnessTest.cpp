// The backlight tool run as a process against the simulated board.
#include "Platform/DeviceIo.h"
#include "Platform/backlight_svbacklight.h"
#include "ProgramProcess.h"
#include "boardsim/SimBoard.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
// The board counts writes and keeps the last value by this request code.
const unsigned long SET = LibPlatform::Backlight::SVBKLT_IOCT_SET;

const std::string USAGE = std::string("Usage: ") + BRIGHTNESS_PROGRAM + " brightness              \n" +
                          "   where brightness is 0 to 100   \n";

ProgramProcess::SResult brightness(const std::vector<std::string>& args, const ProgramProcess::EnvChanges& env = {})
{
    return ProgramProcess::run(BRIGHTNESS_PROGRAM, args, env);
}
} // namespace

TEST(Brightness, LevelReachesTheBacklightDevice)
{
    BoardSim::CSimBoard board;
    struct Case
    {
        const char* arg;
        long long device;
    };
    // The number is held to 0 to 100, then scaled to 0 to 255 with the fraction dropped: 75 gives
    // 191.25, so 191, and 12abc is read as 12, which gives 30.6, so 30. 2147483648 must end at the
    // top; wrapped to a signed 32-bit number it would be negative and give 0.
    const Case cases[] = {
        {"50", 127}, {"0", 0},      {"100", 255},         {"150", 255},        {"75", 191},
        {"abc", 0},  {"12abc", 30}, {"  +20", 51},        {"-20", 0},          {"1", 2},
        {"", 0},     {"99", 252},   {"99999999999", 255}, {"-99999999999", 0}, {"2147483648", 255},
    };
    // The board's count runs on over all the cases, so raising this by one per run proves exactly
    // one write each, even where the value equals the one before.
    int writes = 0;
    for (const Case& c : cases)
    {
        const ProgramProcess::SResult r = brightness({c.arg});
        EXPECT_TRUE(r.bExited) << c.arg;
        EXPECT_EQ(r.iExit, 0) << c.arg;
        EXPECT_EQ(r.out, "") << c.arg;
        EXPECT_EQ(r.err, "") << c.arg;
        // The lock is taken after the program has ended and covers just the two reads of the
        // board's state.
        std::lock_guard<std::mutex> lock(board.mutex());
        EXPECT_EQ(board.backlight.iWrites(SET), ++writes) << c.arg;
        EXPECT_EQ(board.backlight.llLast(SET), c.device) << c.arg;
    }
}

TEST(Brightness, WrongArgumentCountPrintsTheUsage)
{
    BoardSim::CSimBoard board;
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"50", "60"}})
    {
        const ProgramProcess::SResult r = brightness(args);
        // The usage goes to standard output although the exit code is 1.
        EXPECT_EQ(r.iExit, 1) << args.size();
        EXPECT_EQ(r.out, USAGE) << args.size();
    }
    std::lock_guard<std::mutex> lock(board.mutex());
    // Neither wrong call may have touched the device.
    EXPECT_EQ(board.backlight.iWrites(SET), 0);
}

TEST(Brightness, MissingDeviceIsReportedAndStillEndsWithZero)
{
    // No board: the device path lies under the sandbox's empty device folder.
    const ProgramProcess::SResult r = brightness({"50"}, {{LibPlatform::Device::ENV_BOARDSIM, std::nullopt}});
    // The exit code does not show the failure, so the message on standard error is the one sign of
    // it.
    EXPECT_EQ(r.iExit, 0);
    EXPECT_NE(r.err.find("open(SV_BACKLIGHT_DEVICE_FILE)"), std::string::npos) << r.err;
}
