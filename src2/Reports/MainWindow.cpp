/*
 * Runs one batch of job reports from inside a Qt event loop and ends the program with an exit
 * status. The constructor installs the translation and queues generateReports, which hands over to
 * makeReports. That checks the folders, reads Job.info, loads the job's data files and then runs
 * the requested steps. The steps receive only the summary, the record or the output folder, so the
 * loaded data has to be in place before the first of them starts. Messages for the user go to
 * stderr, file-reading errors to the diagnostics console.
 */
#include "Reports/MainWindow.h"

#include "AgData/AppliedRegions.h"
#include "AgData/AppliedRegionsFile.h"
#include "AgData/CGeoObjectSet.h"
#include "AgData/CGuideCircle.h"
#include "AgData/CGuidelineBase.h"
#include "AgFile/CGMFile.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "Jobs/JobInfo.h"
#include "Define/CKeyword.h"
#include "Geodetic/CPosition.h"
#include "Jobs/DataController.h"
#include "Model/FieldApplicationModel.h"
#include "Reports/JobSummary.h"
#include "Reports/PdfReportGenerator.h"
#include "Tools/Diagnostics.h"
#include "Tools/ToolsMisc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

namespace TalvikReports
{

namespace
{

// The local 8-bit encoding suits both uses here: text for the terminal and folder names for the
// narrow-string file functions.
std::string local8(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void vSay(const QString& text)
{
    std::cerr << "dravel: " << local8(text) << std::endl;
}

void loadTranslation()
{
    const QString language = ConfigSettings::Culture::language()->value();
    const QString country = ConfigSettings::Culture::country()->value();
    // Language "de" without a country gives dravel_de.qm, and with country "AT" it gives
    // dravel_de-AT.qm. The file is looked for beside the executable, and a failed load is only
    // logged, so the reports still run.
    const QString name = country.isEmpty() ? QStringLiteral("dravel_%1.qm").arg(language)
                                           : QStringLiteral("dravel_%1-%2.qm").arg(language, country);
    // Lives as long as the application, which uses it for every text.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, QDir(QCoreApplication::applicationDirPath()).absolutePath()))
        Diagnostics::console() << "dravel: failed to load language file!" << std::endl;
    QCoreApplication::installTranslator(translator);
    QLocale::setDefault(QLocale(language + QStringLiteral("_") + country));
}

// ---- the job, read and never written ----
//
// The console's own loader rewrites the coverage files as key frames and leaves them open for
// appending; a report must not change the job it reports on, so the files are only read here.

// A keyword file, else the "~" copy a save cut short left behind (read in place, not moved back).
std::unique_ptr<CGeoObjectSet> readKeywordSet(const std::string& path, int fileType)
{
    // The main file is tried first and the backup only when the main one is missing or unreadable.
    // Null means that neither gave a set.
    for (const std::string& candidate : {path, std::string(ToolsMisc::strBackupName(path.c_str()).c_str())})
    {
        if (!ToolsMisc::bIsFile(candidate.c_str()))
            continue;
        // Each candidate gets a new set, so objects from a half-read main file cannot mix with
        // those of the backup. The zone and hemisphere are the ones in force at this moment, which
        // is why the coverage has to be loaded earlier.
        auto set = std::make_unique<CGeoObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
        set->vSetFileType(fileType);
        CGMFile file(candidate.c_str(), fileType);
        if (DataController::readKeywordFile(file, *set))
            return set;
        Diagnostics::console() << Diagnostics::ERR << candidate << " cannot be read" << std::endl;
    }
    return nullptr;
}

// An empty file counts as a success and leaves the vector empty; a file that cannot be opened
// leaves the vector as it was.
bool bReadAll(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Loads each coverage level from its own file into the shared model. One bad level makes the
// result false but does not stop the levels after it.
bool bLoadApplied(const std::string& folder)
{
    AppliedRegions::AppliedRegions& store = FieldApplicationModel::model().appliedRegions();
    bool ok = true;
    for (unsigned level = 0; level < store.count(); ++level)
    {
        const std::string path = AppliedRegions::AppliedRegionsFile::fileName(folder, level);
        // A level without a file is normal: it is skipped and does not count as a failure.
        if (!ToolsMisc::bIsFile(path.c_str()))
            continue;
        std::vector<std::uint8_t> bytes;
        bool read = bReadAll(path, bytes);
        if (read)
        {
            try
            {
                // A torn tail is cut back to its last complete step, as the console does.
                store.clearApplied(level);
                store.unserialize(level, bytes.begin(), bytes.end(), true, false);
            }
            catch (const std::exception&)
            {
                read = false;
            }
        }
        if (!read)
        {
            // An exception can leave the level partly filled, so it is emptied again and the
            // report shows either a whole level or none of it.
            store.clearApplied(level);
            Diagnostics::console() << Diagnostics::ERR << path << " cannot be read: the report leaves it out"
                                   << std::endl;
        }
        ok = ok && read;
    }
    return ok;
}

// Loads coverage, guidelines, guide circles and boundaries independently of one another, so a
// missing file does not keep the rest from loading. True only when no coverage level failed and
// the three main keyword files were read; the virtual boundary does not affect the result.
bool bLoadJobReadOnly(const QString& jobDir)
{
    const std::string folder = local8(jobDir);
    DataController files;
    // Coverage first: its file fixes the working zone the keyword files are read into.
    const bool applied = bLoadApplied(folder);

    const double width = ConfigSettings::GenericGuidance::guidanceWidth()->value();
    bool guidelines = true;
    if (std::unique_ptr<CGeoObjectSet> set =
            readKeywordSet(ToolsMisc::strJoinPath(folder, "guidelines.gln"), CKeyword::I_FT_GLN))
    {
        // The width comes from the current guidance setting and is applied while the set is still
        // owned here, because the switch below moves it away. The unchecked casts rely on begin()
        // being asked for the matching class.
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDELINE); it != set->end(); ++it)
            static_cast<CGuidelineBase*>(it.pclGet())->vSetBoomWidth(width);
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDETURN); it != set->end(); ++it)
            static_cast<CGuidelineBase*>(it.pclGet())->vSetBoomWidth(width);
        files.switchGuidelines(std::move(set));
    }
    else
    {
        guidelines = false;
    }

    bool circles = true;
    if (std::unique_ptr<CGeoObjectSet> set =
            readKeywordSet(ToolsMisc::strJoinPath(folder, "guidecircles.gln"), CKeyword::I_FT_GLN))
    {
        for (auto it = set->begin(CGeoData::I_CLASS_GUIDECIRCLE); it != set->end(); ++it)
            static_cast<CGuideCircle*>(it.pclGet())->vSetSpacing(width);
        files.switchGuideCircles(std::move(set));
    }
    else
    {
        circles = false;
    }

    bool boundaries = true;
    if (std::unique_ptr<CGeoObjectSet> field =
            readKeywordSet(ToolsMisc::strJoinPath(folder, "boundaries.bnd"), CKeyword::I_FT_BND))
    {
        std::unique_ptr<CGeoObjectSet> offset =
            readKeywordSet(ToolsMisc::strJoinPath(folder, "virtualboundary.bnd"), CKeyword::I_FT_BND);
        // The switch takes the field and virtual boundaries as a pair, so an absent virtual
        // boundary is replaced by an empty set of the same file type.
        if (!offset)
        {
            offset = std::make_unique<CGeoObjectSet>(CPosition::iGetUTMZone(), CPosition::iGetUTMHemisphere());
            offset->vSetFileType(CKeyword::I_FT_BND);
        }
        files.switchBoundaries(std::move(field), std::move(offset));
    }
    else
    {
        boundaries = false;
    }
    return applied && guidelines && circles && boundaries;
}

bool bNotAvailable(const char* what)
{
    vSay(QStringLiteral("%1 reports are not available in this version").arg(QString::fromLatin1(what)));
    return false;
}

} // namespace

QString reportFilePath(const QString& outputDir, const QString& name)
{
    // Joining an empty folder would give "/report.pdf" on Unix, a file in the root folder, so the
    // bare name is returned instead.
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
    steps.pdf = [](const QString& outputDir, const JobSummary& summary, EPaperSize paper, bool metric)
    {
        PdfReportGenerator generator;
        const bool ok = generator.generate(outputDir, summary, paper, metric);
        if (!ok)
            vSay(QStringLiteral("cannot write %1").arg(reportFilePath(outputDir, QStringLiteral("report.pdf"))));
        return ok;
    };
    // These two steps write nothing and return false, so asking for either of them with the
    // default steps makes the whole run fail.
    steps.kml = [](const QString&, bool, const JobInfo*) { return bNotAvailable("KML"); };
    steps.shp = [](const QString&) { return bNotAvailable("Shape file"); };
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
    // The "." stands in only for the folder checks; the steps still receive the outputDir the
    // caller passed.
    const QString output = outputDir.isEmpty() ? QStringLiteral(".") : outputDir;
    if (!QFileInfo(output).isDir())
        QDir().mkpath(output);
    // The folder is tested again instead of using mkpath's result, which also catches a plain file
    // that has the same name.
    if (!QFileInfo(output).isDir())
    {
        vSay(QStringLiteral("cannot make the output folder %1").arg(output));
        return false;
    }

    // Read before anything is written, so a bad record leaves no report behind.
    std::unique_ptr<JobInfoXml> record;
    const QString infoPath = QStringList{jobDir, QStringLiteral("Job.info")}.join(QDir::separator());
    // A job without Job.info is accepted and record stays null, so the steps must cope with a null
    // record. A file that exists but is unreadable or only partly read ends the run.
    if (QFileInfo::exists(infoPath))
    {
        record = std::make_unique<JobInfoXml>();
        QFile file(infoPath);
        if (!record->read(&file) || record->isPartial())
        {
            vSay(QStringLiteral("cannot read %1: no report made").arg(infoPath));
            return false;
        }
    }

    // The map scene must exist before the job loads: it follows the model's data signals.
    PdfReportGenerator::vPrepareMap();
    // The result is deliberately not used: data that could not be loaded does not stop the
    // reports.
    bLoadJobReadOnly(jobDir);

    bool result = true;
    if (pdf)
        result = steps.pdf(outputDir, JobSummary(record.get()), paperSize, metric);
    // A later step can only turn the result to false, never back to true. If the PDF fails and the
    // KML succeeds, the run still counts as failed.
    if (kml && !steps.kml(outputDir, metric, record.get()))
        result = false;
    if (shp && !steps.shp(outputDir))
        result = false;
    return result;
}

MainWindow::MainWindow(const QString& jobDir, const QString& outputDir, EPaperSize paperSize, bool metric, bool pdf,
                       bool kml, bool shp, QObject* parent, SReportSteps steps)
    : QObject(parent), m_jobDir(jobDir), m_outputDir(outputDir), m_paperSize(paperSize), m_metric(metric), m_pdf(pdf),
      m_shp(shp), m_kml(kml), m_steps(std::move(steps))
{
    loadTranslation();
    // The zero timer delays the work until the event loop runs. QCoreApplication::exit has no
    // effect before exec(), so a direct call here would lose the exit status.
    QTimer::singleShot(0, this, &MainWindow::generateReports);
}

MainWindow::~MainWindow() = default;

// Exceptions are caught here because they must not pass through Qt's event loop. In that case ok
// keeps its initial false and the program exits with 1.
void MainWindow::generateReports()
{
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
