#include "PlaneShadeEffect.h"

#include "OverlayLook.h"

#include <QPainter>
#include <QPixmap>

PlaneShadeEffect::PlaneShadeEffect(Look look, QObject* parent) : QGraphicsEffect(parent), m_look(look) {}

void PlaneShadeEffect::draw(QPainter* painter)
{
    if (m_look == Look::Covered)
        return;
    QPoint offset;
    QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset);
    if (pixmap.isNull())
        return;
    {
        // The shade goes only where the widget drew, as the plane's goes over the page's pixels.
        QPainter shade(&pixmap);
        shade.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        shade.fillRect(pixmap.rect(), OverlayLook::backPlaneShade());
    }
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pixmap);
    painter->setWorldTransform(world);
}
