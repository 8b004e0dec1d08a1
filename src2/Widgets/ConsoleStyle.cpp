#include "Widgets/ConsoleStyle.h"

#include "Common/ScreenMetrics.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleFactory>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTab>

#include <algorithm>

namespace
{
// The combo box whose drop-down list the widget is: the list's view sits in a pop-up frame that
// belongs to the combo box.
const QComboBox* comboOfList(const QWidget* widget)
{
    const QWidget* frame = widget != nullptr ? widget->parentWidget() : nullptr;
    const auto* combo = frame != nullptr ? qobject_cast<const QComboBox*>(frame->parentWidget()) : nullptr;
    return combo != nullptr && static_cast<const QWidget*>(combo->view()) == widget ? combo : nullptr;
}
} // namespace

ConsoleStyle::ConsoleStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ConsoleStyle::touchRowHeight()
{
    return Quenmark::Common::iconSize().height();
}

void ConsoleStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        // The box itself is a touch target too, as tall as the console's own drop-down boxes.
        combo->setMinimumHeight(std::max(combo->minimumHeight(), touchRowHeight()));
        // The list's frame and margins take about half a row.
        const int rows = (Quenmark::Common::screenHeight() - touchRowHeight() / 2) / touchRowHeight();
        combo->setMaxVisibleItems(std::clamp(rows, 1, std::max(1, combo->maxVisibleItems())));
    }
}

QSize ConsoleStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A combo box's list rows are as tall as their text, 12 pixels on the small screen: a list
    // view's rows ask about their view, menu-like rows about the combo box. Separators stay thin.
    bool listRow = type == CT_ItemViewItem && comboOfList(widget) != nullptr;
    if (type == CT_MenuItem && qobject_cast<const QComboBox*>(widget) != nullptr)
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        listRow = item == nullptr || item->menuItemType != QStyleOptionMenuItem::Separator;
    }
    if (listRow)
        result.setHeight(std::max(result.height(), touchRowHeight()));
    return result;
}

void ConsoleStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    // Fusion puts a tab's icon at the tab's left end, where the text would follow; the console's
    // tabs have no text and share the bar's width, so the icon goes to the middle.
    const auto* tab = element == CE_TabBarTabLabel ? qstyleoption_cast<const QStyleOptionTab*>(option) : nullptr;
    if (tab == nullptr || !tab->text.isEmpty() || tab->icon.isNull())
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QSize size = tab->iconSize.isValid() ? tab->iconSize
                                               : QSize(pixelMetric(PM_TabBarIconSize, option, widget),
                                                       pixelMetric(PM_TabBarIconSize, option, widget));
    const QIcon::Mode mode = (tab->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled;
    const QIcon::State state = (tab->state & State_Selected) ? QIcon::On : QIcon::Off;
    const QPixmap pixmap = tab->icon.pixmap(size, painter->device()->devicePixelRatio(), mode, state);
    drawItemPixmap(painter, tab->rect, Qt::AlignCenter, pixmap);
}
