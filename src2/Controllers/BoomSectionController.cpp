#include "Controllers/BoomSectionController.h"

#include "HardwareQt/GpsNotifier.h"
#include "HardwareQt/PowerNotifier.h"
#include "HardwareQt/PvaProvider.h"
#include "Jobs/JobManager.h"
#include "Model/FieldApplicationModel.h"
#include "Model/FieldModelBoom.h"
#include "Tools/CheckedConnection.h"
#include "Tools/Diagnostics.h"
#include "Tools/SvAssert.h"

#include <QDateTime>
#include <QTimer>

using FieldApplicationModel::model;

namespace
{
constexpr int kAllOnHoldMs = 1000;

const char* pcModeWord(FieldApplicationModel::PvaMode mode)
{
    switch (mode)
    {
    case FieldApplicationModel::Manual:
        return "Manual";
    case FieldApplicationModel::Auto:
        return "Auto";
    case FieldApplicationModel::AllOn:
        return "AllOn";
    }
    return "Confused";
}

// These lines carry no kind field, and their stamp is the operator's local time.
void vLogModeLine(const std::string& text)
{
    Diagnostics::console() << "$DUDO," << text
                           << ",t=" << QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8().constData()
                           << std::endl;
}
} // namespace

BoomSectionController::BoomSectionController() : QObject(nullptr)
{
    svCheckConnected(connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                             &BoomSectionController::pvaProbeFinished));
}

void BoomSectionController::pvaProbeFinished(bool deviceDetected, bool compatibleDevice)
{
    // Armed once: a later probe must not double every reaction.
    if (!(deviceDetected && compatibleDevice) || armed())
        return;
    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    QMJobManager::JobManager* jobs = &QMJM::manager();
    using Self = BoomSectionController;
    svCheckConnected(
        connect(pva, &VaxmorModules::PvaProvider::boomStatusChanged, this, &Self::handleBoomStatusChanged));
    svCheckConnected(connect(pva, &VaxmorModules::PvaProvider::remoteModeSwitchStatusChanged, this,
                             &Self::handleModeSwitchStatusChanged));
    svCheckConnected(connect(LibPlatformHardware::gpsNotifier(), &LibPlatformHardware::GpsNotifier::lostGga, this,
                             &Self::handleLostGga));
    svCheckConnected(connect(&model(), &FieldApplicationModel::Model::boomSectionsChanged, this,
                             &Self::handleNumBoomSectionsChanged));
    svCheckConnected(connect(jobs, &QMJobManager::JobManager::aboutToStopJob, this, &Self::aboutToStopJob));
    svCheckConnected(connect(jobs, &QMJobManager::JobManager::jobStateChanged, this, &Self::jobStateChanged));
    svCheckConnected(connect(LibPlatformHardware::powerNotifier(),
                             QOverload<int>::of(&LibPlatformHardware::PowerNotifier::powerDown), this,
                             &Self::handlePowerDown));
    m_allOnTimer = new QTimer(this);
    svCheckConnected(connect(m_allOnTimer, &QTimer::timeout, this, &Self::activateAllOnMode));
    m_allOnTimer->setSingleShot(true);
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

void BoomSectionController::vUpdateReportedStatus()
{
    // The boom part turns the modules' numbering into its own.
    FieldModelBoom& boom = FieldApplicationModel::boomPart();
    if (QMJM::manager().jobActive())
        boom.setReportedModuleStatus(VaxmorModules::pvaProvider()->sectionStatus());
    else
        boom.setReportedSectionStatus(m_allOff);
}

void BoomSectionController::handleModeSwitchStatusChanged(bool modePushed)
{
    FieldApplicationModel::Model& m = model();
    if (modePushed)
    {
        m_allOnTimer->start(kAllOnHoldMs);
        m_modeAtPress = m.pvaMode();
        return;
    }
    m_allOnTimer->stop();
    FieldApplicationModel::PvaMode next = m_modeAtPress;
    if (m.pvaMode() == FieldApplicationModel::Manual)
        next = FieldApplicationModel::Auto;
    else if (m.pvaMode() == FieldApplicationModel::Auto)
        next = FieldApplicationModel::Manual;
    m.setPvaMode(next);
    vLogModeLine(std::string("Remote button changed PVA mode to ") + pcModeWord(next));
}

void BoomSectionController::activateAllOnMode()
{
    model().setPvaMode(FieldApplicationModel::AllOn);
}

void BoomSectionController::handleLostGga()
{
    model().setPvaMode(FieldApplicationModel::Manual);
    VaxmorModules::pvaProvider()->setAutoMode(false);
    VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
    vLogModeLine("Lost GGA,changing PVA mode to Manual");
}

void BoomSectionController::aboutToStopJob()
{
    vSectionsOff();
}

void BoomSectionController::handlePowerDown(int stage)
{
    if (stage == 10)
        vSectionsOff();
}

void BoomSectionController::vSectionsOff()
{
    model().resetSections();
    model().setPvaMode(FieldApplicationModel::Manual);
    VaxmorModules::pvaProvider()->setAutoMode(false);
    VaxmorModules::pvaProvider()->setBoomStatus(m_allOff);
}
