#include "Screens/NormalVideoView.h"

#include "Controllers/CameraController.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GuidanceVideoView.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

NormalVideoView::NormalVideoView(QWidget* parent) : QWidget(parent)
{
    m_background = new QLabel(this);
    m_background->setContentsMargins(0, 0, 0, 0);
    m_background->setFixedSize(Quenmark::Common::screenWidth(), Quenmark::Common::screenHeight());
    m_background->move(0, 0);
    QPalette palette = m_background->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor::fromRgb(CameraController::chromaKeyColor())));
    m_background->setPalette(palette);
    m_background->setAutoFillBackground(true);
}

void NormalVideoView::setVisible(bool visible)
{
    if (visible)
        enableVideoOverlay(true);
    else
        // Later, so that the other video page, shown in the same pass, keeps the video on.
        QTimer::singleShot(0, this, qOverload<>(&NormalVideoView::disableVideoOverlay));
    QWidget::setVisible(visible);
}

void NormalVideoView::enableVideoOverlay(bool visible)
{
    CameraController::showVideo(visible);
}

void NormalVideoView::enableVideoOverlay()
{
    enableVideoOverlay(true);
}

void NormalVideoView::disableVideoOverlay()
{
    if (!anyVideoPageVisible())
        enableVideoOverlay(false);
}

bool NormalVideoView::anyVideoPageVisible()
{
    // A tab change hides the old page before it shows the new one, so by the time the queued
    // switch-off runs the other video page may already be up.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        if ((qobject_cast<NormalVideoView*>(w) || qobject_cast<GuidanceVideoView*>(w)) && w->isVisible())
            return true;
    return false;
}
