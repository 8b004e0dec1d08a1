/*
 * Passes the page's commands on to the map control of its surface and picks the control's redraw
 * pace from the vehicle's speed. The control can be null, so each command checks it first and then
 * does nothing. Zoom changes that succeed leave through zoomLevelChanged, which the constructor
 * ties to the stored setting; pans report nothing. Position signals arrive through the two private
 * slots, and the surface is shown and hidden along with the page.
 */
#include "Screens/FieldReviewView.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Model/FieldModelPosition.h"
#include "MapView/CMVControlFRP.h"
#include "Common/ScreenMetrics.h"
#include "Screens/FieldReviewGraphicsWidget.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QShowEvent>

#include <cmath>

namespace
{
// At or below this speed the vehicle counts as standing, and the map may redraw often.
constexpr double kStandingSpeed = 0.1; // m/s
} // namespace

FieldReviewView::FieldReviewView(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()), m_surface(new FieldReviewGraphicsWidget(this))
{
    setFixedSize(Quenmark::Common::baseScreenSize());
    move(0, 0);
    m_surface->setContentsMargins(0, 0, 0, 0);
    m_surface->setFixedSize(Quenmark::Common::pageSize());
    m_surface->move(Quenmark::Common::scaledSize0x30());

    auto* level = ConfigSettings::FieldReviewView::zoomLevel();
    // Connected before the first setZoomLevel, so the level the control settles on goes straight
    // back into the setting. There is no connection the other way, so the write cannot loop.
    svCheckConnected(
        connect(this, &FieldReviewView::zoomLevelChanged, level, &ConfigSettings::SettingsValueRangeFloat::setValue));
    setZoomLevel(level->value());

    FieldModelPosition* position = &FieldApplicationModel::positionPart();
    svCheckConnected(
        connect(position, &FieldModelPosition::gpsQualityChanged, this, &FieldReviewView::gpsQualityChanged));
    svCheckConnected(connect(position, &FieldModelPosition::velocityChanged, this, &FieldReviewView::velocityChanged));
}

void FieldReviewView::setDelayInRenderLoopHigh()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopHigh();
}

void FieldReviewView::setDelayInRenderLoopNormal()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopNormal();
}

void FieldReviewView::setDelayInRenderLoopSlow()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopSlow();
}

void FieldReviewView::setDelayInRenderLoopVerySlow()
{
    if (auto* c = m_surface->control())
        c->SetDelayInRenderLoopVerySlow();
}

// The zoom keys reach every map page; only the one on screen acts on them.
void FieldReviewView::zoomIn()
{
    auto* c = m_surface->control();
    if (c && isVisible() && c->ZoomIn())
        emit zoomLevelChanged(c->GetZoomLevel());
}

void FieldReviewView::zoomOut()
{
    auto* c = m_surface->control();
    if (c && isVisible() && c->ZoomOut())
        emit zoomLevelChanged(c->GetZoomLevel());
}

void FieldReviewView::zoomExtents()
{
    // Unlike zoomIn and zoomOut this has no visibility check, and it reports a fixed 1.0 instead
    // of reading the level back.
    auto* c = m_surface->control();
    if (c && c->ResetView())
        emit zoomLevelChanged(1.0f);
}

// The level that took effect is what the setting keeps: the control clamps, and the setting
// refuses anything outside 0..1.
void FieldReviewView::setZoomLevel(float value)
{
    auto* c = m_surface->control();
    if (c && c->SetZoomLevel(value))
        emit zoomLevelChanged(c->GetZoomLevel());
}

void FieldReviewView::panUp()
{
    if (auto* c = m_surface->control())
        c->PanUp();
}

void FieldReviewView::panDown()
{
    if (auto* c = m_surface->control())
        c->PanDown();
}

void FieldReviewView::panLeft()
{
    if (auto* c = m_surface->control())
        c->PanLeft();
}

void FieldReviewView::panRight()
{
    if (auto* c = m_surface->control())
        c->PanRight();
}

void FieldReviewView::gpsQualityChanged(int)
{
    // A change of fix quality picks this pace whatever the speed; the next velocityChanged decides
    // again.
    setDelayInRenderLoopHigh();
}

// Reversing is moving too, so the magnitude decides; an unknown speed counts as moving.
void FieldReviewView::velocityChanged(double metersPerSecond, double)
{
    // -0.05 counts as standing and -2.0 as moving. NaN fails the comparison and so lands in the
    // moving branch.
    if (std::fabs(metersPerSecond) <= kStandingSpeed)
        setDelayInRenderLoopHigh();
    else
        setDelayInRenderLoopVerySlow();
}

void FieldReviewView::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance when a window is minimised; the
    // surface follows just the shows and hides made by the program.
    if (!event->spontaneous())
        m_surface->show();
    QWidget::showEvent(event);
}

void FieldReviewView::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_surface->hide();
    QWidget::hideEvent(event);
}
