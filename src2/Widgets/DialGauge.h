// What the dial gauges share: the range their values must lie in, and the drawing of a 270° arc
// open at the bottom with needles from its centre, the minimum at lower left and the maximum at
// lower right.
#pragma once

#include <QPointF>
#include <QWidget>

class QPainter;

class DialGauge : public QWidget
{
    Q_OBJECT
public:
    explicit DialGauge(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // Needle angle in degrees, counter-clockwise from the x axis. An empty range (minimum equal to
    // maximum) puts the needle at the minimum instead of dividing by zero.
    static double needleAngle(int value, int minimum, int maximum);
    // The needle's outer end for a widget of that size.
    static QPointF needleTip(int width, int height, double angleDegrees);

public slots:
    void setMaximum(int maximum);
    void setMinimum(int minimum);
    // An empty or reversed range is ignored.
    void setRange(int minimum, int maximum);

protected:
    // Stores a value inside the range and redraws; a value outside leaves the field as it was.
    bool bTakeValue(int& field, int value);
    // Draws the arc and leaves the wide pen of the widget's text colour set.
    void drawArc(QPainter& painter) const;
    void drawNeedle(QPainter& painter, int value) const;

private:
    int m_minimum = 0;
    int m_maximum = 100;
};
