/*
 * Drives the light bar viewer from a settable model and the speed output viewer from plain
 * velocities. The bar is read back from the platform's LED mask and turned into a string of eleven
 * characters, and the speed from the last divisor request the simulated board recorded. The LED
 * mask is shared by the whole process, so the bit of each LED has to be worked out before a viewer
 * starts drawing.
 */
#include "Controllers/LightbarViewer.h"
#include "Controllers/SpeedOutputViewer.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "Geodetic/SpeedAndAngles.h"
#include "LibSVFamily/BoardRecords.h"
#include "LibSVFamily/SvFamily.h"
#include "Platform/BoardDevices.h"
#include "TestEnv.h"
#include "boardsim/SimBoard.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <numbers>

namespace LightbarSpeedTestFile {

using LibPlatformHardware::LightbarViewer;

namespace
{
// The viewer's whole view of guidance and job. Tests change the public fields between refreshes;
// the out parameters are filled even when the returned flag is false.
class CModel : public LibPlatformHardware::ILightbarModel
{
public:
    bool haveGuidance() const override { return guidance; }
    bool guidanceState(double& a, double& v, int& s, bool& applied) const override
    {
        a = 0;
        v = offset;
        s = side;
        applied = false;
        return guidance;
    }
    bool returnToPointDistanceAndBearing(double& b, double& d) const override
    {
        b = bearing;
        d = 10;
        return returnPoint;
    }
    double heading() const override { return headingRad; }
    int lightbarMode() const override { return mode; }
    int guidanceMode() const override { return gmode; }
    bool jobRunning() const override { return job; }

    bool guidance = true, returnPoint = true, job = true;
    double offset = 0, bearing = 0, headingRad = 0;
    int side = 1, mode = 2, gmode = 1;
};

// The device bits of each LED, as the platform library maps them.
std::vector<uint32_t> ledBits()
{
    std::vector<uint32_t> bits;
    for (int i = 0; i < LibPlatform::Leds::LED_COUNT; ++i)
    {
        // Clearing first leaves the bits of a single LED in the mask.
        LibPlatform::Leds::clearAll(0);
        LibPlatform::Leds::setLed(i, true, 0);
        bits.push_back(LibPlatform::Leds::uiMask());
    }
    LibPlatform::Leds::clearAll(0);
    return bits;
}

// The lit LEDs as text, LED 0 first: "..***......".
std::string strLit()
{
    // Worked out on the first call only. That call clears the bar, so tests call strLit() once
    // before building a viewer; otherwise it would wipe the display they want to read.
    static const std::vector<uint32_t> bits = ledBits();
    const uint32_t m = LibPlatform::Leds::uiMask();
    std::string s;
    for (uint32_t b : bits)
        s += (m & b) == b ? '*' : '.';
    return s;
}

class LightbarSpeedTest : public ::testing::Test
{
protected:
    SvClock::ScopedFakeClock clock;
    BoardSim::CSimBoard board;
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[2] = {m_arg0, nullptr};
    QCoreApplication app{m_argc, m_argv};
    CModel model;
};
} // namespace

TEST_F(LightbarSpeedTest, MasksFollowTheModeAndTheGuidance)
{
    (void)strLit();
    LightbarViewer bar(model);
    EXPECT_EQ(strLit(), ".....*.....");
    // With a step of 0.25, an offset of 0.75 is three steps: LEDs 2 to 5 light, counting from the
    // centre LED 5. An offset of 2.5 would be ten steps, but the bar stops at LED 0.
    ConfigSettings::LightBar::driveSensitivity()->setValue(0.25f);
    struct Case
    {
        const char* what;
        int mode, gmode;
        bool job;
        double offset;
        int side;
        bool toVehicle, single;
        double headingMinusBearing;
        const char* lit;
    };
    // A quarter turn moves the light two LEDs from the centre, to 7 or to 3 depending on its sign
    // and on drive to vehicle.
    const double q = std::numbers::pi / 2;
    const Case cases[] = {
        {"centre only", 0, 1, true, 0.75, 1, false, false, 0, ".....*....."},
        {"all on", 1, 1, true, 0.75, 1, false, false, 0, "***********"},
        {"no job: centre", 2, 1, false, 0.75, 1, false, false, 0, ".....*....."},
        {"bar from the centre", 2, 1, true, 0.75, 1, false, false, 0, "..****....."},
        {"single light", 2, 1, true, 0.75, 1, false, true, 0, "..*..*....."},
        {"drive to vehicle", 2, 1, true, 0.75, 1, true, false, 0, ".....****.."},
        {"other side", 2, 1, true, 0.75, 0, false, false, 0, ".....****.."},
        {"ten steps end at the bar's end", 2, 1, true, 2.5, 1, false, false, 0, "******....."},
        {"return point ahead", 2, 2, true, 0, 1, false, false, 0, ".....*....."},
        {"return point, quarter turn", 2, 2, true, 0, 1, false, false, q, ".......*..."},
        {"return point, quarter turn, to vehicle", 2, 2, true, 0, 1, true, false, q, "...*......."},
        {"return point, other way", 2, 2, true, 0, 1, false, false, -q, "...*......."},
        {"guidance mode none", 2, 0, true, 0, 1, false, false, 0, ".....*....."},
        {"unknown mode", 7, 1, true, 0, 1, false, false, 0, "..........."},
    };
    for (const auto& c : cases)
    {
        model.mode = c.mode;
        model.gmode = c.gmode;
        model.job = c.job;
        model.offset = c.offset;
        model.side = c.side;
        // Bearing and heading both start from 1.0 rather than zero, so a viewer using just one of
        // them instead of their difference would fail.
        model.bearing = 1.0;
        model.headingRad = 1.0 + c.headingMinusBearing;
        ConfigSettings::LightBar::driveToVehicle()->setValue(c.toVehicle);
        ConfigSettings::LightBar::singleGuideLight()->setValue(c.single);
        bar.refreshLightbar();
        EXPECT_EQ(strLit(), c.lit) << c.what;
    }
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        // The mask is only the library's copy; this shows that LED writes reached the device as
        // well.
        EXPECT_GT(board.leds.iWrites(LibPlatform::Leds::SVLED_IOCT_SETLEDS), 0);
    }
}

TEST_F(LightbarSpeedTest, AutomaticLineEndFlashesForFiveSeconds)
{
    // Mode 0 shows the centre alone, so the normal display cannot be mistaken for either flash
    // phase.
    model.mode = 0;
    (void)strLit();
    LightbarViewer bar(model);
    bar.notifyOfLineAutoTermination();
    // Samples fall at 60, 185, 310, 435 ms and so on: two in each 250 ms phase and none on a
    // change.
    clock.advance(std::chrono::milliseconds(60)); // samples between the phase changes
    std::string seen;
    for (int ms = 0; ms <= 5500; ms += 125)
    {
        bar.refreshLightbar();
        const std::string lit = strLit();
        seen += lit == "***********" ? 'X' : lit == "..........." ? '_' : lit == ".....*....." ? 'c' : '?';
        clock.advance(std::chrono::milliseconds(125));
    }
    // 250 ms on, 250 ms off for 5 s, then the mode's display again.
    std::string expected;
    // Ten periods of four samples cover 5 s. The loop takes 45 samples, and the 41st, at 5060 ms,
    // is the first of the five centre ones.
    for (int i = 0; i < 10; ++i)
        expected += "XX__";
    EXPECT_EQ(seen, expected + "ccccc");
}

TEST_F(LightbarSpeedTest, SpeedOutputFollowsUsableGpsAboveTheRadarMinimum)
{
    bool usable = true;
    vSetRadarSpeedMin(0.5);
    // The lambda captures usable by reference, so setting it to false later is seen without
    // rebuilding the viewer.
    LibPlatformHardware::SpeedOutputViewer speed([&] { return usable; });
    auto last = [&] {
        std::lock_guard<std::mutex> lock(board.mutex());
        return board.speed.llLast(SVFamily::Speed::SVSPEED_IOCT_DIVISOR);
    };
    EXPECT_EQ(last(), SVFamily::Speed::uiDivisor(0));
    speed.handleVelocity(3.2, 0.0);
    EXPECT_EQ(last(), SVFamily::Speed::uiDivisor(3.2f));
    speed.handleVelocity(0.4, 0.0); // under the radar minimum
    EXPECT_EQ(last(), SVFamily::Speed::uiDivisor(0));
    // Back to a nonzero speed first, so the zero expected at the end can only come from GPS being
    // unusable.
    speed.handleVelocity(3.2, 0.0);
    usable = false;
    speed.handleVelocity(3.2, 0.0);
    EXPECT_EQ(last(), SVFamily::Speed::uiDivisor(0));
}

}  // namespace LightbarSpeedTestFile
