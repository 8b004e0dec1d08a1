/*
 * Keeps two values and paints a needle for each, the target last so that it lies on top; a setter
 * signals only when bTakeValue returns true.
 */
#include "Widgets/ActualTargetRateDialGauge.h"

#include <QPainter>

void ActualTargetRateDialGauge::setActualValue(int value)
{
    if (bTakeValue(m_actual, value))
        emit actualValueChanged(value);
}

void ActualTargetRateDialGauge::setTargetValue(int value)
{
    if (bTakeValue(m_target, value))
        emit targetValueChanged(value);
}

void ActualTargetRateDialGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawArc(painter);
    drawNeedle(painter, m_actual);
    QPen pen = painter.pen();
    // Scales with the gauge but never falls below 1: a width of 200 gives 200 / 30 + 1 = 7.
    pen.setWidth(width() / 30 + 1);
    pen.setColor(Qt::red);
    painter.setPen(pen);
    drawNeedle(painter, m_target);
}
