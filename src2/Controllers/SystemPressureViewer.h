// Watches the system pressure against the alarm limits: one warning when it leaves the allowed
// range, cleared only once it is strictly back inside; reports whether the alarm is on.
#pragma once

#include <QObject>

namespace SystemPressure
{
class SystemPressureViewer : public QObject
{
    Q_OBJECT

public:
    SystemPressureViewer();

    bool enabled() const { return m_enabled; }
    bool alarmActive() const { return m_alarmActive; }

signals:
    void alarmActiveChanged(bool active);

private slots:
    void vorraProbeFinished(bool haveDevice, bool compatibleDevice);
    void systemPressureChanged(double pressure);

private:
    bool m_enabled = false;
    bool m_alarmActive = false;
    bool m_haveEmitted = true;
    bool m_lastEmitted = false;
};

SystemPressureViewer* systemPressureViewer();
} // namespace SystemPressure
