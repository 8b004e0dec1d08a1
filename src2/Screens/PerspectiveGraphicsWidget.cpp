/*
 * Ties a map control to a Qt widget: visibility changes, paints and resizes are passed on to the
 * control, which draws through a buffer created on this widget. Without OpenGL no control is
 * built, so every handler does the plain QWidget work first and then checks for one.
 */
#include "Screens/PerspectiveGraphicsWidget.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "MapBinding/MapViewDriver.h"
#include "MapView/CMVBufferQGL.h"
#include "MapView/CMVControlRTP.h"

PerspectiveGraphicsWidget::PerspectiveGraphicsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("RTP");
    if (!QMArgumentParser::parser()->AllowOpenGL())
        return;
    MapView::IMVBaseBuffer* buffer = MapView::CMVBufferQGL::Create(this);
    m_control = std::make_unique<MapView::CMVControlRTP>(&MapView::Driver::instance(), buffer, false);
    // Starts inactive; setVisible(true) activates it.
    m_control->Deactivate();
}

// The control goes before the buffer, which is a child of this widget.
PerspectiveGraphicsWidget::~PerspectiveGraphicsWidget() = default;

void PerspectiveGraphicsWidget::setVisible(bool visible)
{
    // QWidget's show() and hide() also come through this virtual method.
    QWidget::setVisible(visible);
    if (!m_control)
        return;
    if (visible)
        m_control->Activate();
    else
        m_control->Deactivate();
}

void PerspectiveGraphicsWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_control)
        m_control->Paint();
}

void PerspectiveGraphicsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_control)
        m_control->Resize();
}
