// corvane as a process on the board daemon: a replayed drive in, the steering commands read back
// from the trace with python3-can.
#include "CanProcess.h"
#include "PythonOracle.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace CorvaneProcessTestFile {

using CanTest::CChild;

namespace
{
const std::string kId = "18EFD0C0";

// Times of the steering commands in the trace so far.
std::vector<double> commandTimes(const std::string& trace)
{
    std::istringstream in(TestEnv::readFile(trace));
    std::vector<double> t;
    std::string line;
    while (std::getline(in, line))
        if (line.size() > 1 && line.find(" " + kId + "#") != std::string::npos)
            t.push_back(std::stod(line.substr(1)));
    return t;
}

// Frames after the first gap of at least minGap seconds; -1 while there is no such gap.
int framesAfterGap(const std::vector<double>& t, double minGap)
{
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i] - t[i - 1] >= minGap)
            return static_cast<int>(t.size() - i);
    return -1;
}
} // namespace

TEST(CorvaneProcess, EveryNewFixBecomesThreeCommandsAndFixlessRecordsNone)
{
    // 2 m/s east: three seconds with a fix, one second without one, then two seconds with.
    const std::string drive = CanTest::strWriteDrive("steer.nmea", {{30, 2.0, 2}, {10, 2.0, 0}, {20, 2.0, 2}});
    CanTest::CBoard board(drive);
    ASSERT_TRUE(board.bReady());
    CChild corvane({SV_CORVANE, "-n"});
    ASSERT_TRUE(corvane.bStarted());
    EXPECT_EQ(corvane.strReadLine(), "Starting corvane");
    EXPECT_TRUE(TestEnv::bEventually([&] { return framesAfterGap(commandTimes(board.trace()), 0.7) >= 45; },
                                     std::chrono::seconds(60)));
    EXPECT_TRUE(corvane.bStop());
    EXPECT_EQ(corvane.strOut(), "");

    // Each frame decoded by an outside reader: the command code and the float of bytes 1..4.
    const PythonOracle::SResult r = PythonOracle::runScript(
        "import sys, struct, can\n"
        "for m in can.CanutilsLogReader(sys.argv[1]):\n"
        "    d = bytes(m.data)\n"
        "    print('%X %d %d %.6f %d %.4f' % (m.arbitration_id, m.is_extended_id, len(d), m.timestamp, d[0],\n"
        "          struct.unpack('>I', d[1:5])[0] / 128.0 - 32128.0))\n",
        {board.trace()});
    ASSERT_TRUE(r.bOk());
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size() % 3, 0u);
    ASSERT_GE(lines.size(), 60u);
    int gaps = 0;
    double last = 0;
    const int codes[] = {17, 16, 18};
    for (size_t i = 0; i < lines.size(); ++i)
    {
        std::istringstream in(lines[i]);
        std::string id;
        int ext = 0, len = 0, code = 0;
        double t = 0, value = 0;
        in >> id >> ext >> len >> t >> code >> value;
        EXPECT_EQ(id, kId);
        EXPECT_EQ(ext, 1);
        EXPECT_EQ(len, 5);
        EXPECT_EQ(code, codes[i % 3]) << i;
        if (i > 0 && t - last >= 0.7)
            ++gaps;
        last = t;
        // Past the model's first fixes: east, 2 m/s, steady.
        if (i >= 9)
        {
            const double expected[] = {std::numbers::pi / 2, 2.0, 0.0};
            EXPECT_NEAR(value, expected[i % 3], 0.05) << lines[i];
        }
    }
    // The second without a fix sends nothing: a pause, and no more than one command set for each
    // of the 50 fixes that have a fix kind.
    EXPECT_GE(gaps, 1);
    EXPECT_LE(lines.size(), 3u * 50u);
}

TEST(CorvaneProcess, OptionsAndUsage)
{
    const std::string usage = std::string("Usage: ") + SV_CORVANE + " [-n]\n   -n  Don't detach \n";
    struct Case
    {
        std::vector<std::string> args;
        int status;
    };
    for (const Case& c : {Case{{"-h"}, 0}, Case{{"-x"}, 1}, Case{{"-n", "-q", "-z"}, 1}})
    {
        std::vector<std::string> argv{SV_CORVANE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        CChild p(argv);
        EXPECT_EQ(p.iWait(), c.status) << c.args.back();
        EXPECT_EQ(p.strOut(), "");
        EXPECT_EQ(p.strErr(), usage);
    }
    // Quiet and in the foreground: nothing at all is printed (operands change nothing).
    CanTest::CBoard board;
    ASSERT_TRUE(board.bReady());
    CChild quiet({SV_CORVANE, "-q", "-n", "operand"});
    EXPECT_EQ(quiet.strReadLine(500), "");
    EXPECT_TRUE(quiet.bStop());
    EXPECT_EQ(quiet.strOut(), "");
    EXPECT_EQ(quiet.strErr(), "");
}

}  // namespace CorvaneProcessTestFile
