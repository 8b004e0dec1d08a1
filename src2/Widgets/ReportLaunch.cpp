// Starting the report generator, the one place the console runs it.
#include "Widgets/ReportLaunch.h"

#include "Platform/BoardDevices.h"
#include "Widgets/COverlayManager.h"
#include "Widgets/CWaitMessage.h"
#include "Tools/AppPaths.h"
#include "Tools/ToolsMisc.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace QC = Quenmark::Common;

namespace
{
const char* reportArgument(QC::Reports which)
{
    switch (which)
    {
    case QC::ReportShp:
        return "shp";
    case QC::ReportAll:
        return "all";
    case QC::ReportKml:
        return "kml";
    default:
        return "pdf";
    }
}
} // namespace

// Blocks until the generator has ended. A missing job folder fails at once, before a process or
// wait message exists. After any failure the output folder goes to discardEmptyReportFolder().
QC::ReportErrors QC::generateReport(const QString& jobFolder, const QString& outputFolder, Reports which,
                                    bool metric, TalvikReports::EPaperSize paperSize)
{
    if (!QDir(jobFolder).exists())
    {
        discardEmptyReportFolder(outputFolder);
        return ReportFailed;
    }

    const QString program =
        QString::fromLocal8Bit(ToolsMisc::strJoinPath(AppPaths::strRootDir(), "bin", "dravel").c_str());
    // A flag that does not apply becomes an empty string here. For ReportKml on A4, metric and off
    // the board, the arguments end up as -r kml -o, the output folder, the job folder, -p a4 -m.
    const QStringList parts = {program,
                               "-r",
                               reportArgument(which),
                               "-o",
                               outputFolder,
                               jobFolder,
                               "-p",
                               paperSize != TalvikReports::A4 ? "letter" : "a4",
                               metric ? "-m" : "",
                               LibPlatform::Board::isTarget() ? "-qws" : ""};
    std::cout << "cmd -> " << parts.join(' ').toLocal8Bit().constData() << std::endl;

    // Each part is one argument and no shell reads them, so no folder name can change the command;
    // the empty parts of the printed line are left out.
    QStringList arguments = parts.mid(1);
    arguments.removeAll(QString());

    // Lives until the function returns, so the message also covers the sync. Without an overlay
    // manager it stays null and the report runs with no message.
    std::unique_ptr<CWaitMessage> wait;
    if (COverlayManager::bIsInitialized())
    {
        wait = std::make_unique<CWaitMessage>(QCoreApplication::translate("Quenmark::Common", "Reports"),
                                              QCoreApplication::translate("Quenmark::Common", "Generating report..."),
                                              false, CWaitMessage::SOUND_NONE);
        wait->bShow(COverlayManager::PRIORITY_AT_ONCE);
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    // Connected before the start so that no finish is missed. A generator that ends during
    // waitForStarted() has already emitted its signal, and a quit() before exec() has no effect;
    // the state check below therefore skips the loop, which would otherwise never end.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    const bool started = process.waitForStarted(-1);
    int startErrno = 0;
    if (started)
    {
        // The screen keeps painting while the generator runs; touches wait until it is done.
        if (process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    else if (process.errorString().contains(QString::fromLocal8Bit(std::strerror(ENOMEM))))
    {
        // QProcess gives a failed start as text, so lack of memory is recognised by the system's
        // own wording for ENOMEM. Other start failures leave startErrno at 0.
        startErrno = ENOMEM;
    }
    const bool normalExit = process.exitStatus() == QProcess::NormalExit;
    const ReportErrors result = reportOutcome(started, startErrno, normalExit, process.exitCode());
    if (result != ReportOk)
    {
        // An exit code of 3 is logged as "exit status 3"; a start failure uses the process's own
        // error text.
        const QString reason = !started    ? process.errorString()
                               : normalExit ? QString("exit status %1").arg(process.exitCode())
                                            : QString("crashed");
        std::cerr << "system(): " << reason.toLocal8Bit().constData() << std::endl;
        discardEmptyReportFolder(outputFolder);
    }
    ::sync();
    return result;
}
