/*
 * Stacks three children at one position and size: a label in the key colour, then the guideline
 * widget, then the turn indicator, the last two hidden until a slot shows them. Showing the page
 * turns the camera video on at once, while hiding it defers the switch-off to a zero timer that
 * first asks NormalVideoView whether a video page is still visible. The zoom level makes a round
 * trip: the constructor loads it from the settings, and zoomLevelChanged writes it back.
 */
#include "Screens/GuidanceVideoView.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Controllers/CameraController.h"
#include "Common/ScreenMetrics.h"
#include "Screens/GovGuidelineWidget.h"
#include "Screens/GovTurnIndicatorWidget.h"
#include "Screens/NormalVideoView.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace
{
QColor chromaKey()
{
    return QColor::fromRgb(CameraController::chromaKeyColor());
}

// The whole area in the key colour: there the camera picture shows through.
void fillWithChromaKey(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(chromaKey()));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}
} // namespace

GuidanceVideoView::GuidanceVideoView(QWidget* parent) : QWidget(parent)
{
    const QSize size = Quenmark::Common::pageSize();
    const QPoint at = Quenmark::Common::scaledSize0x30();

    // Siblings stack in the order they are created, so the background has to come first or it
    // would cover the overlays.
    m_background = new QLabel(this);
    m_background->setContentsMargins(0, 0, 0, 0);
    m_background->setFixedSize(size);
    m_background->move(at);
    fillWithChromaKey(m_background);

    m_guideline = new GovWidgets::GovGuidelineWidget(this);
    m_guideline->hide();
    m_guideline->move(at);
    m_guideline->resize(size);
    svCheckConnected(connect(m_guideline, &GovWidgets::GovGuidelineWidget::zoomLevelChanged, this,
                             &GuidanceVideoView::govGuidelineZoomChanged));
    // The connection already exists here, so a zoomLevelChanged emitted by this call writes the
    // level back to the setting it came from.
    m_guideline->setZoomLevel(ConfigSettings::GuidanceOverVideo::zoomLevel()->value());

    m_turnIndicator = new GovWidgets::GovTurnIndicatorWidget(this);
    m_turnIndicator->hide();
    m_turnIndicator->move(at);
    m_turnIndicator->resize(size);
}

// show() and hide() both end up in this virtual. The timer has the view as its context object, so
// a view destroyed before the timer fires gets no late call.
void GuidanceVideoView::setVisible(bool visible)
{
    if (visible)
        enableVideoOverlay(true);
    else
        // Later, so that the other video page, shown in the same pass, keeps the video on.
        QTimer::singleShot(0, this, qOverload<>(&GuidanceVideoView::disableVideoOverlay));
    QWidget::setVisible(visible);
}

void GuidanceVideoView::enableVideoOverlay(bool visible)
{
    CameraController::showVideo(visible);
}

void GuidanceVideoView::enableVideoOverlay()
{
    enableVideoOverlay(true);
}

void GuidanceVideoView::disableVideoOverlay()
{
    // Asked when the timer fires, not when the page hid, so a video page that appeared in between
    // leaves the overlay on.
    if (!NormalVideoView::anyVideoPageVisible())
        enableVideoOverlay(false);
}

void GuidanceVideoView::toggleGovGuidelineVisibility()
{
    // isVisibleTo(this) gives the overlay's own state even while the page is hidden. isVisible()
    // would be false then, and a toggle could not switch the overlay off.
    setGovGuidelineVisibility(!m_guideline->isVisibleTo(this));
}

void GuidanceVideoView::setGovGuidelineVisibility(bool visible)
{
    m_guideline->setVisible(visible);
}

void GuidanceVideoView::toggleGovTurnIndicatorVisibility()
{
    setGovTurnIndicatorVisibility(!m_turnIndicator->isVisibleTo(this));
}

void GuidanceVideoView::setGovTurnIndicatorVisibility(bool visible)
{
    m_turnIndicator->setVisible(visible);
}

void GuidanceVideoView::govGuidelineZoomChanged(float level)
{
    ConfigSettings::GuidanceOverVideo::zoomLevel()->setValue(level);
}

void GuidanceVideoView::govGuidelineZoomIn()
{
    m_guideline->zoomIn();
}

void GuidanceVideoView::govGuidelineZoomOut()
{
    m_guideline->zoomOut();
}
