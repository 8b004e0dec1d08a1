// The one place the console starts the report generator.
#pragma once

#include "Common/ReportOutcome.h"
#include "ConfigSettings/ReportPaperSize.h"

#include <QString>

namespace Quenmark::Common
{
// Runs the report generator for one job folder and waits for it, with a wait message on the
// screen; the GUI keeps painting meanwhile but takes no touches.
ReportErrors generateReport(const QString& jobFolder, const QString& outputFolder, Reports which, bool metric,
                            TalvikReports::EPaperSize paperSize);
} // namespace Quenmark::Common
