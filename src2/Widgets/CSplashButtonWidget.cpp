/*
 * Fills the base screen size with either the splash image on black or a shade over the page, and
 * reports presses and releases as signals. The image is fetched once in the constructor;
 * vSetSplashShown only chooses which of the two the next paint draws.
 */
#include "CSplashButtonWidget.h"

#include "BackgroundWidget.h"
#include "Common/ScreenScaling.h"
#include "ImageCache.h"
#include "OverlayLook.h"
#include "Common/ScreenMetrics.h"

#include "Tools/AppPaths.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

CSplashButtonWidget::CSplashButtonWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setProperty("transparent", true);
    const QSize base = Quenmark::Common::baseScreenSize();
    move(0, 0);
    resize(base);
    m_splash = ImageCache::pixmap(strSplashImagePath(), base);
}

// The lower-case display type name is part of both file names, so a product needs one image for
// each display type it wants to replace.
QString CSplashButtonWidget::strSplashImagePath()
{
    const QString name = Geometry::displayTypeName(Geometry::displayTypeFor(Geometry::Standard)).toLower();
    const QString own = QString("%1/splashscreen_%2.png").arg(QString::fromStdString(AppPaths::strProductDir()), name);
    if (QFileInfo::exists(own))
        return own;
    return QString(":/images/vaxmor_splash_%1.png").arg(name);
}

void CSplashButtonWidget::vSetSplashShown(bool shown)
{
    m_splashShown = shown;
    update();
}

void CSplashButtonWidget::paintEvent(QPaintEvent*)
{
    {
        // The inner block ends this painter before the same widget is handed on for its style
        // background.
        QPainter painter(this);
        if (m_splashShown)
        {
            // Opaque even where the image is missing or smaller than the window.
            painter.fillRect(rect(), Qt::black);
            painter.drawPixmap(0, 0, m_splash);
        }
        else
        {
            // Shades the page so the message in front stands out from it.
            painter.fillRect(rect(), OverlayLook::backPlaneShade());
        }
    }
    BackgroundWidget::vPaintStyleBackground(this);
}

void CSplashButtonWidget::mousePressEvent(QMouseEvent* event)
{
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
    emit Pressed();
}

void CSplashButtonWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit Released();
}
