/*
 * Holds one value and its range, and paints them as an arc with a needle. Setters change the state
 * and request a repaint; paintEvent does the drawing from that state.
 */
#include "QtGUI/QtBasicDialGauge.h"

#include "QtGUI/DialGauge.h"

#include <QPainter>

QtBasicDialGauge::QtBasicDialGauge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    update();
}

QSize QtBasicDialGauge::sizeHint() const
{
    return QSize(50, 50);
}

void QtBasicDialGauge::setValue(int value)
{
    // Both limits are accepted; a value beyond them leaves the old one in place and emits nothing.
    if (value < m_minimum || value > m_maximum)
        return;
    m_value = value;
    emit valueChanged(value);
    update();
}

void QtBasicDialGauge::setMinimum(int minimum)
{
    m_minimum = minimum;
    if (m_minimum > m_maximum)
        m_maximum = m_minimum;
    update();
}

void QtBasicDialGauge::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_maximum < m_minimum)
        m_minimum = m_maximum;
    update();
}

void QtBasicDialGauge::setRange(int minimum, int maximum)
{
    // An empty or reversed range changes nothing.
    if (!(minimum < maximum))
        return;
    setMinimum(minimum);
    setMaximum(maximum);
}

void QtBasicDialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DialGauge::drawArc(painter, *this);
    DialGauge::drawNeedle(painter, *this, m_value, m_minimum, m_maximum);
}
