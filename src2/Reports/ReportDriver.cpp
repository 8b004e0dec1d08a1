/*
 * Carries out one report run and turns its outcome into the exit status of the program.
 * ReportDriver installs the translation and queues generateReports for the event loop, which calls
 * makeReports. That creates a local SavedJob, loads its record and then its data, and passes it by
 * reference to each requested step. The job lives only as long as makeReports, so a step must not
 * keep a reference to it.
 */
#include "Reports/ReportDriver.h"

#include "ConfigSettings/CultureSettings.h"
#include "Jobs/SavedJob.h"
#include "Reports/PdfReportGenerator.h"
#include "Tools/Diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <exception>
#include <iostream>

namespace TalvikReports
{

namespace
{

std::string local8(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void vSay(const QString& text)
{
    std::cerr << "dravel: " << local8(text) << std::endl;
}

// Installs the texts for the configured language and also sets the default locale, which QLocale
// objects constructed by default afterwards use. It has to run before any text is produced for the
// report.
void loadTranslation()
{
    const QString language = ConfigSettings::Culture::language()->value();
    const QString country = ConfigSettings::Culture::country()->value();
    const QString name = country.isEmpty() ? QStringLiteral("dravel_%1.qm").arg(language)
                                           : QStringLiteral("dravel_%1-%2.qm").arg(language, country);
    // Lives as long as the application, which uses it for every text.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, QDir(QCoreApplication::applicationDirPath()).absolutePath()))
        Diagnostics::console() << "dravel: failed to load language file!" << std::endl;
    QCoreApplication::installTranslator(translator);
    QLocale::setDefault(QLocale(language + QStringLiteral("_") + country));
}

bool bNotAvailable(const char* what)
{
    vSay(QStringLiteral("%1 reports are not available in this version").arg(QString::fromLatin1(what)));
    return false;
}

} // namespace

// The name is used alone when no folder is given, because joining it to an empty string would put
// a separator in front and point to the root folder on Unix.
QString reportFilePath(const QString& outputDir, const QString& name)
{
    if (outputDir.isEmpty())
        return name;
    return QStringList{outputDir, name}.join(QDir::separator());
}

QString reportBasePath(const QString& outputDir)
{
    return reportFilePath(outputDir, QStringLiteral("report"));
}

SReportSteps defaultReportSteps()
{
    SReportSteps steps;
    // The generator exists only for this call. The message repeats the path built from the same
    // folder and file name, so the user sees which file failed.
    steps.pdf = [](const QString& outputDir, const SavedJob& job, EPaperSize paper, bool metric)
    {
        PdfReportGenerator generator;
        const bool ok = generator.generate(outputDir, job, paper, metric);
        if (!ok)
            vSay(QStringLiteral("cannot write %1").arg(reportFilePath(outputDir, QStringLiteral("report.pdf"))));
        return ok;
    };
    steps.kml = [](const QString&, bool, const SavedJob&) { return bNotAvailable("KML"); };
    steps.shp = [](const QString&, const SavedJob&) { return bNotAvailable("Shape file"); };
    return steps;
}

bool makeReports(const QString& jobDir, const QString& outputDir, EPaperSize paperSize, bool metric, bool pdf, bool kml,
                 bool shp, const SReportSteps& steps)
{
    if (!QFileInfo(jobDir).isDir())
    {
        vSay(QStringLiteral("no job folder %1").arg(jobDir));
        return false;
    }
    const QString output = outputDir.isEmpty() ? QStringLiteral(".") : outputDir;
    // mkpath also creates missing parent folders. Its result is not needed, since the test that
    // follows decides whether the run goes on.
    if (!QFileInfo(output).isDir())
        QDir().mkpath(output);
    if (!QFileInfo(output).isDir())
    {
        vSay(QStringLiteral("cannot make the output folder %1").arg(output));
        return false;
    }

    // Read before anything is written, so a bad record leaves no report behind.
    SavedJob job;
    // The record decides whether there is a report at all: when it cannot be loaded, the run ends
    // before the data is loaded or any step is called.
    if (!job.loadRecord(jobDir))
    {
        const QString infoPath = QStringList{jobDir, QStringLiteral("Job.info")}.join(QDir::separator());
        vSay(QStringLiteral("cannot read %1: no report made").arg(infoPath));
        return false;
    }
    // A data file that cannot be read only leaves its part out; the log names it.
    job.loadData(jobDir);

    bool result = true;
    if (pdf)
        result = steps.pdf(outputDir, job, paperSize, metric);
    // The step is called whatever the PDF returned, and success here leaves an earlier false in
    // place. With no report requested the result stays true.
    if (kml && !steps.kml(outputDir, metric, job))
        result = false;
    if (shp && !steps.shp(outputDir, job))
        result = false;
    return result;
}

ReportDriver::ReportDriver(const QString& jobDir, const QString& outputDir, EPaperSize paperSize, bool metric, bool pdf,
                           bool kml, bool shp, QObject* parent, SReportSteps steps)
    : QObject(parent), m_jobDir(jobDir), m_outputDir(outputDir), m_paperSize(paperSize), m_metric(metric), m_pdf(pdf),
      m_shp(shp), m_kml(kml), m_steps(std::move(steps))
{
    loadTranslation();
    // Queued and not called directly, because the exit call at the end of generateReports works
    // only once the event loop is running.
    QTimer::singleShot(0, this, &ReportDriver::generateReports);
}

ReportDriver::~ReportDriver() = default;

void ReportDriver::generateReports()
{
    // Starts as false so that an exception ends with status 1, just like a report that failed.
    bool ok = false;
    try
    {
        ok = makeReports(m_jobDir, m_outputDir, m_paperSize, m_metric, m_pdf, m_kml, m_shp, m_steps);
    }
    catch (const std::exception& error)
    {
        vSay(QStringLiteral("report failed: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    QCoreApplication::exit(ok ? 0 : 1);
}

} // namespace TalvikReports
