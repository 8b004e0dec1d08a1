/*
 * Turns mouse presses and releases on a bare widget that never takes focus into Pressed and
 * Released, after QWidget's own handling.
 */
#include "CHiddenPushButton.h"

CHiddenPushButton::CHiddenPushButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("transparent", true);
}

void CHiddenPushButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    emit Pressed();
}

void CHiddenPushButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit Released();
}
