// The one place the console starts the report generator.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"

#include <QString>

namespace Quenmark::Common
{
enum Reports
{
    ReportPdf = 0,
    ReportKml = 1,
    ReportShp = 2,
    ReportAll = 3
};

enum ReportErrors
{
    ReportOk = 0,
    ReportLowMemory = 1, // the generator could not be started for lack of memory
    ReportFailed = 2
};

// Runs the report generator for one job folder and waits for it, with a wait message on the
// screen; the GUI keeps painting meanwhile but takes no touches.
ReportErrors generateReport(const QString& jobFolder, const QString& outputFolder, Reports which, bool metric,
                            TalvikReports::EPaperSize paperSize);
// The outcome of a run: started or not (with the reason's errno), and how it ended.
ReportErrors reportOutcome(bool started, int startErrno, bool normalExit, int exitCode);
// After a failed run: removes the report folder when the generator left nothing in it, so a failed
// save leaves no empty dated folder on the drive. A folder with files in it stays.
void discardEmptyReportFolder(const QString& outputFolder);
} // namespace Quenmark::Common
