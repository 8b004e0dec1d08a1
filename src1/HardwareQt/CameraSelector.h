// The video selector module (source 181): probe, versions, the input count and camera masks as
// signals, and the choice of the shown cameras.
#pragma once

#include "HardwareQt/CCANNotifier.h"
#include "Tools/ChangeRecord.h"
#include "HardwareQt/VaxmorModuleBase_Qt.h"
#include "Hardware/VideoSelectorProtocol.h"

#include <QTimer>
#include <cstdint>

// Gives the selector protocol its way onto the bus by supplying the send step of its CAN
// transport.
class CVideoSelectorCanDevice : public CVideoSelectorCanTransport
{
public:
    bool sendCanFrame(uint32_t id, const uint8_t* data, int length, int waitMs) override;
};

// Lends the protocol engine a Qt timer for its acknowledgement timeout: the engine starts and
// stops it through virtual calls, and each timeout comes back through vOnAckTimer. QObject has to
// remain the first base, as Qt's meta-object compiler requires.
class CameraSelector_Qt : public QObject, public VideoSelectorProtocol::CVideoSelector
{
    Q_OBJECT

public:
    explicit CameraSelector_Qt(VideoSelectorProtocol::CTransport* transport);

protected:
    // The timer is not single-shot, so it fires every ms milliseconds until vStopAckTimer.
    // Starting it while it runs begins the interval anew.
    void vStartAckTimer(int ms) override { m_pTimer->start(ms); }
    void vStopAckTimer() override { m_pTimer->stop(); }

private slots:
    void handleAckTimer() { vOnAckTimer(); }

private:
    QTimer* m_pTimer;
};

namespace VaxmorModules
{
class CameraSelector : public VaxmorModuleBase_Qt
{
    Q_OBJECT

public:
    CameraSelector();
    ~CameraSelector() override;

    int maxInputs();
    CameraSelector_Qt& selector() { return m_selector; }

signals:
    void maxInputsChanged(int maxInputs);
    void activeInputsChanged(VideoSelectorProtocol::UIActiveInputsMask activeInputs);
    void detectedCamerasChanged(VideoSelectorProtocol::UICamerasDetectedMask camerasDetected);

public slots:
    // The selection slots go straight to the engine without asking whether a module was detected.
    void selectInputs(VideoSelectorProtocol::CCameraList& cameraList) { m_selector.vSelectInputs(cameraList); }
    void selectNextInput() { m_selector.vActivateNextInput(); }
    void selectPrevInput() { m_selector.vActivatePrevInput(); }

protected slots:
    void startProbe(int waitTime) override;

protected:
    void sendProbeRequest() override;
    bool probeAnswered() override;
    void populateVersionTags() override;
    bool detectDevice() override;
    // No version is ruled out: any module that is detected is also compatible.
    bool checkCompatible() override { return detectDevice(); }
    void setupDemoModule() override;

private slots:
    void handleNewCanMessage(uint32_t sourceAddress, LibPlatformHardware::CCANNotifier::SCanMsgData& data,
                             int dataLength);

private:
    CVideoSelectorCanDevice m_device;
    // Declared after m_device because it takes that transport's address and must be destroyed
    // before it.
    CameraSelector_Qt m_selector{&m_device};
    // The last announced values, which handleNewCanMessage compares against so that repeated
    // reports stay silent.
    ChangeRecord<int> m_inputs;
    ChangeRecord<uint16_t> m_active;
    ChangeRecord<uint16_t> m_detected;
};

CameraSelector* cameraSelector();
} // namespace VaxmorModules
