// speedd as a process on the board daemon, its frames read back from the trace with python3-can.
#include "CanProcess.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SpeeddProcessTestFile {

using CanTest::CChild;

namespace
{
const std::string kId = "18EFFFC0";

struct SSpeed
{
    double t;
    unsigned speed;
    unsigned long distance;
};

std::vector<SSpeed> speedFrames(const std::string& trace)
{
    std::vector<SSpeed> out;
    for (const CanTest::SFrame& f : CanTest::frames(trace))
    {
        EXPECT_EQ(f.id, 0x18EFFFC0u);
        EXPECT_TRUE(f.extended);
        if (f.data.size() != 7 || f.data[0] != 10)
        {
            ADD_FAILURE() << "not a ground-speed frame";
            continue;
        }
        const unsigned speed = f.data[1] | (f.data[2] << 8u);
        const unsigned long distance =
            f.data[3] | (f.data[4] << 8u) | (f.data[5] << 16u) | (static_cast<unsigned long>(f.data[6]) << 24u);
        out.push_back({f.t, speed, distance});
    }
    return out;
}
} // namespace

TEST(SpeeddProcess, WithoutGpsSendsTheMarkersEveryTenthOfASecond)
{
    CanTest::CBoard board;
    ASSERT_TRUE(board.bReady());
    CChild speedd({SV_SPEEDD, "-n"});
    ASSERT_TRUE(speedd.bStarted());
    EXPECT_TRUE(TestEnv::bEventually([&] { return board.iTraced(kId) >= 8; }));
    EXPECT_TRUE(speedd.bStop());
    EXPECT_EQ(speedd.strOut(), "");

    const std::vector<SSpeed> f = speedFrames(board.trace());
    ASSERT_GE(f.size(), 8u);
    std::vector<double> gaps;
    for (size_t i = 0; i < f.size(); ++i)
    {
        EXPECT_EQ(f[i].speed, 0xFFFFu);
        EXPECT_EQ(f[i].distance, 0xFFFFFFFFul);
        if (i > 0)
            gaps.push_back(f[i].t - f[i - 1].t);
    }
    // The period is a least wait: a loaded machine makes gaps longer, never much shorter.
    std::sort(gaps.begin(), gaps.end());
    EXPECT_GE(gaps[gaps.size() / 2], 0.095);
    EXPECT_GE(gaps.front(), 0.05);
}

TEST(SpeeddProcess, SpeedFromTheReplayedDriveAndADistanceThatOnlyGrows)
{
    // Two seconds at 1 m/s, two at 0.2 m/s (under the cut-off), then nothing.
    const std::string drive = CanTest::strWriteDrive("speed.nmea", {{20, 1.0}, {20, 0.2}});
    CanTest::CBoard board(drive);
    ASSERT_TRUE(board.bReady());
    CChild speedd({SV_SPEEDD, "-n"});
    ASSERT_TRUE(speedd.bStarted());
    // Until well after the records have gone stale (2 s after the last).
    EXPECT_TRUE(TestEnv::bEventually([&] { return board.iTraced(kId) >= 75; }, std::chrono::seconds(60)));
    EXPECT_TRUE(speedd.bStop());

    const std::vector<SSpeed> f = speedFrames(board.trace());
    size_t firstFast = f.size(), firstZero = f.size(), lastValid = 0;
    unsigned long distance = 0;
    bool distanceValid = false;
    for (size_t i = 0; i < f.size(); ++i)
    {
        if (f[i].speed == 1000 && firstFast == f.size())
            firstFast = i;
        if (f[i].speed == 0 && firstFast < i && firstZero == f.size())
            firstZero = i;
        if (f[i].speed != 0xFFFF)
            lastValid = i;
        // Once valid, the distance stays valid and never goes back.
        if (distanceValid)
        {
            EXPECT_NE(f[i].distance, 0xFFFFFFFFul) << i;
            EXPECT_GE(f[i].distance, distance) << i;
        }
        if (f[i].distance != 0xFFFFFFFFul)
        {
            distanceValid = true;
            distance = f[i].distance;
        }
    }
    EXPECT_LT(firstFast, f.size());
    EXPECT_LT(firstZero, f.size());
    // At the end the records are stale: no speed, the distance kept (up to 2.4 m driven).
    EXPECT_EQ(f.back().speed, 0xFFFFu);
    EXPECT_LT(lastValid + 5, f.size());
    EXPECT_TRUE(distanceValid);
    EXPECT_GT(distance, 1000ul);
    EXPECT_LE(distance, 2500ul);
}

TEST(SpeeddProcess, OptionsAndUsage)
{
    const std::string usage = std::string("Usage: ") + SV_SPEEDD +
                              " [-n]       \n"
                              "   -n    Don't detach                  \n"
                              "   -v #  Vehicle min op speed (m/s)    \n"
                              "   -c #  CANbus low speed cutoff (m/s) \n";
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const std::string refused = std::string(SV_SPEEDD) + ": -v ";
    const Case cases[] = {
        {{"-h"}, 0, usage, ""},
        {{"-x"}, 1, usage, ""},
        {{"-n", "-v"}, 1, usage, ""},
        // Outside what the vehicle model takes: refused with a message, not an abort.
        {{"-n", "-v", "2"}, 1, "", refused + "2: the vehicle min op speed must lie above 0.05 and below 1.0 m/s\n"},
        {{"-n", "-v", "abc"}, 1, "", refused + "0: the vehicle min op speed must lie above 0.05 and below 1.0 m/s\n"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> argv{SV_SPEEDD};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CChild p(argv);
        EXPECT_EQ(p.iWait(), c.status) << c.args.back();
        EXPECT_EQ(p.strOut(), c.out);
        EXPECT_EQ(p.strErr(), c.err);
    }
}

}  // namespace SpeeddProcessTestFile
