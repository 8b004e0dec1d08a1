/*
 * Turns a value into an angle, the angle into a point on the widget, and draws the arc and needle
 * from these. drawNeedle uses the painter's current pen, so drawArc comes first when its pen is
 * wanted.
 */
#include "QtGUI/DialGauge.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace DialGauge
{
double needleAngle(int value, int minimum, int maximum)
{
    if (maximum == minimum)
        return 225.0;
    // For 0..100, 0 gives 225 degrees, 50 gives 90 (straight up) and 100 gives -45.
    return 225.0 - 270.0 * (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
}

QPointF needleTip(int width, int height, double angleDegrees)
{
    const double r = ((width - 10) - 2.5) / 2.0;
    const double a = angleDegrees * std::numbers::pi / 180.0;
    // The sine is subtracted because screen y grows downwards.
    return QPointF(width / 2.0 + r * std::cos(a), height / 2.0 - r * std::sin(a));
}

void drawArc(QPainter& painter, const QWidget& widget)
{
    const int w = widget.width();
    const int h = widget.height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(widget.palette().color(QPalette::Text));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(w / 15 + 1);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter.drawArc(QRect(5, 5, w - 10, h - 10), -45 * 16, 270 * 16);
}

void drawNeedle(QPainter& painter, const QWidget& widget, int value, int minimum, int maximum)
{
    const int w = widget.width();
    const int h = widget.height();
    painter.drawLine(QPointF(w / 2.0, h / 2.0), needleTip(w, h, needleAngle(value, minimum, maximum)));
}
} // namespace DialGauge
