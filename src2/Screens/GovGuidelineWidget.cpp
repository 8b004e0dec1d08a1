/*
 * Projects guidance geometry from the ground plane into screen lines and paints them with a
 * horizon. The position, velocity and antenna height slots just store their input and raise the
 * dirty flag; positionHandled, a zoom change or a showing then calls refresh, which does the work.
 * Refresh must run updateCamera before updateSegments, because the segments are cut to the region
 * and projected with the camera set there. Painting reads the two stored line lists and computes
 * no geometry.
 */
#include "Screens/GovGuidelineWidget.h"

#include "ConfigSettings/GpsSettings.h"
#include "Geometry/Guide/CWindow.h"
#include "Model/FieldModelGuidance.h"
#include "Model/FieldModelPosition.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace GovWidgets
{
namespace
{
QPen linePen(const QColor& colour, int width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

xy midpoint(const MapView::MVQuad2d& q, int a, int b)
{
    return xy((q.p[a][0] + q.p[b][0]) / 2, (q.p[a][1] + q.p[b][1]) / 2);
}
} // namespace

// Each white outline pen is two wider than its core pen, 5 over 3 and 4 over 2, which leaves a rim
// of one on either side of the line.
GovGuidelineWidget::GovGuidelineWidget(QWidget* parent)
    : QWidget(parent), m_horizonPen(linePen(Qt::black, 1)), m_currentOutlinePen(linePen(Qt::white, 5)),
      m_neighbourOutlinePen(linePen(Qt::white, 4)),
      m_currentCorePen(linePen(QColor::fromRgbF(0.97F, 0.58F, 0.12F, 1.0F), 3)),
      m_neighbourCorePen(linePen(Qt::black, 2))
{
    // The viewport is the page size, not this widget's own size, so the projected lines fit when
    // the widget covers the page.
    const QSize viewport = Quenmark::Common::pageSize();
    m_camera.bSetViewport(viewport.width(), viewport.height());
    m_camera.bSetFieldOfView(m_fieldOfView);
    m_camera.bSetNearFar(m_nearPlane, m_farPlane);

    auto* height = ConfigSettings::Vehicle::antennaHeight();
    m_antennaHeight = height->value();

    const FieldModelPosition* position = &FieldApplicationModel::positionPart();
    svCheckConnected(connect(position, &FieldModelPosition::antennaPositionChanged, this,
                             &GovGuidelineWidget::antennaPositionChanged));
    svCheckConnected(
        connect(position, &FieldModelPosition::velocityChanged, this, &GovGuidelineWidget::velocityChanged));
    svCheckConnected(
        connect(position, &FieldModelPosition::positionHandled, this, &GovGuidelineWidget::positionHandled));
    svCheckConnected(connect(height, QOverload<float>::of(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                             &GovGuidelineWidget::antennaHeightChanged));

    m_dirty = true;
}

GovGuidelineWidget::~GovGuidelineWidget() = default;

void GovGuidelineWidget::antennaPositionChanged(CPosition position)
{
    const double e = position.dGetEasting();
    const double n = position.dGetNorthing();
    // The exact comparison is intended: a repeated fix at the same spot leaves the flag alone, and
    // the next positionHandled has nothing to redo.
    if (e == m_easting && n == m_northing)
        return;
    m_easting = e;
    m_northing = n;
    m_dirty = true;
}

void GovGuidelineWidget::velocityChanged(double dMetersPerSecond, double dDirection)
{
    Q_UNUSED(dMetersPerSecond);
    // With direction 0, theta is pi/2 and the back vector becomes (-1, 0): the camera sits west of
    // the antenna, so direction 0 is travel due east.
    const double theta = dDirection + std::numbers::pi / 2;
    if (theta == m_theta)
        return;
    m_theta = theta;
    // Points from the antenna back to the camera: against the travel.
    m_backX = std::sin(-theta);
    m_backY = std::cos(theta);
    m_dirty = true;
}

void GovGuidelineWidget::antennaHeightChanged(float height)
{
    const double h = height;
    if (h == m_antennaHeight)
        return;
    m_antennaHeight = h;
    m_dirty = true;
}

void GovGuidelineWidget::positionHandled()
{
    refresh();
}

void GovGuidelineWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (isVisible())
    {
        // Forces a fresh computation even when no input changed while the overlay was hidden.
        m_dirty = true;
        refresh();
    }
}

void GovGuidelineWidget::refresh()
{
    // Hidden overlays cost nothing: the flag waits for the next showing.
    if (!isVisible() || !m_dirty)
        return;
    // Cleared before the work starts. The camera step comes first since it builds the region that
    // the segment step asks guidance for.
    m_dirty = false;
    updateCamera();
    updateSegments();
    update();
}

void GovGuidelineWidget::updateCamera()
{
    const double pi = std::numbers::pi;
    // pi/2 is the level view. Level 0 gives -0.5 * 40 = -20 degrees from it and level 1 gives +20,
    // so one zoom step of 0.02 tilts the view by 0.8 degrees.
    m_camera.vSetPitch(pi / 2 + (m_zoomLevel - 0.5) * m_fieldOfView * pi / 180);
    m_camera.vSetYaw(-m_theta);
    m_camera.vSetLocation(m_easting + m_eyeSetback * m_backX, m_northing + m_eyeSetback * m_backY);
    // A height the camera refuses leaves the one it has.
    m_camera.bSetHeight(m_antennaHeight);
    m_camera.vUpdate();

    // The region runs along the line from the middle of edge 0-1 to the middle of edge 2-3 and
    // takes the length of edge 0-1 as its width. Corners 60 m apart in easting and 80 m in
    // northing make it 100 m wide.
    const MapView::MVQuad2d& q = *m_camera.pGetVisibleQuad();
    const double farWidth = std::hypot(q.p[0][0] - q.p[1][0], q.p[0][1] - q.p[1][1]);
    m_region = std::make_unique<Guidance::CWindow>(line(midpoint(q, 0, 1), midpoint(q, 2, 3)), farWidth, true);
}

void GovGuidelineWidget::updateSegments()
{
    // Emptied before the check below, so that losing guidance also removes the old lines and
    // leaves just the horizon.
    m_currentLines.clear();
    m_neighbourLines.clear();
    if (!m_region || !FieldApplicationModel::guidancePart().haveGuidance())
        return;
    AddSegmentList(m_currentLines, 0);
    // Counts down so that farther passes are stored, and therefore drawn, before nearer ones: the
    // offsets run -2, 2, -1, 1.
    for (int k = m_neighbourPasses; k >= 1; --k)
    {
        AddSegmentList(m_neighbourLines, -k);
        AddSegmentList(m_neighbourLines, k);
    }
}

void GovGuidelineWidget::AddSegmentList(QVector<QLineF>& list, int offset)
{
    // Needs an earlier updateCamera, which creates the region. The list is appended to and not
    // cleared here.
    SV_ASSERT(m_region != nullptr);
    const Guidance::CPointList points = FieldApplicationModel::guidancePart().guidanceGeometry(*m_region, offset);
    // Points come in pairs, each pair a separate segment: five points give 0-1 and 2-3, and the
    // odd last one is dropped.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
    {
        double x1 = points[i].x, y1 = points[i].y, z1 = 0, w1 = 1;
        double x2 = points[i + 1].x, y2 = points[i + 1].y, z2 = 0, w2 = 1;
        m_camera.vTransform(x1, y1, z1, w1);
        m_camera.vTransform(x2, y2, z2, w2);
        // A segment with an end that cannot be divided by w is left out whole; the rest are
        // clipped before being turned into screen coordinates.
        if (!CPerspectiveCamera::bDivideByW(x1, y1, z1, w1) || !CPerspectiveCamera::bDivideByW(x2, y2, z2, w2))
            continue;
        MapView::MVVec3d a(x1, y1, z1);
        MapView::MVVec3d b(x2, y2, z2);
        if (!CPerspectiveCamera::bClipSegment(a, b))
            continue;
        m_camera.vToScreen(a.x, a.y);
        m_camera.vToScreen(b.x, b.y);
        list.append(
            QLineF(static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)));
    }
}

void GovGuidelineWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(m_horizonPen);
    const int horizon = static_cast<int>(m_camera.dGetHorizon());
    painter.drawLine(0, horizon, width(), horizon);
    // White outlines first, so the cores of every line sit on top of all outlines.
    if (!m_neighbourLines.isEmpty())
    {
        painter.setPen(m_neighbourOutlinePen);
        painter.drawLines(m_neighbourLines);
    }
    if (!m_currentLines.isEmpty())
    {
        painter.setPen(m_currentOutlinePen);
        painter.drawLines(m_currentLines);
    }
    if (!m_neighbourLines.isEmpty())
    {
        painter.setPen(m_neighbourCorePen);
        painter.drawLines(m_neighbourLines);
    }
    if (!m_currentLines.isEmpty())
    {
        // Drawn last, so the current pass stays on top where it meets a neighbour.
        painter.setPen(m_currentCorePen);
        painter.drawLines(m_currentLines);
    }
}

void GovGuidelineWidget::setZoomLevel(float level)
{
    // Clamping before the comparison makes the end stops quiet: 0.99 plus a step becomes 1, and
    // another step up changes nothing and emits no signal.
    level = std::clamp(level, 0.0F, 1.0F);
    if (level == m_zoomLevel)
        return;
    m_zoomLevel = level;
    m_dirty = true;
    refresh();
    emit zoomLevelChanged(level);
}

void GovGuidelineWidget::zoomIn()
{
    // Zooming in lowers the level and so tilts the view down, from 0.5 to 0.48 for one step.
    setZoomLevel(static_cast<float>(m_zoomLevel - m_zoomStep));
}

void GovGuidelineWidget::zoomOut()
{
    setZoomLevel(static_cast<float>(m_zoomLevel + m_zoomStep));
}
} // namespace GovWidgets
