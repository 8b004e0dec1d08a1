// The running job: start and stop, the statistics tick, the saves, and the report offered after a
// stop. The report program runs beside the GUI: the event loop goes on while it works and its end
// is taken from QProcess's signals.
#include "Jobs/JobManager.h"

#include "AgData/AppliedRegionsFile.h"
#include "Common/OperatorPort.h"
#include "Common/ReportOutcome.h"
#include "Common/UsbFolders.h"
#include "ConfigSettings/CultureSettings.h"
#include "HardwareQt/PowerNotifier.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelCoverage.h"
#include "Model/FieldModelGuidance.h"
#include "Jobs/QMDataController.h"
#include "Platform/BoardDevices.h"
#include "Tools/AppPaths.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"
#include "Tools/ToolsMisc.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace QMJobManager
{

using DataManagement::ItemFolders::WaitNotice;
using FieldApplicationModel::Model;
namespace QC = Quenmark::Common;

namespace
{

// These values go out with the question's answers and come back as the response, so both sides
// must use the same ones.
constexpr int kAnswerYes = 0;
constexpr int kAnswerNo = 1;

// How the report run's outcome is told: shown 9 s, 3 s and 21 s as always.
void tellOutcome(Operator::Kind kind, const QString& text)
{
    Operator::port().tell({kind, std::nullopt, text, 9.0F, 3.0F, 21.0F});
}

// Job times are kept in UTC and in whole seconds; the fraction of the wall clock is dropped.
QDateTime utcNow()
{
    return QDateTime::fromSecsSinceEpoch(SvClock::wallNow().tv_sec, Qt::UTC);
}

bool hasPositionData(const CPosition& p)
{
    return p.bTestFlag(CPosition::BIT_HAVE_DATA);
}

const char* reportKindArgument(int kind)
{
    switch (kind)
    {
    case QC::ReportKml:
        return "kml";
    case QC::ReportShp:
        return "shp";
    case QC::ReportAll:
        return "all";
    // Covers ReportPdf as well as any value not listed above.
    default:
        return "pdf";
    }
}

// An applied level of the job just loaded whose file could not be read: kept aside or left
// untouched, so the model lacks that level's earlier coverage.
bool appliedLevelFailedToLoad()
{
    // One level is enough: a missing file object or a recorded bad path makes the whole load count
    // as failed. A job without levels gives false.
    QuenmarkDataController::QMDataController* data = QuenmarkDataController::dataController();
    for (unsigned i = 0; i < data->appliedCount(); ++i)
    {
        const AppliedRegions::AppliedRegionsFile* file = data->appliedFile(i);
        if (file == nullptr || !file->badPath().empty())
            return true;
    }
    return false;
}

} // namespace

// One run of the report program, from its start to the message that tells how it ended.
class ReportRun
{
public:
    // The notice stays up as long as this is held; reportFinished() lets go of it before telling
    // the outcome.
    std::unique_ptr<Operator::WaitNotice> wait;
    QProcess process;
    QString output; // the dated folder made for this run
    // Stays false when the run ends before the program is started. The process object then has
    // nothing to tell, and the run counts as failed.
    bool launched = false;
    // Set once the end has been handled, so that a second signal about the same run tells the
    // operator nothing twice.
    bool reported = false;
};

// Loads the lists at once, so jobs can be shown before any position is known. The first antenna
// position then has initializeData() load them again, now with a chance to derive missing points
// of interest.
JobManager::JobManager()
{
    svCheckConnected(
        connect(&FieldApplicationModel::model(), &Model::antennaPositionChanged, this, &JobManager::initializeData));
    loadInternalItems();
    loadExternalItems();
    loadWifiItems();
    // The period matches the 1000 ms that each tick adds to the job's times; change both together.
    // The timer runs only between startJob() and stopJob().
    m_statisticsTimer.setInterval(1000);
    svCheckConnected(connect(&m_statisticsTimer, &QTimer::timeout, this, &JobManager::handleJobStatistics));
}

// Defined here because destroying the list of runs needs the full ReportRun type, which the header
// only declares. Destroying the future also waits for a save still under way.
JobManager::~JobManager() = default;

// ---- starting and stopping ----

void JobManager::startJob()
{
    if (currentNode() == nullptr || m_jobActive)
        return;
    // Set before the wait notice can let events run: from here on a second start returns at once
    // and setCurrentJob() refuses to switch to another listed job.
    m_jobActive = true;
    Model& model = FieldApplicationModel::model();
    QuenmarkDataController::QMDataController* data = QuenmarkDataController::dataController();
    // The model may still hold data and points from before; without this they would mix with the
    // job about to load.
    data->clearAllData();
    model.guidancePart().clearReturnToPoint();
    model.clearPointOfInterest();

    WaitNotice wait(tr("Loading job data, please wait."));
    data->loadDataFiles();
    m_appliedLoadFailed = appliedLevelFailedToLoad();
    if (m_appliedLoadFailed)
        Diagnostics::console() << Diagnostics::ERR << "Job " << m_currentJobIndex
                               << ": applied data did not load; its recorded area is kept" << std::endl;

    // Pending events ran while the wait message went up: look the job up again.
    if (auto* node = currentNode())
    {
        // Only points that hold data are handed on, so a job without them leaves the model in the
        // cleared state set above.
        const CPosition returnPoint = node->returnToPoint();
        if (hasPositionData(returnPoint))
            model.guidancePart().setReturnToPoint(returnPoint);
        const CPosition point = node->pointOfInterest();
        if (hasPositionData(point))
            model.setPointOfInterest(point);
        // The start time is set on the first start only, so a job resumed later keeps its original
        // one. It is saved at once rather than with the next statistics save.
        if (!node->startDateTime().isValid())
        {
            node->setStartDateTime(utcNow());
            saveCurrentJobInfo(currentJobDirectory());
        }
    }
    m_statisticsTimer.start();
    emit jobStateChanged(true);
}

void JobManager::stopJob()
{
    if (currentNode() == nullptr || !m_jobActive)
        return;
    // Sent while the job is still active and its data loaded, so listeners can add their last
    // changes before the save.
    emit aboutToStopJob();
    // Counts the unfinished second as a whole one: a stop 0.4 s after the last tick still adds
    // 1000 ms.
    handleJobStatistics();
    m_statisticsTimer.stop();
    // Must come before the model is cleared, since the area and point are read from it, and before
    // m_jobActive drops, since saveCurrentJob() does nothing for an idle job.
    saveCurrentJob();

    Model& model = FieldApplicationModel::model();
    QuenmarkDataController::dataController()->clearAllData();
    model.guidancePart().clearReturnToPoint();
    model.clearPointOfInterest();

    // Kept aside because setCurrentJob(-1) below wipes the index.
    const int stopped = m_currentJobIndex;
    const QString folderName = itemDirectoryId() + QString::number(stopped);
    // Cleared ahead of the signals below, so listeners that ask jobActive() already see the job as
    // stopped.
    m_jobActive = false;
    m_appliedLoadFailed = false;

    // The list entry becomes what the save left on disk.
    setCurrentJob(-1);
    m_internalItemList.remove(stopped);
    tryLoadInternalJob(folderName, false);
    // If the folder could not be read back, the number is missing from the list and this call
    // leaves no job current.
    setCurrentJob(stopped);
    emit jobStateChanged(false);

    // Without a screen for the question (a run without the main window) no report is offered.
    if (!thumbDrivePresent() || !Operator::port().present())
        return;
    // The job is remembered for the report, because the operator may have made another one current
    // before answering.
    m_reportJobIndex = stopped;
    Operator::Question question;
    question.text = tr("Do you want to create a report?");
    // The words of every yes/no question on the screen.
    question.answers = {{QCoreApplication::translate("CPopupQuery", "Yes"), kAnswerYes},
                        {QCoreApplication::translate("CPopupQuery", "No"), kAnswerNo}};
    Operator::port().ask(question, this, [this](int response) { handleCreateReportResponse(response); });
}

// ---- while the job runs ----

void JobManager::handleJobStatistics()
{
    if (!m_jobActive)
        return;
    auto* node = currentNode();
    if (node == nullptr)
        return;
    // Applied time grows only while at least one section is reported on; active time grows with
    // every tick. Ten ticks with sections on during four of them add 4000 ms and 10000 ms.
    if (!FieldApplicationModel::model().boomPart().reportedSectionStatus().isAll(false))
        node->setAccumAppliedTime(node->accumAppliedTime() + 1000U);
    node->setAccumActiveTime(node->accumActiveTime() + 1000U);
    const SvClock::MonoTime now = SvClock::now();
    // The first tick without an earlier save writes at once; after that, more than 60 seconds must
    // have passed. The clock is monotonic, so setting the wall time does not disturb the interval.
    if (!m_lastJobInfoSave || now - *m_lastJobInfoSave > std::chrono::seconds(60))
    {
        saveCurrentJobInfoBeside(currentJobDirectory());
        m_lastJobInfoSave = now;
    }
}

void JobManager::saveCurrentJobInfoBeside(const QString& jobDir)
{
    finishJobInfoSave();
    const auto* node = currentNode();
    if (node == nullptr)
        return;
    JobInfoXml record = *node;
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    // The document is built in memory on this thread. The task below gets its own copies of the
    // path and the bytes, so the list entry can change or vanish while the file is being written.
    if (!record.write(&document))
        return;
    m_jobInfoSavePath = jobDir + QDir::separator() + itemFileName();
    m_jobInfoSave = std::async(std::launch::async, [path = m_jobInfoSavePath, bytes = document.data()] {
        return VaxmorInfoXML::replaceFileWith(path, bytes);
    });
}

void JobManager::finishJobInfoSave()
{
    // get() uses the future up, so valid() is false until the next save starts and further calls
    // return at once. Otherwise the caller is held until the write ends; a failure is only logged.
    if (!m_jobInfoSave.valid())
        return;
    if (!m_jobInfoSave.get())
        Diagnostics::console() << Diagnostics::ERR << "cannot write " << m_jobInfoSavePath.toStdString() << std::endl;
}

// Writes before it returns, unlike saveCurrentJobInfoBeside(). False means there was no current
// job or the write failed.
bool JobManager::saveCurrentJobInfo(const QString& jobDir)
{
    finishJobInfoSave();
    const auto* node = currentNode();
    if (node == nullptr)
        return false;
    QFile file(jobDir + QDir::separator() + itemFileName());
    JobInfoXml record = *node;
    return record.write(&file);
}

// Changes the list entry and its file but not the model; startJob() is what hands a stored point
// to the guidance. It needs a current job, though not a running one.
void JobManager::setReturnToPoint(const CPosition& position)
{
    auto* node = currentNode();
    if (node == nullptr)
        return;
    node->setReturnToPoint(position);
    saveCurrentJobInfo(currentJobDirectory());
}

void JobManager::saveCurrentJob()
{
    if (currentNode() == nullptr || !m_jobActive)
        return;
    WaitNotice wait(tr("Saving job data, please wait."));
    QuenmarkDataController::QMDataController* data = QuenmarkDataController::dataController();
    data->saveBoundaryData();
    data->closeAppliedRegions();

    // The wait notice may have let events run that changed the list, so the entry is looked up
    // only now.
    auto* node = currentNode();
    if (node == nullptr)
        return;
    Model& model = FieldApplicationModel::model();
    // A point without data, or one outside the latitude and longitude range, is not recorded; the
    // job keeps the one it had.
    const CPosition point = model.pointOfInterest();
    if (hasPositionData(point) && CPosition::bLatLonInRange(point.dGetLat(), point.dGetLong()))
        node->setPointOfInterest(point);
    // After a failed load the model knows only the new coverage: with 12 recorded earlier and 3
    // added since, its total of 3 would replace the 12.
    if (!m_appliedLoadFailed)
        node->setAppliedArea(model.coveragePart().totalAppliedArea());
    // Every full save moves the stop time on, so after a shutdown without a stop the record holds
    // the time of the last save.
    node->setStopDateTime(utcNow());
    node->setGuidanceWidth(model.boomPart().guidanceWidth());
    node->setSprayWidth(model.boomPart().sprayWidth());
    saveCurrentJobInfo(currentJobDirectory());
}

// Saves without stopping: the job stays active, nothing is reloaded and no report is offered.
void JobManager::handleShutDown()
{
    if (m_jobActive)
        saveCurrentJob();
}

void JobManager::handlePowerDown(int stage)
{
    // Power goes down in stages, and only the one meant for saving data acts; the others pass
    // without effect.
    if (stage == LibPlatformHardware::PowerDownStage::SaveData && m_jobActive)
        saveCurrentJob();
}

// ---- the report after a stop ----

void JobManager::handleCreateReportResponse(int response)
{
    if (response != kAnswerYes)
        return;
    Operator::Question question;
    question.title = tr("Select type of report to create:");
    question.rows = 2;
    // The texts are only marked for translation here and translated in the loop. Each kind doubles
    // as the answer's value, so the response can go straight to reportKindArgument().
    const struct
    {
        const char* text;
        int kind;
    } buttons[] = {{QT_TR_NOOP("PDF"), QC::ReportPdf},
                   {QT_TR_NOOP("SHP"), QC::ReportShp},
                   {QT_TR_NOOP("KML"), QC::ReportKml},
                   {QT_TR_NOOP("ALL"), QC::ReportAll}};
    for (const auto& button : buttons)
        question.answers.push_back({tr(button.text), button.kind});
    Operator::port().ask(question, this, [this](int response) { handleCreateReportTypeResponse(response); });
}

void JobManager::handleCreateReportTypeResponse(int response)
{
    // The drive was there when the question was asked but may have been pulled before the answer
    // came.
    if (!thumbDrivePresent())
    {
        tellOutcome(Operator::Kind::Error,
                    tr("Failed to save data to USB drive.\nMust have USB drive to create report."));
        return;
    }
    const QString jobFolder = internalFolderOf(m_reportJobIndex);

    auto run = std::make_unique<ReportRun>();
    // The list owns the run; this plain pointer stays valid because each run is a separate heap
    // object, removed only by the queued call in reportFinished().
    ReportRun* current = run.get();
    m_reports.push_back(std::move(run));
    current->wait =
        Operator::port().wait(QString(), tr("Please wait, saving data to USB drive.\nDo not remove USB drive."));

    const std::optional<QDir> output = QC::reportFolder();
    if (output)
        current->output = output->absolutePath();
    // Without an output folder or the job's own folder there is nothing to start. With launched
    // still false, the run ends as a failure and the operator is told so.
    if (!output || !QDir(jobFolder).exists())
    {
        reportFinished(current);
        return;
    }

    const QString program = QString::fromLocal8Bit(ToolsMisc::strJoinPath(AppPaths::strBinDir(), "dravel").c_str());
    // One argument each and no shell between: a folder name cannot change the command.
    QStringList arguments = {"-r", reportKindArgument(response), "-o", output->absolutePath(), jobFolder, "-p",
                             "letter"};
    if (ConfigSettings::Culture::metric()->value())
        arguments << "-m";
    if (LibPlatform::Board::isTarget())
        arguments << "-qws";
    std::cout << "cmd -> " << program.toLocal8Bit().constData() << ' '
              << arguments.join(' ').toLocal8Bit().constData() << std::endl;

    // The program's output goes straight to this process's own streams, so no pipe has to be
    // emptied here.
    current->process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Both connections are made before start(), so that an early failure is not missed.
    connect(&current->process, &QProcess::finished, this, [this, current] { reportFinished(current); });
    // A program that never starts gives no finished() signal, so that case is taken here. After a
    // crash finished() still comes, so other errors are left to it.
    connect(&current->process, &QProcess::errorOccurred, this, [this, current](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            reportFinished(current);
    });
    current->launched = true;
    current->process.start(program, arguments);
}

void JobManager::reportFinished(ReportRun* run)
{
    if (run->reported)
        return;
    run->reported = true;
    QC::ReportErrors result = QC::ReportFailed;
    if (run->launched)
    {
        const bool started = run->process.error() != QProcess::FailedToStart;
        // QProcess hands out no errno, so lack of memory is recognised by its system text within
        // the error string. The result is ENOMEM or 0.
        const int startErrno =
            !started && run->process.errorString().contains(QString::fromLocal8Bit(std::strerror(ENOMEM))) ? ENOMEM : 0;
        result = QC::reportOutcome(started, startErrno, run->process.exitStatus() == QProcess::NormalExit,
                                   run->process.exitCode());
        if (result != QC::ReportOk)
            std::cerr << "report: " << run->process.errorString().toLocal8Bit().constData() << " exit "
                      << run->process.exitCode() << std::endl;
        ::sync();
    }
    // Taken down only after sync(), since the notice asks the operator not to remove the drive
    // while data may still be on its way to it.
    run->wait.reset();
    if (result != QC::ReportOk)
        QC::discardEmptyReportFolder(run->output);

    switch (result)
    {
    case QC::ReportOk:
        tellOutcome(Operator::Kind::Information, tr("Saved data to USB drive."));
        break;
    case QC::ReportLowMemory:
        tellOutcome(Operator::Kind::Error, tr("Failed to generate report due to low system memory.  Try restarting "
                                              "console and generating report through the Data->Reports tool."));
        break;
    default:
        tellOutcome(Operator::Kind::Error, tr("Failed to save data to USB drive."));
        break;
    }

    // The process object is still inside its own signal: it goes once the loop is back.
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            // The run is found by its address. With this object as the context, the queued call is
            // dropped if the manager goes first.
            m_reports.remove_if([run](const std::unique_ptr<ReportRun>& r) { return r.get() == run; });
        },
        Qt::QueuedConnection);
}

} // namespace QMJobManager
