/*
 * Keeps three inputs, the section module probe, the enable setting and the job state, and from
 * them decides whether to drive the field model. Each input has a slot that stores its part and
 * ends in controlModel(), which writes the delays and the automatic mode only while active() holds
 * and a job runs. The beep takes a separate path, from the model's desired section status. The
 * constructor connects each source and then feeds in its present value, so no change has to happen
 * first.
 */
#include "Controllers/AppliedAlertViewerController.h"

#include "ConfigSettings/ImplementSettings.h"
#include "HardwareQt/PvaProvider.h"
#include "Model/FieldModelBoom.h"
#include "Controllers/FieldModelTarget.h"
#include "Common/QuenmarkSoundManager.h"
#include "Tools/CheckedConnection.h"
#include "Tools/SvAssert.h"

AppliedAlertViewerController::AppliedAlertViewerController(QObject* jobManager, std::function<bool()> jobRunning,
                                                           FieldModelTarget* model, std::function<void(int)> play)
    : QObject(nullptr), m_jobRunning(std::move(jobRunning)), m_model(model ? *model : FieldModelTarget::modelTarget()),
      m_play(std::move(play))
{
    if (!m_play)
        m_play = [](int id) { QMSoundManager::QuenmarkSoundManager::instance()->play(id); };

    VaxmorModules::PvaProvider* pva = VaxmorModules::pvaProvider();
    svCheckConnected(connect(pva, &VaxmorModules::PvaProvider::probeFinished, this,
                             &AppliedAlertViewerController::pvaProbeFinished));
    // The last probe's answers; no new probe.
    pvaProbeFinished(pva->haveDevice(false, 1000), pva->deviceCompatible(false, 1000));

    FieldModelBoom& boom = FieldApplicationModel::boomPart();
    svCheckConnected(connect(&boom, &FieldModelBoom::desiredSectionStatusChanged, this,
                             &AppliedAlertViewerController::desiredSectionStatusChanged));
    desiredSectionStatusChanged(boom.desiredSectionStatus());

    auto* enable = ConfigSettings::BoomCommon::appliedAlertEnable();
    svCheckConnected(connect(enable, &ConfigSettings::SettingsValueBool::changed, this,
                             &AppliedAlertViewerController::appliedAlertEnableChanged));
    appliedAlertEnableChanged(enable->value());

    if (jobManager)
    {
        // The job manager is known only as a QObject, hence the connection by name. The slot drops
        // the bool and asks m_jobRunning instead.
        svCheckConnected(connect(jobManager, SIGNAL(jobStateChanged(bool)), this, SLOT(controlModel())));
    }
    for (auto* time :
         {ConfigSettings::BoomCommon::appliedAlertOnTime(), ConfigSettings::BoomCommon::appliedAlertOffTime()})
    {
        svCheckConnected(connect(time, QOverload<float>::of(&ConfigSettings::SettingsValueRangeFloat::changed), this,
                                 &AppliedAlertViewerController::controlModel));
    }
    controlModel();
}

void AppliedAlertViewerController::desiredSectionStatusChanged(SwathManager::SectionsStatus status)
{
    if (!active())
        return;
    const bool allOff = status.isAll(false);
    // Only a change between "all off" and "some on" beeps. From the initial true, a first section
    // on beeps, a second one is silent, and the last one going off beeps again. While inactive the
    // stored state stays untouched.
    if (allOff == m_lastAllOff)
        return;
    m_play(kAlertSound);
    m_lastAllOff = allOff;
}

void AppliedAlertViewerController::pvaProbeFinished(bool haveDevice, bool isCompatible)
{
    m_sectionModulePresent = haveDevice && isCompatible;
    controlModel();
}

void AppliedAlertViewerController::appliedAlertEnableChanged(bool enabled)
{
    m_alertEnabled = enabled;
    controlModel();
}

void AppliedAlertViewerController::controlModel()
{
    // The emptiness test must come before the call, because calling an empty std::function throws.
    if (!active() || !m_jobRunning || !m_jobRunning())
        return;
    m_model.setDelayOnTime(static_cast<double>(ConfigSettings::BoomCommon::appliedAlertOnTime()->value()));
    m_model.setDelayOffTime(static_cast<double>(ConfigSettings::BoomCommon::appliedAlertOffTime()->value()));
    m_model.setPvaMode(FieldApplicationModel::Auto);
}
