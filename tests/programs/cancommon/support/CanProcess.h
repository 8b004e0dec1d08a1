// Runs CAN programs as processes on the board daemon's virtual bus: the daemon with its candump
// trace and GPS replay, the program under test with its output on pipes, NMEA drives written for
// a test, and the trace read back by python3-can.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace CanTest
{
// Bound of every wait for something that must come: generous, so a loaded machine never fails it.
constexpr int kWaitMs = 20000;

// A child process, ended with SIGTERM when the object goes (unless it ended already).
class CChild
{
public:
    // Standard output and standard error each on a pipe of their own.
    explicit CChild(const std::vector<std::string>& argv);
    ~CChild();
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    bool bStarted() const { return m_pid > 0; }
    // One line of standard output without its end; empty after the time-out or at the end.
    std::string strReadLine(int timeoutMs = kWaitMs);
    // Waits for the end: the exit code, -1 when killed by a signal.
    int iWait();
    // SIGTERM and wait; true when it was still running.
    bool bStop();
    // All of standard output and standard error, once the process has ended.
    std::string strOut();
    std::string strErr();

private:
    static std::string strDrain(int fd);
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_bEnded = false;
    int m_iStatus = -1;
    std::string m_outText;
};

// The board daemon with its trace in the sandbox; points this process's SV_BOARDSIM at it.
class CBoard
{
public:
    explicit CBoard(const std::string& gpsFile = std::string());
    const std::string& trace() const { return m_trace; }
    bool bReady() const { return m_bReady; }
    // Frames in the trace so far whose identifier (eight hexadecimal digits) is id.
    int iTraced(const std::string& id) const;

private:
    std::string m_folder;
    std::string m_trace;
    CChild m_daemon;
    bool m_bReady = false;
};

struct SFrame
{
    double t = 0;
    uint32_t id = 0;
    bool extended = false;
    std::vector<uint8_t> data;
};

// The frames of a candump log, as python3-can reads them.
std::vector<SFrame> frames(const std::string& trace);

// One GGA and one VTG sentence every step seconds, starting at 12:00:00 UTC near 48 N 11 E,
// going east at the given speed; quality is the GGA fix quality.
struct SLeg
{
    int fixes = 0;
    double speed = 0; // m/s
    int quality = 2;
};
std::string strWriteDrive(const std::string& name, const std::vector<SLeg>& legs, double step = 0.1);
} // namespace CanTest
