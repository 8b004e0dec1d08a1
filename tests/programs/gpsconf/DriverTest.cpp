// The driver calls in-process against the simulated board, and the configurator's serial port.
#include "CSVFamilyComPort.h"
#include "GpsConf.h"

#include "LibSVFamily/SvGps.h"
#include "Tools/HostPaths.h"
#include "boardsim/SimBoard.h"
#include "simgps/GpsControlModel.h"

#include <gtest/gtest.h>

#include <mutex>

// Sends receiver versions and kinds through the in-process driver calls and checks both ends: the
// raw values that reached the simulated control device, and what the console's GPS functions then
// read back. Fields of the board and the control model are read under the board's mutex. A board
// with no control model attached supplies the failing case. The last test turns to the
// configurator's serial port: how device names map to port numbers, and which port brings a
// warning.
TEST(GpsConfDriver, VersionIsCutTo59AndZeroFilled)
{
    BoardSim::CSimBoard board;
    SimGps::CGpsControlModel control(board);
    ASSERT_TRUE(control.bAttached());
    const std::string longText(70, 'v');
    GpsConf::vSetDriverReceiverVersion(longText);
    {
        std::lock_guard<std::mutex> lock(board.mutex());
        // The version travels as a fixed block of 60 bytes, at most 59 characters and a closing
        // zero, so the text of 70 is cut after its 59th character.
        ASSERT_EQ(control.m_lastVersionBytes.size(), 60U);
        EXPECT_EQ(std::string(control.m_lastVersionBytes.begin(), control.m_lastVersionBytes.begin() + 59),
                  longText.substr(0, 59));
        EXPECT_EQ(control.m_lastVersionBytes[59], 0);
    }
    SVFamily::GPS::vOpen();
    EXPECT_EQ(SVFamily::GPS::strGetReceiverVersion(), longText.substr(0, 59));
    GpsConf::vSetDriverReceiverVersion("AB");
    std::lock_guard<std::mutex> lock(board.mutex());
    // Comparing the whole block shows that a short text leaves nothing of the longer one before
    // it: A, B, then 58 zeros.
    std::vector<uint8_t> expected(60, 0);
    expected[0] = 'A';
    expected[1] = 'B';
    EXPECT_EQ(control.m_lastVersionBytes, expected);
}

TEST(GpsConfDriver, KindReachesTheConsoleAsTheDriverType)
{
    BoardSim::CSimBoard board;
    SimGps::CGpsControlModel control(board);
    SVFamily::GPS::vOpen();
    struct Case
    {
        int iKind;
        int iDriver;
        bool bCsi;
    };
    for (const Case& c : {Case{CGPSConfigurer::Novatel, 4, false}, Case{CGPSConfigurer::CSI, 5, true},
                          Case{CGPSConfigurer::V1, 6, false}, Case{CGPSConfigurer::OEMStar, 7, false},
                          Case{CGPSConfigurer::OEMStarG, 8, false}, Case{CGPSConfigurer::Unknown, 2, false}})
    {
        GpsConf::vSetDriverReceiverType(c.iKind);
        {
            std::lock_guard<std::mutex> lock(board.mutex());
            EXPECT_EQ(board.gps.m_iReceiverType, c.iDriver) << c.iKind;
        }
        // The console numbers the kinds one lower than the driver does: Novatel is 4 on the board
        // and 3 here.
        EXPECT_EQ(SVFamily::GPS::eGetReceiverType(), c.iDriver - 1) << c.iKind;
        EXPECT_EQ(SVFamily::GPS::bIsCsiReceiver(), c.bCsi) << c.iKind;
    }
}

TEST(GpsConfDriver, FailedCallsGoToStandardError)
{
    // A board without the control device: the open fails where the real one would.
    BoardSim::CSimBoard board;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    GpsConf::vSetDriverReceiverVersion("1");
    GpsConf::vSetDriverReceiverType(CGPSConfigurer::CSI);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("open gps_ctl: "), 0U) << err;
    // The first message opens the output and the second must follow a line break, which proves
    // that both calls reported their own failure.
    EXPECT_NE(err.find("\nopen gps_ctl: "), std::string::npos) << err;
}

TEST(ConfiguratorPort, BoardNamesAndTheReservedPort)
{
    struct Case
    {
        std::string name;
        CComPort::EComPort ePort;
        bool bWarning;
    };
    for (const Case& c : {Case{"/dev/ttymxc0", CComPort::Com1, false}, Case{"/dev/ttymxc1", CComPort::Com2, false},
                          Case{"/dev/ttymxc2", CComPort::Com3, true}})
    {
        testing::internal::CaptureStdout();
        CSVFamilyComPort port(c.name);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(port.ePort(), c.ePort);
        EXPECT_EQ(out, c.bWarning ? "Warning:  Application opened the reserved RS232 port for the IOC8051\n" : "");
        EXPECT_EQ(port.pcGetDeviceName(), HostPaths::device(c.name));
        EXPECT_EQ(port.lGetBaudRate(), 9600);
    }
    // Near misses must not match either: another number, other letter case, a trailing blank, an
    // empty name.
    for (const char* pcName : {"/dev/ttymxc3", "/dev/TTYMXC0", "/dev/ttymxc0 ", "", "/dev/ttyUSB0"})
    {
        EXPECT_EQ(CSVFamilyComPort::ePortOfName(pcName), CComPort::NoPort) << pcName;
        EXPECT_FALSE(CSVFamilyComPort::bIsKnownName(pcName));
    }
    testing::internal::CaptureStdout();
    CSVFamilyComPort byNumber(CComPort::Com3);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("reserved RS232 port"), std::string::npos);
    CSVFamilyComPort bad(static_cast<CComPort::EComPort>(5));
    EXPECT_STREQ(bad.pcGetDeviceName(), "BadPort");
    // Output from the failed open is captured and dropped, as the result code is what counts here.
    testing::internal::CaptureStdout();
    EXPECT_NE(bad.iOpen(), I_RES_OK);
    testing::internal::GetCapturedStdout();
}
