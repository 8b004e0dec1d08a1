// The report kinds of the program: the driver's PDF plus the KML file and the shapefile sets.
#pragma once

#include "Reports/ReportDriver.h"

#include <string>

namespace DravelReports
{
// jobDir is the job folder the reports are made of; a failed step names what in it is missing or
// damaged.
TalvikReports::SReportSteps reportSteps(const QString& jobDir = QString());

// Why the job folder's coverage file gives no applied area: "<path> is missing", "... is empty",
// "... is damaged: <what the reader found>", "... holds no applied area".
std::string strAppliedFileProblem(const std::string& jobDir);
} // namespace DravelReports
