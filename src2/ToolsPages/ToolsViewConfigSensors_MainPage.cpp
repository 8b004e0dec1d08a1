/*
 * Shows the sensors menu, where a button's id goes through takeAction and showSubPage to
 * showPageIn, which opens the matching page of the sensors area.
 */
#include "ToolsPages/ToolsViewConfigSensors_MainPage.h"

#include "Tools/CheckedConnection.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Common/ScreenMetrics.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewConfigSensors.h"

#include <QGridLayout>

namespace ToolsViewWidgets
{

// The id 1 is the index under which ToolsViewConfigSensors adds the pressure sensor page; index 0
// is this menu.
ToolsViewConfigSensors_MainPage::ToolsViewConfigSensors_MainPage(QWidget* parent)
    : ToolsViewPageButtonGrid(parent), m_pressureSensorButton(new QuenmarkPushButton(1, nullptr))
{
    m_pressureSensorButton->setMinimumSize(Quenmark::Common::iconSize());
    svCheckConnected(connect(m_pressureSensorButton, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConfigSensors_MainPage::showSubPage));
    m_gridLayout->addWidget(m_pressureSensorButton, 0, 0);
    retranslate();
}

QString ToolsViewConfigSensors_MainPage::title() const
{
    return tr("Sensors", "pathway text");
}

void ToolsViewConfigSensors_MainPage::retranslate()
{
    m_pressureSensorButton->setText(tr("Pressure Sensor", "button text"));
}

// Works for further buttons too, as long as a button's id equals the index of its page.
void ToolsViewConfigSensors_MainPage::showSubPage(int which)
{
    showPageIn<ToolsViewConfigSensors>(which);
}

} // namespace ToolsViewWidgets
