/*
 * Gives a menu its frame: a stack whose index 0 is the top page with header and button grid, to
 * which subclasses add their areas. Opening an area resets it and then raises it; showTopPage goes
 * back to index 0. Language changes reach subclasses through the virtual retranslate.
 */
#include "ToolsPages/ToolsViewMenuBase.h"

#include "Common/ScreenMetrics.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewBase.h"

#include <QEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets
{

ToolsViewMenuButton::ToolsViewMenuButton(QWidget* parent) : QuenmarkPushButton(parent)
{
    setMinimumSize(Quenmark::Common::iconSize());
}

ToolsViewMenuButton::ToolsViewMenuButton(int id, QWidget* parent) : QuenmarkPushButton(id, parent)
{
    setMinimumSize(Quenmark::Common::iconSize());
}

ToolsViewMenuBase::ToolsViewMenuBase(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(Quenmark::Common::defaultMargins());
    m_menuStack = new QStackedLayout;
    m_menuStack->setContentsMargins(0, 0, 0, 0);
    auto* topPage = new QWidget(nullptr);
    topPage->setContentsMargins(0, 0, 0, 0);

    m_header = new PageHeader(false, nullptr);
    m_buttonGrid = new ToolsViewMenuButtonGrid(nullptr);
    auto* topLayout = new QVBoxLayout(topPage);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(m_header);
    topLayout->addWidget(m_buttonGrid);

    m_menuStack->addWidget(topPage);
    m_menuStack->setCurrentIndex(0);
    // Installing the layout gives the stack and the page already in it their parent.
    setLayout(m_menuStack);
}

bool ToolsViewMenuBase::showsTopPage() const
{
    return m_menuStack->currentIndex() == 0;
}

void ToolsViewMenuBase::showTopPage()
{
    m_menuStack->setCurrentIndex(0);
}

// Empty rather than pure, so a subclass without texts need not override it. A subclass with texts
// calls its own version from its constructor, because this base constructor cannot reach an
// override.
void ToolsViewMenuBase::retranslate() {}

void ToolsViewMenuBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ToolsViewMenuBase::openArea(ToolsViewBase* area)
{
    // Reset before raising, so the page left open last time does not appear first.
    area->resetStack(ToolsViewBase::RetreatThroughHistory);
    m_menuStack->setCurrentWidget(area);
}

} // namespace ToolsViewWidgets
