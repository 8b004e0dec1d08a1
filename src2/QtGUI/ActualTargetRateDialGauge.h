// A dial with two needles: the actual rate (wide, text colour) and the target rate (narrow, red).
#pragma once

#include <QWidget>

class ActualTargetRateDialGauge : public QWidget
{
    Q_OBJECT
public:
    explicit ActualTargetRateDialGauge(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    int actualValue() const { return m_actual; }
    int targetValue() const { return m_target; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

signals:
    void actualValueChanged(int value);
    void targetValueChanged(int value);

public slots:
    void setActualValue(int value);
    void setTargetValue(int value);
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setRange(int minimum, int maximum);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_actual = 0;
    int m_target = 0;
    int m_minimum = 0;
    int m_maximum = 100;
};
