// What a report run is asked for and how it ended, and the tidying after a failed one. Jobs that
// run the report generator need these without any screen.
#pragma once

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

// The outcome of a run: started or not (with the reason's errno), and how it ended.
ReportErrors reportOutcome(bool started, int startErrno, bool normalExit, int exitCode);
// After a failed run: removes the report folder when the generator left nothing in it, so a failed
// save leaves no empty dated folder on the drive. A folder with files in it stays.
void discardEmptyReportFolder(const QString& outputFolder);
} // namespace Quenmark::Common
