// The report kinds of the program: the driver's PDF plus the KML file and the shapefile sets.
#pragma once

#include "Reports/MainWindow.h"

namespace DravelReports
{
TalvikReports::SReportSteps reportSteps();
} // namespace DravelReports
