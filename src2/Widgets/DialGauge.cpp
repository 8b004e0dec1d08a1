/*
 * Keeps the integer range of a gauge and supplies the arc and needle drawing built on it. Values
 * go through bTakeValue, which tests them against the current range before storing them. When
 * painting, drawArc has to run before drawNeedle, since the needle is drawn with whatever pen the
 * painter holds.
 */
#include "Widgets/DialGauge.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <numbers>

DialGauge::DialGauge(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    update();
}

QSize DialGauge::sizeHint() const
{
    return QSize(50, 50);
}

void DialGauge::setMinimum(int minimum)
{
    m_minimum = minimum;
    if (m_minimum > m_maximum)
        m_maximum = m_minimum;
    update();
}

void DialGauge::setMaximum(int maximum)
{
    m_maximum = maximum;
    if (m_maximum < m_minimum)
        m_minimum = m_maximum;
    update();
}

void DialGauge::setRange(int minimum, int maximum)
{
    if (!(minimum < maximum))
        return;
    // The minimum may push the old maximum up, and the second call then puts it right: from 0..100
    // to 200..300 the range passes through 200..200.
    setMinimum(minimum);
    setMaximum(maximum);
}

bool DialGauge::bTakeValue(int& field, int value)
{
    if (value < m_minimum || value > m_maximum)
        return false;
    field = value;
    update();
    return true;
}

double DialGauge::needleAngle(int value, int minimum, int maximum)
{
    if (maximum == minimum)
        return 225.0;
    // With 0..100, 0 gives 225°, 50 gives 90° (straight up) and 100 gives -45°.
    return 225.0 - 270.0 * (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
}

QPointF DialGauge::needleTip(int width, int height, double angleDegrees)
{
    const double r = ((width - 10) - 2.5) / 2.0;
    const double a = angleDegrees * std::numbers::pi / 180.0;
    // Screen y grows downwards, so the sine is subtracted.
    return QPointF(width / 2.0 + r * std::cos(a), height / 2.0 - r * std::sin(a));
}

void DialGauge::drawArc(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(palette().color(QPalette::Text));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidth(w / 15 + 1);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree.
    painter.drawArc(QRect(5, 5, w - 10, h - 10), -45 * 16, 270 * 16);
}

void DialGauge::drawNeedle(QPainter& painter, int value) const
{
    const int w = width();
    const int h = height();
    painter.drawLine(QPointF(w / 2.0, h / 2.0), needleTip(w, h, needleAngle(value, m_minimum, m_maximum)));
}
