/*
 * Decides after each boom probe whether the work switch drives the reported sections. Without a
 * compatible module, the provider's state changes are routed to the model and a job stop resets
 * the sections; with one, both connections are cut. The stored connection handles serve as the
 * record of what is connected, so they must be kept in step with it. The static functions need no
 * instance and ask the board's shared providers.
 */
#include "Controllers/ImplementStatusController.h"

#include "HardwareQt/ImpStatusProvider.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/VaxmorModuleInterface.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

ImplementStatusController::ImplementStatusController(VaxmorModuleInterface_Qt& boom,
                                                     LibPlatformHardware::ImpStatusProvider& provider,
                                                     IReportedSectionsSink& model, QObject* jobManager)
    : QObject(nullptr), m_provider(provider), m_model(model), m_jobManager(jobManager)
{
    svCheckConnected(
        connect(&boom, &VaxmorModuleInterface_Qt::probeFinished, this, &ImplementStatusController::pvaProbeFinished));
}

void ImplementStatusController::pvaProbeFinished(bool deviceDetected, bool compatibleDevice)
{
    // A module that is detected but not compatible counts as none, so the switch keeps its role.
    if (deviceDetected && compatibleDevice)
    {
        // A module took over: the switch must no longer drive the sections.
        disconnect(m_stateConnection);
        disconnect(m_jobConnection);
        // An empty handle tests false, so following() turns false and a later probe without a
        // module can connect again.
        m_stateConnection = {};
        m_jobConnection = {};
        return;
    }
    // Every probe without a module lands here: connect once only.
    if (!m_stateConnection)
    {
        m_stateConnection = connect(&m_provider, &LibPlatformHardware::ImpStatusProvider::stateChanged, this,
                                    &ImplementStatusController::handleStateChanged);
        svCheckConnected(m_stateConnection);
    }
    // Tested apart from the switch connection, because the switch also works when there is no job
    // manager.
    if (m_jobManager && !m_jobConnection)
    {
        m_jobConnection = connect(m_jobManager, SIGNAL(aboutToStopJob()), this, SLOT(aboutToStopJob()));
        svCheckConnected(m_jobConnection);
    }
}

void ImplementStatusController::handleStateChanged(LibPlatform::ImplementStatus::EImplementStates state)
{
    // Working: the first section on; anything else: all off.
    m_model.setReportedSectionStatus(state == 1 ? SwathManager::SectionsStatus(1u)
                                                : SwathManager::SectionsStatus::noneSet());
}

void ImplementStatusController::aboutToStopJob()
{
    m_model.resetSections();
}

bool ImplementStatusController::sectionModuleAnswers()
{
    return VaxmorModules::pvaProvider()->haveDevice(false, 1000);
}

LibPlatform::ImplementStatus::EImplementStates ImplementStatusController::switchState()
{
    // Asks the shared provider and not m_provider, since a static function has no instance.
    return LibPlatformHardware::impStatusProvider()->state();
}

void ImplementStatusController::toggleManualState()
{
    LibPlatformHardware::impStatusProvider()->toggleManualState();
}
