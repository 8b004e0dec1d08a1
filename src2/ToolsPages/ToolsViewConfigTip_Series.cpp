/*
 * Offers one button per tip series and passes the touched series number on through
 * tipSeriesChanged. The static helpers for the button list and picture size are shared with the
 * capacity page, so both pages look alike.
 */
#include "ToolsPages/ToolsViewConfigTip_Series.h"

#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{

// Returns the scroll area and sets column to the layout inside it, which the caller then fills
// with buttons. The area has no parent yet, so the caller must place it in a layout.
QScrollArea* ToolsViewConfigTip_Series::makeButtonList(QVBoxLayout*& column)
{
    auto* list = new QWidget(nullptr);
    list->setProperty("hasBackground", true);
    column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Geometry::scaleHeight(4));
    auto* centring = new QHBoxLayout(list);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch();
    centring->addLayout(column);
    centring->addStretch();

    auto* area = new QScrollArea(nullptr);
    area->setAlignment(Qt::AlignCenter);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list follows the area's width, which gives the side stretches room to centre the column,
    // and it grows with buttons added later.
    area->setWidgetResizable(true);
    area->setProperty("hasBackground", true);
    // Comes after the list has its layout, as QScrollArea requires.
    area->setWidget(list);
    return area;
}

// Preloading and the buttons both ask for this size, so the pictures rendered ahead are the ones
// used.
QSize ToolsViewConfigTip_Series::pictureSize()
{
    return Geometry::scaleSize(20, 40);
}

ToolsViewConfigTip_Series::ToolsViewConfigTip_Series(QWidget* parent) : ToolsViewPageNonScrolling(parent)
{
    QVBoxLayout* column = nullptr;
    QScrollArea* area = makeButtonList(column);
    for (int series = 1; series <= kSeriesCount; ++series)
    {
        // Ids start at 1 and double as positions in the capacity page's stack, where 0 is a blank
        // page.
        auto* button = new QuenmarkPushButton(series, nullptr);
        button->setText(QtDropSizeWidget::tipDescriptionText(series));
        button->setMinimumWidth(6 * Quenmark::Common::iconSize().width());
        button->setIconFromString(QStringLiteral(":/images/%1.svg").arg(QtDropSizeWidget::tipNameText(series)),
                                  pictureSize());
        column->addWidget(button);
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewConfigTip_Series::tipSeriesChanged));
    }

    m_promptLabel = new QLabel(nullptr);
    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(4));
    layout->addWidget(m_promptLabel);
    layout->addWidget(area);

    retranslate();
}

ToolsViewConfigTip_Series::~ToolsViewConfigTip_Series() = default;

QString ToolsViewConfigTip_Series::title() const
{
    return tr("Tip Series", "pathway text");
}

void ToolsViewConfigTip_Series::retranslate()
{
    m_promptLabel->setText(tr("Select Tip Series:", "prompt"));
}

} // namespace ToolsViewWidgets
