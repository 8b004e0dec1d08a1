#include "Screens/FieldReviewGraphicsWidget.h"

#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVControlFRP.h"
#include "MapView/CMVViewFRP.h"

#include <QMouseEvent>

namespace
{
// Half of the ground the plan camera shows across and up; it looks straight down, so the
// distance scaled by the tangents of the half angles (taken at the near plane) gives it.
float halfViewWidth(const MapView::CMVViewFRP& view)
{
    return view.GetDistance() * view.GetTanFXN() / view.GetNear();
}

float halfViewHeight(const MapView::CMVViewFRP& view)
{
    return view.GetDistance() * view.GetTanFYN() / view.GetNear();
}
} // namespace

FieldReviewGraphicsWidget::FieldReviewGraphicsWidget(QWidget* parent)
    : MapSurfaceWidget(parent, "FRP", [](MapView::IMVBaseBuffer* buffer) -> std::unique_ptr<MapView::CMVBaseControl> {
          return std::make_unique<MapView::CMVControlFRP>(&MapView::Driver::instance(), buffer, false);
      })
{
}

MapView::CMVControlFRP* FieldReviewGraphicsWidget::control() const
{
    return static_cast<MapView::CMVControlFRP*>(baseControl());
}

void FieldReviewGraphicsWidget::setVisible(bool visible)
{
    m_dragging = false;
    MapSurfaceWidget::setVisible(visible);
}

void FieldReviewGraphicsWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_dragging || !control())
        return;
    m_dragging = true;
    const QPoint at = event->position().toPoint();
    m_pressX = at.x();
    m_pressY = at.y();
    m_startX = control()->GetCentreX();
    m_startY = control()->GetCentreY();
}

void FieldReviewGraphicsWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        panToPointer(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void FieldReviewGraphicsWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging)
    {
        panToPointer(event->position().toPoint());
        m_dragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

// The map follows the finger; a drag across the whole surface moves it by two visible widths, so
// a field much larger than the screen needs few strokes.
void FieldReviewGraphicsWidget::panToPointer(const QPoint& at)
{
    const int dx = m_pressX - at.x();
    const int dy = at.y() - m_pressY;
    if (dx == 0 && dy == 0)
        return;
    const MapView::CMVViewFRP& view = *control()->GetFrpView();
    const float x = m_startX + (4.0f * static_cast<float>(dx) / static_cast<float>(width())) * halfViewWidth(view);
    const float y = m_startY + (4.0f * static_cast<float>(dy) / static_cast<float>(height())) * halfViewHeight(view);
    control()->SetCentre(x, y);
}

void FieldReviewGraphicsWidget::resizeEvent(QResizeEvent* event)
{
    m_dragging = false;
    MapSurfaceWidget::resizeEvent(event);
}
