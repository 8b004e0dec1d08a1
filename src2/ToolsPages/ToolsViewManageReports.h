// The reports area: page 0 picks one of the internal jobs (multi-job mode), page 1 always reports
// on the one job of single-job mode. Also the report saves both pages share.
#pragma once

#include "Common/ReportOutcome.h"
#include "ToolsPages/ToolsViewBase.h"

#include <QString>

class QuenmarkPushButton;

namespace ToolsViewWidgets
{
class ToolsViewManageReports_MultiJob;
class ToolsViewManageReports_SingleJob;

class ToolsViewManageReports : public ToolsViewBase
{
    Q_OBJECT

public:
    ToolsViewManageReports(ToolsViewBaseParentInterface* parentInterface, QWidget* parent);

    ToolsViewManageReports_MultiJob* multiJobPage() const { return m_multiJob; }
    ToolsViewManageReports_SingleJob* singleJobPage() const { return m_singleJob; }

public slots:
    // The menu opens either page directly, so back always leads to the menu.
    bool showPage(int id) override;

private:
    ToolsViewManageReports_MultiJob* m_multiJob;
    ToolsViewManageReports_SingleJob* m_singleJob;
};

// A job is named by the number of its internal folder ("Job<number>"), not by its ID.
QString reportJobDirectory(int jobFolderNumber);
// One job's report written by the generator into a fresh folder named by the day on the stick;
// true only when the generator succeeded.
bool saveReport(int jobFolderNumber, const QString& kindName, Quenmark::Common::Reports kind);
bool savePdfReport(int jobFolderNumber);
bool saveKmlReport(int jobFolderNumber);
bool saveShapeReport(int jobFolderNumber);
bool saveAllReports(int jobFolderNumber);

// A report button of either page: an icon without text, never smaller than the icon.
QuenmarkPushButton* makeReportButton(const char* iconPath);
} // namespace ToolsViewWidgets
