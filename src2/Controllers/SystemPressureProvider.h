// The system pressure as the display shows it: the model's pressure, with the sensor's noise
// around zero (below 0.4 bar) shown as 0, emitted only when the shown value changes.
#pragma once

#include <QObject>

namespace Quenmark::Common
{
class SystemPressureProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr double kZeroBelow = 0.4;

    SystemPressureProvider();

    double last() const { return m_last; }

signals:
    void systemPressureChanged(double pressure);

private slots:
    void modelSystemPressureChanged(double pressure);
    void useMetricChanged(bool metric);

private:
    bool m_haveLast = true;
    double m_last = 0.0;
};

SystemPressureProvider* systemPressureProvider();
} // namespace Quenmark::Common
