/*
 * Builds one button list per tip series up front and later only switches between them. The series
 * page's signal picks the list and brings this page forward; a touched button sends its catalogue
 * index out through tipChanged, which the presets page stores. Stack positions and series numbers
 * must stay equal for this to work.
 */
#include "ToolsPages/ToolsViewConfigTip_Capacity.h"

#include "Nozzle/VaxmorTipTable.h"
#include "Common/ScreenScaling.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/ImageCache.h"
#include "Widgets/QtDropSizeWidget.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigTip.h"
#include "ToolsPages/ToolsViewConfigTip_Series.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <ostream>

namespace ToolsViewWidgets
{
namespace
{
// Value-initialised, so a field the lookup leaves alone reads as zero rather than garbage.
VaxmorTipTable::VaxmorTipInfo record(int tipIndex)
{
    VaxmorTipTable::VaxmorTipInfo tip{};
    VaxmorTipTable::getTipInfo(tip, tipIndex);
    return tip;
}
} // namespace

QString ToolsViewConfigTip_Capacity::tipPicture(int tipIndex)
{
    return QStringLiteral(":/images/%1.svg").arg(QtDropSizeWidget::tipNameText(record(tipIndex).iSeries));
}

void ToolsViewConfigTip_Capacity::preloadTipImages()
{
    Diagnostics::console() << "Preloading tip images." << std::endl;
    // Goes series by series; a tip whose series lies outside 1 to kSeriesCount gets neither a
    // picture here nor a button below.
    for (int series = 1; series <= ToolsViewConfigTip_Series::kSeriesCount; ++series)
        for (int tip = 0; tip < VaxmorTipTable::I_TIP_COUNT; ++tip)
            if (record(tip).iSeries == series)
                ImageCache::pixmap(tipPicture(tip), ToolsViewConfigTip_Series::pictureSize());
}

ToolsViewConfigTip_Capacity::ToolsViewConfigTip_Capacity(ToolsViewConfigTip_Series* seriesPage, QWidget* parent)
    : ToolsViewPageNonScrolling(parent)
{
    // Browsing the lists later renders nothing.
    preloadTipImages();
    m_seriesStack = new QStackedLayout;
    // Series count from 1 but stack positions from 0. This blank page takes position 0, so series
    // 3 sits at index 3; without it, series 3 would open the list of series 4.
    m_seriesStack->addWidget(new QWidget(nullptr));
    for (int series = 1; series <= ToolsViewConfigTip_Series::kSeriesCount; ++series)
    {
        QVBoxLayout* column = nullptr;
        QScrollArea* area = ToolsViewConfigTip_Series::makeButtonList(column);
        for (int tip = 0; tip < VaxmorTipTable::I_TIP_COUNT; ++tip)
        {
            const VaxmorTipTable::VaxmorTipInfo info = record(tip);
            if (info.iSeries != series)
                continue;
            // The id is the index in the whole catalogue, not the place in this list, because the
            // receiver of tipChanged looks the tip up by it.
            auto* button = new QuenmarkPushButton(tip, nullptr);
            button->setIconFromString(tipPicture(tip), ToolsViewConfigTip_Series::pictureSize());
            button->setText(QString::fromLatin1(info.stTip.pacName));
            button->setMinimumWidth(6 * Quenmark::Common::iconSize().width());
            column->addWidget(button);
            svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                     &ToolsViewConfigTip_Capacity::tipChanged));
        }
        auto* page = new QWidget(nullptr);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(area);
        m_seriesStack->addWidget(page);
    }

    m_promptLabel = new QLabel(nullptr);
    auto* layout = new QVBoxLayout(m_contentWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Geometry::scaleHeight(4));
    layout->addWidget(m_promptLabel);
    layout->addLayout(m_seriesStack);

    // The series page is needed only for this connection and is not kept; it must not be null.
    svCheckConnected(connect(seriesPage, &ToolsViewConfigTip_Series::tipSeriesChanged, this,
                             &ToolsViewConfigTip_Capacity::tipSeriesChanged));
    // Comes after the label is created, since it writes to it.
    retranslate();
}

ToolsViewConfigTip_Capacity::~ToolsViewConfigTip_Capacity() = default;

QString ToolsViewConfigTip_Capacity::title() const
{
    return tr("Tip Capacity", "pathway text");
}

void ToolsViewConfigTip_Capacity::retranslate()
{
    m_promptLabel->setText(tr("Select Tip Capacity:", "prompt"));
}

void ToolsViewConfigTip_Capacity::tipSeriesChanged(int index)
{
    // The list is switched before the page is shown, so the previous series does not appear first.
    // An index outside the stack leaves the current list in place.
    m_seriesStack->setCurrentIndex(index);
    showPageIn<ToolsViewConfigTip>(ToolsViewConfigTip::CapacityPageId);
}

} // namespace ToolsViewWidgets
