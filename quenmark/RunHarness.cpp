/*
 * Reads three environment variables and arms a Qt timer for whichever are set: a repeating one
 * that saves pictures, a single shot that raises SIGHUP, and a zero-delay one that starts a job.
 * vArm is the way in and hands each value to its own helper; the helpers only schedule, and the
 * work happens once the event loop runs. The main window is parent or context of every timer, so
 * none fires after it is gone. A value that is refused is logged and leaves the others armed.
 */
#include "RunHarness.h"

#include "Jobs/JobManager.h"
#include "Model/FieldModelBoom.h"
#include "Tools/Diagnostics.h"

#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <unistd.h>

namespace RunHarness
{
namespace
{
// Longer than any drive; also keeps the milliseconds well inside a timer's range.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;

// Reports the first paint of the window once it has returned, then stays out of the way.
class CFirstFrameMark : public QObject
{
public:
    // The window becomes the parent, so Qt deletes the filter with it and nobody has to keep the
    // pointer.
    explicit CFirstFrameMark(QWidget* pWindow) : QObject(pWindow) { pWindow->installEventFilter(this); }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
        {
            // Taken off at the first paint, so the mark is logged once and later events no longer
            // pass through here.
            pWatched->removeEventFilter(this);
            // The filter runs before the paint: log on the next turn of the loop, after it.
            QTimer::singleShot(0, this, [] {
                Diagnostics::console() << Diagnostics::INF << "RunHarness,First frame" << std::endl;
            });
        }
        // False lets the event go on to the window; true would swallow the paint.
        return false;
    }
};

void vArmShots(QWidget* pWindow, QWidget* pScreen, const QString& folder)
{
    std::ostream& log = Diagnostics::console();
    // mkpath also makes missing parents and succeeds when the folder is already there, so a second
    // run may use the same folder. Numbering starts at 1 again, so that run writes over the
    // earlier pictures.
    if (!QDir().mkpath(folder))
    {
        log << Diagnostics::ERR << "RunHarness,cannot create the screenshot folder " << folder.toStdString()
            << std::endl;
        return;
    }
    // Made absolute once, so a later change of the working directory does not move the pictures.
    const QString absolute = QDir(folder).absolutePath();
    log << Diagnostics::INF << "RunHarness,screenshots every " << I_SHOT_INTERVAL_MS / 1000 << " s into "
        << absolute.toStdString() << std::endl;
    auto* timer = new QTimer(pWindow);
    timer->setInterval(I_SHOT_INTERVAL_MS);
    timer->setObjectName(QStringLiteral("RunHarnessShotTimer"));
    // The timer lives as long as the window, but the screen widget may go earlier; the QPointer
    // then turns null and the tick does nothing.
    QPointer<QWidget> screen(pScreen);
    // The lambda is mutable to keep its counter between ticks: the first tick writes
    // mainview_001.png, the second mainview_002.png. A picture that cannot be written still uses
    // up its number.
    QObject::connect(timer, &QTimer::timeout, timer, [screen, absolute, next = 1]() mutable {
        if (!screen)
            return;
        const QString file = QStringLiteral("%1/mainview_%2.png").arg(absolute).arg(next++, 3, 10, QLatin1Char('0'));
        if (!screen->grab().save(file, "PNG"))
            Diagnostics::console() << Diagnostics::ERR << "RunHarness,cannot write " << file.toStdString()
                                   << std::endl;
    });
    timer->start();
}

void vArmHangUp(QWidget* pWindow, const QString& text)
{
    std::ostream& log = Diagnostics::console();
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds > 0) || seconds > kMaxSeconds)
    {
        log << Diagnostics::ERR << "RunHarness," << ENV_SECONDS << " is not a number of seconds from 0 to "
            << kMaxSeconds << ": " << text.toStdString() << std::endl;
        return;
    }
    log << Diagnostics::INF << "RunHarness,hang-up after " << seconds << " s" << std::endl;
    // Fractions count down to the millisecond and the rest is cut off: 2.5 gives 2500 ms.
    const auto ms = std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
    QTimer::singleShot(ms, pWindow, [] {
        Diagnostics::console() << Diagnostics::INF << "RunHarness,time is up, hanging up" << std::endl;
        // Through the signal, so the console ends exactly as it would on a real hang-up.
        if (::kill(::getpid(), SIGHUP) != 0)
            Diagnostics::console() << Diagnostics::ERR << "RunHarness,cannot send SIGHUP" << std::endl;
    });
}

void vArmJob(QWidget* pWindow, const QString& name)
{
    // After start-up's pending events, so the job lists are loaded as the job page would see them.
    QTimer::singleShot(0, pWindow, [name] {
        std::ostream& log = Diagnostics::console();
        QMJobManager::JobManager& jobs = QMJM::manager();
        if (jobs.jobActive())
        {
            log << Diagnostics::ERR << "RunHarness,a job already runs; no new job started" << std::endl;
            return;
        }
        // The name has to be new: for an existing one the test stops before newJob, so that job is
        // neither reopened nor changed.
        if (jobs.jobNameExists(name) || !jobs.newJob(name))
        {
            log << Diagnostics::ERR << "RunHarness,cannot create the job " << name.toStdString() << std::endl;
            return;
        }
        // startJob takes no name, so the new job is made the current one first; its index can be
        // looked up only now that it exists.
        jobs.setCurrentJob(jobs.jobNameIndex(name));
        jobs.startJob();
        // Success is read back from the manager, and the sections go to automatic only when a job
        // really runs.
        if (!jobs.jobActive())
        {
            log << Diagnostics::ERR << "RunHarness,the job " << name.toStdString() << " did not start" << std::endl;
            return;
        }
        FieldApplicationModel::boomPart().setPvaMode(FieldApplicationModel::Auto);
        log << Diagnostics::INF << "RunHarness,job " << name.toStdString() << " started in "
            << jobs.currentJobDirectory().toStdString() << std::endl;
    });
}

QString strEnv(const char* name)
{
    // getenv gives null for an unset variable; it becomes an empty string, so unset and
    // set-but-empty both mean off.
    const char* v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}
} // namespace

void vArm(QWidget* pMainWindow, QWidget* pScreen)
{
    if (pMainWindow == nullptr)
        return;
    if (pScreen == nullptr)
        pScreen = pMainWindow;
    const QString shotDir = strEnv(ENV_SHOT_DIR);
    const QString seconds = strEnv(ENV_SECONDS);
    const QString job = strEnv(ENV_JOB);
    // Leaves before the paint filter is made, so an ordinary run gets no filter and no log line
    // from here.
    if (shotDir.isEmpty() && seconds.isEmpty() && job.isEmpty())
        return;
    new CFirstFrameMark(pMainWindow);
    if (!shotDir.isEmpty())
        vArmShots(pMainWindow, pScreen, shotDir);
    if (!seconds.isEmpty())
        vArmHangUp(pMainWindow, seconds);
    if (!job.isEmpty())
        vArmJob(pMainWindow, job);
}
} // namespace RunHarness
