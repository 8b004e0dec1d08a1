// Shared helpers of the field application model's tests: fixes in the drives' UTM zone, a
// recorder of every signal in emission order, and a straight drive at 10 fixes a second on a
// fake clock.
#pragma once

#include "AgData/AppliedRegions.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Tools/SvClock.h"

#include <QMetaMethod>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace ModelTest
{

// The drives' zone (data/drives/README.md): 14 north.
constexpr int kZone = 14;
constexpr double kE0 = 534927.385;
constexpr double kN0 = 4250273.097;

inline void vUseDriveZone()
{
    CPosition::iUTMZONE = kZone;
    CPosition::iUTMHEMISPHERE = CDefine::NORTH;
}

// A receiver fix at (east, north) of the working zone, msOfDay into the day.
inline CGPSPosition fixAt(double east, double north, int msOfDay, int quality = 2)
{
    CPosition p(CDefine::UTM, xyz(east, north, 0.0), timeval{}, CDefine::NOZONE, CDefine::NOQUADRANT);
    p.vSetMsOfDay(msOfDay);
    return CGPSPosition(p, quality);
}

// Every signal of an object, by name, in the order they came (one list across all signals, which
// separate spies cannot give). Connected by index and caught in qt_metacall, as QSignalSpy does.
// Recorders of several objects may share one list.
class SignalRecorder : public QObject
{
public:
    explicit SignalRecorder(QObject* source, std::vector<std::string>* shared = nullptr)
        : m_names(shared != nullptr ? *shared : names)
    {
        const QMetaObject* meta = source->metaObject();
        const int base = QObject::staticMetaObject.methodCount();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        {
            const QMetaMethod m = meta->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            QMetaObject::connect(source, i, this, base + static_cast<int>(m_signals.size()), Qt::DirectConnection);
            m_signals.push_back(m.name().toStdString());
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void** args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < static_cast<int>(m_signals.size()))
            m_names.push_back(m_signals[static_cast<size_t>(id)]);
        return -1;
    }

    int count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : names)
            n += s == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> names;

private:
    std::vector<std::string>& m_names;
    std::vector<std::string> m_signals;
};

// Drives the model in a straight line on a fake clock, 10 fixes a second.
class StraightDrive
{
public:
    StraightDrive(SvClock::FakeClock& clock, double east, double north, double bearing, double speed)
        : m_clock(clock), m_east(east), m_north(north), m_bearing(bearing), m_speed(speed)
    {
    }

    struct SOptions
    {
        int quality = 2;
        int periodMs = 100;
        bool noJob = false;
    };

    // n fixes; after each, the boom-section loop of the console: what the model wants is what the
    // modules report.
    void vDrive(int n, const SOptions& o, bool loopback = true)
    {
        FieldApplicationModel::Model& m = FieldApplicationModel::model();
        for (int i = 0; i < n; ++i)
        {
            m_clock.advance(std::chrono::milliseconds(100));
            m_ms += 100;
            m_east += std::sin(m_bearing) * m_speed * 0.1;
            m_north += std::cos(m_bearing) * m_speed * 0.1;
            m.updatePosition(fixAt(m_east, m_north, m_ms, o.quality), o.quality, 138, o.periodMs, o.noJob);
            if (loopback)
                m.boomPart().setReportedSectionStatus(m.boomPart().desiredSectionStatus());
        }
    }
    void vDrive(int n) { vDrive(n, SOptions{}); }
    // n fixes' worth of travel that the receiver never reports.
    void vSkip(int n)
    {
        m_clock.advance(std::chrono::milliseconds(100 * n));
        m_ms += 100 * n;
        m_east += std::sin(m_bearing) * m_speed * 0.1 * n;
        m_north += std::cos(m_bearing) * m_speed * 0.1 * n;
    }

    double east() const { return m_east; }
    double north() const { return m_north; }
    void vSetSpeed(double s) { m_speed = s; }
    // A turn by the given angle (radians, clockwise positive), 9 degrees a fix.
    void vTurn(double angle)
    {
        const double step = 9.0 * std::numbers::pi / 180.0;
        const int n = static_cast<int>(std::lround(std::fabs(angle) / step));
        for (int i = 0; i < n; ++i)
        {
            m_bearing += angle > 0.0 ? step : -step;
            vDrive(1);
        }
    }

private:
    SvClock::FakeClock& m_clock;
    double m_east;
    double m_north;
    double m_bearing;
    double m_speed;
    int m_ms = 36000000;
};

// The job data controller's part of the road: every fifth positionHandled the applied levels'
// new journal records go to their files (here: counted and dropped). Without it the journal grows
// until the store refuses more.
class JournalDrain
{
public:
    JournalDrain()
    {
        FieldApplicationModel::Model& m = FieldApplicationModel::model();
        m_connection = QObject::connect(&m, &FieldApplicationModel::Model::positionHandled, [this, &m] {
            if (++m_fixes % 5 != 0)
                return;
            AppliedRegions::AppliedRegions& store = m.coveragePart().appliedRegions();
            for (unsigned i = 0; i < store.count(); ++i)
            {
                m_buffer.clear();
                store.serializePendingDeltas(i, std::back_inserter(m_buffer));
                bytes += m_buffer.size();
            }
        });
    }
    ~JournalDrain() { QObject::disconnect(m_connection); }
    JournalDrain(const JournalDrain&) = delete;
    JournalDrain& operator=(const JournalDrain&) = delete;

    std::size_t bytes = 0;

private:
    QMetaObject::Connection m_connection;
    std::vector<std::uint8_t> m_buffer;
    int m_fixes = 0;
};

// The whole boom in one call, inside one deferral guard as the setting controller does it.
inline void vSetBoom(const std::vector<double>& widths)
{
    FieldApplicationModel::Model& m = FieldApplicationModel::model();
    FieldApplicationModel::Model::DeferUpdatePva guard;
    for (size_t i = 0; i < widths.size(); ++i)
        m.boomPart().setSectionWidth(static_cast<int>(i), widths[i]);
    m.boomPart().setBoomSections(static_cast<int>(widths.size()));
}

} // namespace ModelTest
