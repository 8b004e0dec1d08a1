// What the screens show of the board: the GPS receiver's records, the modules' reports (steering
// controller, section modules, video selector, I/O module), the rate controllers' presence. The
// screens take them from here and never reach a provider themselves; the providers' signals are
// relayed unchanged.
#pragma once

#include "Hardware/CantrelProtocol.h"
#include "LibSVFamily/SvGps.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <string>

class VaxmorModuleInterface;

class BoardStatusViewer : public QObject
{
    Q_OBJECT

public:
    // Follows the console's providers: each one once something connects to its reports here.
    BoardStatusViewer();

    // Whether the console runs on its board; a desktop build is not.
    static bool onConsoleBoard();

    bool haveGga() const;
    bool haveVtg() const;
    // The receiver's latest records as the board holds them.
    SVFamily::GPS::SGGA gga() const;
    SVFamily::GPS::SVTG velocity() const;
    int receiverType() const;
    std::string receiverVersion() const;
    bool csiReceiver() const;

    // The last probes' answers, without a new probe; waitMs: how long to wait for one under way
    // (-1 not at all).
    bool autoSteerFound(int waitMs) const;
    bool autoSteerCompatible(int waitMs) const;
    bool boomSectionFound(int waitMs) const;
    bool boomSectionCompatible(int waitMs) const;
    // Sections the detected section hardware drives; 0 without a module.
    int boomSectionModuleSections() const;
    bool ioModuleCompatible() const;
    // 1 steering controller, 2 gyro module, 0 none found.
    uint32_t autoSteerModuleType() const;
    // The steering controller's reported state.
    CantrelProtocol::CCantrel& steeringEngine() const;

    // The serial rate controller's protocol is switched on (the provider polls for it exactly then).
    bool serialRateProtocolOn() const;
    // A CAN rate module answered its last probe.
    bool canRateModuleAnswers() const;
    // The serial rate controller answers, and the version it reported.
    bool serialRateControllerAnswers() const;
    QString serialRateControllerVersion() const;

    // The module providers, for the page that lists what each module reported of itself.
    struct Modules
    {
        VaxmorModuleInterface* sections = nullptr;
        VaxmorModuleInterface* steering = nullptr;
        VaxmorModuleInterface* gyro = nullptr;
        VaxmorModuleInterface* videoSelector = nullptr;
        VaxmorModuleInterface* io = nullptr;
    };
    static Modules modules();

signals:
    void ggaQualityChanged(int quality);
    void lostGga();
    void autoSteerStatusChanged(CantrelProtocol::ULStatusMask status);
    void autoSteerProbeFinished(bool haveDevice, bool compatibleDevice);
    void disengageInfoChanged(CantrelProtocol::SDisengageInfo info);
    void boomSectionProbeFinished(bool haveDevice, bool compatibleDevice);
    void cameraSelectorProbeFinished(bool haveDevice, bool compatibleDevice);
    void ioModuleProbeFinished(bool haveDevice, bool compatibleDevice);
    // The steering angle sensor's calibration and offset adjustment as the controller reports them.
    void sasCalStatusChanged(ESteerAngleCalStatus_t status);
    void sasCalProgressChanged(CantrelProtocol::SSasCalProgressInfo progress);
    void sasCalPerformedChanged(bool performed);
    void sasAdjustStatusChanged(ESteerAngleAdjStatus_t status);
    void sasAdjustProgressChanged(uint16_t secondsLeft);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    QSet<int> m_relayed;
};

// The one viewer, over the console's providers; made on first use.
BoardStatusViewer* boardStatusViewer();
