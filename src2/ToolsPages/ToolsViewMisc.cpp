/*
 * Fills the menu frame with a single entry: one button opens the extras container through
 * openArea, and the container's goBack signal returns to the top page.
 */
#include "ToolsPages/ToolsViewMisc.h"

#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewMiscExtras.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace ToolsViewWidgets
{

ToolsViewMisc::ToolsViewMisc(QWidget* parent) : ToolsViewMenuBase(parent)
{
    // The first argument is this menu as the parent interface; the widget parent comes only when
    // the stack takes the area in.
    m_extras = new ToolsViewMiscExtras(this, nullptr);
    svCheckConnected(connect(m_extras, &ToolsViewBase::goBack, this, &ToolsViewMisc::showTopPage));
    m_menuStack->addWidget(m_extras);
    m_extrasButton = new ToolsViewMenuButton(nullptr);
    svCheckConnected(
        connect(m_extrasButton, qOverload<int>(&QuenmarkPushButton::takeAction), this, &ToolsViewMisc::showExtrasPage));
    m_buttonGrid->gridLayout()->addWidget(m_extrasButton, 0, 0);
    // Sets the button's text, so it has to come after the button is made.
    retranslate();
    showTopPage();
}

QString ToolsViewMisc::parentTitle() const
{
    return tr("Tools", "pathway text");
}

void ToolsViewMisc::retranslate()
{
    m_header->setContext(tr("Tools", "menu header"));
    m_extrasButton->setText(tr("Extras", "menu button"));
}

void ToolsViewMisc::showExtrasPage()
{
    openArea(m_extras);
}

} // namespace ToolsViewWidgets
