// The data menu: jobs, reports, data options and machine profiles. Which reports page it offers
// follows the job mode.
#pragma once

#include "ToolsPages/ToolsViewBase.h"
#include "ToolsPages/ToolsViewMenuBase.h"

namespace ToolsViewWidgets
{
// The menu is itself the parent interface its areas are built with, so they can ask for its title
// without knowing this class. The widget base must stay first in the list, because moc needs the
// QObject base there.
class ToolsViewManagement : public ToolsViewMenuBase, public ToolsViewBaseParentInterface
{
    Q_OBJECT

public:
    explicit ToolsViewManagement(QWidget* parent);
    QString parentTitle() const override;

    ToolsViewMenuButton* jobButton() const { return m_jobButton; }
    ToolsViewMenuButton* reportsMultiJobButton() const { return m_reportsMultiJobButton; }
    ToolsViewMenuButton* reportsSingleJobButton() const { return m_reportsSingleJobButton; }
    ToolsViewMenuButton* optionsButton() const { return m_optionsButton; }
    ToolsViewMenuButton* vehicleButton() const { return m_vehicleButton; }
    ToolsViewBase* jobArea() const { return m_job; }
    ToolsViewBase* reportsArea() const { return m_reports; }
    ToolsViewBase* optionsArea() const { return m_options; }
    ToolsViewBase* vehicleArea() const { return m_vehicle; }

protected slots:
    void retranslate() override;

private slots:
    // Runs on each change of the setting and once from the constructor.
    void jobModeChanged(bool jobMode);
    void showJobManager();
    void showReportsMultiJob();
    void showReportsSingleJob();
    void showOptions();
    void showVehicleManager();

private:
    // Set in the constructor; the widgets belong to the Qt parents they get from the layouts, not
    // to these pointers.
    ToolsViewMenuButton* m_jobButton;
    ToolsViewMenuButton* m_reportsMultiJobButton;
    ToolsViewMenuButton* m_reportsSingleJobButton;
    ToolsViewMenuButton* m_optionsButton;
    ToolsViewMenuButton* m_vehicleButton;
    // Held as the common base type, which is all the menu needs to open them and hear goBack.
    ToolsViewBase* m_job;
    ToolsViewBase* m_reports;
    ToolsViewBase* m_options;
    ToolsViewBase* m_vehicle;
};
} // namespace ToolsViewWidgets
