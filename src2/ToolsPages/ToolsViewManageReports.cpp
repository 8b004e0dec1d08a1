/*
 * Hosts the two report pages and provides the save functions they share. A save turns a job's
 * folder number into its data directory, checks that there is data, shows a wait message, runs the
 * generator into a folder on the USB drive and reports the outcome in a pop-up. The functions for
 * single formats differ just in the display name and the report kind they pass on. Callers get a
 * bool, but the operator has already been told the result by then.
 */
#include "ToolsPages/ToolsViewManageReports.h"

#include "Common/UsbFolders.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "Jobs/QMDataController.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CWaitMessage.h"
#include "Common/ScreenScaling.h"
#include "Widgets/QuenmarkPushButton.h"
#include "Widgets/ReportLaunch.h"
#include "Tools/AppPaths.h"
#include "Tools/SvAssert.h"
#include "ToolsPages/ToolsViewManageReports_MultiJob.h"
#include "ToolsPages/ToolsViewManageReports_SingleJob.h"

#include <QDir>
#include <QObject>

#include <memory>
#include <optional>

namespace QC = Quenmark::Common;

namespace ToolsViewWidgets
{

ToolsViewManageReports::ToolsViewManageReports(ToolsViewBaseParentInterface* parentInterface, QWidget* parent)
    : ToolsViewBase(parentInterface, parent), m_multiJob(new ToolsViewManageReports_MultiJob(nullptr)),
      m_singleJob(new ToolsViewManageReports_SingleJob(nullptr))
{
    bool pageAdded = addPage(m_multiJob, 0);
    // addPage stands to the left of &&, so the second page is added even if the first one failed.
    pageAdded = addPage(m_singleJob, 1) && pageAdded;
    SV_ASSERT(pageAdded);
    resetStack(RetreatThroughHistory);
}

bool ToolsViewManageReports::showPage(int id)
{
    const bool shown = ToolsViewBase::showPage(id);
    // Cleared after the base call, so an entry made by that call goes too. This happens whether or
    // not the page could be shown.
    clearHistory();
    return shown;
}

namespace
{
// Pop-up times: on screen, after being pushed back, and the longest wait in the queue.
constexpr float kShownSeconds = 9;
constexpr float kPushedBackSeconds = 3;
constexpr float kQueuedSeconds = 21;

void showError(const QString& message)
{
    CPopupMessage::pclShowError(message, kShownSeconds, kPushedBackSeconds, kQueuedSeconds, 0);
}
} // namespace

// Folder number 7 gives "Job7" under the data directory. The path is only put together; whether it
// exists is not checked here.
QString reportJobDirectory(int jobFolderNumber)
{
    return QDir(QString::fromLocal8Bit(AppPaths::strDataDir().c_str()))
        .filePath(QStringLiteral("Job%1").arg(jobFolderNumber));
}

// kindName is used for the messages alone, while kind decides what the generator writes; callers
// must keep the two in step. The call blocks until the generator returns.
bool saveReport(int jobFolderNumber, const QString& kindName, QC::Reports kind)
{
    const QString jobFolder = reportJobDirectory(jobFolderNumber);
    // Checked before the wait message and the USB folder, so a job without data leaves no empty
    // folder on the drive. The wording depends on the mode, because in single-job mode there is no
    // selected job to speak of.
    if (!QuenmarkDataController::dataController()->haveDataFiles(jobFolder))
    {
        const QString message = ConfigSettings::Console::multiJobMode()->value()
                                    ? QObject::tr("Failed to save %1 data.  Selected job currently contains no data.",
                                                  "%1 will be format of the data.")
                                    : QObject::tr("Failed to save %1 data.  Currently no data has been collected.",
                                                  "%1 will be format of the data.");
        showError(message.arg(kindName));
        return false;
    }

    // Brought to the front and drawn before the console blocks on the generator.
    std::unique_ptr<CWaitMessage> wait;
    // The wait message is optional: without an overlay manager, or when it cannot be shown, the
    // pointer stays or becomes empty and the report is generated all the same.
    if (COverlayManager::bIsInitialized())
    {
        wait = std::make_unique<CWaitMessage>(QString(),
                                              QObject::tr("Please wait, saving %1 data to USB drive.\nDo not remove "
                                                          "USB drive.",
                                                          "%1 will be format of the data.")
                                                  .arg(kindName),
                                              false, CWaitMessage::SOUND_NONE);
        if (!wait->bShow(COverlayManager::PRIORITY_AT_ONCE))
            wait.reset();
    }

    // No folder can be made when the drive went away: that is a failed save, not a folder on
    // internal storage.
    QC::ReportErrors result = QC::ReportFailed;
    // With no folder the generator is skipped and result keeps ReportFailed, which ends in the
    // default branch below.
    if (const std::optional<QDir> output = QC::reportFolder())
        result = QC::generateReport(jobFolder, output->absolutePath(), kind, ConfigSettings::Culture::metric()->value(),
                                    TalvikReports::Letter);

    switch (result)
    {
    case QC::ReportOk:
        CPopupMessage::pclShowInformation(
            QObject::tr("Saved %1 data to USB drive.", "%1 will be format of the data.").arg(kindName), kShownSeconds,
            kPushedBackSeconds, kQueuedSeconds, 0);
        break;
    case QC::ReportLowMemory:
        showError(
            QObject::tr("Failed to generate %1 data due to low system memory.  Try restarting console and generating "
                        "report through the Data->Reports tool.",
                        "%1 will be the format of the data.")
                .arg(kindName));
        break;
    // Takes every result not named above, so a newly added error value is still reported as a
    // failure.
    default:
        showError(QObject::tr("Failed to save %1 data to USB drive.", "%1 will be format of the data.").arg(kindName));
        break;
    }
    // The wait message lasts until the outcome pop-up has been issued. Resetting an empty pointer
    // does nothing, so the case without a wait message needs no check.
    wait.reset();
    return result == QC::ReportOk;
}

bool savePdfReport(int jobFolderNumber)
{
    return saveReport(jobFolderNumber, QObject::tr("PDF", "PDF report type name"), QC::ReportPdf);
}

bool saveKmlReport(int jobFolderNumber)
{
    return saveReport(jobFolderNumber, QObject::tr("KML", "KML (Google) report type name"), QC::ReportKml);
}

bool saveShapeReport(int jobFolderNumber)
{
    return saveReport(jobFolderNumber, QObject::tr("ESRI", "ESRI (Shape) report type name"), QC::ReportShp);
}

// One generator run with ReportAll, not three saves in a row, so the operator gets a single
// outcome message.
bool saveAllReports(int jobFolderNumber)
{
    return saveReport(jobFolderNumber, QObject::tr("PDF, Google, and ESRI", "All report type names"), QC::ReportAll);
}

// The button has no parent yet; the caller must put it into a layout or otherwise take ownership.
QuenmarkPushButton* makeReportButton(const char* iconPath)
{
    auto* button = new QuenmarkPushButton(nullptr);
    const QSize size = Geometry::scaleSize(40, 40);
    button->setIconFromFile(iconPath, size);
    button->setMinimumSize(size);
    return button;
}

} // namespace ToolsViewWidgets
