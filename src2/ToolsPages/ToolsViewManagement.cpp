/*
 * Builds a top page of five buttons and four area containers, and leaves the rest to signals. A
 * button press raises one container in the shared stack, and that container's goBack signal brings
 * the top page back. The multi-job setting decides whether the job button can be pressed and which
 * of the two reports buttons is visible; both lead to the same reports container, on different
 * pages.
 */
#include "ToolsPages/ToolsViewManagement.h"

#include "ConfigSettings/ConsoleSettings.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/PageHeader.h"
#include "ToolsPages/ToolsViewManageJob.h"
#include "ToolsPages/ToolsViewManageOptions.h"
#include "ToolsPages/ToolsViewManageReports.h"
#include "ToolsPages/ToolsViewManageVehicle.h"

#include <QGridLayout>
#include <QStackedLayout>

namespace ToolsViewWidgets
{

ToolsViewManagement::ToolsViewManagement(QWidget* parent) : ToolsViewMenuBase(parent)
{
    using Slot = void (ToolsViewManagement::*)();
    // The signal carries an int that the slots do not take; Qt drops surplus arguments, so one
    // helper can wire all five buttons.
    const auto button = [this](Slot slot)
    {
        auto* b = new ToolsViewMenuButton(nullptr);
        svCheckConnected(connect(b, qOverload<int>(&QuenmarkPushButton::takeAction), this, slot));
        return b;
    };
    m_jobButton = button(&ToolsViewManagement::showJobManager);
    m_reportsMultiJobButton = button(&ToolsViewManagement::showReportsMultiJob);
    m_reportsSingleJobButton = button(&ToolsViewManagement::showReportsSingleJob);
    m_optionsButton = button(&ToolsViewManagement::showOptions);
    m_vehicleButton = button(&ToolsViewManagement::showVehicleManager);

    ToolsViewBaseParentInterface* self = this;
    m_job = new ToolsViewManageJob(self, nullptr);
    m_reports = new ToolsViewManageReports(self, nullptr);
    m_options = new ToolsViewManageOptions(self, nullptr);
    m_vehicle = new ToolsViewManageVehicle(self, nullptr);
    // The base has already put the top page at index 0, so the areas follow at 1 to 4. Adding them
    // to the stack also gives them their widget parent.
    for (ToolsViewBase* area : {m_job, m_reports, m_options, m_vehicle})
    {
        svCheckConnected(connect(area, &ToolsViewBase::goBack, this, &ToolsViewManagement::showTopPage));
        m_menuStack->addWidget(area);
    }

    QGridLayout* grid = m_buttonGrid->gridLayout();
    grid->addWidget(m_jobButton, 0, 0);
    grid->addWidget(m_reportsMultiJobButton, 0, 1);
    // Both reports buttons sit in cell (0, 1); jobModeChanged keeps one of them hidden, so they do
    // not cover each other.
    grid->addWidget(m_reportsSingleJobButton, 0, 1);
    grid->addWidget(m_optionsButton, 1, 0);
    grid->addWidget(m_vehicleButton, 1, 1);

    svCheckConnected(connect(ConfigSettings::Console::multiJobMode(),
                             qOverload<bool>(&ConfigSettings::SettingsValueBool::changed), this,
                             &ToolsViewManagement::jobModeChanged));
    // Called once by hand, so that the buttons match the setting before any change is signalled.
    jobModeChanged(ConfigSettings::Console::multiJobMode()->value());

    retranslate();
    showTopPage();
}

QString ToolsViewManagement::parentTitle() const
{
    return tr("Data", "pathway text");
}

void ToolsViewManagement::retranslate()
{
    m_header->setContext(tr("Data", "menu header"));
    m_jobButton->setText(tr("Job Data", "menu button"));
    m_reportsMultiJobButton->setText(tr("Reports", "menu button"));
    m_reportsSingleJobButton->setText(tr("Reports", "menu button"));
    m_optionsButton->setText(tr("Options", "menu button"));
    m_vehicleButton->setText(tr("Machine Settings", "menu button"));
}

void ToolsViewManagement::jobModeChanged(bool jobMode)
{
    m_jobButton->setEnabled(jobMode);
    m_reportsMultiJobButton->setVisible(jobMode);
    m_reportsSingleJobButton->setVisible(!jobMode);
}

void ToolsViewManagement::showJobManager()
{
    openArea(m_job);
}

void ToolsViewManagement::showReportsMultiJob()
{
    m_reports->showPage(0);
    m_menuStack->setCurrentWidget(m_reports);
}

void ToolsViewManagement::showReportsSingleJob()
{
    // Page 1 is wanted here, so openArea, which takes an area back to its first page, is not used.
    m_reports->showPage(1);
    m_menuStack->setCurrentWidget(m_reports);
}

void ToolsViewManagement::showOptions()
{
    openArea(m_options);
}

void ToolsViewManagement::showVehicleManager()
{
    openArea(m_vehicle);
}

} // namespace ToolsViewWidgets
