// Two operator area counters that run with the job's total applied area, can be set back to zero
// one by one, keep their readings when the applied data are cleared and are stored in the settings
// "Counters/areaCounter0" and "Counters/areaCounter1" across power cycles. All areas in m².
#pragma once

#include <QObject>

#include <functional>

namespace TalvikAreaCounter
{

class AreaCounter : public QObject
{
    Q_OBJECT

public:
    enum CounterName
    {
        Counter0 = 0,
        Counter1 = 1
    };
    static constexpr int iCounterCount = 2;

    // totalAppliedArea gives the job's total applied area (the field model's figure) at each call.
    explicit AreaCounter(std::function<double()> totalAppliedArea, QObject* parent = nullptr);

    // total - zero area + initial area, with the total read now.
    double area(CounterName counter) const;
    double initialArea(CounterName counter) const { return m_initialArea[counter]; }
    double zeroArea(CounterName counter) const { return m_zeroArea[counter]; }

public slots:
    void setInitialArea(CounterName counter, double area);
    void setZeroArea(CounterName counter, double area);
    void resetAreaCounter(CounterName counter);
    void restoreAreaCounters();
    void saveAreaCounters();

protected slots:
    // The total falls from priorArea to 0; both readings stay. The model's counter connects it.
    void handleAppliedAreaCleared(double priorArea);

private:
    std::function<double()> m_totalAppliedArea;
    double m_initialArea[iCounterCount] = {0.0, 0.0};
    double m_zeroArea[iCounterCount] = {0.0, 0.0};
};

} // namespace TalvikAreaCounter
