/*
 * Runs child processes with their output on pipes and builds the board daemon's set-up on top of
 * that. A CBoard starts the daemon, waits for its ready line and then sets SV_BOARDSIM, so it must
 * exist before the programs that are to inherit the variable. Those run as CChild objects, whose
 * output is collected after they end. The remaining functions handle files: one writes a GPS drive
 * for the daemon to replay, the others read its trace.
 */
#include "CanProcess.h"

#include "ProgramProcess.h"
#include "PythonOracle.h"
#include "TestEnv.h"
#include "boardsim/Nmea.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace CanTest
{
CChild::CChild(const std::vector<std::string>& argv)
{
    // Close-on-exec, so a later child never holds this one's pipe ends open.
    int out[2], err[2];
    // On a failed pipe m_pid stays -1, so bStarted() is false and the other methods return at once
    // or give empty text.
    if (pipe2(out, O_CLOEXEC) != 0)
        return;
    if (pipe2(err, O_CLOEXEC) != 0)
    {
        // The members are not set yet, so the destructor would not close these.
        close(out[0]);
        close(out[1]);
        return;
    }
    ProgramProcess::SSpawn spawn;
    spawn.argv = argv;
    spawn.iOut = out[1];
    spawn.iErr = err[1];
    m_pid = ProgramProcess::pidSpawn(spawn);
    // The parent must give up its write ends, or the pipes would never report their end and
    // strDrain would wait for ever.
    close(out[1]);
    close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

CChild::~CChild()
{
    // The child is ended and collected before its pipes are closed, so it does not write into a
    // pipe without a reader.
    bStop();
    if (m_out != -1)
        close(m_out);
    if (m_err != -1)
        close(m_err);
}

// Reads byte by byte so that whatever follows the line stays in the pipe for the next call or for
// strOut. The time-out applies to each byte, not to the whole line, and a line cut short is
// returned as far as it came.
std::string CChild::strReadLine(int timeoutMs)
{
    std::string s;
    char c;
    for (;;)
    {
        pollfd p{m_out, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) != 1 || read(m_out, &c, 1) != 1 || c == '\n')
            return s;
        s.push_back(c);
    }
}

int CChild::iWait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    // A process can be collected once; later calls return the stored code.
    if (!m_bEnded)
    {
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        m_bEnded = true;
        m_iStatus = ProgramProcess::iExitCode(status);
    }
    return m_iStatus;
}

bool CChild::bStop()
{
    // Only iWait sets m_bEnded, so a child that exited by itself but was not waited for is still
    // signalled and gives true. Its process number stays reserved until waitpid, so the signal
    // cannot hit another process.
    if (m_pid <= 0 || m_bEnded)
        return false;
    kill(m_pid, SIGTERM);
    iWait();
    return true;
}

std::string CChild::strDrain(int fd)
{
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof(buf))) > 0)
        s.append(buf, static_cast<size_t>(n));
    return s;
}

std::string CChild::strOut()
{
    // After the wait the child has written all it will. Lines already taken by strReadLine are not
    // returned again.
    iWait();
    return strDrain(m_out);
}

std::string CChild::strErr()
{
    iWait();
    return strDrain(m_err);
}

namespace
{
std::vector<std::string> boardArgs(const std::string& folder, const std::string& trace, const std::string& gps)
{
    std::vector<std::string> a{SV_BOARDSIM_DAEMON, "--folder", folder, "--trace", trace};
    if (!gps.empty())
    {
        a.push_back("--gps");
        a.push_back(gps);
    }
    return a;
}
} // namespace

// m_folder and m_trace are declared before m_daemon in the class and so are set first; boardArgs
// reads both.
CBoard::CBoard(const std::string& gpsFile)
    : m_folder(TestEnv::root() + "/board"), m_trace(TestEnv::root() + "/can0.log"),
      m_daemon(boardArgs(m_folder, m_trace, gpsFile))
{
    // Waiting for the ready line keeps a test from starting a program before the daemon serves the
    // folder. Without it SV_BOARDSIM is left as it was.
    m_bReady = m_daemon.bStarted() && m_daemon.strReadLine() == "ready " + m_folder;
    if (m_bReady)
        setenv("SV_BOARDSIM", m_folder.c_str(), 1);
}

int CBoard::iTraced(const std::string& id) const
{
    std::istringstream in(TestEnv::readFile(m_trace));
    std::string line;
    int n = 0;
    // The space before and the # after make the whole identifier match, not a part of a longer one
    // or of the data. Letter case counts.
    while (std::getline(in, line))
        if (line.find(" " + id + "#") != std::string::npos)
            ++n;
    return n;
}

std::vector<SFrame> frames(const std::string& trace)
{
    const PythonOracle::SResult r = PythonOracle::runScript(
        "import sys, can\n"
        "for m in can.CanutilsLogReader(sys.argv[1]):\n"
        "    print('%.6f %X %d %s' % (m.timestamp, m.arbitration_id, m.is_extended_id, m.data.hex()))\n",
        {trace});
    std::vector<SFrame> out;
    // A failed script gives an empty list, the same as an empty trace.
    if (!r.bOk())
        return out;
    for (const std::string& line : r.lines())
    {
        std::istringstream in(line);
        SFrame f;
        std::string id, hex;
        int ext = 0;
        in >> f.t >> id >> ext >> hex;
        f.id = static_cast<uint32_t>(std::stoul(id, nullptr, 16));
        f.extended = ext != 0;
        // Two digits make a byte: 00ee00 gives 00, EE, 00. A frame without data leaves hex empty
        // and adds none.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            f.data.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        out.push_back(std::move(f));
    }
    return out;
}

namespace
{
// The checksum covers the text between $ and *, without either of them.
std::string sentence(const std::string& body)
{
    return "$" + body + "*" + BoardSim::Nmea::strChecksum(body) + "\r\n";
}
} // namespace

std::string strWriteDrive(const std::string& name, const std::vector<SLeg>& legs, double step)
{
    const std::string path = TestEnv::root() + "/" + name;
    std::ofstream out(path, std::ios::binary);
    const double lat = 48.0;
    // A degree of longitude shrinks with the cosine of the latitude: at 48 degrees it is about
    // 74.5 km.
    const double metresPerDegreeLon = 111320.0 * std::cos(lat * M_PI / 180.0);
    double east = 0;
    int i = 0;
    for (const SLeg& leg : legs)
        for (int k = 0; k < leg.fixes; ++k, ++i)
        {
            // The time comes from the running index, which is not reset between legs, so the clock
            // runs on and rounding does not add up: fix 35 at a step of 0.1 is 12:00:03.50.
            const double t = 12 * 3600 + i * step;
            const int hh = static_cast<int>(t / 3600), mm = static_cast<int>(std::fmod(t, 3600) / 60);
            const double ss = std::fmod(t, 60);
            const double lonMinutes = (11.0 + east / metresPerDegreeLon) * 60.0;
            char gga[160], vtg[96];
            std::snprintf(gga, sizeof(gga),
                          "GPGGA,%02d%02d%05.2f,4800.0000000,N,%03d%010.7f,E,%d,12,0.8,500.00,M,46.9,M,1.0,0131", hh,
                          mm, ss, static_cast<int>(lonMinutes / 60), std::fmod(lonMinutes, 60.0), leg.quality);
            // VTG carries knots and km/h: 2 m/s is 7.2 km/h, or 3.888 knots.
            std::snprintf(vtg, sizeof(vtg), "GPVTG,90.00,T,,M,%.3f,N,%.3f,K,D", leg.speed * 3.6 / 1.852,
                          leg.speed * 3.6);
            out << sentence(gga) << sentence(vtg);
            // Moving after the write puts the first fix at the start. Legs with quality 0 move as
            // well, so the position has advanced when the fix returns.
            east += leg.speed * step;
        }
    return path;
}
} // namespace CanTest
