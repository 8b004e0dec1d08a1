/*
 * Paints the arc, then the needle over it, and signals values that bTakeValue accepts.
 */
#include "Widgets/QtBasicDialGauge.h"

#include <QPainter>

void QtBasicDialGauge::setValue(int value)
{
    if (bTakeValue(m_value, value))
        emit valueChanged(value);
}

void QtBasicDialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawArc(painter);
    drawNeedle(painter, m_value);
}
