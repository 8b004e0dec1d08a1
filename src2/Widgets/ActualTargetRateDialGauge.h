// A dial with two needles: the actual rate (wide, text colour) and the target rate (narrow, red).
#pragma once

#include "Widgets/DialGauge.h"

class ActualTargetRateDialGauge : public DialGauge
{
    Q_OBJECT
public:
    using DialGauge::DialGauge;

    int actualValue() const { return m_actual; }
    int targetValue() const { return m_target; }

signals:
    void actualValueChanged(int value);
    void targetValueChanged(int value);

public slots:
    void setActualValue(int value);
    void setTargetValue(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_actual = 0;
    int m_target = 0;
};
