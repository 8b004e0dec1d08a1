#include "Hardware/RCComPort.h"
#include "simserial/PtyPeer.h"

#include "Tools/HostPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{
// A port on the rate controller's default device, with a scripted peer behind it.
struct PtyPort : ::testing::Test
{
    SimSerial::PtyPeer peer{HostPaths::device("/dev/ttyspi0")};
    RCComPort port{CComPort::SpiCom1};

    void SetUp() override
    {
        ASSERT_TRUE(peer.bOk());
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(port.iOpen(), 0);
        ::testing::internal::GetCapturedStdout();
    }
};
} // namespace

TEST_F(PtyPort, ReadsTerminatedStrings)
{
    struct Case
    {
        std::string input;
        unsigned long max;
        int result;
        std::string read;
        unsigned long count;
        std::string left;
    };
    const Case cases[] = {
        {"AB\nC", 10, 0, "AB\n", 3, "C"},
        {"ABC", 3, I_RES_BUFFER_FULL, "AB", 2, "C"},
        {std::string("AB\0C", 4), 10, I_RES_NUL_RECEIVED, "AB", 2, "C"},
    };
    for (const Case& c : cases)
    {
        peer.vSend(c.input);
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        unsigned long n = 99;
        EXPECT_EQ(port.iReadTermString(buf, '\n', c.max, &n, 5000), c.result) << c.input;
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(std::string(buf), c.read);
        EXPECT_EQ(buf[n], '\0');
        // The rest stays on the line.
        std::string rest;
        char ch = 0;
        while (port.iReadChar(&ch, 0) == 0)
            rest += ch;
        EXPECT_EQ(rest, c.left);
    }
}

TEST_F(PtyPort, EmptyLineAndTimeouts)
{
    char ch = 0;
    EXPECT_EQ(port.iReadChar(&ch, 0), CComPort::I_RES_BUFFER_EMPTY);
    EXPECT_EQ(port.iReadChar(&ch, -1), I_RES_READ_FAILED);
    unsigned char uc = 0;
    EXPECT_EQ(port.iReadByte(&uc), I_RES_READ_FAILED);
    char buf[8];
    unsigned long n = 7;
    EXPECT_EQ(port.iReadTermString(buf, '\n', sizeof buf, &n, 0), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_STREQ(buf, "");

    peer.vSend("Z");
    ASSERT_EQ(port.iReadChar(&ch, 5000), 0);
    EXPECT_EQ(ch, 'Z');
}

TEST_F(PtyPort, WritesReachThePeer)
{
    unsigned long n = 0;
    EXPECT_EQ(port.iWriteString("hello", &n), 0);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(port.iWriteByte(0xF0), 0);
    const unsigned char frame[] = {1, 2, 3};
    EXPECT_EQ(port.iWriteByteBuffer(frame, 3, &n), 0);
    const std::vector<unsigned char> got = peer.takeBytes(9, 5000);
    EXPECT_EQ(got, (std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o', 0xF0, 1, 2, 3}));
}

TEST_F(PtyPort, BaudRatesMapOrAreRefused)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(port.iSetBaudRate(12345), I_RES_SETATTR_FAILED);
    EXPECT_EQ(port.iSetBaudRate(0), I_RES_SETATTR_FAILED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Couldn't map baud 12345\n");
    EXPECT_EQ(port.lGetBaudRate(), 9600);

    EXPECT_EQ(port.iSetBaudRate(19200), 0);
    termios t{};
    int fd = ::open(peer.terminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_NE(fd, -1);
    tcgetattr(fd, &t);
    EXPECT_EQ(cfgetospeed(&t), B19200);
    ::close(fd);
}

TEST_F(PtyPort, LineSettingsAreStoredAndAppliedAtOpen)
{
    ::testing::internal::CaptureStdout();
    port.iClose();
    EXPECT_EQ(port.iSetBaudRate(38400), 0); // closed: applied at the next open
    EXPECT_EQ(port.iSetParity(CComPort::EvenParity), 0);
    EXPECT_EQ(port.iSetWordLength(CComPort::Word7), 0);
    EXPECT_EQ(port.iSetStopBits(CComPort::TwoStopBits), 0);
    ASSERT_EQ(port.iOpen(), 0);
    ::testing::internal::GetCapturedStdout();
    int b = 0, p = 0, w = 0, s = 0;
    port.vGetSettings(&b, &p, &w, &s);
    EXPECT_EQ(b, 38400);
    EXPECT_EQ(p, 'E');
    EXPECT_EQ(w, 7);
    EXPECT_EQ(s, 2);

    termios t{};
    int fd = ::open(peer.terminalName().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_NE(fd, -1);
    tcgetattr(fd, &t);
    ::close(fd);
    EXPECT_EQ(cfgetispeed(&t), B38400);
    // A pseudo-terminal forces 8 bits without parity itself; the stop bits show what was applied.
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & ECHO); // still raw
}

TEST_F(PtyPort, CloseAndOperationsOnAClosedPort)
{
    const std::string dev = HostPaths::device("/dev/ttyspi0");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(port.iClose(), 0);
    EXPECT_EQ(port.iClose(), I_RES_CLOSE_FAILED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Closing " + dev + "\nclosed " + dev + "\nClosing " + dev +
                                                            "\nfailed to close " + dev + "\niRC = 101\n");
    char ch = 0;
    unsigned char uc = 0;
    unsigned long n = 0;
    char buf[4];
    EXPECT_EQ(port.iReadChar(&ch, 0), I_RES_PORT_NOT_OPEN);
    EXPECT_EQ(port.iReadByte(&uc), I_RES_READ_FAILED);
    EXPECT_EQ(port.iWriteByte(1), I_RES_PORT_NOT_OPEN);
    EXPECT_EQ(port.iWriteString("x", &n), I_RES_PORT_NOT_OPEN);
    EXPECT_EQ(port.iFlushRXBuffer(), I_RES_PORT_NOT_OPEN);
    EXPECT_EQ(port.iDrainTXBuffer(), 0);
    EXPECT_EQ(port.iReadTermString(buf, '\n', 4, &n, 0), I_RES_PORT_NOT_OPEN);
    EXPECT_TRUE(peer.takeAvailable().empty());
}

TEST_F(PtyPort, DrainCollectsBytesAndAPulledDeviceClosesThePort)
{
    peer.vSend("abc");
    ASSERT_TRUE(peer.bOk());
    // Wait for the bytes without a timing margin: they are on the line once a bounded read sees one.
    char ch = 0;
    ASSERT_EQ(port.iReadChar(&ch, 5000), 0);
    port.vPortToLocalBuffer();
    EXPECT_TRUE(port.bIsOpen());
    char out[8];
    port.buffer().vGetSample(out, 7);
    EXPECT_STREQ(out, "bc");

    peer.vHangUp();
    ::testing::internal::CaptureStdout();
    port.vPortToLocalBuffer();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(port.bIsOpen());
    EXPECT_NE(log.find("$DUDO,ERR,Serial port read failed"), std::string::npos) << log;
    EXPECT_EQ(port.iDrainTXBuffer(), 0);
}

TEST(SerialPort, OpenFailsWithoutADevice)
{
    RCComPort port(CComPort::NoPort);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(port.iOpen(), I_RES_OPEN_FAILED);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "failed to open UNRECOGNIZED_PORT\niRC = 100\n");
    EXPECT_FALSE(port.bIsOpen());
}

TEST(SerialPort, PortIdentityFromTheTtyVariable)
{
    struct Case
    {
        const char* tty;
        CComPort::EComPort port;
        const char* path;
    };
    const Case cases[] = {{nullptr, CComPort::SpiCom1, "/dev/ttyspi0"},  {"/dev/ttyS0", CComPort::Com1, "/dev/ttyS0"},
                          {"/dev/ttyS3", CComPort::Com4, "/dev/ttyS3"},  {"/dev/ttyUSB0", CComPort::UsbCom1, "/dev/ttyUSB0"},
                          {"/dev/ttyUSB1", CComPort::UsbCom2, "/dev/ttyUSB1"}, {"/dev/ttymxc0", CComPort::MxcCom1, "/dev/ttymxc0"},
                          {"/dev/ttyspi0", CComPort::SpiCom1, "/dev/ttyspi0"}, {"/dev/ttyS9", CComPort::NoPort, "UNRECOGNIZED_PORT"},
                          {"", CComPort::NoPort, "UNRECOGNIZED_PORT"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(RCComPort::ePortFromTty(c.tty), c.port) << (c.tty ? c.tty : "unset");
        EXPECT_STREQ(RCComPort::pcBoardPath(c.port), c.path);
    }
}

TEST(SerialPortDeathTest, UnsupportedOperationsStop)
{
    RCComPort port(CComPort::NoPort);
    EXPECT_DEATH(port.iSetRequestToSend(true), "Not Implemented Yet");
    EXPECT_DEATH(port.iGetModemStatus(), "Not Implemented Yet");
}
