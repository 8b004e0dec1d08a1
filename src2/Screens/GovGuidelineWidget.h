// Guide lines over the live video: the current pass and two neighbours on each side, seen from a
// virtual camera half a metre behind the antenna at its height, looking along the travel. The
// view is recomputed once per handled fix, only when an input changed and the overlay shows;
// painting replays the stored screen lines.
#pragma once

#include "Geodetic/CPosition.h"
#include "MapView/CPerspectiveCamera.h"

#include <QLineF>
#include <QPen>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Guidance
{
class CWindow;
}

namespace GovWidgets
{
class GovGuidelineWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GovGuidelineWidget(QWidget* parent = nullptr);
    ~GovGuidelineWidget() override;

    // Clamped to 0..1: 0 looks 20 degrees down, 0.5 level, 1 20 degrees up.
    void setZoomLevel(float level);
    float zoomLevel() const { return m_zoomLevel; }
    void zoomIn();
    void zoomOut();

    // Appends the screen lines of the pass offset passes away from the current one.
    void AddSegmentList(QVector<QLineF>& list, int offset);
    void updateCamera();
    void updateSegments();

    const CPerspectiveCamera& camera() const { return m_camera; }
    const Guidance::CWindow* clippingWindow() const { return m_region.get(); }
    const QVector<QLineF>& currentLines() const { return m_currentLines; }
    const QVector<QLineF>& neighbourLines() const { return m_neighbourLines; }
    bool isDirty() const { return m_dirty; }
    double antennaHeight() const { return m_antennaHeight; }

signals:
    void zoomLevelChanged(float fLevel);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void antennaPositionChanged(CPosition position);
    void velocityChanged(double dMetersPerSecond, double dDirection);
    void antennaHeightChanged(float height);
    void positionHandled();

private:
    void refresh();

    const double m_eyeSetback = 0.5;
    const double m_fieldOfView = 40.0;
    const double m_nearPlane = 1.0;
    const double m_farPlane = 500.0;
    const double m_zoomStep = 0.02;
    const int m_neighbourPasses = 2;
    QPen m_horizonPen;
    QPen m_currentOutlinePen;
    QPen m_neighbourOutlinePen;
    QPen m_currentCorePen;
    QPen m_neighbourCorePen;
    bool m_dirty = false;
    float m_zoomLevel = 0.5f;
    double m_antennaHeight = 5.0;
    double m_easting = 0;
    double m_northing = 0;
    double m_theta = 0;
    double m_backX = 1;
    double m_backY = 0;
    CPerspectiveCamera m_camera;
    std::unique_ptr<Guidance::CWindow> m_region;
    QVector<QLineF> m_currentLines;
    QVector<QLineF> m_neighbourLines;
};
} // namespace GovWidgets
