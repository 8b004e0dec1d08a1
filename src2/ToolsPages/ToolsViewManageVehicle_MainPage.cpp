/*
 * Shows two buttons, each built with the number of the page it leads to. One slot serves both: it
 * receives the number through takeAction and hands it to showPageIn, so no code here has to tell
 * the buttons apart.
 */
#include "ToolsPages/ToolsViewManageVehicle_MainPage.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageVehicle.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

ToolsViewManageVehicle_MainPage::ToolsViewManageVehicle_MainPage(QWidget* parent)
    : ToolsViewPageButtonGrid(parent),
      m_transferButton(new QuenmarkPushButton(ToolsViewManageVehicle::TransferPage, nullptr)),
      m_manageButton(new QuenmarkPushButton(ToolsViewManageVehicle::ManagePage, nullptr))
{
    // A further button needs only its page number as id and a place in this loop and in the grid.
    for (QuenmarkPushButton* button : {m_transferButton, m_manageButton})
    {
        button->setMinimumSize(Quenmark::Common::iconSize());
        svCheckConnected(connect(button, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                                 &ToolsViewManageVehicle_MainPage::showSubPage));
    }
    m_gridLayout->addWidget(m_transferButton, 0, 0);
    m_gridLayout->addWidget(m_manageButton, 0, 1);
    // The buttons are created without text, so this call gives them their first labels.
    retranslate();
}

QString ToolsViewManageVehicle_MainPage::title() const
{
    return tr("Machine Settings", "Pathway text");
}

void ToolsViewManageVehicle_MainPage::retranslate()
{
    m_transferButton->setText(tr("Transfer", "button"));
    m_manageButton->setText(tr("Manage", "button"));
}

void ToolsViewManageVehicle_MainPage::showSubPage(int id)
{
    showPageIn<ToolsViewManageVehicle>(id);
}

} // namespace ToolsViewWidgets
