/*
 * Puts two buttons side by side and gives each the id of the page it opens. Both feed one slot,
 * which hands the id to the enclosing ToolsViewManageJob, so a press needs no lookup here.
 */
#include "ToolsPages/ToolsViewManageJob_MainPage.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageJob.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewManageJob_MainPage::ToolsViewManageJob_MainPage(QWidget* parent) : ToolsViewPageButtonGrid(parent)
{
    m_transferButton = new QuenmarkPushButton(ToolsViewManageJob::TransferPage, nullptr);
    m_manageButton = new QuenmarkPushButton(ToolsViewManageJob::ManagePage, nullptr);
    for (QuenmarkPushButton* button : {m_transferButton, m_manageButton})
    {
        button->setMinimumSize(Quenmark::Common::iconSize());
        // takeAction is overloaded; the int form is chosen because showSubPage needs the id of the
        // pressed button.
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewManageJob_MainPage::showSubPage));
    }
    m_gridLayout->addWidget(m_transferButton, 0, 0);
    m_gridLayout->addWidget(m_manageButton, 0, 1);
    // The buttons were made without text. This must follow their creation, since retranslate uses
    // both pointers.
    retranslate();
}

QString ToolsViewManageJob_MainPage::title() const
{
    return tr("Job Data", "Pathway text");
}

void ToolsViewManageJob_MainPage::retranslate()
{
    m_transferButton->setText(tr("Transfer", "button"));
    m_manageButton->setText(tr("Manage", "button"));
}

void ToolsViewManageJob_MainPage::showSubPage(int id)
{
    showPageIn<ToolsViewManageJob>(id);
}

} // namespace ToolsViewWidgets
