// Drives one report run from inside the event loop. Each requested report is attempted even when
// an earlier one failed; any failure makes the exit status non-zero.
#pragma once

#include "ConfigSettings/ReportPaperSize.h"

#include <QObject>
#include <QString>

#include <functional>

class SavedJob;

namespace TalvikReports
{

// The report kinds the driver can write, one call each on the job as its folder holds it.
struct SReportSteps
{
    std::function<bool(const QString& outputDir, const SavedJob& job, EPaperSize paper, bool metric)> pdf;
    std::function<bool(const QString& outputDir, bool metric, const SavedJob& job)> kml;
    std::function<bool(const QString& outputDir, const SavedJob& job)> shp;
};

// The PDF report; KML and shape files say they are not available and fail: the report program
// installs its own steps for them.
SReportSteps defaultReportSteps();

// False when the job folder is missing, its Job.info cannot be read, the output folder cannot be
// made, or a requested report failed. Missing job data files only leave their part out.
bool makeReports(const QString& jobDir, const QString& outputDir, EPaperSize paperSize, bool metric, bool pdf, bool kml,
                 bool shp, const SReportSteps& steps = defaultReportSteps());

// The file in the output folder; without a folder, in the working folder.
QString reportFilePath(const QString& outputDir, const QString& name);
// The base name the shape-file sets add their suffixes to.
QString reportBasePath(const QString& outputDir);

// The report program's driver: no window, so the program needs no widget kit.
class ReportDriver : public QObject
{
    Q_OBJECT

public:
    ReportDriver(const QString& jobDir, const QString& outputDir, EPaperSize paperSize, bool metric, bool pdf, bool kml,
                 bool shp, QObject* parent = nullptr, SReportSteps steps = defaultReportSteps());
    ~ReportDriver() override;

public slots:
    void generateReports();

private:
    QString m_jobDir;
    QString m_outputDir;
    EPaperSize m_paperSize;
    bool m_metric;
    bool m_pdf;
    bool m_shp;
    bool m_kml;
    SReportSteps m_steps;
};

} // namespace TalvikReports
