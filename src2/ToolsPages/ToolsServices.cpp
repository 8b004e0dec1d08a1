/*
 * Puts the console's controllers, models and pop-ups behind one QObject, so that a page can ask
 * this object instead of each of them. ConsoleServices answers the pure virtual queries by calling
 * a provider every time, without keeping a copy, and passes provider signals on as its own. The
 * base class itself serves the tone, the pop-ups and the steering requests, which a subclass can
 * override one by one. instance() picks the installed object first and falls back to
 * ConsoleServices.
 */
#include "ToolsPages/ToolsServices.h"

#include "Controllers/AutoSteerController.h"
#include "Controllers/BoardStatusViewer.h"
#include "Controllers/CameraController.h"
#include "Controllers/WifiController.h"
#include "Jobs/JobManager.h"
#include "Model/RateControlModel.h"
#include "Tools/CheckedConnection.h"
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
// The console's controllers, model, job manager, sound and overlays.
class ConsoleServices : public ToolsServices
{
public:
    // Each connection runs from signal to signal, so the arguments reach the pages unchanged and
    // no state is kept here. A new report needs a signal in ToolsServices and a connection here or
    // in forwardAutoSteerReports.
    ConsoleServices()
    {
        BoardStatusViewer* board = boardStatusViewer();
        svCheckConnected(
            connect(board, &BoardStatusViewer::autoSteerProbeFinished, this, &ToolsServices::autoSteerProbeFinished));
        svCheckConnected(connect(board, &BoardStatusViewer::cameraSelectorProbeFinished, this,
                                 &ToolsServices::cameraSelectorProbeFinished));
        svCheckConnected(
            connect(board, &BoardStatusViewer::ioModuleProbeFinished, this, &ToolsServices::ioModuleProbeFinished));
        svCheckConnected(connect(&RateControlModel::model(), &RateControlModel::Model::haveSystemPressureSensorChanged,
                                 this, &ToolsServices::systemPressureSensorChanged));
        svCheckConnected(connect(&QMJM::manager(), &QMJobManager::JobManager::jobStateChanged, this,
                                 &ToolsServices::jobStateChanged));
        svCheckConnected(connect(board, &BoardStatusViewer::boomSectionProbeFinished, this,
                                 &ToolsServices::boomSectionProbeFinished));
        forwardAutoSteerReports();
    }

    bool autoSteerCompatible() const override { return boardStatusViewer()->autoSteerCompatible(-1); }
    // The enum leaves as its plain number, so a caller has to compare it with the same enum's
    // values.
    int autoSteerModuleType() const override { return static_cast<int>(boardStatusViewer()->autoSteerModuleType()); }
    bool cameraSelectorFound() const override { return CameraController::selectorPresent(); }
    bool cameraSelectorCompatible() const override { return CameraController::selectorCompatible(); }
    int cameraSelectorInputs() const override { return CameraController::selectorInputs(); }
    bool consoleVideoSignal() const override { return CameraController::hasVideoSignal(); }
    bool ioModuleCompatible() const override { return boardStatusViewer()->ioModuleCompatible(); }
    bool haveSystemPressureSensor() const override { return RateControlModel::model().haveSystemPressureSensor(); }
    bool wlanPresent() const override { return WifiController::isPresent(); }
    bool standardVariant() const override { return Quenmark::Common::isStandardVariant(); }
    bool rateControllerAnswers() const override { return boardStatusViewer()->serialRateControllerAnswers(); }
    QString rateControllerVersion() const override { return boardStatusViewer()->serialRateControllerVersion(); }
    bool jobActive() const override { return QMJM::manager().jobActive(); }
    AboutModules aboutModules() const override { return BoardStatusViewer::modules(); }
};

// A bare pointer, neither deleted nor watched here: whoever installs an object must call
// install(nullptr) before destroying it, or instance() would return a dangling reference.
ToolsServices* s_installed = nullptr;

// A static inside a function is built on the first call, so the source can be set or read at any
// time during start-up. The getter and the setter share this one object.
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

// Passes only title and text and leaves the rest to the pop-up, whereas showTimedInformation gives
// its further arguments itself.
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

// This is a default and not a pure virtual method, so a subclass that does not override it still
// reaches the real board viewer. The same holds for the other methods below that call a provider.
bool ToolsServices::boomSectionFound() const
{
    return boardStatusViewer()->boomSectionFound(1000);
}

bool ToolsServices::boomSectionCompatible() const
{
    return boardStatusViewer()->boomSectionCompatible(1000);
}

int ToolsServices::boomSectionModuleSections() const
{
    return boardStatusViewer()->boomSectionModuleSections();
}

void ToolsServices::sendValveTest(int state)
{
    AutoSteerController::sendValveTest(state);
}

void ToolsServices::sendSteerAngleCalibration(bool start)
{
    AutoSteerController::sendSteerAngleCalibration(start);
}

void ToolsServices::sendSteerAngleAdjust(bool start)
{
    AutoSteerController::sendSteerAngleAdjust(start);
}

bool ToolsServices::steerAngleCalibrationPerformed()
{
    return AutoSteerController::steerAngleCalibrationPerformed();
}

// Call it once per object: the connections are not unique, so a second call would deliver each
// report twice. It is protected so that another subclass can have the real steering reports too.
void ToolsServices::forwardAutoSteerReports()
{
    BoardStatusViewer* board = boardStatusViewer();
    svCheckConnected(
        connect(board, &BoardStatusViewer::autoSteerStatusChanged, this, &ToolsServices::autoSteerStatusChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::sasCalStatusChanged, this, &ToolsServices::sasCalStatusChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::sasCalProgressChanged, this, &ToolsServices::sasCalProgressChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::sasCalPerformedChanged, this, &ToolsServices::sasCalPerformedChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::sasAdjustStatusChanged, this, &ToolsServices::sasAdjustStatusChanged));
    svCheckConnected(
        connect(board, &BoardStatusViewer::sasAdjustProgressChanged, this, &ToolsServices::sasAdjustProgressChanged));
}

void ToolsServices::showTimedInformation(const QString& title, const QString& text)
{
    CPopupMessage::pclShowInformation(title, text, 9, 3, 21, 0);
}

void ToolsServices::showTimedWarning(const QString& text)
{
    CPopupMessage::pclShowWarning(text, 9, 3, 21, 0);
}

// The empty default lets a subclass without modules leave this out; ConsoleServices overrides it
// with the board viewer's modules.
ToolsServices::AboutModules ToolsServices::aboutModules() const
{
    return {};
}

bool ToolsServices::fieldLevelAllowed() const
{
    return AutoSteerController::fieldLevelAllowed();
}

void ToolsServices::sendTiltLevel(int step)
{
    AutoSteerController::sendTiltLevel(step);
}

int ToolsServices::gpsReceiverType() const
{
    return boardStatusViewer()->receiverType();
}

QString ToolsServices::gpsStatusText() const
{
    const std::function<QString()>& source = gpsStatusSource();
    // Calling an empty std::function throws, so until a source is set the answer is a null string.
    return source ? source() : QString();
}

// The source belongs to the whole program and not to one services object, so install() does not
// change it. Whatever it captures must stay alive until another source, or an empty one, takes its
// place.
void ToolsServices::setGpsStatusSource(std::function<QString()> source)
{
    gpsStatusSource() = std::move(source);
}

// The choice is made afresh on each call, so code that keeps the reference stays with the object
// it got even after a later install().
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
