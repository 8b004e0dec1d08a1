/*
 * Paints a widget's background with either the OverlayLook panel or the style's own PE_Widget
 * primitive, as m_panelLook decides.
 */
#include "BackgroundWidget.h"

#include "OverlayLook.h"

#include <QPainter>
#include <QStyleOption>

BackgroundWidget::BackgroundWidget(QWidget* parent) : QWidget(parent) {}

void BackgroundWidget::vPaintStyleBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    // Qt allows painting on a widget only during its paint event, so call this from there.
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

void BackgroundWidget::paintEvent(QPaintEvent*)
{
    if (m_panelLook)
        OverlayLook::vPaintPanel(this);
    else
        vPaintStyleBackground(this);
}
