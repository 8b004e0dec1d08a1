/*
 * Builds a map control over an OpenGL buffer and ties its activation, painting and resizing to the
 * widget's own; with OpenGL disallowed no control is made and the widget behaves as a plain
 * QWidget.
 */
#include "Screens/MapSurfaceWidget.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "MapView/CMVBaseControl.h"
#include "MapView/CMVBufferQGL.h"

MapSurfaceWidget::MapSurfaceWidget(QWidget* parent, const char* name, const ControlFactory& makeControl)
    : QWidget(parent)
{
    setObjectName(name);
    if (!QMArgumentParser::parser()->AllowOpenGL())
        return;
    m_control = makeControl(MapView::CMVBufferQGL::Create(this));
    // Starts inactive, so nothing is active before setVisible(true) turns the control on.
    m_control->Deactivate();
}

MapSurfaceWidget::~MapSurfaceWidget() = default;

void MapSurfaceWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!m_control)
        return;
    if (visible)
        m_control->Activate();
    else
        m_control->Deactivate();
}

void MapSurfaceWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_control)
        m_control->Paint();
}

void MapSurfaceWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_control)
        m_control->Resize();
}
