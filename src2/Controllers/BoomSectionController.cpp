/*
 * Stays idle until a probe finds a compatible section module, then subscribes once to the module,
 * the GPS, the boom part, the job manager and the power notifier. Module status, section count and
 * job state changes all lead to one refresh of what the boom part is told. A lost GGA, a job about
 * to stop and the outputs-off power stage force manual mode and send all off to the module. The
 * remote switch reaches the mode controller as a key press or release.
 */
#include "Controllers/BoomSectionController.h"

#include "Controllers/PvaModeController.h"
#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "Jobs/JobManager.h"
#include "Model/FieldModelBoom.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <QDateTime>

BoomSectionController::BoomSectionController(FieldModelBoom& boom, PvaModeController& modes)
    : QObject(nullptr), m_boom(boom), m_modes(modes)
{
    // The one connection made before a module is found; the others wait for this signal.
    svCheckConnected(connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &BoomSectionController::pvaProbeFinished));
}

// A module that is found but not compatible leaves the controller unarmed, and a later probe can
// still arm it.
void BoomSectionController::pvaProbeFinished(bool deviceDetected, bool compatibleDevice)
{
    // Armed once: a later probe must not double every reaction.
    if (!(deviceDetected && compatibleDevice) || armed())
        return;
    m_armed = true;
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    QMJobManager::JobManager* jobs = &QMJM::manager();
    using Self = BoomSectionController;
    svCheckConnected(
        connect(pva, &VaxmorModules::PvaProvider::boomStatusChanged, this, &Self::handleBoomStatusChanged));
    svCheckConnected(connect(pva, &VaxmorModules::PvaProvider::remoteModeSwitchStatusChanged, this,
                             &Self::handleModeSwitchStatusChanged));
    svCheckConnected(connect(LibPlatformHardware::gpsNotifier(), &LibPlatformHardware::GpsNotifier::lostGga, this,
                             &Self::handleLostGga));
    svCheckConnected(connect(&m_boom, &FieldModelBoom::boomSectionsChanged, this, &Self::handleNumBoomSectionsChanged));
    svCheckConnected(connect(jobs, &QMJobManager::JobManager::aboutToStopJob, this, &Self::aboutToStopJob));
    svCheckConnected(connect(jobs, &QMJobManager::JobManager::jobStateChanged, this, &Self::jobStateChanged));
    svCheckConnected(connect(LibPlatformHardware::powerNotifier(),
                             QOverload<int>::of(&LibPlatformHardware::PowerNotifier::powerDown), this,
                             &Self::handlePowerDown));
    // Changes made before arming reached no handler here, so the boom part is brought up to date
    // once by hand.
    vUpdateReportedStatus();
}

void BoomSectionController::handleBoomStatusChanged(SwathManager::SectionsStatus)
{
    vUpdateReportedStatus();
}

void BoomSectionController::handleNumBoomSectionsChanged()
{
    vUpdateReportedStatus();
}

void BoomSectionController::jobStateChanged(bool)
{
    vUpdateReportedStatus();
}

// Reads the current state afresh and takes nothing from the signals' arguments, so the handlers
// may call it in any order. Without an active job the boom part is told all off, whatever the
// module reports.
void BoomSectionController::vUpdateReportedStatus()
{
    // The boom part turns the modules' numbering into its own.
    if (QMJM::manager().jobActive())
        m_boom.setReportedModuleStatus(VaxmorModules::pvaProvider()->sectionStatus());
    else
        m_boom.setReportedSectionStatus(m_allOff);
}

void BoomSectionController::handleModeSwitchStatusChanged(bool modePushed)
{
    if (modePushed)
        m_modes.keyDown(PvaModeController::Key::Remote);
    else
        m_modes.keyUp(PvaModeController::Key::Remote);
}

void BoomSectionController::handleLostGga()
{
    m_modes.forceManual();
    // With the fixes gone there may be no per-fix status to shut the sections, so the module is
    // told directly.
    VaxmorModules::pvaProvider()->setAutoMode(false);
    VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
    // No kind field here either, and the operator's local time.
    Diagnostics::console() << "$DUDO,Lost GGA,changing PVA mode to Manual,t="
                           << QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8().constData() << std::endl;
}

void BoomSectionController::aboutToStopJob()
{
    vSectionsOff();
}

void BoomSectionController::handlePowerDown(int stage)
{
    // Other power-down stages leave the sections and the mode as they are.
    if (stage == LibPlatformHardware::PowerDownStage::OutputsOff)
        vSectionsOff();
}

// Goes further than the lost-GGA path: the boom part's own sections are reset too, before the mode
// and the module are changed.
void BoomSectionController::vSectionsOff()
{
    m_boom.resetSections();
    m_modes.forceManual();
    VaxmorModules::pvaProvider()->setAutoMode(false);
    VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
}
