// quenmark. The order of start-up matters: everything a power-down stage reaches must exist before
// the power notifier is armed, so it is armed last.
#include "ConsoleRoot.h"
#include "ConsoleStack.h"
#include "RunHarness.h"
#include "Startup.h"

#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "ConfigSettings/ConfigSettings.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "Geometry/PSO/CompGeom_PSO_Debug.h"
#include "HardwareQt/PowerNotifier.h"
#include "Platform/BoardDevices.h"
#include "Platform/PowerDown.h"
#include "Platform/backlight_svbacklight.h"
#include "Screens/MainWindow.h"
#include "Tools/CStopwatch.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <QApplication>
#include <QDir>
#include <QResource>
#include <QSplashScreen>
#include <QTimer>

#include <iostream>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    // First made, last gone: the services outlive everything below.
    Startup::CConsoleRoot services;
    // Started ahead of the platform set-up, so the start-up time printed later includes it.
    CStopwatch total;
    CStopwatch cleanup;
    // Comes before the first use of the diagnostic streams, which the board report below already
    // writes to.
    Diagnostics::vInitStreams();
    std::ostream& log = Diagnostics::console();

    Startup::printBoardInfo(Diagnostics::devErr());
    const bool okay = Startup::initializePlatform();
    SV_ASSERT(okay);
    const QString folder = Startup::programFolder();

    Startup::CTerminalState tty;
    tty.vSave();
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // put in order before it is made.
    Startup::dropIgnoredArguments(argc, argv);
    auto app = std::make_unique<QApplication>(argc, argv);
    tty.vRestore();

    // The absolute path makes the resource file load whatever the working directory is.
    QResource::registerResource(folder + QDir::separator() + "quenmark.rcc", QString());
    Startup::setUpLook(*app);
    QPixmap splashImage = Startup::splashImage();
    std::unique_ptr<QSplashScreen> splash = Startup::showSplash(splashImage);
    // The widgets' own images are compiled into the GUI library and registered with it.

    if (!QMArgumentParser::parser()->parse(QCoreApplication::arguments()))
    {
        // Refused arguments print the usage and end the run with code 0, before controllers,
        // hardware singletons or the window exist.
        std::cout << QMArgumentParser::QuenmarkArgumentParser::usage().toLocal8Bit().constData() << std::endl;
        // The splash is a widget and has to go before the application object.
        splash.reset();
        app.reset();
        return 0;
    }
    // Has to follow the parse, which supplies the options.
    Startup::applyMapOptions();

    LibPlatform::PowerOut::set(true);
    LibPlatform::Backlight::vSetBrightness(ConfigSettings::Console::lcdBrightness()->value());

    auto controllers = std::make_unique<Startup::CConsoleControllers>();
    Startup::createHardwareSingletons();
    Startup::createProviders();

    log << Diagnostics::INF << "Start GUI framework." << std::endl;
    CStopwatch framework;
    auto window = std::make_unique<MainWindow>();
    // Kept hidden while demo mode, the thresholds and the first events are dealt with; it is shown
    // just before the loop.
    window->hide();
    log << Diagnostics::INF << "Framework is started.  " << framework.dElapsed() << std::endl;

    Startup::enableDemoMode();
    Startup::applySpeedThresholds();

    log << Diagnostics::INF << "Process initial events." << std::endl;
    // Handles what the construction above has posted, so that this work counts towards the
    // start-up time.
    QCoreApplication::processEvents();
    CompGeom::PolygonSetOps::Debug::setOutputStream(&Diagnostics::devErr());
    CompGeom::PolygonSetOps::Debug::setConsoleStream(&log);

    const double startup = total.dElapsed();
    // Fires only once the loop runs, as nothing handles timers before that. The splash is also the
    // context, so the call is dropped if it is destroyed first.
    QTimer::singleShot(100, splash.get(), &QSplashScreen::close);
    std::cout << "Total startup time was " << startup << "s" << std::endl;

    LibPlatformHardware::powerNotifier()->enable(true);

    log << Diagnostics::INF << "Start GUI." << std::endl;
    window->show();
    RunHarness::vArm(window.get(), window->getContentWidget());
    // Blocks until the application quits; the code it returns selects the ending below.
    int code = app->exec();

    log << Diagnostics::INF << "Left QApplication" << std::endl;
    CStopwatch commit;
    // Settings are committed while the window and controllers still exist, so their teardown
    // cannot come in between.
    ConfigSettings::commitAll();
    log << Diagnostics::INF << "committed settings in " << commit.iElapsedMs() << "ms" << std::endl;
    // The window goes before the controllers, which were built ahead of it, and before the sync,
    // which also flushes whatever its destruction writes.
    window.reset();
    ::sync();

    // Restarted here, because this watch has been running since the top of main; the figure covers
    // just the three resets.
    cleanup.vStart();
    controllers.reset();
    splash.reset();
    // Last of the three, since widgets must not outlive the QApplication.
    app.reset();
    log << Diagnostics::INF << "Stack cleaned in " << cleanup.iElapsedMs() << "ms" << std::endl;

    if (code == MainWindow::kExitPowerOff)
    {
        log << Diagnostics::INF << "Starting OS shutdown" << std::endl;
        Startup::shutdownPlatform();
        if (LibPlatform::Board::isTarget())
            LibPlatform::Backlight::vSetBrightness(0);
        // If this call returns, the run goes on to the last log line and ends with the power-off
        // code.
        LibPlatform::PowerDown::powerOff();
    }
    if (code == MainWindow::kExitHangUp)
    {
        log << Diagnostics::INF << "SigHup,Exiting application" << std::endl;
        Startup::shutdownPlatform();
        // A hang-up is an orderly end, so the parent process sees 0 and not the internal code.
        code = 0;
    }
    log << Diagnostics::INF << "Bye bye!" << std::endl;
    return code;
}
