/*
 * Turns NMEA sentences into the records that the GPS driver's requests return. bFeed parses one
 * sentence, replaces the matching record and notifies the server. bReplay cuts a recording into
 * epochs, groups of lines sharing a time, which next and vRun pass to bFeed when they fall due.
 * iCommand changes the service and replay tool states, from which vApplySource derives the
 * recording to play. The model has no lock of its own and relies on the board lock.
 */
#include "boardsim/GpsModel.h"

#include "boardsim/Nmea.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

using namespace BoardSim;
namespace G = SVFamily::GPS;

namespace
{
std::string strBase(const std::string& p)
{
    const size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// Unknown values are empty in NMEA and short sentences lack trailing fields; both give the
// default.
double dField(const std::vector<std::string>& f, size_t i, double dflt = 0)
{
    if (i >= f.size() || f[i].empty())
        return dflt;
    return std::strtod(f[i].c_str(), nullptr);
}

int iField(const std::vector<std::string>& f, size_t i)
{
    if (i >= f.size() || f[i].empty())
        return 0;
    return std::atoi(f[i].c_str());
}

template <typename T> void vPut(std::vector<uint8_t>& io, const T& rec)
{
    io.resize(sizeof(T));
    std::memcpy(io.data(), &rec, sizeof(T));
}

// Only day.tv_sec is used, so day must fall on a whole second. Rounding can fill up the second:
// 12.9999997 gives 12 s and 1000000 us, which the carry turns into 13 s and 0 us.
SVFamily::STimeval32 stAdd(const timeval& day, double seconds)
{
    const double whole = std::floor(seconds);
    SVFamily::STimeval32 r{};
    r.tv_sec = static_cast<int32_t>(day.tv_sec + static_cast<time_t>(whole));
    r.tv_usec = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
    if (r.tv_usec >= 1000000)
    {
        r.tv_sec += 1;
        r.tv_usec -= 1000000;
    }
    return r;
}
} // namespace

CGpsModel::CGpsModel(CBoardServer& server) : m_server(server)
{
}

int CGpsModel::iIoctlValue(unsigned long request, uint64_t, int& err)
{
    switch (request)
    {
    case G::SVGPS_IOC_GETCOUNT:
        return m_iSentences;
    case G::SVGPS_IOC_GETRECEIVERTYPE:
        return m_iReceiverType;
    default:
        err = ENOTTY;
        return -1;
    }
}

int CGpsModel::iIoctlPtr(unsigned long request, std::vector<uint8_t>& io, int& err)
{
    switch (request)
    {
    case G::SVGPS_IOCG_GETLOCATION:
        vPut(io, m_stGga);
        return 0;
    case G::SVGPS_IOCG_GETTIME:
        vPut(io, m_stZda);
        return 0;
    case G::SVGPS_IOCG_GETVELOCITY:
        vPut(io, m_stVtg);
        return 0;
    case G::SVGPS_IOCG_GETCONFIG:
        vPut(io, m_stConfig);
        return 0;
    case G::SVGPS_IOCG_GET_RECEIVER_VER:
    {
        io.assign(G::RECEIVER_VER_SIZE, 0);
        // At most one byte less than the buffer is copied, so the zero fill still ends the string.
        std::memcpy(io.data(), m_strReceiverVersion.data(),
                    std::min(m_strReceiverVersion.size(), G::RECEIVER_VER_SIZE - 1));
        return 0;
    }
    default:
        err = ENOTTY;
        return -1;
    }
}

timeval CGpsModel::stDayStart() const
{
    // Until a valid ZDA has set the date, the host clock's UTC day stands in.
    if (m_bHaveDate)
        return m_stDate;
    timeval now = SvClock::wallNow();
    now.tv_sec -= now.tv_sec % 86400;
    now.tv_usec = 0;
    return now;
}

bool CGpsModel::bFeed(const std::string& line)
{
    const auto f = Nmea::fields(line);
    if (!f)
    {
        ++m_iRejected;
        return false;
    }
    const std::string type = Nmea::strType(*f);
    const SVFamily::STimeval32 arrival = SVFamily::stToTimeval32(SvClock::wallNow());
    if (type == "GGA")
    {
        const auto t = f->size() > 1 ? Nmea::secondsOfDay((*f)[1]) : std::nullopt;
        const auto lat = f->size() > 3 ? Nmea::degrees((*f)[2], (*f)[3]) : std::nullopt;
        const auto lon = f->size() > 5 ? Nmea::degrees((*f)[4], (*f)[5]) : std::nullopt;
        G::SGGA g{};
        // An unusable GGA still replaces the record, with ucValid 0, so a reader sees the loss of
        // the fix and not the old position.
        g.ucValid = (t && lat && lon) ? 1 : 0;
        g.stArrival = arrival;
        if (t)
            g.stFixTime = stAdd(stDayStart(), *t);
        g.dLatitude = lat.value_or(0);
        g.dLongitude = lon.value_or(0);
        g.iQuality = iField(*f, 6);
        g.iSatellites = iField(*f, 7);
        g.dHdop = dField(*f, 8);
        g.dAltitude = dField(*f, 9);
        g.iDiffPrn = iField(*f, 14);
        int interval = m_iDefaultIntervalMs;
        // Measured between GGA times: 45319.0 then 45319.1 gives 100 ms. Across midnight, 86399.9
        // to 0.0 is -86399.9, and adding 86400 gives 0.1 s. A repeated time or a gap above 10 s
        // falls back to the default.
        if (t && m_dLastGgaTime >= 0)
        {
            double d = *t - m_dLastGgaTime;
            if (d < 0)
                d += 86400;
            if (d > 0 && d <= 10)
                interval = static_cast<int>(std::lround(d * 1000));
        }
        if (t)
            m_dLastGgaTime = *t;
        g.iIntervalMs = interval;
        m_stGga = g;
    }
    else if (type == "VTG")
    {
        G::SDriverVelocity v{};
        v.ucValid = (f->size() > 7 && !(*f)[1].empty() && !(*f)[7].empty()) ? 1 : 0;
        v.stArrival = arrival;
        v.dCourseDeg = dField(*f, 1);
        // Field 7 holds km/h and the record m/s: 36 becomes 10.
        v.dSpeed = dField(*f, 7) / 3.6;
        v.iIntervalMs = m_stGga.iIntervalMs ? m_stGga.iIntervalMs : m_iDefaultIntervalMs;
        m_stVtg = v;
    }
    else if (type == "ZDA")
    {
        const auto t = f->size() > 1 ? Nmea::secondsOfDay((*f)[1]) : std::nullopt;
        const int day = iField(*f, 2), month = iField(*f, 3), year = iField(*f, 4);
        G::SZDA z{};
        z.stArrival = arrival;
        // A bad date or time stores a record with ucValid 0 but keeps the last good date for later
        // GGA fixes.
        if (t && day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1970)
        {
            tm d{};
            d.tm_mday = day;
            d.tm_mon = month - 1;
            d.tm_year = year - 1900;
            m_stDate.tv_sec = timegm(&d);
            m_stDate.tv_usec = 0;
            m_bHaveDate = true;
            z.ucValid = 1;
            z.stUtc = stAdd(m_stDate, *t);
        }
        m_stZda = z;
    }
    else
    {
        return true; // other sentences pass the driver by
    }
    // Reached only by the three stored types, so other sentences neither count nor notify.
    ++m_iSentences;
    m_server.vNotify(this);
    return true;
}

bool CGpsModel::bReplay(const std::string& file)
{
    m_epochs.clear();
    m_iNext = 0;
    std::ifstream in(file);
    std::string line;
    double first = -1, prev = -1, day = 0;
    while (std::getline(in, line))
    {
        const auto f = Nmea::fields(line);
        if (!f)
        {
            if (line.find_first_not_of(" \r\n\t") != std::string::npos)
                ++m_iRejected;
            continue;
        }
        const std::string type = Nmea::strType(*f);
        std::optional<double> t;
        if ((type == "GGA" || type == "ZDA") && f->size() > 1)
            t = Nmea::secondsOfDay((*f)[1]);
        if (t)
        {
            // A fall of more than half a day means midnight; a small step back does not. After
            // 86399.9 a time of 0.0 becomes 86400, 0.1 s later.
            if (prev >= 0 && *t + day < prev - 43200)
                day += 86400; // past midnight
            const double abs = *t + day;
            if (first < 0)
                first = abs;
            if (m_epochs.empty() || abs != prev)
                m_epochs.push_back({abs - first, {}});
            prev = abs;
        }
        // Lines without a usable time, such as VTG, join the current epoch; those before the first
        // time get an epoch of their own at offset 0.
        if (m_epochs.empty())
            m_epochs.push_back({0, {}});
        m_epochs.back().lines.push_back(line);
    }
    // Offsets count from here. The server thread may be waiting for another deadline, so it must
    // look again.
    m_start = SvClock::now();
    m_server.vWake();
    return !m_epochs.empty();
}

void CGpsModel::vStopReplay()
{
    m_epochs.clear();
    m_iNext = 0;
}

std::optional<SvClock::MonoTime> CGpsModel::next() const
{
    if (m_iNext >= m_epochs.size())
        return std::nullopt;
    return m_start + std::chrono::duration_cast<SvClock::Duration>(
                         std::chrono::duration<double>(m_epochs[m_iNext].dOffset));
}

void CGpsModel::vRun(SvClock::MonoTime now)
{
    for (;;)
    {
        // A late call catches up on every epoch already due. Deadlines come from m_start and not
        // from now, so delays do not add up.
        while (m_iNext < m_epochs.size())
        {
            auto when = next();
            if (!when || *when > now)
                return;
            for (const auto& l : m_epochs[m_iNext].lines)
                bFeed(l);
            m_server.vTimingMark("fix " + std::to_string(m_iNext));
            ++m_iNext;
        }
        // The demo goes on until the console restarts: the drive plays again from its start, one
        // fix interval after its last fix.
        if (m_eService != SERVICE_DEMO || m_epochs.empty())
            return;
        // With a last offset of 60.0 s and 100 ms, the next pass starts 60.1 s after this one did.
        // The interval must be above 0: a lone epoch at offset 0 would otherwise stay due and keep
        // this loop running forever.
        m_start += std::chrono::duration_cast<SvClock::Duration>(
            std::chrono::duration<double>(m_epochs.back().dOffset) + std::chrono::milliseconds(m_iDefaultIntervalMs));
        m_iNext = 0;
    }
}

// Drops what is playing first, so a stopped service, an empty file name or a demo without its tool
// leaves the receiver silent.
void CGpsModel::vApplySource()
{
    vStopReplay();
    if (m_eService == SERVICE_RECEIVER)
    {
        const std::string& file = m_iSelectorState == 0 ? m_strExternalFile : m_strInternalFile;
        if (!file.empty())
            bReplay(file);
    }
    else if (m_eService == SERVICE_DEMO && m_bReplayToolRunning)
    {
        bReplay(m_strDemoFile);
    }
}

// The result is an exit status as a shell reports it: 0 done, 1 failed, 127 unknown program.
int CGpsModel::iCommand(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return 127;
    const std::string prog = strBase(argv[0]);
    if (prog == "S96-tovrin" && argv.size() == 2)
    {
        if (argv[1] == "stop")
            m_eService = SERVICE_STOPPED;
        else if (argv[1] == "start" || argv[1] == "restart")
            m_eService = SERVICE_RECEIVER;
        else
            return 1;
        vApplySource();
        return 0;
    }
    if (prog == "killall" && argv.size() == 2 && argv[1] == "sarnet")
    {
        const bool was = m_bReplayToolRunning;
        m_bReplayToolRunning = false;
        if (m_eService == SERVICE_DEMO)
            vStopReplay();
        return was ? 0 : 1;
    }
    if (prog == "sarnet" && argv.size() == 3)
    {
        // Probed first, so a file that cannot be opened leaves a running demo alone. The tool and
        // the demo service may start in either order; the second one sets the drive going.
        std::ifstream probe(argv[1]);
        if (!probe)
            return 1;
        m_strDemoFile = argv[1];
        m_bReplayToolRunning = true;
        if (m_eService == SERVICE_DEMO)
            vApplySource();
        return 0;
    }
    // The simulated board's own demo mode: its receiver plays the drive, as the replay tool and
    // the service on the demo device would together; no helper program is involved.
    if (prog == "replay-demo" && argv.size() == 2)
    {
        std::ifstream probe(argv[1]);
        if (!probe)
            return 1;
        m_strDemoFile = argv[1];
        m_bReplayToolRunning = true;
        m_eService = SERVICE_DEMO;
        vApplySource();
        // A file that opens but holds no valid sentence gives 1, with the service already in demo
        // mode.
        return bReplaying() ? 0 : 1;
    }
    if (prog == "tovrin")
    {
        m_eService = SERVICE_DEMO;
        vApplySource();
        return 0;
    }
    return 127;
}
