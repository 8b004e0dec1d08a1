#include "Screens/RateControlRxView.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "MapView/CMVControlFRP.h"
#include "Common/ScreenMetrics.h"
#include "Screens/RxGraphicsWidget.h"

#include <QShowEvent>

namespace
{
MapView::CMVControlFRP* controlOf(const RxGraphicsWidget* surface)
{
    return surface ? surface->control() : nullptr;
}
} // namespace

RateControlRxView::RateControlRxView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(Quenmark::Common::screenWidth(), Quenmark::Common::screenHeight());
    // Without OpenGL the page stays empty: there is no map to draw.
    if (!QMArgumentParser::parser()->AllowOpenGL())
        return;
    m_surface = new RxGraphicsWidget(this);
    m_surface->setContentsMargins(0, 0, 0, 0);
    m_surface->setFixedSize(Quenmark::Common::pageSize());
    m_surface->move(Quenmark::Common::scaledSize0x30());
}

void RateControlRxView::setDelayInRenderLoopHigh()
{
    if (auto* c = controlOf(m_surface))
        c->SetDelayInRenderLoopHigh();
}

void RateControlRxView::setDelayInRenderLoopNormal()
{
    if (auto* c = controlOf(m_surface))
        c->SetDelayInRenderLoopNormal();
}

void RateControlRxView::setDelayInRenderLoopSlow()
{
    if (auto* c = controlOf(m_surface))
        c->SetDelayInRenderLoopSlow();
}

void RateControlRxView::setDelayInRenderLoopVerySlow()
{
    if (auto* c = controlOf(m_surface))
        c->SetDelayInRenderLoopVerySlow();
}

// The hard keys reach this page only while it is current; a hidden page ignores them all the same.
void RateControlRxView::zoomIn()
{
    auto* c = controlOf(m_surface);
    if (c && isVisible() && c->ZoomIn())
        emit zoomLevelChanged(c->GetZoomLevel());
}

void RateControlRxView::zoomOut()
{
    auto* c = controlOf(m_surface);
    if (c && isVisible() && c->ZoomOut())
        emit zoomLevelChanged(c->GetZoomLevel());
}

// Works while hidden too; announces the level that took effect, not a value outside 0..1.
void RateControlRxView::setZoomLevel(float value)
{
    auto* c = controlOf(m_surface);
    if (c && c->SetZoomLevel(value))
        emit zoomLevelChanged(c->GetZoomLevel());
}

void RateControlRxView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_surface && !event->spontaneous())
        m_surface->setVisible(true);
}

void RateControlRxView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_surface && !event->spontaneous())
        m_surface->setVisible(false);
}
