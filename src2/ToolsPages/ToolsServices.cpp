#include "ToolsPages/ToolsServices.h"

#include "App/KV9100Settings.h"
#include "Data/JobManager.h"
#include "Hardware/AutoSteerProvider.h"
#include "Hardware/CameraSelector.h"
#include "Hardware/VorraProvider.h"
#include "LibSVFamily/SvGps.h"
#include "MVC/RateControlModel.h"
#include "Platform/ImageHub.h"
#include "Platform/WLanControl.h"
#include "QtGUI/CPopupMessage.h"
#include "QtGUI/CPopupQuery.h"
#include "QtGUI/QuenmarkCommon.h"
#include "QtGUI/QuenmarkSoundManager.h"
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
        okay = okay && connect(VaxmorModules::autoSteer(), &VaxmorModules::AutoSteerProvider::statusChanged, this,
                               &ToolsServices::autoSteerStatusChanged);
        SV_ASSERT(okay);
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
    static ConsoleServices* console = new ConsoleServices; // lives as long as the providers
    return *console;
}

void ToolsServices::install(ToolsServices* services)
{
    s_installed = services;
}

} // namespace ToolsViewWidgets
