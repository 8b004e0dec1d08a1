// The KML report of a saved job: a summary placemark, then the applied area, the boundaries
// and the guidelines, each folder only when the job has something for it.
#pragma once

#include <QString>

class SavedJob;
struct JobSummary;

namespace DravelReports
{
// True when report.kml was opened and written.
bool makeKmlReport(const QString& outputDir, bool metric, const SavedJob& job);
// The balloon text of the summary placemark: HTML, with the job's own texts escaped.
QString jobSummaryHtml(const JobSummary& summary, bool metric);
} // namespace DravelReports
