/*
 * Builds the four category menus into a stack beside the button bar and lets the bar drive it. A
 * touched button's id is used directly as the stack index, and resetPages then sends all four
 * menus to their top page. resizeEvent keeps a strip at the bottom free, sized by how much of the
 * tab bar's band this page really covers.
 */
#include "ToolsPages/ToolsView.h"

#include "Common/ScreenScaling.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewButtonBar.h"
#include "ToolsPages/ToolsViewConfiguration.h"
#include "ToolsPages/ToolsViewConsole.h"
#include "ToolsPages/ToolsViewManagement.h"
#include "ToolsPages/ToolsViewMisc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace ToolsViewWidgets;

ToolsView::ToolsView(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    m_buttonBar = new ToolsViewButtonBar(nullptr);
    m_configurationMenu = new ToolsViewConfiguration(nullptr);
    m_dataMenu = new ToolsViewManagement(nullptr);
    m_consoleMenu = new ToolsViewConsole(nullptr);
    m_toolsMenu = new ToolsViewMisc(nullptr);

    m_menuStack = new QStackedWidget;
    // The order here must match the button ids 0 to 3, because the id goes unchanged into
    // setCurrentIndex.
    m_menuStack->addWidget(m_configurationMenu);
    m_menuStack->addWidget(m_dataMenu);
    m_menuStack->addWidget(m_consoleMenu);
    m_menuStack->addWidget(m_toolsMenu);
    m_menuStack->setContentsMargins(0, 0, 0, 0);
    // The bar has already highlighted button 0 in its own constructor, before anything was
    // connected, so the stack is set to match it here.
    m_menuStack->setCurrentIndex(0);

    auto* frame = new QGroupBox;
    frame->setContentsMargins(0, 0, 0, 0);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_menuStack);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Geometry::scale(2));
    row->addWidget(frame, 10);
    row->addWidget(m_buttonBar, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Quenmark::Common::defaultMargins());
    outer->addLayout(row);
    m_tabBarSpace = new QSpacerItem(0, Quenmark::Common::scaled34(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    outer->addSpacerItem(m_tabBarSpace);

    svCheckConnected(
        connect(m_buttonBar, &ToolsViewButtonBar::buttonTouched, m_menuStack, &QStackedWidget::setCurrentIndex));
    // Connected after the stack, so the chosen menu is already current when the pages are reset.
    svCheckConnected(connect(m_buttonBar, &ToolsViewButtonBar::buttonTouched, this, &ToolsView::resetPages));
}

void ToolsView::resizeEvent(QResizeEvent* event)
{
    // The space keeps the menus clear of the bottom 34 base pixels of the screen, where the tab
    // bar is; what of that band already lies below this page need not be kept again.
    QWidget* screen = this;
    // Climbs to the outermost widget below the window, which stands for the screen. If the view
    // has no parent or sits directly in the window, it is itself the screen.
    while (screen->parentWidget() != nullptr && !screen->parentWidget()->isWindow())
        screen = screen->parentWidget();
    // With a screen 600 high and this page ending at 580, below is 20; if the band is 34 high, a
    // space of 14 is left to keep. A page ending 34 or more above the bottom needs none.
    const int below = screen == this ? 0 : screen->height() - mapTo(screen, QPoint(0, height())).y();
    const int space = std::max(0, Quenmark::Common::scaled34() - below);
    if (m_tabBarSpace->sizeHint().height() != space)
    {
        m_tabBarSpace->changeSize(0, space, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A layout does not notice changeSize by itself and has to be invalidated. The check above
        // avoids a needless new layout on every resize.
        layout()->invalidate();
    }
    QWidget::resizeEvent(event);
}

void ToolsView::resetPages()
{
    m_configurationMenu->showTopPage();
    m_dataMenu->showTopPage();
    m_consoleMenu->showTopPage();
    m_toolsMenu->showTopPage();
}
