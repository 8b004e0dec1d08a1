/*
 * Waits on the GPS descriptor and turns what arrives into signals. Until the clock has been set, a
 * wake-up goes to syncSystemTime() and announces nothing; later ones go to bTakeRecords(), which
 * compares arrival stamps with the last ones kept. A one-second timer judges the same stamps to
 * report stale streams, and runs from construction on, before the clock is set too. The descriptor
 * and the timing figures are file-wide, so they outlive a GpsNotifier.
 */
#include "HardwareQt/GpsNotifier.h"

#include "Platform/BoardDevices.h"
#include "Platform/DeviceIo.h"
#include "Tools/CheckedConnection.h"
#include "Tools/HostPaths.h"
#include "LibSVFamily/SvFamily.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/ServiceRoot.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sys/time.h>

namespace LibPlatformHardware
{
namespace
{
// Serves both ways: a record must be younger than this to be taken, and a stream counts as lost
// once its last record is older.
constexpr double MAX_AGE_S = 2.0;
// How long fresh GGA records may arrive without a ZDA before the clock is set from GGA, which
// gives a time of day but no date.
constexpr double SYNC_GGA_WAIT_S = 16.0;
// A receiver sending without pause must not keep the event loop here.
constexpr int MAX_READ_ROUNDS = 4;

int g_iGpsFd = -1;

// Opens on first use and keeps the result; a failed open leaves -1, so the next call tries again.
int iGpsFd()
{
    if (g_iGpsFd == -1)
        g_iGpsFd = SVFamily::GPS::iGetFd();
    return g_iGpsFd;
}

// For present-day dates a double still resolves less than a microsecond, so the fraction survives.
double dSeconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Ages are on the wall clock, so stepping the clock shifts them at once. A stamp still at zero
// yields the whole time since 1970, which is how a stream that never arrived reads as stale.
double dAge(const timeval& stamp) { return dSeconds(SvClock::wallNow()) - dSeconds(stamp); }

double dAge(const SVFamily::STimeval32& stamp) { return dAge(SVFamily::stToTimeval(stamp)); }

// The arrival stamp is a record's identity: an equal one means the record was already announced.
bool bSame(const timeval& a, const SVFamily::STimeval32& b) { return a.tv_sec == b.tv_sec && a.tv_usec == b.tv_usec; }

QString strUtc(const timeval& t)
{
    // The text date form without a zone name: the caller says " UTC".
    return QDateTime::fromSecsSinceEpoch(t.tv_sec, Qt::UTC).toString("ddd MMM d hh:mm:ss yyyy");
}

} // namespace

// The simulated board reports itself as console hardware, so it is recognised by its device
// stand-ins, as the power-off path does: setting the clock there would move the host's clock to
// the recorded drive's date.
bool bSetsRealClock()
{
    if (!LibPlatform::Board::isTarget() || LibPlatform::Device::bIsSimulated())
        return false;
    // An empty variable counts as unset.
    const char* root = std::getenv(HostPaths::ENV_DEVICE_ROOT);
    return !(root && *root);
}

namespace
{
// Decides on each call whether to touch the real clock; when it must not, the request goes to the
// recorder, which reports success.
class BoardClockSetter : public ISystemClockSetter
{
public:
    bool bSetSystemTime(const timeval& tv) override
    {
        if (!bSetsRealClock())
            return m_recorder.bSetSystemTime(tv);
        return ::settimeofday(&tv, nullptr) == 0;
    }

private:
    RecordingClockSetter m_recorder;
};

// The window fields start again after each printed line; llTotal, dOverallMax and llPrints run on
// for the life of the process.
struct STimingStats
{
    long long llTotal = 0;
    long long llWindow = 0;
    double dWindowSum = 0;
    double dWindowMax = 0;
    double dOverallMax = 0;
    SvClock::MonoTime lastPrint{};
    long long llPrints = 0;
};
STimingStats g_timing;
} // namespace

// m_notifier is built from iGpsFd() before the body runs, so the body can test g_iGpsFd for the
// outcome of that open.
GpsNotifier::GpsNotifier(ISystemClockSetter* clockSetter)
    : QObject(nullptr), m_notifier(iGpsFd(), QSocketNotifier::Read), m_pClockSetter(clockSetter)
{
    if (g_iGpsFd == -1)
    {
        Diagnostics::console() << "Could not open GPS socket.  Was /dev/svgps created?" << std::endl;
        SV_FAIL("Couldn't open  GPS Socket");
    }
    svCheckConnected(connect(&m_notifier, &QSocketNotifier::activated, this,
                             [this](QSocketDescriptor fd, QSocketNotifier::Type)
                             { handleNewData(static_cast<int>(fd)); }));
    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(1000);
    svCheckConnected(connect(m_pTimer, &QTimer::timeout, this, &GpsNotifier::doPeriodicActions));
    m_pTimer->start();
    // Starting as known with quality 0 means that neither a first fix of quality 0 nor a missing
    // stream announces a quality change.
    m_bQualityKnown = true;
    m_iQuality = 0;
}

GpsNotifier::~GpsNotifier()
{
    disconnect();
}

ISystemClockSetter& GpsNotifier::setter()
{
    // Built on the first call and shared by all instances, it lasts until the process ends.
    static BoardClockSetter board;
    return m_pClockSetter ? *m_pClockSetter : board;
}

bool GpsNotifier::haveGga() const { return dAge(m_lastGga) <= MAX_AGE_S; }
bool GpsNotifier::haveVtg() const { return dAge(m_lastVtg) <= MAX_AGE_S; }
bool GpsNotifier::haveZda() const { return dAge(m_lastZda) <= MAX_AGE_S; }

void GpsNotifier::handleNewData(int)
{
    if (!m_bSynchronised)
    {
        // The wake-up that sets the clock announces no record; announcing begins with the next
        // one.
        m_bSynchronised = syncSystemTime();
        return;
    }
    // While disabled, a slot that runs its own event loop cannot re-enter here through the
    // notifier.
    m_notifier.setEnabled(false);
    // Any record read clears the device's "new sentence" readiness, so a fix that comes while the
    // last one is handled is only seen by reading again: read until a round brings nothing new.
    for (int round = 0; round < MAX_READ_ROUNDS && bTakeRecords(); ++round)
    {
    }
    m_notifier.setEnabled(true);
}

// A record counts as new when it can be read, its stamp differs from the last one and it is
// younger than MAX_AGE_S. The stamp is stored before the signal goes out, so a slot that asks
// haveGga() already sees the stream as present.
bool GpsNotifier::bTakeRecords()
{
    bool bNew = false;
    SVFamily::GPS::SGGA gga{};
    if (SVFamily::GPS::bGetGga(gga) && !bSame(m_lastGga, gga.stArrival) && dAge(gga.stArrival) < MAX_AGE_S)
    {
        bNew = true;
        m_lastGga = SVFamily::stToTimeval(gga.stArrival);
        const auto start = SvClock::now();
        emit newGga(gga);
        // The time covers slots that run directly within the emit; queued ones run later and are
        // not in it.
        logGgaTiming(std::chrono::duration<double>(SvClock::now() - start).count());
        if (!m_bQualityKnown || m_iQuality != gga.iQuality)
        {
            m_bQualityKnown = true;
            m_iQuality = gga.iQuality;
            emit ggaQualityChanged(gga.iQuality);
        }
    }
    SVFamily::GPS::SVTG vtg{};
    if (SVFamily::GPS::bGetVelocity(vtg) && !bSame(m_lastVtg, vtg.stArrival) && dAge(vtg.stArrival) < MAX_AGE_S)
    {
        bNew = true;
        m_lastVtg = SVFamily::stToTimeval(vtg.stArrival);
        emit newVtg(vtg);
    }
    SVFamily::GPS::SZDA zda{};
    if (SVFamily::GPS::bGetTime(zda) && !bSame(m_lastZda, zda.stArrival) && dAge(zda.stArrival) < MAX_AGE_S)
    {
        bNew = true;
        m_lastZda = SVFamily::stToTimeval(zda.stArrival);
        emit newZda(zda);
    }
    return bNew;
}

// The lost signals repeat each second while a stream stays stale, whereas the fall to quality 0 is
// announced once.
void GpsNotifier::doPeriodicActions()
{
    if (dAge(m_lastGga) > MAX_AGE_S)
    {
        emit lostGga();
        if (!m_bQualityKnown || m_iQuality != 0)
        {
            m_bQualityKnown = true;
            m_iQuality = 0;
            emit ggaQualityChanged(0);
        }
    }
    if (dAge(m_lastVtg) > MAX_AGE_S)
        emit lostVtg();
    if (dAge(m_lastZda) > MAX_AGE_S)
        emit lostZda();
}

// The old time must be passed in because the clock has moved by now. The new time is read from the
// clock, not from the request, so a merely recorded request shows no jump.
void GpsNotifier::vLogClockChange(const char* source, const timeval& was)
{
    auto& out = Diagnostics::console();
    out << "$DUDO,Sync time using " << source << std::endl;
    out << "$DUDO,Time was:         " << strUtc(was).toStdString() << " UTC" << std::endl;
    out << "$DUDO,Time changed to:  " << strUtc(SvClock::wallNow()).toStdString() << " UTC" << std::endl;
}

// With the clock at 00:00:10 and a fix at 23:59:50, the first guess lies 86380 s ahead; a day
// earlier is 20 s away and wins.
time_t GpsNotifier::tGgaToSystemTime(const timeval& fixTime, time_t now)
{
    const long long s = static_cast<long long>(std::floor(dSeconds(fixTime)));
    // Adding a day before the second modulo keeps the result in 0..86399 for negative input too.
    const long long secondOfDay = ((s % 86400) + 86400) % 86400;
    const long long midnight = static_cast<long long>(now) - ((static_cast<long long>(now) % 86400) + 86400) % 86400;
    // A fix just before or after midnight belongs to the day that puts it nearest the clock.
    long long best = midnight + secondOfDay;
    // Both candidates are worked out from the first guess before the loop changes it. The strict
    // comparison keeps the clock's own day when two dates are equally near.
    for (long long cand : {best - 86400, best + 86400})
        if (std::llabs(cand - now) < std::llabs(best - now))
            best = cand;
    return static_cast<time_t>(best);
}

// ZDA goes first because it carries the full date. Returns true once a time has been handed to the
// setter, which ends the synchronising phase in handleNewData().
bool GpsNotifier::syncSystemTime()
{
    bool bSet = false;
    SVFamily::GPS::SZDA zda{};
    SVFamily::GPS::SGGA gga{};
    if (SVFamily::GPS::bGetTime(zda) && dAge(zda.stArrival) < MAX_AGE_S)
    {
        const timeval was = SvClock::wallNow();
        setter().bSetSystemTime(SVFamily::stToTimeval(zda.stUtc));
        vLogClockChange("ZDA", was);
        bSet = true;
    }
    else if (SVFamily::GPS::bGetGga(gga) && dAge(gga.stArrival) < MAX_AGE_S)
    {
        // Kept on the monotonic clock, so wall clock changes do not distort the wait. It is set
        // once: a gap in the GGA stream does not restart it.
        if (!m_firstFreshGga)
            m_firstFreshGga = SvClock::now();
        if (std::chrono::duration<double>(SvClock::now() - *m_firstFreshGga).count() > SYNC_GGA_WAIT_S)
        {
            const timeval was = SvClock::wallNow();
            timeval tv{};
            tv.tv_sec = tGgaToSystemTime(SVFamily::stToTimeval(gga.stFixTime), was.tv_sec);
            setter().bSetSystemTime(tv);
            vLogClockChange("GGA", was);
            bSet = true;
        }
    }
    // Done on each call, whether or not a time was set; the clock is read again so that a change
    // made above is included.
    const time_t now = SvClock::wallNow().tv_sec;
    tm utc{};
    if (gmtime_r(&now, &utc))
        SVFamily::bSetRtcTime(utc);
    return bSet;
}

void GpsNotifier::logGgaTiming(double dElapsed)
{
    auto& t = g_timing;
    // The first five samples stay out of both maxima, though they still count in the mean.
    if (t.llTotal > 4)
    {
        t.dOverallMax = std::max(t.dOverallMax, dElapsed);
        t.dWindowMax = std::max(t.dWindowMax, dElapsed);
    }
    const auto now = SvClock::now();
    // The first sample starts the ten-second interval, so it never prints a line itself.
    if (t.llTotal == 0)
        t.lastPrint = now;
    ++t.llTotal;
    ++t.llWindow;
    t.dWindowSum += dElapsed;
    if (std::chrono::duration<double>(now - t.lastPrint).count() <= 10.0)
        return;
    t.lastPrint = now;
    // Called with false to read the figures, and with true after printing to start a new window;
    // without a source the defaults are printed.
    const SRenderTiming r = m_renderTiming ? m_renderTiming(false) : SRenderTiming{};
    auto& out = Diagnostics::console();
    const timeval wall = SvClock::wallNow();
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(wall.tv_sec) * 1000 + wall.tv_usec / 1000, Qt::UTC);
    out << "$DUDO," << dt.toString("dd-MM-yyyy,hh:mm:ss.zzz").toStdString() << std::endl;
    // The console stream is shared, so its number format is restored after the line.
    const auto flags = out.flags();
    const auto precision = out.precision();
    // llWindow was raised above and is at least 1 here. For example, 100 fixes taking 0.5 s
    // together print a mean of 0.005.
    out << std::fixed << std::setprecision(3) << "$DUDO," << t.llWindow << ",NewGGA=" << t.dWindowSum / t.llWindow
        << "," << t.dWindowMax << "," << t.dOverallMax << ",Gfx=" << r.dFramesPerSecond << ",ren=" << r.dMeanRender
        << ",flsh=" << r.dMeanFlush << ",AR=" << r.dAppliedUpdate << "," << std::endl;
    out.flags(flags);
    out.precision(precision);
    // The frame buffer kind follows the first line and then each tenth one after it.
    if (t.llPrints % 10 == 0)
        out << "$DUDO," << r.strFrameBufferKind << std::endl;
    t.dWindowMax = 0;
    t.dWindowSum = 0;
    t.llWindow = 0;
    if (m_renderTiming)
        m_renderTiming(true);
    ++t.llPrints;
}

GpsNotifier* gpsNotifier()
{
    return &Services::service<GpsNotifier>("LibPlatformHardware::gpsNotifier");
}
} // namespace LibPlatformHardware
