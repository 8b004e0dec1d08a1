/*
 * Builds a centred row of lamps and keeps it in step with the boom model through two signals. The
 * section count decides which lamps are visible, and the reported status decides the picture of
 * each one. Status reports are ignored while the strip is hidden, so the show event reads the
 * model again.
 */
#include "Screens/BoomViewWidget.h"

#include "Model/FieldModelBoom.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Tools/SvAssert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>

using FieldApplicationModel::boomPart;

BoomViewWidget::BoomViewWidget(QWidget* parent) : BackgroundWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setProperty("transparent", true);
    for (QLabel*& lamp : m_lamps)
    {
        lamp = new QLabel(this);
        lamp->setStyleSheet("background-color: none;");
    }
    auto* layout = new QHBoxLayout(this);
    layout->addStretch(10);
    for (QLabel* lamp : m_lamps)
        layout->addWidget(lamp);
    layout->addStretch(10);
    layout->setSpacing(Geometry::scale(1));
    layout->setContentsMargins(0, 0, 0, 0);

    FieldModelBoom* m = &boomPart();
    svCheckConnected(connect(m, &FieldModelBoom::boomSectionsChanged, this, &BoomViewWidget::boomSectionsChanged));
    svCheckConnected(
        connect(m, &FieldModelBoom::reportedSectionStatusChanged, this, &BoomViewWidget::reportedStatusChanged));
    // Signals only tell of later changes, so the present state is read once by hand.
    boomSectionsChanged(m->boomSections());
    reportedStatusChanged(m->reportedSectionStatus());
}

void BoomViewWidget::boomSectionsChanged(int sections)
{
    // A count above I_LAMPS simply shows every lamp, and zero hides them all.
    for (int i = 0; i < I_LAMPS; ++i)
        m_lamps[static_cast<size_t>(i)]->setVisible(i < sections);
}

void BoomViewWidget::reportedStatusChanged(SwathManager::SectionsStatus status)
{
    // This also holds during construction, so the lamps get their first pictures from showEvent.
    if (!isVisible())
        return;
    const QSize size = Geometry::scaleSize(7, 7);
    const QPixmap on = ImageCache::pixmap(":/images/led_green.svg", size);
    const QPixmap off = ImageCache::pixmap(":/images/led_red.svg", size);
    // Bit i belongs to lamp i. Hidden lamps are updated too, so one that appears after a count
    // change already has the right colour.
    for (int i = 0; i < I_LAMPS; ++i)
        m_lamps[static_cast<size_t>(i)]->setPixmap(status.getBit(static_cast<unsigned>(i)) ? on : off);
}

void BoomViewWidget::showEvent(QShowEvent* event)
{
    // Reports that came while hidden were skipped: catch up before the first paint.
    if (!event->spontaneous())
        reportedStatusChanged(boomPart().reportedSectionStatus());
    BackgroundWidget::showEvent(event);
}
