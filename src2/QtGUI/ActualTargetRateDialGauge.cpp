/*
 * Keeps an actual and a target value over one shared range and paints both as needles on one arc.
 * The setters store their value and ask for a repaint with update(), and paintEvent later reads
 * the stored state. A value outside the range is dropped without a signal.
 */
#include "QtGUI/ActualTargetRateDialGauge.h"

#include "QtGUI/DialGauge.h"

#include <QPainter>

ActualTargetRateDialGauge::ActualTargetRateDialGauge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    update();
}

QSize ActualTargetRateDialGauge::sizeHint() const
{
    return QSize(50, 50);
}

void ActualTargetRateDialGauge::setActualValue(int value)
{
    if (value < m_minimum || value > m_maximum)
        return;
    m_actual = value;
    emit actualValueChanged(value);
    update();
}

void ActualTargetRateDialGauge::setTargetValue(int value)
{
    if (value < m_minimum || value > m_maximum)
        return;
    m_target = value;
    emit targetValueChanged(value);
    update();
}

void ActualTargetRateDialGauge::setMinimum(int minimum)
{
    m_minimum = minimum;
    if (m_minimum > m_maximum)
        m_maximum = m_minimum;
    update();
}

void ActualTargetRateDialGauge::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_maximum < m_minimum)
        m_minimum = m_maximum;
    update();
}

void ActualTargetRateDialGauge::setRange(int minimum, int maximum)
{
    if (!(minimum < maximum))
        return;
    // The order does not matter to the result: going from 0..100 to 200..300, setMinimum lifts the
    // maximum to 200, then setMaximum makes it 300.
    setMinimum(minimum);
    setMaximum(maximum);
}

void ActualTargetRateDialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DialGauge::drawArc(painter, *this);
    DialGauge::drawNeedle(painter, *this, m_actual, m_minimum, m_maximum);
    // The first needle used the wide pen left by drawArc; at width 50 that is 4 pixels, this one
    // 2, so the red needle drawn on top leaves the other visible.
    QPen pen = painter.pen();
    pen.setWidth(width() / 30 + 1);
    pen.setColor(Qt::red);
    painter.setPen(pen);
    DialGauge::drawNeedle(painter, *this, m_target, m_minimum, m_maximum);
}
