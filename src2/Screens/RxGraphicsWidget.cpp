#include "Screens/RxGraphicsWidget.h"

#include "App/QuenmarkArgumentParser.h"
#include "MVC/MapViewDriver.h"
#include "MapView/CMVBufferQGL.h"
#include "MapView/CMVControlFRP.h"

RxGraphicsWidget::RxGraphicsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("RxP");
    if (!QMArgumentParser::parser()->AllowOpenGL())
        return;
    MapView::IMVBaseBuffer* buffer = MapView::CMVBufferQGL::Create(this);
    m_control = std::make_unique<MapView::CMVControlFRP>(&MapView::Driver::instance(), buffer, false);
    m_control->Deactivate();
}

// The control goes before the buffer, which is a child of this widget.
RxGraphicsWidget::~RxGraphicsWidget() = default;

void RxGraphicsWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!m_control)
        return;
    if (visible)
        m_control->Activate();
    else
        m_control->Deactivate();
}

void RxGraphicsWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_control)
        m_control->Paint();
}

void RxGraphicsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_control)
        m_control->Resize();
}
