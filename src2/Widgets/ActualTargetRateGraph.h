// A strip-chart plot: points whose x only grows, the newest at the right edge, a fixed span of x
// across the width. A new point scrolls the pixels already drawn and repaints only the new strip;
// points that left the window are dropped.
#pragma once

#include <QList>
#include <QPainter>
#include <QPointF>
#include <QWidget>

class ActualTargetRateGraph : public QWidget
{
    Q_OBJECT
public:
    explicit ActualTargetRateGraph(QWidget* parent = nullptr);

    void setYRange(float minimum, float maximum);
    void setXRange(float span);
    void setRenderHints(const QPainter::RenderHints& hints);

    const QList<QPointF>& points() const { return m_points; }
    float scrollRemainder() const { return m_scrollRemainder; }

public slots:
    virtual void addPoint(QPointF data);
    virtual void clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The widget's own scroll and partial repaint; tests watch them.
    virtual void scrollPixels(int dx);
    virtual void repaintStrip(const QRect& strip);

private:
    float m_yMin = -1.0f;
    float m_yMax = 1.0f;
    float m_xSpan = 1.0f;
    float m_scrollRemainder = 0.0f;
    QPainter::RenderHints m_renderHints;
    QList<QPointF> m_points;
};
