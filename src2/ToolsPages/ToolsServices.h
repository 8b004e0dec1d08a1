// What the tools pages ask of the rest of the console: module probe results, the job state, the
// confirmation tone and the pop-ups. The console uses the real providers; a test installs its own.
#pragma once

#include "Controllers/BoardStatusViewer.h"
#include "Hardware/CantrelProtocol.h"

#include <QObject>
#include <QString>

#include <functional>

namespace ToolsViewWidgets
{
class ToolsServices : public QObject
{
    Q_OBJECT

public:
    // The installed services, else the console's own (made on first use).
    static ToolsServices& instance();
    // Not owned; null returns to the console's own. Pages connect at construction, so install
    // before building them.
    static void install(ToolsServices* services);

    // Probe results as last reported, without bus traffic.
    virtual bool autoSteerCompatible() const = 0;
    virtual int autoSteerModuleType() const = 0;
    virtual bool cameraSelectorFound() const = 0;
    virtual bool cameraSelectorCompatible() const = 0;
    virtual int cameraSelectorInputs() const = 0;
    virtual bool consoleVideoSignal() const = 0;
    virtual bool ioModuleCompatible() const = 0;
    virtual bool haveSystemPressureSensor() const = 0;
    virtual bool wlanPresent() const = 0;
    virtual bool standardVariant() const = 0;
    // The serial rate controller: whether it answers and the version it reported.
    virtual bool rateControllerAnswers() const = 0;
    virtual QString rateControllerVersion() const = 0;

    virtual bool jobActive() const = 0;

    // The console's sound and overlays unless a test listens instead.
    // The short confirmation tone after a choice has been written.
    virtual void playConfirmation();
    // Timed information pop-up: title and text.
    virtual void showInformation(const QString& title, const QString& text);
    // Timed error pop-up titled "Error".
    virtual void showError(const QString& text);
    // A one-button question; nobody waits for the answer. Texts show as plain text.
    virtual void askOk(const QString& title, const QString& text);

    // Console area (about, culture, demo): notices that leave by themselves after 9 s.
    virtual void showTimedInformation(const QString& title, const QString& text);
    virtual void showTimedWarning(const QString& text);
    // Console area (about): the module providers the page lists, in its order; a null one is
    // left out. None by default.
    using AboutModules = BoardStatusViewer::Modules;
    virtual AboutModules aboutModules() const;

    // Tilt and GPS areas: the steering controller's level calibration, the receiver type and the
    // status bar's GPS text (the screens hand over where that text comes from).
    virtual bool fieldLevelAllowed() const;
    virtual void sendTiltLevel(int step);
    virtual int gpsReceiverType() const;
    virtual QString gpsStatusText() const;
    static void setGpsStatusSource(std::function<QString()> source);

signals:
    void autoSteerProbeFinished(bool haveDevice, bool compatible);
    void cameraSelectorProbeFinished(bool haveDevice, bool compatible);
    void ioModuleProbeFinished(bool haveDevice, bool compatible);
    void systemPressureSensorChanged(bool haveSensor);
    void jobStateChanged(bool jobActive);

    // Implement area: the boom section module (section driver modules) as last probed.
public:
    virtual bool boomSectionFound() const;
    virtual bool boomSectionCompatible() const;
    // The sections the detected hardware drives; 0 without a module.
    virtual int boomSectionModuleSections() const;
signals:
    void boomSectionProbeFinished(bool haveDevice, bool compatible);

    // Steering area: requests to the steering controller and its reports. The console's own
    // services go through the auto-steer provider, which puts each valve request out twice.
public:
    virtual void sendValveTest(int state);
    virtual void sendSteerAngleCalibration(bool start);
    virtual void sendSteerAngleAdjust(bool start);
    virtual bool steerAngleCalibrationPerformed();

signals:
    void autoSteerStatusChanged(CantrelProtocol::ULStatusMask status);
    void sasCalStatusChanged(ESteerAngleCalStatus_t status);
    void sasCalProgressChanged(CantrelProtocol::SSasCalProgressInfo progress);
    void sasCalPerformedChanged(bool performed);
    void sasAdjustStatusChanged(ESteerAngleAdjStatus_t status);
    void sasAdjustProgressChanged(uint16_t secondsLeft);

protected:
    // Passes the provider's reports on as this object's signals.
    void forwardAutoSteerReports();
};
} // namespace ToolsViewWidgets
