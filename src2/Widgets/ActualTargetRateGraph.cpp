/*
 * Plots points by moving the pixels already on screen and painting just what is new. addPoint
 * turns the step in x into whole pixels, carries the fraction in m_scrollRemainder, scrolls, and
 * asks for a repaint of the strip at the right; paintEvent then draws the lines that touch the
 * exposed rectangle. Changes of range or hints and clear repaint everything and so drop the
 * carried fraction.
 */
#include "Widgets/ActualTargetRateGraph.h"

#include <QLine>
#include <QPaintEvent>
#include <QVarLengthArray>
#include <QtDebug>

#include <cstdio>

ActualTargetRateGraph::ActualTargetRateGraph(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so paintEvent has to fill the exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ActualTargetRateGraph::setYRange(float minimum, float maximum)
{
    m_yMin = minimum;
    m_yMax = maximum;
    m_scrollRemainder = 0.0f;
    update();
}

void ActualTargetRateGraph::setXRange(float span)
{
    // Must not be zero: addPoint and paintEvent both divide by it.
    m_xSpan = span;
    m_scrollRemainder = 0.0f;
    update();
}

void ActualTargetRateGraph::setRenderHints(const QPainter::RenderHints& hints)
{
    m_renderHints = hints;
    m_scrollRemainder = 0.0f;
    update();
}

void ActualTargetRateGraph::clear()
{
    m_points.clear();
    m_scrollRemainder = 0.0f;
    update();
}

void ActualTargetRateGraph::scrollPixels(int dx)
{
    scroll(dx, 0);
}

void ActualTargetRateGraph::repaintStrip(const QRect& strip)
{
    update(strip);
}

void ActualTargetRateGraph::addPoint(QPointF data)
{
    const QPointF last = m_points.isEmpty() ? QPointF(0.0, 0.0) : m_points.last();
    const bool noLast = last.x() == 0.0 && last.y() == 0.0;
    // A point that goes back in x is dropped; an equal x is accepted.
    if (!noLast && last.x() > data.x())
    {
        qWarning("ActualTargetRateGraph::addPoint(): the new point's x value is less than the last point's x value.");
        return;
    }
    m_points.append(data);
    if (noLast)
        return;

    const int w = width();
    // With a span of 10, a width of 200 and steps of 0.17, each point moves 3.4 pixels. The
    // fractions add up to 0.4, 0.8 and 1.2, so the third point scrolls 4 pixels and leaves 0.2.
    const float d = static_cast<float>((data.x() - last.x()) / m_xSpan * w);
    int n = static_cast<int>(d);
    m_scrollRemainder += d - static_cast<float>(n);
    if (m_scrollRemainder > 1.0f)
    {
        m_scrollRemainder -= 1.0f;
        ++n;
    }
    if (n >= w)
    {
        // A shift of the full width leaves no old pixels to reuse.
        m_scrollRemainder = 0.0f;
        update();
    }
    else
    {
        scrollPixels(-n);
        // Starts 3 pixels early to redraw the join with the old line: width 200 and n = 4 give x =
        // 193 and a strip 7 wide.
        repaintStrip(QRect(w - 3 - n, 0, width() - (w - 3 - n), height()));
    }

    const double cutoff = data.x() - m_xSpan;
    qsizetype i = 0;
    while (i < m_points.size() && m_points.at(i).x() <= cutoff)
        ++i;
    // Keeps the last point outside the window, because the line entering at the left edge starts
    // there. With cutoff 15 and x values 12, 14, 16 and 25, i is 2 and k is 1, so just 12 goes.
    const qsizetype k = i - 1;
    if (k > 0 && k < m_points.size() - 1)
        m_points.remove(0, k);
}

void ActualTargetRateGraph::paintEvent(QPaintEvent* event)
{
    std::puts("paintEvent");
    QPainter painter(this);
    if (m_renderHints)
        painter.setRenderHints(m_renderHints, true);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().brush(QPalette::Window));
    if (m_points.size() < 2)
        return;
    // Width 0 makes a cosmetic pen, which stays one pixel wide whatever the painter's scale.
    painter.setPen(QPen(palette().color(QPalette::Text), 0));

    const double sx = width() / m_xSpan;
    const double sy = height() / (static_cast<double>(m_yMax) - m_yMin);
    const QPointF newest = m_points.last();
    // Moves the newest point to x = m_xSpan, which the scale maps to the right edge.
    const double shift = m_xSpan - newest.x();
    painter.scale(sx, -sy);
    painter.translate(shift, m_yMin);

    // The exposed rectangle in data units (before the shift), widened by 3 pixels.
    const double left = exposed.left() / sx - 3.0 / sx;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1.
    const double right = (exposed.right() + 1) / sx + 3.0 / sx;
    const double bottom = m_yMin - 3.0 / sy;
    const double top = m_yMin + exposed.height() / sy + 3.0 / sy;

    QVarLengthArray<QLineF, 256> lines;
    QPointF previous = newest;
    for (qsizetype i = m_points.size() - 1; i >= 0; --i)
    {
        const QPointF p = m_points.at(i);
        const double x0 = qMin(p.x(), previous.x()) + shift;
        const double x1 = qMax(p.x(), previous.x()) + shift;
        const double y0 = qMin(p.y(), previous.y());
        const double y1 = qMax(p.y(), previous.y());
        if (x1 >= left && x0 <= right && y1 >= bottom && y0 <= top)
            lines.append(QLineF(previous, p));
        previous = p;
    }
    painter.drawLines(lines.constData(), static_cast<int>(lines.size()));
}
