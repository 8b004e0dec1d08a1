#include "Screens/FieldReviewGraphicsWidget.h"

#include "App/QuenmarkArgumentParser.h"
#include "MVC/MapViewDriver.h"
#include "MapView/CMVBufferQGL.h"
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

FieldReviewGraphicsWidget::FieldReviewGraphicsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("FRP");
    if (!QMArgumentParser::parser()->AllowOpenGL())
        return;
    MapView::IMVBaseBuffer* buffer = MapView::CMVBufferQGL::Create(this);
    m_control = std::make_unique<MapView::CMVControlFRP>(&MapView::Driver::instance(), buffer, false);
    m_control->Deactivate();
}

// The control goes before the buffer, which is a child of this widget.
FieldReviewGraphicsWidget::~FieldReviewGraphicsWidget() = default;

void FieldReviewGraphicsWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    m_dragging = false;
    if (!m_control)
        return;
    if (visible)
        m_control->Activate();
    else
        m_control->Deactivate();
}

void FieldReviewGraphicsWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_dragging || !m_control)
        return;
    m_dragging = true;
    const QPoint at = event->position().toPoint();
    m_pressX = at.x();
    m_pressY = at.y();
    m_startX = m_control->GetCentreX();
    m_startY = m_control->GetCentreY();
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
    const MapView::CMVViewFRP& view = *m_control->GetFrpView();
    const float x = m_startX + (4.0f * static_cast<float>(dx) / static_cast<float>(width())) * halfViewWidth(view);
    const float y = m_startY + (4.0f * static_cast<float>(dy) / static_cast<float>(height())) * halfViewHeight(view);
    m_control->SetCentre(x, y);
}

void FieldReviewGraphicsWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_control)
        m_control->Paint();
}

void FieldReviewGraphicsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dragging = false;
    if (m_control)
        m_control->Resize();
}
