// The console's one reader of the board GPS device: sets the system clock from the GPS once at
// start, then announces each fresh, not yet seen GGA, VTG and ZDA record, and every second the
// streams that have gone stale.
#pragma once

#include "LibSVFamily/SvGps.h"
#include "Tools/SvClock.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace LibPlatformHardware
{
// Sets the system clock. The board's one sets the real clock; elsewhere the host clock is never
// touched and the request is only remembered.
class ISystemClockSetter
{
public:
    virtual ~ISystemClockSetter() = default;
    virtual bool bSetSystemTime(const timeval& tv) = 0;
};

// True only on a real board; the default setter records instead when this is false.
bool bSetsRealClock();

class RecordingClockSetter : public ISystemClockSetter
{
public:
    bool bSetSystemTime(const timeval& tv) override
    {
        m_last = tv;
        ++m_iSets;
        return true;
    }
    std::optional<timeval> m_last;
    int m_iSets = 0;
};

// The figures the timing line adds from the map view and the guidance engine.
struct SRenderTiming
{
    double dFramesPerSecond = 0;
    double dMeanRender = 0;
    double dMeanFlush = 0;
    double dAppliedUpdate = 0;
    std::string strFrameBufferKind = "None";
};

class GpsNotifier : public QObject
{
    Q_OBJECT

public:
    // clockSetter: not owned; nullptr picks the board's or the recording one.
    explicit GpsNotifier(ISystemClockSetter* clockSetter = nullptr);
    ~GpsNotifier() override;

    bool haveGga() const;
    bool haveVtg() const;
    bool haveZda() const;

    bool bSynchronised() const { return m_bSynchronised; }
    bool syncSystemTime();
    void logGgaTiming(double dElapsed);

    // The map view and guidance engine hand in their timing figures once they exist.
    void vSetRenderTimingSource(std::function<SRenderTiming(bool bReset)> fn) { m_renderTiming = std::move(fn); }

    // The UTC time a GGA fix time of day gives: the date nearest to the clock's.
    static time_t tGgaToSystemTime(const timeval& fixTime, time_t now);

signals:
    void newGga(SVFamily::GPS::SGGA data);
    void newVtg(SVFamily::GPS::SVTG data);
    void newZda(SVFamily::GPS::SZDA data);
    void lostGga();
    void lostVtg();
    void lostZda();
    void ggaQualityChanged(int quality);

private slots:
    void handleNewData(int fd);
    void doPeriodicActions();

private:
    void vLogClockChange(const char* source, const timeval& was);
    ISystemClockSetter& setter();
    // Reads the three records and announces each new one; false when none was new.
    bool bTakeRecords();

    QSocketNotifier m_notifier;
    timeval m_lastGga{};
    timeval m_lastVtg{};
    timeval m_lastZda{};
    bool m_bSynchronised = false;
    bool m_bQualityKnown = true;
    int m_iQuality = 0;
    QTimer* m_pTimer = nullptr;
    ISystemClockSetter* m_pClockSetter;
    std::optional<SvClock::MonoTime> m_firstFreshGga;
    std::function<SRenderTiming(bool)> m_renderTiming;
};

GpsNotifier* gpsNotifier();
} // namespace LibPlatformHardware

Q_DECLARE_METATYPE(SVFamily::GPS::SGGA)
Q_DECLARE_METATYPE(SVFamily::GPS::SVTG)
Q_DECLARE_METATYPE(SVFamily::GPS::SZDA)
