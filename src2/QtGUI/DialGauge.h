// The arc and needle drawing shared by the dial gauges: a 270° arc open at the bottom, the minimum
// at lower left and the maximum at lower right.
#pragma once

#include <QPointF>

class QPainter;
class QWidget;

namespace DialGauge
{
// Needle angle in degrees, counter-clockwise from the x axis. An empty range (minimum equal to
// maximum) puts the needle at the minimum instead of dividing by zero.
double needleAngle(int value, int minimum, int maximum);
// The needle's outer end for a widget of that size.
QPointF needleTip(int width, int height, double angleDegrees);
// A painter with the arc drawn and the wide pen of the widget's text colour set.
void drawArc(QPainter& painter, const QWidget& widget);
void drawNeedle(QPainter& painter, const QWidget& widget, int value, int minimum, int maximum);
} // namespace DialGauge
