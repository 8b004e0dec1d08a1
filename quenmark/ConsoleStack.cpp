/*
 * Builds the console's working objects at start-up and joins them to the job manager, the field
 * model and the saved settings. CConsoleControllers owns the controllers and viewers; the free
 * functions make the longer-lived services by asking for them, then pass demo mode, minimum speeds
 * and map options on. Services are shared by the whole process, so the order of first requests
 * also settles their order of teardown. Controllers that need the job manager get it while being
 * built, whereas some services learn of it later, in connectJobManager.
 */
#include "ConsoleStack.h"

#include "Controllers/GpsController.h"
#include "Controllers/ImplementStatusController.h"
#include "Controllers/KV9100Settings.h"
#include "ConfigSettings/QuenmarkArgumentParser.h"
#include "Controllers/SpeedOutputViewer.h"
#include "Capture/Snapshots.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "Jobs/JobManager.h"
#include "Jobs/VehicleManager.h"
#include "Geodetic/SpeedAndAngles.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/BacklightArbitrator.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/ImpStatusProvider.h"
#include "HardwareQt/KV9100Provider.h"
#include "HardwareQt/OrmskerryHandler.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/RateControlProvider.h"
#include "HardwareQt/TemperatureMonitor.h"
#include "HardwareQt/VorraProvider.h"
#include "Controllers/AppliedAlertViewerController.h"
#include "Controllers/BoundaryArbitrator.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Model/FieldModelPosition.h"
#include "Controllers/GuidanceArbitrator.h"
#include "Controllers/KV9100Controller.h"
#include "Controllers/KV9100Viewer.h"
#include "MapBinding/MapViewDriver.h"
#include "Controllers/ModelAreaCounter.h"
#include "Controllers/SettingController.h"
#include "Controllers/SystemPressureController.h"
#include "Controllers/TiltController.h"
#include "Common/QuenmarkSoundManager.h"
#include "Controllers/AutoSteerController.h"
#include "Controllers/AutoSteerViewer.h"
#include "Controllers/BoomSectionController.h"
#include "Controllers/BoomSectionViewer.h"
#include "Controllers/PvaModeController.h"
#include "Controllers/LightbarViewerInstance.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace Startup
{

// The running job's folder for the camera pictures.
class CSnapshotJobs : public ISnapshotJobSource
{
public:
    // The pictures find no job once the services are gone.
    ~CSnapshotJobs() override { setSnapshotJobSource(nullptr); }
    // Both answers are fetched from the manager at each call, so a job begun or changed after this
    // object was made is seen.
    bool bJobStarted() const override { return QMJM::manager().jobActive(); }
    QString currentJobDirectory() const override { return QMJM::manager().currentJobDirectory(); }
};

CConsoleControllers::CConsoleControllers()
{
    Diagnostics::console() << Diagnostics::INF << "Initializing controllers" << std::endl;
    // The controllers follow the job from their start, so the job manager is made before them.
    QMJobManager::JobManager* jobs = &QMJM::manager();
    // The question is put anew at each call, so its holders see the job's present state and not
    // the one at start-up. The captured plain pointer stays good because the job manager is a
    // service and outlives these controllers.
    auto jobRunning = [jobs] { return jobs->jobActive(); };
    m_autoSteerController = std::make_unique<AutoSteerController>();
    m_autoSteerViewer = std::make_unique<AutoSteerViewer>();
    // The road of a fix: notifier, GPS controller, model (its boom part decides the sections), then
    // the section viewer on to the section modules.
    m_gps = std::make_unique<GpsController>(*LibPlatformHardware::gpsNotifier(), FieldApplicationModel::model(),
                                            jobRunning);
    m_boomSectionViewer = std::make_unique<BoomSectionViewer>();
    // The remote mode key reaches the same mode controller as the panel's key and the power-down.
    m_boomSectionController =
        std::make_unique<BoomSectionController>(FieldApplicationModel::boomPart(), pvaModeController());
    // Without a section module the work switch reports the sections straight to the boom part.
    m_implementStatus = std::make_unique<ImplementStatusController>(
        *VaxmorModules::pvaProvider(), *LibPlatformHardware::impStatusProvider(), FieldApplicationModel::boomPart(),
        jobs);
    // From here on the order is mirrored in the destructor as well; a part added to this list
    // needs its reset at the matching place there.
    m_tilt = std::make_unique<TiltController>();
    m_setting = std::make_unique<SettingController>();
    m_systemPressure = std::make_unique<SystemPressureController>();
    m_appliedAlert = std::make_unique<AppliedAlertViewerController>(jobs, jobRunning);
    m_kv9100Viewer = std::make_unique<KV9100Viewer>();
    m_kv9100Controller = std::make_unique<KV9100Controller>();
}

// Drops the parts in the exact reverse of their making, whatever order the members are declared
// in. A part without a reset here would still be freed, but only after this body, when the parts
// made before it are already gone.
CConsoleControllers::~CConsoleControllers()
{
    m_kv9100Controller.reset();
    m_kv9100Viewer.reset();
    m_appliedAlert.reset();
    m_systemPressure.reset();
    m_setting.reset();
    m_tilt.reset();
    m_implementStatus.reset();
    m_boomSectionController.reset();
    m_boomSectionViewer.reset();
    m_gps.reset();
    m_autoSteerViewer.reset();
    m_autoSteerController.reset();
}

// The results are not needed: the request itself makes a service, and the service root keeps it.
// The temperature monitor and the backlight arbitrator belong before createProviders, whose area
// counter asks for the power notifier that is built over both.
void createHardwareSingletons()
{
    Diagnostics::console() << Diagnostics::INF << "Create hardware singletons" << std::endl;
    LibPlatformHardware::temperatureMonitor();
    LibPlatformHardware::backlightArbitrator();
    LibPlatformHardware::lightbarViewer();
}

namespace
{
// The speed pulse output follows the model's speed for the rest of the process.
void createSpeedOutput()
{
    using LibPlatformHardware::SpeedOutputViewer;
    // The lambda is the factory for the service. Making the connection inside it ties the two
    // together, so the viewer is connected once, when it is made, and not again at a later
    // request.
    Services::service<SpeedOutputViewer>(
        "LibPlatformHardware::speedOutputViewer",
        []
        {
            // The viewer is given a question and not a fixed flag, so it can learn whether the GPS
            // is usable at the moment it needs to know.
            auto viewer =
                std::make_unique<SpeedOutputViewer>([] { return FieldApplicationModel::positionPart().haveUsableGps(); });
            // With the viewer as receiver, Qt drops the connection when the viewer is destroyed.
            // Returning the unique_ptr moves only the ownership; the object keeps its address, so
            // the connection made here stays valid.
            svCheckConnected(QObject::connect(&FieldApplicationModel::model(),
                                              &FieldApplicationModel::Model::velocityChanged, viewer.get(),
                                              &SpeedOutputViewer::handleVelocity));
            return viewer;
        });
}

// The parts made before the job manager existed learn of it here.
void connectJobManager(QMJobManager::JobManager& jobs)
{
    QMGuidanceArbitrator::arbitrator()->setJobManager(&jobs);
    QMBoundaryArbitrator::arbitrator()->setJobManager(&jobs);
    // The source is a service too, made by this request. Its destructor takes the registration
    // back, so the pictures are not left with a dangling pointer at teardown.
    setSnapshotJobSource(&Services::service<CSnapshotJobs>("snapshot job source"));
    // The serial rate controller is asked for its rates only while a job runs.
    svCheckConnected(QObject::connect(&jobs, &QMJobManager::JobManager::jobStateChanged,
                                      LibPlatformHardware::kv9100Provider(),
                                      &LibPlatformHardware::KV9100Provider::jobStateChanged, Qt::UniqueConnection));
    // Without OpenGL no map exists, and the driver is never made.
    if (QMArgumentParser::parser()->AllowOpenGL())
    {
        // The test must enclose the whole connect, because naming instance() as the receiver is
        // already a request for the driver.
        svCheckConnected(QObject::connect(&jobs, &QMJobManager::JobManager::jobStateChanged,
                                          &MapView::Driver::instance(), &MapView::Driver::jobStateChanged));
    }
}
} // namespace

// Asks for each service in start-up order. One that already exists keeps its earlier place in the
// teardown: if the controllers were built first, for example, pvaProvider() was made for the
// implement status controller and is merely returned here.
void createProviders()
{
    Diagnostics::console() << Diagnostics::INF << "Instantiate hardware providers." << std::endl;
    VaxmorModules::autoSteer();
    VaxmorModules::ormskerryHandler();
    VaxmorModules::pvaProvider();
    VaxmorModules::vorraProvider();
    VaxmorModules::cameraSelector();
    TalvikAreaCounter::areaCounter();
    createSpeedOutput();
    QMSoundManager::QuenmarkSoundManager::instance();
    // Comes after the providers above, and hands over the same job manager that the controllers
    // use.
    connectJobManager(QMJM::manager());
    VehicleManager::manager();
}

// Works in one direction only: with the setting off it returns without touching the providers, so
// calling it again does not end a demo mode already switched on.
void enableDemoMode()
{
    if (!ConfigSettings::Misc::demoModeEnabled()->value())
        return;
    // This provider is enabled outright, while the four below are switched to a demo mode of their
    // own.
    LibPlatformHardware::rateControlProvider()->setEnabled(true);
    VaxmorModules::cameraSelector()->setDemoModeEnabled(true);
    VaxmorModules::pvaProvider()->setDemoModeEnabled(true);
    VaxmorModules::autoSteer()->setDemoModeEnabled(true);
    VaxmorModules::vorraProvider()->setDemoModeEnabled(true);
}

// Copies the saved minimum speeds to where they are used. The values are read once, at the call,
// and nothing here watches the settings for later changes. They are passed on without conversion,
// so a setting and its receiver must use the same unit.
void applySpeedThresholds()
{
    vSetDisplaySpeedMin(ConfigSettings::Console::displaySpeedMin()->value());
    vSetRadarSpeedMin(ConfigSettings::Speeds::radarSpeedMin()->value());
    vSetCanBusSpeedMin(ConfigSettings::Speeds::canBusSpeedMin()->value());
    vSetAbscSpeedMin(ConfigSettings::Speeds::abscSpeedMin()->value());
    FieldApplicationModel::positionPart().setMinOpSpeed(ConfigSettings::Speeds::vehicleMinOpSpeed()->value());
}

// Carries the command line's choices over to the map driver. SetOptions is called on the class, so
// the options can be set before a driver exists and without making one, which matters when OpenGL
// is not allowed.
void applyMapOptions()
{
    const QMArgumentParser::QuenmarkArgumentParser* p = QMArgumentParser::parser();
    MapView::Driver::SOptions options;
    options.allowOpenGL = p->AllowOpenGL();
    // The graphics mode is used as the draw mask unchanged; the cast alters only its type.
    options.appliedDrawMask = static_cast<unsigned>(p->appliedGraphicsMode());
    MapView::Driver::SetOptions(options);
}

} // namespace Startup
