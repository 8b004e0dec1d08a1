// A dial with one needle for one value, on a 270° arc.
#pragma once

#include <QWidget>

// The minimum never exceeds the maximum: moving one limit past the other drags the other along.
// With 0..100, setMinimum(120) gives 120..120.
class QtBasicDialGauge : public QWidget
{
    Q_OBJECT
public:
    explicit QtBasicDialGauge(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

signals:
    void valueChanged(int value);

public slots:
    void setValue(int value);
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    void setRange(int minimum, int maximum);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Starts at the minimum, so a new gauge's needle rests at lower left.
    int m_value = 0;
    int m_minimum = 0;
    int m_maximum = 100;
};
