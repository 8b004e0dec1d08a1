#include "ToolsPages/ToolsServices.h"

#include "Controllers/KV9100Settings.h"
#include "Jobs/JobManager.h"
#include "HardwareQt/AutoSteerProvider.h"
#include "HardwareQt/CameraSelector.h"
#include "HardwareQt/OrmskerryHandler.h"
#include "HardwareQt/PvaProvider.h"
#include "HardwareQt/VorraProvider.h"
#include "LibSVFamily/SvGps.h"
#include "Model/RateControlModel.h"
#include "Platform/ImageHub.h"
#include "Platform/WLanControl.h"
#include "Widgets/CPopupMessage.h"
#include "Widgets/CPopupQuery.h"
#include "Common/ConsoleVariant.h"
#include "Common/QuenmarkSoundManager.h"
#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace ToolsViewWidgets
{
namespace
{
// The console's providers, model, job manager, sound and overlays.
class ConsoleServices : public ToolsServices
{
public:
    ConsoleServices()
    {
        bool okay = static_cast<bool>(connect(VaxmorModules::autoSteer(), &VaxmorModuleInterface_Qt::probeFinished,
                                              this, &ToolsServices::autoSteerProbeFinished));
        okay = okay && connect(VaxmorModules::cameraSelector(), &VaxmorModuleInterface_Qt::probeFinished, this,
                               &ToolsServices::cameraSelectorProbeFinished);
        okay = okay && connect(VaxmorModules::vorraProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                               &ToolsServices::ioModuleProbeFinished);
        okay = okay && connect(&RateControlModel::model(), &RateControlModel::Model::haveSystemPressureSensorChanged,
                               this, &ToolsServices::systemPressureSensorChanged);
        okay = okay && connect(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged, this,
                               &ToolsServices::jobStateChanged);
        okay = okay && connect(VaxmorModules::pvaProvider(), &VaxmorModuleInterface_Qt::probeFinished, this,
                               &ToolsServices::boomSectionProbeFinished);
        SV_ASSERT(okay);
        forwardAutoSteerReports();
    }

    bool autoSteerCompatible() const override { return VaxmorModules::autoSteer()->deviceCompatible(false, -1); }
    int autoSteerModuleType() const override { return static_cast<int>(VaxmorModules::autoSteer()->moduleType()); }
    bool cameraSelectorFound() const override { return VaxmorModules::cameraSelector()->haveDevice(false, -1); }
    bool cameraSelectorCompatible() const override
    {
        return VaxmorModules::cameraSelector()->deviceCompatible(false, -1);
    }
    int cameraSelectorInputs() const override { return VaxmorModules::cameraSelector()->maxInputs(); }
    bool consoleVideoSignal() const override { return LibPlatform::ImageHub::hasVideoSignal(); }
    bool ioModuleCompatible() const override { return VaxmorModules::vorraProvider()->deviceCompatible(false, -1); }
    bool haveSystemPressureSensor() const override { return RateControlModel::model().haveSystemPressureSensor(); }
    bool wlanPresent() const override { return LibPlatform::WLan::isPresent(); }
    bool standardVariant() const override { return Quenmark::Common::isStandardVariant(); }
    bool rateControllerAnswers() const override { return LibPlatformHardware::kv9100Provider()->haveDevice(); }
    QString rateControllerVersion() const override
    {
        return QString::fromLatin1(LibPlatformHardware::kv9100Provider()->versionText().c_str());
    }
    bool jobActive() const override { return QMJM::manager().jobActive(); }
    AboutModules aboutModules() const override
    {
        return {VaxmorModules::pvaProvider(), VaxmorModules::autoSteer(), VaxmorModules::ormskerryHandler(),
                VaxmorModules::cameraSelector(), VaxmorModules::vorraProvider()};
    }
};

ToolsServices* s_installed = nullptr;

std::function<QString()>& gpsStatusSource()
{
    static std::function<QString()> source;
    return source;
}
} // namespace

void ToolsServices::playConfirmation()
{
    QMSoundManager::QuenmarkSoundManager::instance()->play(2);
}

void ToolsServices::showInformation(const QString& title, const QString& text)
{
    CPopupMessage::pclShowInformation(title, text);
}

void ToolsServices::showError(const QString& text)
{
    CPopupMessage::pclShowError(text, 9, 3, 21, 0);
}

void ToolsServices::askOk(const QString& title, const QString& text)
{
    CPopupQuery::pclAskOk(title, text, 0, CPopupQuery::SOUND_NONE, 0);
}

bool ToolsServices::boomSectionFound() const
{
    return VaxmorModules::pvaProvider()->haveDevice(false, 1000);
}

bool ToolsServices::boomSectionCompatible() const
{
    return VaxmorModules::pvaProvider()->deviceCompatible(false, 1000);
}

int ToolsServices::boomSectionModuleSections() const
{
    return VaxmorModules::pvaProvider()->activeProviderSections();
}

void ToolsServices::sendValveTest(int state)
{
    VaxmorModules::autoSteer()->sendValveTest(state);
}

void ToolsServices::sendSteerAngleCalibration(bool start)
{
    VaxmorModules::autoSteer()->engine().bSteerAngleCalibration(start ? 1 : 0);
}

void ToolsServices::sendSteerAngleAdjust(bool start)
{
    VaxmorModules::autoSteer()->engine().bSteerAngleAdjust(start ? 1 : 0);
}

bool ToolsServices::steerAngleCalibrationPerformed()
{
    return VaxmorModules::autoSteer()->engine().bGetSasCalPerformed();
}

void ToolsServices::forwardAutoSteerReports()
{
    using VaxmorModules::AutoSteerProvider;
    AutoSteerProvider* provider = VaxmorModules::autoSteer();
    bool okay = static_cast<bool>(
        connect(provider, &AutoSteerProvider::statusChanged, this, &ToolsServices::autoSteerStatusChanged));
    okay =
        okay && connect(provider, &AutoSteerProvider::sasCalStatusChanged, this, &ToolsServices::sasCalStatusChanged);
    okay = okay &&
           connect(provider, &AutoSteerProvider::sasCalProgressChanged, this, &ToolsServices::sasCalProgressChanged);
    okay = okay &&
           connect(provider, &AutoSteerProvider::sasCalPerformedChanged, this, &ToolsServices::sasCalPerformedChanged);
    okay = okay &&
           connect(provider, &AutoSteerProvider::sasAdjustStatusChanged, this, &ToolsServices::sasAdjustStatusChanged);
    okay = okay && connect(provider, &AutoSteerProvider::sasAdjustProgressChanged, this,
                           &ToolsServices::sasAdjustProgressChanged);
    SV_ASSERT(okay);
}

void ToolsServices::showTimedInformation(const QString& title, const QString& text)
{
    CPopupMessage::pclShowInformation(title, text, 9, 3, 21, 0);
}

void ToolsServices::showTimedWarning(const QString& text)
{
    CPopupMessage::pclShowWarning(text, 9, 3, 21, 0);
}

ToolsServices::AboutModules ToolsServices::aboutModules() const
{
    return {};
}

bool ToolsServices::fieldLevelAllowed() const
{
    return VaxmorModules::autoSteer()->engine().bStatusBit12Clear();
}

void ToolsServices::sendTiltLevel(int step)
{
    VaxmorModules::autoSteer()->sendTiltLevel(step);
}

int ToolsServices::gpsReceiverType() const
{
    return SVFamily::GPS::eGetReceiverType();
}

QString ToolsServices::gpsStatusText() const
{
    const std::function<QString()>& source = gpsStatusSource();
    return source ? source() : QString();
}

void ToolsServices::setGpsStatusSource(std::function<QString()> source)
{
    gpsStatusSource() = std::move(source);
}

ToolsServices& ToolsServices::instance()
{
    if (s_installed)
        return *s_installed;
    // Made after the providers it reaches, so it goes before them.
    return Services::service<ConsoleServices>("ToolsServices::instance");
}

void ToolsServices::install(ToolsServices* services)
{
    s_installed = services;
}

} // namespace ToolsViewWidgets
