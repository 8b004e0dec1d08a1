/*
 * Offers one button that starts the simulated GPS replay and one that explains it. The constructor
 * wires both to slots here, and retranslate gives them their texts, so it runs once the buttons
 * exist. The warning about losing real positions is tied to the page being shown, not to the
 * press, so it comes before the replay can be started.
 */
#include "ToolsPages/ToolsViewConsoleDemo_MainPage.h"

#include "Controllers/GpsServiceController.h"
#include "Common/ScreenMetrics.h"
#include "Tools/CheckedConnection.h"
#include "Widgets/SettingWidgets.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsServices.h"

#include <QGridLayout>
#include <QShowEvent>

namespace ToolsViewWidgets
{

ToolsViewConsoleDemo_MainPage::ToolsViewConsoleDemo_MainPage(QWidget* parent) : ToolsViewPageSettingGrid(parent)
{
    m_start = new QuenmarkPushButton(nullptr);
    m_start->setMinimumSize(Quenmark::Common::iconSize());
    m_help = new SettingHelpButton(0, QString(), nullptr);

    // The signal is overloaded; the int form brings showHelp the id given to the button above,
    // here 0.
    svCheckConnected(connect(m_help, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConsoleDemo_MainPage::showHelp));
    svCheckConnected(connect(m_start, qOverload<int>(&QuenmarkPushButton::takeAction), this,
                             &ToolsViewConsoleDemo_MainPage::startDemo));

    m_gridLayout->addWidget(m_help, 0, 1, Qt::AlignLeft);
    m_gridLayout->addWidget(m_start, 0, 2);
    retranslate();
}

QString ToolsViewConsoleDemo_MainPage::title() const
{
    return tr("Demo Mode", "Pathway text");
}

void ToolsViewConsoleDemo_MainPage::retranslate()
{
    m_help->setText(tr("Demo Mode", "Setting label"));
    m_start->setText(tr("Start", "Setting button"));
}

void ToolsViewConsoleDemo_MainPage::showHelp(int id)
{
    if (id == 0)
        ToolsServices::instance().showInformation(tr("Demo Mode", "definition header"),
                                                  tr("Starts playback of simulated GPS data.", "Demo Mode definition"));
}

void ToolsViewConsoleDemo_MainPage::startDemo()
{
    // Pressing again restarts the replay from its beginning.
    GpsServiceController::startDemoReplay();
}

void ToolsViewConsoleDemo_MainPage::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Leaving them out keeps the warning to the times the program itself shows the page.
    ToolsViewPageSettingGrid::showEvent(event);
    if (!event->spontaneous())
        ToolsServices::instance().showTimedWarning(
            tr("This tool will disable incoming GPS positions and begin playing back simulated data.  A console "
               "restart is necessary in order to restore real GPS."));
}

} // namespace ToolsViewWidgets
