/*
 * Hosts the map surface on a fixed-size page and hands zoom and render-delay requests to the
 * surface's control. A zoom that takes effect is announced through zoomLevelChanged, which the
 * constructor connects to the stored setting, so key zooms and direct levels are saved the same
 * way. Showing or hiding the page does the same to the surface, which activates or deactivates the
 * control.
 */
#include "Screens/PerspectiveView.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "MapView/CMVControlRTP.h"
#include "Common/ScreenMetrics.h"
#include "Screens/PerspectiveGraphicsWidget.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QShowEvent>

PerspectiveView::PerspectiveView(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()), m_surface(new PerspectiveGraphicsWidget(this))
{
    setFixedSize(Quenmark::Common::screenWidth(), Quenmark::Common::screenHeight());
    m_surface->setContentsMargins(0, 0, 0, 0);
    m_surface->setFixedSize(Quenmark::Common::pageSize());
    m_surface->move(Quenmark::Common::scaledSize0x30());

    auto* level = ConfigSettings::PerspectiveView::zoomLevel();
    svCheckConnected(
        connect(this, &PerspectiveView::zoomLevelChanged, level, &ConfigSettings::SettingsValueRangeFloat::setValue));
    // Runs after the connection is made, so the level the control really took is written back to
    // the setting.
    setZoomLevel(level->value());
}

void PerspectiveView::setDelayInRenderLoopHigh()
{
    // Without OpenGL there is no control and the request is dropped; the other delay setters do
    // the same.
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopHigh();
}

void PerspectiveView::setDelayInRenderLoopNormal()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopNormal();
}

void PerspectiveView::setDelayInRenderLoopSlow()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopSlow();
}

void PerspectiveView::setDelayInRenderLoopVerySlow()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopVerySlow();
}

// The zoom keys reach every map page; only the one on screen acts on them.
void PerspectiveView::zoomIn()
{
    auto* c = m_surface->control();
    // Tested left to right: a hidden page never reaches ZoomIn(), and a false result sends no
    // signal, so the setting stays as it was.
    if (c && isVisible() && c->ZoomIn())
        emit zoomLevelChanged(c->GetZoomLevel());
}

void PerspectiveView::zoomOut()
{
    auto* c = m_surface->control();
    if (c && isVisible() && c->ZoomOut())
        emit zoomLevelChanged(c->GetZoomLevel());
}

// Announces the level even when it was already set; the level that took effect, since the
// setting refuses anything outside 0..1.
void PerspectiveView::setZoomLevel(float value)
{
    auto* c = m_surface->control();
    if (c && c->SetZoomLevel(value))
        emit zoomLevelChanged(c->GetZoomLevel());
}

void PerspectiveView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for example on minimize or restore; the
    // surface's own visibility is left alone then.
    if (!event->spontaneous())
        m_surface->show();
}

void PerspectiveView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_surface->hide();
}
