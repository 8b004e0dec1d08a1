// Paper sizes of the PDF reports.
#pragma once

namespace TalvikReports
{
enum EPaperSize
{
    A4 = 0,
    Letter = 1
};
} // namespace TalvikReports
